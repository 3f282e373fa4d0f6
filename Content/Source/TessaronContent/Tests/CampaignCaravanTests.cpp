/*
 * Follows the references from the bundled family data to the caravan classes, events and meshes
 * they name, and checks that each one loads and fits its use. Both tests start the content system
 * on the source tree's Content folder with a scratch project folder of their own, and read class
 * default objects, so no map or caravan is spawned. Each ends by shutting content down, unmounting
 * "/Game/" and collecting garbage, in that order, so the next test starts without its objects.
 */
#include "ContentStartup.h"
#include "EENM_Event.h"
#include "EENM_EventCollection.h"
#include "Families/FamilyData.h"
#include "Map/CampaignCaravan.h"
#include "Map/CaravanVisualizer.h"
#include "Map/MapManager.h"
#include "PackageName.h"
#include "StaticMesh.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Every family's caravans are the campaign's, and each of their collections holds an event for
// the targets its trigger names.
TEST(CampaignCaravan, FamiliesTravelInCampaignCaravansWithAnEventForEveryTrigger)
{
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignCaravan_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;

    // Only this one family is loaded here; the next test goes through the whole families folder.
    const auto* Family = Cast<UFamilyData>(FSoftObjectPath("/Game/Families/DA_Family_Ashcombe.DA_Family_Ashcombe").TryLoad());
    ASSERT_TRUE(Family);
    UClass* CaravanClass = Family->CaravanClass.LoadSynchronous();
    ASSERT_TRUE(CaravanClass && CaravanClass->IsChildOf(UCampaignCaravan::StaticClass()));
    const auto* Defaults = Cast<UCampaignCaravan>(CaravanClass->GetDefaultObject());
    ASSERT_TRUE(Defaults);
    EXPECT_GT(Defaults->DefeatEscapeDays, 0);
    EXPECT_GT(Defaults->WinStandStillDays, 0);

    // Pairs each trigger's selector with the fewest targets its event may have. The selectors are
    // pointers into the class's default object, so they are valid only while that class stays
    // loaded.
    const struct
    {
        const FEENM_CollectionSelector* Selector;
        int32 Targets;
    } Cases[] = {{&Defaults->MeetArmyEvents, 4}, {&Defaults->MeetDelegationEvents, 5}, {&Defaults->ArrivalEvents, 4},
                 {&Defaults->CommanderDead, 2}, {&Defaults->OnlyCommanderAlive, 2}};
    for (const auto& Case : Cases)
    {
        const UEENM_EventCollection* Collection = Case.Selector->EventCollection.LoadSynchronous();
        ASSERT_TRUE(Collection) << *Case.Selector->SubCategory.ToString();
        // The selector's SubCategory is the key into the collection: the entry has to carry the
        // same name, or the lookup gives null and the test stops.
        const auto* Entry = Collection->Events.FindByPredicate([&Case](const auto& Each) { return Each.SubCategory == Case.Selector->SubCategory; });
        ASSERT_TRUE(Entry) << *Case.Selector->SubCategory.ToString();
        const UEENM_Event* Event = Entry->Event.LoadSynchronous();
        ASSERT_TRUE(Event);
        // More targets than needed are fine: for MeetArmyEvents an event with five passes and one
        // with three fails.
        EXPECT_GE(Event->Targets.Num(), Case.Targets) << *Case.Selector->SubCategory.ToString();
    }

    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    // Runs last because the pointers loaded above may dangle once it has freed unreferenced
    // objects.
    CollectGarbage();
}

// Every family's caravans, and the map's decorative ones, are shown by the campaign's visualizer,
// which has a mesh of its own for each kind of caravan and for the boat; the king's node shows its
// pavilion.
TEST(CampaignCaravan, CaravansAndTheKingsNodeAreShownByTheirOwnMeshes)
{
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignCaravanMeshes_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;

    UClass* Visualizer = Cast<UClass>(FSoftObjectPath("/Game/Classes/BP_CaravanVisualizer.BP_CaravanVisualizer_C").TryLoad());
    ASSERT_TRUE(Visualizer && Visualizer->IsChildOf(ACaravanVisualizer::StaticClass()));
    // Takes every entry directly inside the folder, so each file there has to be a family asset
    // named after its file: the stem DA_Family_Ashcombe becomes
    // "/Game/Families/DA_Family_Ashcombe.DA_Family_Ashcombe". A new family is covered without a
    // change here.
    for (const std::filesystem::directory_entry& File : std::filesystem::directory_iterator(std::filesystem::path(*Options.ContentDir) / "Families"))
    {
        const std::string Name = File.path().stem().string();
        const auto* Family = Cast<UFamilyData>(FSoftObjectPath(FString(("/Game/Families/" + Name + "." + Name).c_str())).TryLoad());
        ASSERT_TRUE(Family) << Name;
        // Compares the class itself, so even a subclass of the campaign's visualizer would fail.
        EXPECT_EQ(Family->CaravanVisualizerClass.LoadSynchronous(), Visualizer) << Name;
    }
    UClass* MapManager = Cast<UClass>(FSoftObjectPath("/Game/Classes/BP_MapManager.BP_MapManager_C").TryLoad());
    ASSERT_TRUE(MapManager);
    EXPECT_EQ(Cast<AMapManager>(MapManager->GetDefaultObject())->FakeCaravanVisualizerClass.LoadSynchronous(), Visualizer);

    const auto* Defaults = Cast<ACaravanVisualizer>(Visualizer->GetDefaultObject());
    const TSoftObjectPtr<UStaticMesh>* Kinds[] = {&Defaults->ArmyCaravanMesh,     &Defaults->DelegationCaravanMesh,
                                                  &Defaults->CharacterCaravanMesh, &Defaults->ResourcesCaravanMesh,
                                                  &Defaults->ProfessionCaravanMesh, &Defaults->WaterCaravanMesh};
    // Holds the meshes met so far; two kinds that point to the same asset fail at the second one.
    TSet<const UStaticMesh*> Seen;
    for (const TSoftObjectPtr<UStaticMesh>* Kind : Kinds)
    {
        const UStaticMesh* Mesh = Kind->LoadSynchronous();
        ASSERT_TRUE(Mesh) << *Kind->ToSoftObjectPath().ToString();
        EXPECT_FALSE(Seen.Contains(Mesh)) << *Kind->ToSoftObjectPath().ToString();
        Seen.Add(Mesh);
        // Big enough to see among the towns, small beside a road between two nodes.
        const FVector Size = Mesh->GetBoundingBox().GetSize();
        // Only the longest side is measured: a box of 300 by 80 by 90 passes, one of 90 by 80 by
        // 60 is too small.
        EXPECT_GT(Size.GetMax(), 100.f) << *Kind->ToSoftObjectPath().ToString();
        EXPECT_LT(Size.GetMax(), 500.f) << *Kind->ToSoftObjectPath().ToString();
    }
    const auto* Pavilion = Cast<UStaticMesh>(FSoftObjectPath("/Game/Meshes/Map/SM_KingPavilion.SM_KingPavilion").TryLoad());
    ASSERT_TRUE(Pavilion);
    // Here the shortest side counts, so all three must exceed 200: 400 by 400 by 180 would fail.
    EXPECT_GT(Pavilion->GetBoundingBox().GetSize().GetMin(), 200.f);

    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    CollectGarbage();
}
