#include "UGCTestFixture.h"

#include "AssetManager.h"
#include "AssetRegistry.h"
#include "EENM_AssetManager.h"
#include "EENM_EventCollection.h"
#include "PackageName.h"
#include "PluginManager.h"
#include "UGCBlueprintLibrary.h"

namespace
{
using FUGCDiscoveryTest = FUGCTest;

TEST_F(FUGCDiscoveryTest, FindsProjectModsOfCategoryUGCWithTheirDescriptorFields)
{
    const UUGCRegistry* Registry = GetRegistry();
    // ToolsPack is a plug-in of another category; the refused mods are below.
    ASSERT_EQ(UGCTest::PathsOf(Registry->UGCPackages), (TArray<FString>{"/GoodMod", "/SecondMod"}));
    const FUGCPackage& Good = Registry->UGCPackages[0];
    EXPECT_EQ(Good.EngineVersion, FString("4.26.0"));
    EXPECT_EQ(Good.Author, FString("Author of GoodMod"));
    EXPECT_EQ(Good.Description, FString("Bigger farms and a forest."));
    EXPECT_TRUE(Good.Conflicts.IsEmpty());
    EXPECT_EQ(UUGCBlueprintLibrary::GetUGCRegistry(World()), Registry);
    EXPECT_EQ(UUGCBlueprintLibrary::GetUGCRegistry(nullptr), nullptr);
}

TEST_F(FUGCDiscoveryTest, RefusesModsThatAreNotPlainContentAndGoesOnWithoutThem)
{
    struct FCase
    {
        const char* Mod;
        const char* Reason;
    };
    const FCase Cases[] = {
        {"BadAsset", "EC_BrokenHarvest does not load"},
        {"EscapingMod", "'Content/Events/EC_Borrowed.json' leads outside the mod's folder"},
        {"NativeMod", "it lists native modules (NativeModCode)"},
    };
    const TArray<FString>& Refusals = GetRegistry()->GetRefusals();
    ASSERT_EQ(Refusals.Num(), static_cast<int32>(std::size(Cases))) << FString::Join(Refusals, "\n");
    for (int32 Index = 0; Index < Refusals.Num(); ++Index)
    {
        const FCase& Case = Cases[Index];
        const FString Root = FString::Printf("/%s/", Case.Mod);
        EXPECT_TRUE(Refusals[Index].StartsWith(FString::Printf("Mod '%s' refused: ", Case.Mod))) << Refusals[Index];
        EXPECT_TRUE(Refusals[Index].Contains(Case.Reason)) << Refusals[Index];
        // Its content is gone: not mounted, unknown to the registry and the asset manager.
        EXPECT_FALSE(FPackageName::MountPointExists(Root)) << Case.Mod;
        TArray<FAssetData> Assets;
        EXPECT_FALSE(IAssetRegistry::Get().GetAssetsByPath(FName(Root.LeftChop(1)), Assets, true)) << Case.Mod;
    }
    TArray<FPrimaryAssetId> Collections;
    UAssetManager::Get().GetPrimaryAssetIdList(UEENM_AssetManager::EventCollectionType, Collections);
    TArray<FString> Names;
    for (const FPrimaryAssetId& Id : Collections)
    {
        Names.Add(Id.PrimaryAssetName.ToString());
    }
    EXPECT_EQ(Names, TArray<FString>{"EC_GoodHarvest"});

    // A descriptor that does not read is refused by the plug-in discovery, naming its file.
    bool bDescriptorReported = false;
    for (const FString& Problem : FContentStartup::GetProblems())
    {
        bDescriptorReported = bDescriptorReported || (Problem.Contains("BadDescriptor.uplugin") && Problem.Contains("refused"));
    }
    EXPECT_TRUE(bDescriptorReported) << FString::Join(FContentStartup::GetProblems(), "\n");
    EXPECT_EQ(IPluginManager::Get().FindPlugin("BadDescriptor"), nullptr);

    // The game runs on.
    FString Error;
    EXPECT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
}

TEST_F(FUGCDiscoveryTest, EnginePluginsAreNotModsAndFindingAgainAppendsAgain)
{
    IPluginManager& Plugins = IPluginManager::Get();
    Plugins.AddPluginSearchPath(UGCTest::ProjectDir() + "/EnginePlugins", EPluginLoadedFrom::Engine);
    Plugins.DiscoverPlugins();
    Plugins.MountEnabledPlugins();
    ASSERT_NE(Plugins.FindPlugin("EngineUGC"), nullptr);

    UUGCRegistry* Registry = GetRegistry();
    EXPECT_TRUE(Registry->FindUGCPackages());
    EXPECT_EQ(UGCTest::PathsOf(Registry->UGCPackages), (TArray<FString>{"/GoodMod", "/SecondMod", "/GoodMod", "/SecondMod"}));
    // A refused mod stays refused, with one message.
    EXPECT_EQ(Registry->GetRefusals().Num(), 3);

    UUGCRegistry* Empty = NewObject<UUGCRegistry>();
    Plugins.Reset();
    EXPECT_FALSE(Empty->FindUGCPackages());
    EXPECT_TRUE(Empty->UGCPackages.IsEmpty());
}

TEST_F(FUGCDiscoveryTest, PackageQueriesListTheModsAssets)
{
    UUGCRegistry* Registry = GetRegistry();
    const FUGCPackage Good = UGCTest::PackageAt("/GoodMod");
    UClass* BigFarm = UGCTest::ContentClass("/GoodMod/Actors/BP_BigFarm.BP_BigFarm_C");
    UClass* Windmill = UGCTest::ContentClass("/GoodMod/Actors/BP_Windmill.BP_Windmill_C");
    UClass* WrongFarm = UGCTest::ContentClass("/GoodMod/Actors/BP_WrongFarm.BP_WrongFarm_C");
    ASSERT_TRUE(BigFarm && Windmill && WrongFarm);

    TArray<UClass*> Classes{AActor::StaticClass()};
    EXPECT_TRUE(Registry->GetAllClassesInPackage(Good, Classes));
    EXPECT_EQ(Classes, (TArray<UClass*>{AActor::StaticClass(), BigFarm, Windmill, WrongFarm}));

    // One entry per replacement marker: the windmill has two.
    TArray<UClass*> Replacing;
    EXPECT_TRUE(Registry->GetActorClassesWithReplacementActorComponentsInPackage(Good, Replacing));
    EXPECT_EQ(Replacing, (TArray<UClass*>{BigFarm, Windmill, Windmill, WrongFarm}));

    TArray<UEENM_EventCollection*> Collections{nullptr};
    EXPECT_TRUE(Registry->GetEventCollectionsInPackage(Good, Collections));
    ASSERT_EQ(Collections.Num(), 1);
    EXPECT_EQ(Collections[0]->GetPathName(), FString("/GoodMod/Events/EC_GoodHarvest.EC_GoodHarvest"));

    TArray<FName> Maps;
    EXPECT_TRUE(Registry->GetMapsInPackage(Good, Maps));
    EXPECT_EQ(Maps, (TArray<FName>{"Forest", "Forest_Sublevel_A"}));

    // A path that names no content finds nothing and leaves the outputs alone, except the
    // collection query, which empties its output.
    for (const char* Path : {"/NoSuchMod", "/BadAsset", ""})
    {
        const FUGCPackage Nothing = UGCTest::PackageAt(Path);
        TArray<UClass*> Kept{BigFarm};
        TArray<FName> KeptMaps{"Kept"};
        EXPECT_FALSE(Registry->GetAllClassesInPackage(Nothing, Classes = {}));
        EXPECT_FALSE(Registry->GetActorClassesWithReplacementActorComponentsInPackage(Nothing, Replacing = {}));
        EXPECT_TRUE(Registry->GetAllClassesInPackage(Nothing, Kept)) << Path;
        EXPECT_EQ(Kept, TArray<UClass*>{BigFarm});
        EXPECT_TRUE(Registry->GetMapsInPackage(Nothing, KeptMaps)) << Path;
        EXPECT_EQ(KeptMaps, TArray<FName>{"Kept"});
        EXPECT_FALSE(Registry->GetEventCollectionsInPackage(Nothing, Collections)) << Path;
        EXPECT_TRUE(Collections.IsEmpty());
    }
}
} // namespace
