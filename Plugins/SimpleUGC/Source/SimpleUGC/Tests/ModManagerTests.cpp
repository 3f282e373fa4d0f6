#include "UGCTestFixture.h"

#include "EENM_EventCollection.h"
#include "ModManager.h"
#include "World.h"

namespace
{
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
    EXPECT_EQ(Manager->GameInstance.Get(), GEngine->GameInstance);

    const UUGCRegistry* Registry = GetRegistry();
    EXPECT_EQ(Registry->RegisteredOverrides.Num(), 2);
    EXPECT_EQ(const_cast<UUGCRegistry*>(Registry)->GetOverrideForActorClass(UGCTest::ContentClass("/Game/Actors/BP_Farm.BP_Farm_C")).Get(),
              UGCTest::ContentClass("/SecondMod/Actors/BP_HugeFarm.BP_HugeFarm_C"));
    ASSERT_EQ(Manager->EnabledEventCollections.Num(), 1);
    EXPECT_EQ(Manager->EnabledEventCollections[0].ToString(), FString("/GoodMod/Events/EC_GoodHarvest.EC_GoodHarvest"));
    EXPECT_EQ(Manager->EnabledMaps, TArray<FName>{"Forest"});

    // Nothing is taken out; everything comes again.
    Manager->EnableAllContentFromSelectedMods();
    EXPECT_EQ(Manager->EnabledEventCollections.Num(), 2);
    EXPECT_EQ(Manager->EnabledMaps, (TArray<FName>{"Forest", "Forest"}));
}

TEST_F(FModManagerTest, WithoutAModGameInstanceNothingIsEnabled)
{
    AModManager* Outside = NewObject<AModManager>();
    Outside->GameInstance = Cast<UUGCBaseGameInstance>(GEngine->GameInstance);
    Outside->SelectMod(GetRegistry()->UGCPackages[0], 0);
    Outside->EnableAllContentFromSelectedMods();
    EXPECT_FALSE(Outside->GameInstance.IsValid());
    EXPECT_TRUE(Outside->EnabledMaps.IsEmpty());
    EXPECT_FALSE(Outside->CheckForConflicts());
    Outside->MarkPendingKill();
}

TEST_F(FModManagerTest, ConflictsNameTheOtherSelectedModsThatReplaceTheSameClass)
{
    Manager->SelectMod(GetRegistry()->UGCPackages[0], 0);
    EXPECT_FALSE(Manager->CheckForConflicts());
    EXPECT_TRUE(Manager->SelectedMods[0].Conflicts.IsEmpty());

    Manager->SelectMod(GetRegistry()->UGCPackages[1], 1);
    EXPECT_TRUE(Manager->CheckForConflicts());
    // Both replace the farm (the first with three classes: one record is enough); only the
    // first replaces the mill.
    for (const auto& [Index, Other] : {TPair<int32, const char*>{0, "/SecondMod"}, TPair<int32, const char*>{1, "/GoodMod"}})
    {
        const TArray<FUGCConflict>& Conflicts = Manager->SelectedMods[Index].Conflicts;
        ASSERT_EQ(Conflicts.Num(), 1) << Index;
        EXPECT_EQ(Conflicts[0].ConflictingPackagePath, FString(Other));
        EXPECT_EQ(Conflicts[0].ThisActorName, NAME_None);
        EXPECT_EQ(Conflicts[0].ConflictingActorName, FName("BP_Farm_C"));
    }

    // Checking again rebuilds the records instead of adding to them.
    EXPECT_TRUE(Manager->CheckForConflicts());
    EXPECT_EQ(Manager->SelectedMods[0].Conflicts.Num(), 1);
}
} // namespace
