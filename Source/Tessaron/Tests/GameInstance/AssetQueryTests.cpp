/*
 * Checks the asset manager's queries and loads against a small content folder, and then two users
 * of the loaded family data: the list of selectable families and the draw for an ownerless centre.
 * Tests look at soft references or at the lists of loaded assets, run a load to its end and look
 * again. Results are compared as ordered names or paths, so the order of a list is checked as well
 * as its members. Content state is shared by the whole process, so the fixture shuts it down and
 * collects garbage both before and after a test.
 */
#include "Characters/NamesDataAsset.h"
#include "Characters/SkillData.h"
#include "Characters/TraitData.h"
#include "ContentStartup.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameThreadTasks.h"
#include "Locations/LocationBase.h"
#include "Locations/StartingOwnerPick.h"
#include "PackageName.h"
#include "TessaronTestDirs.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"

#include <map>
#include <string>
#include <vector>

namespace
{
// Copies the names in list order, so comparing two results also compares their order. Each entry
// is dereferenced, so the list must hold no null.
template <typename T> std::vector<std::string> Names(const TArray<T*>& Assets)
{
    std::vector<std::string> Out;
    for (const T* Asset : Assets)
    {
        Out.emplace_back(*Asset->GetName());
    }
    return Out;
}

// Reads the path alone, so it works on assets that are not in memory. A path has the form
// package.object, as in /Game/Traits/CT_Brave.CT_Brave.
template <typename T> std::vector<std::string> Paths(const TArray<TSoftObjectPtr<T>>& Assets)
{
    std::vector<std::string> Out;
    for (const TSoftObjectPtr<T>& Asset : Assets)
    {
        Out.emplace_back(*Asset.ToSoftObjectPath().ToString());
    }
    return Out;
}
} // namespace

// The game's asset manager over a small folder of skills, traits of both kinds, a tradition,
// names and families; nothing is loaded until a test loads it.
struct AssetQueryTest : testing::Test
{
    FTessaronTestProject Project{FString(TessaronTest::SourceDir()) + "/Source/Tessaron/Tests/GameInstance/QueryContent", "Tessaron_AssetQuery"};
    UTessaron_GameInstance* GameInstance = nullptr;

    // Pending tasks go first, so that no callback left by an earlier test runs against content
    // that is being shut down. Collecting garbage then drops unreferenced assets, which the
    // "nothing loaded yet" checks depend on, and the old /Game/ mount is removed before Initialize
    // is given this test's folder.
    void SetUp() override
    {
        FGameThreadTasks::DiscardAll();
        FContentStartup::Shutdown();
        CollectGarbage();
        FPackageName::UnRegisterMountPoint("/Game/");
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(TessaronTest::MakeScratchDir("Tessaron_AssetQuery_Project").string());
        Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Source/Tessaron/Tests/GameInstance/QueryContent";
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << Error;
        ASSERT_TRUE(UTessaron_AssetManager::Get());
        GameInstance = NewObject<UTessaron_GameInstance>();
        // The fixture's raw pointer is invisible to the garbage collector, so the root set keeps
        // the instance alive until TearDown.
        GameInstance->AddToRoot();
    }
    void TearDown() override
    {
        GameInstance->ClearDataOnNewGame();
        GameInstance->RemoveFromRoot();
        FGameThreadTasks::DiscardAll();
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        // Collecting comes last, when the game instance is no longer rooted and the content is
        // shut down, so both can be released.
        CollectGarbage();
    }

    // Turns an asynchronous load into a blocking one by running game-thread tasks until the
    // callback sets Done. The parameter is a plain function pointer, so static members and lambdas
    // without captures fit it.
    static void Load(void (*Loader)(const TArray<FName>&, FStreamableDelegate))
    {
        bool Done = false;
        Loader({}, FStreamableDelegate::CreateLambda([&Done] { Done = true; }));
        // The limit of ten passes turns a load that never finishes into a failed assertion instead
        // of a hang.
        for (int32 Pass = 0; Pass < 10 && !Done; ++Pass)
        {
            FGameThreadTasks::RunPending();
        }
        ASSERT_TRUE(Done);
    }
};

TEST_F(AssetQueryTest, TraitListsGiveFamilyTraitsBeforeCharacterTraitsLoadedOrNot)
{
    // The folder order puts character traits first; the two-kind lists do not.
    TArray<TSoftObjectPtr<UTraitDataBase>> Soft;
    ASSERT_TRUE(UTessaron_AssetManager::GetAllTraits(Soft));
    EXPECT_EQ(Paths(Soft), (std::vector<std::string>{"/Game/Traits/FT_Ancient.FT_Ancient", "/Game/Traits/FT_Upstart.FT_Upstart",
                                                       "/Game/Traits/CT_Brave.CT_Brave", "/Game/Traits/CT_Craven.CT_Craven"}));
    // The list was filled although the asset is not in memory, so listing works from paths and
    // does not load.
    EXPECT_FALSE(Soft[0].Get());
    // Soft still holds four entries here and must end with two, so a query replaces the contents
    // of its output array instead of appending.
    ASSERT_TRUE(UTessaron_AssetManager::GetAllCharacterTraits(Soft));
    EXPECT_EQ(Paths(Soft), (std::vector<std::string>{"/Game/Traits/CT_Brave.CT_Brave", "/Game/Traits/CT_Craven.CT_Craven"}));
    ASSERT_TRUE(UTessaron_AssetManager::GetAllFamilyTraits(Soft));
    EXPECT_EQ(Soft.Num(), 2);
    TArray<TSoftObjectPtr<UTraditionData>> Traditions;
    ASSERT_TRUE(UTessaron_AssetManager::GetAllTraditions(Traditions));
    EXPECT_EQ(Paths(Traditions), (std::vector<std::string>{"/Game/Traditions/TR_Seafaring.TR_Seafaring"}));

    // Loaded lists see nothing before the loads, then each kind once loaded.
    TArray<UTraitDataBase*> Loaded;
    // An empty result is reported as false, not as true with an empty list.
    EXPECT_FALSE(UTessaron_AssetManager::GetAllLoadedTraits(Loaded));
    Load(&UTessaron_AssetManager::LoadCharacterTraits);
    ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedTraits(Loaded));
    EXPECT_EQ(Names(Loaded), (std::vector<std::string>{"CT_Brave", "CT_Craven"}));
    Load(&UTessaron_AssetManager::LoadFamilyTraits);
    ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedTraits(Loaded));
    // The family traits were loaded second but come first, so the order follows the kind of trait
    // and not the order of loading.
    EXPECT_EQ(Names(Loaded), (std::vector<std::string>{"FT_Ancient", "FT_Upstart", "CT_Brave", "CT_Craven"}));
    TArray<UFamilyTraitData*> FamilyTraits;
    ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedFamilyTraits(FamilyTraits));
    EXPECT_EQ(Names(FamilyTraits), (std::vector<std::string>{"FT_Ancient", "FT_Upstart"}));
}

TEST_F(AssetQueryTest, SkillsAreFoundByTheirWholeNameAndListedOnceInMemory)
{
    TSoftObjectPtr<USkillData> Found;
    ASSERT_TRUE(UTessaron_AssetManager::GetSkillByName("Riding", Found));
    EXPECT_EQ(std::string(*Found.ToSoftObjectPath().ToString()), "/Game/Skills/Riding.Riding");
    EXPECT_FALSE(Found.Get()) << "a lookup loads nothing";
    TArray<USkillData*> Skills;
    EXPECT_FALSE(UTessaron_AssetManager::GetAllLoadedSkills(Skills));
    // This query has no result to test, so an empty array is its sign that no skill is in memory.
    UTessaron_AssetManager::ResolveAllSkills(Skills);
    EXPECT_TRUE(Skills.IsEmpty());

    Load(&UTessaron_AssetManager::LoadSkills);
    ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedSkills(Skills));
    EXPECT_EQ(Names(Skills), (std::vector<std::string>{"Riding", "Stewardship"}));
    TArray<USkillData*> Resolved;
    UTessaron_AssetManager::ResolveAllSkills(Resolved);
    EXPECT_EQ(Resolved, Skills);
    // Found was filled before the load. A soft pointer resolves by its path, so it now reaches the
    // same object as the loaded list.
    EXPECT_EQ(Found.Get(), Skills[0]);
    // The misses are a wrong case, a part of the name, the package.object form, the folder's name
    // and an empty name. A match therefore needs the exact asset name in its exact case.
    for (const char* Miss : {"riding", "Ride", "Riding.Riding", "Skills", ""})
    {
        // Starts as a valid reference to show that a miss leaves the caller's pointer as it was,
        // instead of clearing it.
        TSoftObjectPtr<USkillData> Untouched = Found;
        EXPECT_FALSE(UTessaron_AssetManager::GetSkillByName(Miss, Untouched)) << Miss;
        EXPECT_EQ(Untouched.Get(), Skills[0]) << Miss;
    }

    TArray<UNamesDataAsset*> NameLists;
    EXPECT_FALSE(UTessaron_AssetManager::GetAllLoadedNames(NameLists));
    // LoadNames is given just the delegate, so this lambda drops the name list to fit Load's
    // signature. Adding a capture would stop it converting to a function pointer.
    Load([](const TArray<FName>&, FStreamableDelegate Done) { UTessaron_AssetManager::LoadNames(std::move(Done)); });
    ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedNames(NameLists));
    ASSERT_EQ(NameLists.Num(), 1);
    EXPECT_EQ(NameLists[0]->Surnames, (TArray<FString>{"Marrow"}));
}

// A population centre may be given a family data asset unless it is left out of the pool or its
// family already holds a live centre.
TEST_F(AssetQueryTest, SelectableFamilyDataLeavesOutThePoolsExceptionsAndFamiliesWithACentre)
{
    TArray<UFamilyData*> Selectable;
    EXPECT_FALSE(GameInstance->GetSelectableFamilyData(Selectable)) << "nothing loaded yet";
    Load(&UTessaron_AssetManager::LoadFamilies);
    TArray<UFamilyData*> Loaded;
    ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedFamilies(Loaded));
    // The indices used below rest on this order, with Abbot at 0 and Exile at 4, so a mismatch
    // ends the test here.
    ASSERT_EQ(Names(Loaded), (std::vector<std::string>{"Abbot", "Brook", "Crane", "Dale", "Exile"}));

    // Puts a family straight into the registry without the factory, so that its data and its
    // centre are the two things set.
    auto AddFamily = [this](UFamilyData* Data, APopulationCenter* Center) {
        UFamilyBase* Family = NewObject<UFamilyBase>(GameInstance);
        Family->FamilyData = Data;
        Family->PopulationCenter = Center;
        GameInstance->Families.Add(Family);
    };
    APopulationCenter* Held = NewObject<APopulationCenter>(GameInstance);
    APopulationCenter* Razed = NewObject<APopulationCenter>(GameInstance);
    AddFamily(Loaded[0], Held);    // Abbot: holds a centre
    AddFamily(Loaded[1], nullptr); // Brook: a family without a centre
    AddFamily(Loaded[2], Razed);   // Crane: its centre is being destroyed
    // Dale has no family; Exile is left out of the pool.
    Razed->Destroy();

    // Crane's family still points to its centre, but that centre has been destroyed and no longer
    // counts as held. Abbot drops out for its live centre and Exile for its own flag, which leaves
    // three of five.
    ASSERT_TRUE(GameInstance->GetSelectableFamilyData(Selectable));
    EXPECT_EQ(Names(Selectable), (std::vector<std::string>{"Brook", "Crane", "Dale"}));

    for (UFamilyData* Data : Loaded)
    {
        Data->LeaveOutFromSelectionPool = true;
    }
    // Selectable held three entries from the call above, so this also shows that a failing call
    // empties the array.
    EXPECT_FALSE(GameInstance->GetSelectableFamilyData(Selectable));
    EXPECT_TRUE(Selectable.IsEmpty());
}

// An ownerless centre draws its family from those still free: never one that holds a centre, each
// free one for some number, the last for the highest; nothing once every family has its centre.
TEST_F(AssetQueryTest, AnOwnerlessCentreDrawsOneOfTheFamiliesStillWithoutACentre)
{
    Load(&UTessaron_AssetManager::LoadFamilies);
    TArray<UFamilyData*> Loaded;
    ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedFamilies(Loaded));
    ASSERT_EQ(Names(Loaded), (std::vector<std::string>{"Abbot", "Brook", "Crane", "Dale", "Exile"}));
    EXPECT_EQ(StartingOwnerPick::Draw(*GameInstance, 0), Loaded[0]) << "every family is free";

    // Registers a family with a live centre for the data, which takes that data out of the draw.
    auto Hold = [this](UFamilyData* Data) {
        UFamilyBase* Family = NewObject<UFamilyBase>(GameInstance);
        Family->FamilyData = Data;
        Family->PopulationCenter = NewObject<APopulationCenter>(GameInstance);
        GameInstance->Families.Add(Family);
    };
    Hold(Loaded[0]);
    std::map<std::string, int> Drawn;
    // Tries each number from 0 to 32767 instead of sampling, so the absence of Abbot and the
    // presence of the other three do not depend on luck.
    for (int32 R = 0; R <= 32767; ++R)
    {
        const UFamilyData* Owner = StartingOwnerPick::Draw(*GameInstance, R);
        ASSERT_NE(Owner, nullptr);
        ++Drawn[*Owner->GetName()];
    }
    EXPECT_EQ(Drawn.count("Abbot"), 0u);
    EXPECT_EQ(Drawn.size(), 3u) << "Brook, Crane and Dale; Exile is left out of the pool";
    // The highest number must still land inside the list: it gives Dale, the last of the three
    // free families, and does not run past the end.
    EXPECT_EQ(StartingOwnerPick::Draw(*GameInstance, 32767), Loaded[3]);
    for (UFamilyData* Data : {Loaded[1], Loaded[2], Loaded[3]})
    {
        Hold(Data);
    }
    // Four families now hold centres and Exile is out of the pool. The draw gives null and does
    // not fall back on Exile.
    EXPECT_EQ(StartingOwnerPick::Draw(*GameInstance, 0), nullptr);
}

TEST(AssetQueriesWithoutTheGamesManager, ListNothingAndFindNothing)
{
    FContentStartup::Shutdown();
    // The array starts with an entry to show that a list query clears its output even when no
    // manager is there to answer.
    TArray<TSoftObjectPtr<UTraitDataBase>> Soft{TSoftObjectPtr<UTraitDataBase>(FSoftObjectPath("/Game/Traits/X.X"))};
    EXPECT_FALSE(UTessaron_AssetManager::GetAllTraits(Soft));
    EXPECT_TRUE(Soft.IsEmpty());
    TArray<USkillData*> Skills{nullptr};
    UTessaron_AssetManager::ResolveAllSkills(Skills);
    EXPECT_TRUE(Skills.IsEmpty());
    TSoftObjectPtr<USkillData> Untouched(FSoftObjectPath("/Game/Skills/Riding.Riding"));
    // A lookup by name differs from the list queries: it returns false and leaves the caller's
    // reference in place.
    EXPECT_FALSE(UTessaron_AssetManager::GetSkillByName("Riding", Untouched));
    EXPECT_FALSE(Untouched.IsNull());
}
