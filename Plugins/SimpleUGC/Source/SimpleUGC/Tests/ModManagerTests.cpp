/*
 * Tests the mod manager on a spawned actor and the mods installed for the test fixture. They cover
 * the order of the selection, the content gathered from it, and the conflicts between selected
 * mods. Selection order matters throughout, since it decides which override wins and at which
 * index a package's conflicts are found.
 */
#include "UGCTestFixture.h"

#include "EENM_EventCollection.h"
#include "ModManager.h"
#include "World.h"

namespace
{
// Spawns a fresh manager for each test, so selections do not carry over from one to the next.
class FModManagerTest : public FUGCTest
{
protected:
    AModManager* Manager = nullptr;

    void SetUp() override
    {
        FUGCTest::SetUp();
        Manager = World()->SpawnActor<AModManager>();
        ASSERT_NE(Manager, nullptr);
    }

    void SelectInstalled()
    {
        // Appends by inserting at the current count, which keeps the order in which the registry
        // found the mods.
        for (const FUGCPackage& Package : GetRegistry()->UGCPackages)
        {
            Manager->SelectMod(Package, Manager->SelectedMods.Num());
        }
    }
};

TEST_F(FModManagerTest, SelectInsertsAtAnIndexUpToTheCountAndDeselectRemoves)
{
    struct FStep
    {
        bool bSelect;
        const char* Path;
        int32 Index;
        TArray<FString> Selected;
    };
    // Each step works on the list the one before it left. With three mods selected, index 3 would
    // still be valid for selecting but 4 is not, while deselecting stops at 2, so 3 changes
    // nothing. The last step removes "/A" from the middle.
    const FStep Steps[] = {
        {true, "/A", 1, {}},
        {true, "/A", -1, {}},
        {true, "/A", 0, {"/A"}},
        {true, "/B", 1, {"/A", "/B"}},
        {true, "/C", 0, {"/C", "/A", "/B"}},
        {true, "/D", 4, {"/C", "/A", "/B"}},
        {false, "", 3, {"/C", "/A", "/B"}},
        {false, "", -1, {"/C", "/A", "/B"}},
        {false, "", 1, {"/C", "/B"}},
    };
    for (const FStep& Step : Steps)
    {
        if (Step.bSelect)
        {
            Manager->SelectMod(UGCTest::PackageAt(Step.Path), Step.Index);
        }
        else
        {
            Manager->DeselectMod(Step.Index);
        }
        EXPECT_EQ(UGCTest::PathsOf(Manager->SelectedMods), Step.Selected) << (Step.bSelect ? "select " : "deselect ") << Step.Path << " at " << Step.Index;
    }
}

TEST_F(FModManagerTest, EnablingGathersOverridesCollectionsAndMapsOfTheSelectedMods)
{
    SelectInstalled();
    Manager->EnableAllContentFromSelectedMods();
    // The test never sets this pointer; the spawned manager has to find the game instance itself.
    EXPECT_EQ(Manager->GameInstance.Get(), GEngine->GameInstance);

    const UUGCRegistry* Registry = GetRegistry();
    EXPECT_EQ(Registry->RegisteredOverrides.Num(), 3) << "the farm, the mill and the third mod's own farm";
    // The first and second mods both replace the farm. The second is enabled later, so its class
    // has taken over the entry. The cast is needed because the lookup is not a const method.
    EXPECT_EQ(const_cast<UUGCRegistry*>(Registry)->GetOverrideForActorClass(UGCTest::ContentClass("/Game/Actors/BP_Farm.BP_Farm_C")).Get(),
              UGCTest::ContentClass("/SecondMod/Actors/BP_HugeFarm.BP_HugeFarm_C"));
    ASSERT_EQ(Manager->EnabledEventCollections.Num(), 1);
    EXPECT_EQ(Manager->EnabledEventCollections[0].ToString(), FString("/GoodMod/Events/EC_GoodHarvest.EC_GoodHarvest"));
    // The registry's map query also lists Forest_Sublevel_A for this mod; the manager is expected
    // to leave it out.
    EXPECT_EQ(Manager->EnabledMaps, TArray<FName>{"Forest"});

    // Nothing is taken out; everything comes again.
    Manager->EnableAllContentFromSelectedMods();
    // The overrides cannot double in this way, since the registry keeps them in a map by class.
    EXPECT_EQ(Manager->EnabledEventCollections.Num(), 2);
    EXPECT_EQ(Manager->EnabledMaps, (TArray<FName>{"Forest", "Forest"}));
}

TEST_F(FModManagerTest, WithoutAModGameInstanceNothingIsEnabled)
{
    // Made without a world, unlike the fixture's manager, so there is no game instance for it to
    // find.
    AModManager* Outside = NewObject<AModManager>();
    Outside->GameInstance = Cast<UUGCBaseGameInstance>(GEngine->GameInstance);
    Outside->SelectMod(GetRegistry()->UGCPackages[0], 0);
    Outside->EnableAllContentFromSelectedMods();
    // The pointer set by hand above must not survive enabling.
    EXPECT_FALSE(Outside->GameInstance.IsValid());
    EXPECT_TRUE(Outside->EnabledMaps.IsEmpty());
    EXPECT_FALSE(Outside->CheckForConflicts());
    // No world owns this actor, so it is marked here for the garbage collector.
    Outside->MarkPendingKill();
}

TEST_F(FModManagerTest, ConflictsNameTheOtherSelectedModsThatReplaceTheSameClass)
{
    // A mod selected alone has nothing to conflict with, even though it replaces classes.
    Manager->SelectMod(GetRegistry()->UGCPackages[0], 0);
    EXPECT_FALSE(Manager->CheckForConflicts());
    EXPECT_TRUE(Manager->SelectedMods[0].Conflicts.IsEmpty());

    Manager->SelectMod(GetRegistry()->UGCPackages[1], 1);
    EXPECT_TRUE(Manager->CheckForConflicts());
    // Both replace the farm (the first with three classes: one record is enough); only the
    // first replaces the mill.
    for (const auto& [Index, Other] : {TPair<int32, const char*>{0, "/SecondMod"}, TPair<int32, const char*>{1, "/GoodMod"}})
    {
        // Index 0 is expected to name the second mod and index 1 the first: each record points to
        // the other side.
        const TArray<FUGCConflict>& Conflicts = Manager->SelectedMods[Index].Conflicts;
        ASSERT_EQ(Conflicts.Num(), 1) << Index;
        EXPECT_EQ(Conflicts[0].ConflictingPackagePath, FString(Other));
        EXPECT_EQ(Conflicts[0].ThisActorName, NAME_None);
        // The name is that of the replaced farm, not of either mod's replacement.
        EXPECT_EQ(Conflicts[0].ConflictingActorName, FName("BP_Farm_C"));
    }

    // Checking again rebuilds the records instead of adding to them.
    EXPECT_TRUE(Manager->CheckForConflicts());
    EXPECT_EQ(Manager->SelectedMods[0].Conflicts.Num(), 1);
}
TEST_F(FModManagerTest, OnlyReplacementsThatRegisterConflictAndADuplicateSelectionIsNoConflict)
{
    struct FCase
    {
        const char* Name;
        TArray<const char*> Selected;
        // For each selected entry, the packages named in its conflicts.
        TArray<TArray<FString>> Conflicts;
    };
    // In the last case the entries at 0 and 2 are the same package. Each names "/SecondMod" but
    // not its twin, and "/SecondMod" names "/GoodMod" once although it is selected twice.
    const FCase Cases[] = {
        // The third mod's cottage names the game's farm but does not fit it, and its barn
        // replaces a farm of its own that shares the game farm's name.
        {"a replacement that would not register, a class of the same name", {"/SecondMod", "/ThirdMod"}, {{}, {}}},
        {"one package selected twice", {"/GoodMod", "/GoodMod"}, {{}, {}}},
        {"a duplicate beside a real conflict", {"/GoodMod", "/SecondMod", "/GoodMod"}, {{"/SecondMod"}, {"/GoodMod"}, {"/SecondMod"}}},
    };
    for (const FCase& Case : Cases)
    {
        // One manager serves all the cases, so the selection of the previous case has to go first.
        Manager->SelectedMods.Reset();
        for (const char* Path : Case.Selected)
        {
            Manager->SelectMod(UGCTest::PackageAt(Path), Manager->SelectedMods.Num());
        }
        // The expected return value is derived from the table: true as soon as one entry has a
        // conflict.
        bool bAny = false;
        for (const TArray<FString>& Expected : Case.Conflicts)
        {
            bAny = bAny || !Expected.IsEmpty();
        }
        EXPECT_EQ(Manager->CheckForConflicts(), bAny) << Case.Name;
        for (int32 Index = 0; Index < Case.Conflicts.Num(); ++Index)
        {
            TArray<FString> Packages;
            for (const FUGCConflict& Conflict : Manager->SelectedMods[Index].Conflicts)
            {
                Packages.Add(Conflict.ConflictingPackagePath);
            }
            EXPECT_EQ(Packages, Case.Conflicts[Index]) << Case.Name << ", entry " << Index;
        }
    }
}
} // namespace
