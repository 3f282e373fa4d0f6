/*
 * Tests how mods are found, refused and queried. The first group runs on the mods of the shared
 * fixture and checks the registry, the mount points, the asset manager and the plug-in discovery
 * against each other. The second writes small mods into a scratch project, starts the content
 * system on it and runs a registry of its own, because it needs symbolic links and broken files.
 * Both compare lists by index, so the order in which mods are found is part of what they check.
 */
#include "UGCTestFixture.h"

#include "AssetManager.h"
#include "AssetRegistry.h"
#include "EENM_AssetManager.h"
#include "EENM_EventCollection.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "PackageName.h"
#include "PluginManager.h"
#include "UGCBlueprintLibrary.h"

#include <cstdio>
#include <fstream>
#include <functional>

namespace
{
using FUGCDiscoveryTest = FUGCTest;

TEST_F(FUGCDiscoveryTest, FindsProjectModsOfCategoryUGCWithTheirDescriptorFields)
{
    const UUGCRegistry* Registry = GetRegistry();
    // ToolsPack is a plug-in of another category; the refused mods are below.
    ASSERT_EQ(UGCTest::PathsOf(Registry->UGCPackages), (TArray<FString>{"/GoodMod", "/SecondMod", "/ThirdMod"}));
    // The descriptor fields are checked on the first package only; all packages are filled by the
    // same code.
    const FUGCPackage& Good = Registry->UGCPackages[0];
    EXPECT_EQ(Good.EngineVersion, FString("0.1.0"));
    EXPECT_EQ(Good.Author, FString("Author of GoodMod"));
    EXPECT_EQ(Good.Description, FString("Bigger farms and a forest."));
    EXPECT_TRUE(Good.Conflicts.IsEmpty());
    EXPECT_EQ(UUGCBlueprintLibrary::GetUGCRegistry(World()), Registry);
    // Without a world context the library has to answer null instead of failing.
    EXPECT_EQ(UUGCBlueprintLibrary::GetUGCRegistry(nullptr), nullptr);
}

TEST_F(FUGCDiscoveryTest, RefusesModsThatAreNotPlainContentAndGoesOnWithoutThem)
{
    struct FCase
    {
        const char* Mod;
        const char* Reason;
    };
    // Listed in the order the mods are found, since refusal and case are matched by index below.
    const FCase Cases[] = {
        {"BadAsset", "EC_BrokenHarvest does not load"},
        {"EscapingMod", "'Content/Events/EC_Borrowed.json' leads outside the mod's folder"},
        {"NativeMod", "it lists native modules (NativeModCode)"},
    };
    const TArray<FString>& Refusals = GetRegistry()->GetRefusals();
    // An assertion and not an expectation, because the loop below uses the index into both lists.
    ASSERT_EQ(Refusals.Num(), static_cast<int32>(std::size(Cases))) << FString::Join(Refusals, "\n");
    for (int32 Index = 0; Index < Refusals.Num(); ++Index)
    {
        const FCase& Case = Cases[Index];
        // The mount point is written with a slash at both ends, "/BadAsset/"; the asset query
        // below takes the path without the last one.
        const FString Root = FString::Printf("/%s/", Case.Mod);
        EXPECT_TRUE(Refusals[Index].StartsWith(FString::Printf("Mod '%s' refused: ", Case.Mod))) << Refusals[Index];
        EXPECT_TRUE(Refusals[Index].Contains(Case.Reason)) << Refusals[Index];
        // Its content is gone: not mounted, unknown to the registry and the asset manager.
        EXPECT_FALSE(FPackageName::MountPointExists(Root)) << Case.Mod;
        TArray<FAssetData> Assets;
        EXPECT_FALSE(IAssetRegistry::Get().GetAssetsByPath(FName(Root.LeftChop(1)), Assets, true)) << Case.Mod;
    }
    TArray<FPrimaryAssetId> Collections;
    // The asset manager keeps its own list, so withdrawn content has to vanish there too. Only the
    // collection of the accepted first mod may remain.
    UAssetManager::Get().GetPrimaryAssetIdList(UEENM_AssetManager::EventCollectionType, Collections);
    TArray<FString> Names;
    for (const FPrimaryAssetId& Id : Collections)
    {
        Names.Add(Id.PrimaryAssetName.ToString());
    }
    EXPECT_EQ(Names, TArray<FString>{"EC_GoodHarvest"});

    // A descriptor that does not read is refused by the plug-in discovery, naming its file.
    bool bDescriptorReported = false;
    // This mod never reaches the registry: its problem is listed by the content start-up, not
    // among the refusals above.
    for (const FString& Problem : FContentStartup::GetProblems())
    {
        bDescriptorReported = bDescriptorReported || (Problem.Contains("BadDescriptor.uplugin") && Problem.Contains("refused"));
    }
    EXPECT_TRUE(bDescriptorReported) << FString::Join(FContentStartup::GetProblems(), "\n");
    EXPECT_EQ(IPluginManager::Get().FindPlugin("BadDescriptor"), nullptr);

    // The game runs on.
    FString Error;
    // One frame at 60 frames a second, enough to show that the refusals did not stop the loop.
    EXPECT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
}

TEST_F(FUGCDiscoveryTest, EnginePluginsAreNotModsAndFindingAgainAppendsAgain)
{
    IPluginManager& Plugins = IPluginManager::Get();
    // Adds a second search folder whose plug-ins count as the engine's. Discovery has to run after
    // the folder is added, and mounting after discovery.
    Plugins.AddPluginSearchPath(UGCTest::ProjectDir() + "/EnginePlugins", EPluginLoadedFrom::Engine);
    Plugins.DiscoverPlugins();
    Plugins.MountEnabledPlugins();
    // Makes sure the plug-in is really known, so that its absence from the packages below means
    // the registry passed it over.
    ASSERT_NE(Plugins.FindPlugin("EngineUGC"), nullptr);

    UUGCRegistry* Registry = GetRegistry();
    EXPECT_TRUE(Registry->FindUGCPackages());
    // The three mods come twice because a search appends without looking for packages already
    // listed.
    EXPECT_EQ(UGCTest::PathsOf(Registry->UGCPackages), (TArray<FString>{"/GoodMod", "/SecondMod", "/ThirdMod", "/GoodMod", "/SecondMod", "/ThirdMod"}));
    // A refused mod stays refused, with one message.
    EXPECT_EQ(Registry->GetRefusals().Num(), 3);

    UUGCRegistry* Empty = NewObject<UUGCRegistry>();
    // Empties the plug-in manager, so it must come after the checks that need plug-ins. The new
    // registry then has nothing to find and no older packages to make its result true.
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
    // Stops here if a class is missing; otherwise the comparisons below could match null against
    // null.
    ASSERT_TRUE(BigFarm && Windmill && WrongFarm);

    // Starts with an unrelated class to show that the query appends and keeps what was there.
    TArray<UClass*> Classes{AActor::StaticClass()};
    EXPECT_TRUE(Registry->GetAllClassesInPackage(Good, Classes));
    EXPECT_EQ(Classes, (TArray<UClass*>{AActor::StaticClass(), BigFarm, Windmill, WrongFarm}));

    // One entry per replacement marker: the windmill has two.
    TArray<UClass*> Replacing;
    EXPECT_TRUE(Registry->GetActorClassesWithReplacementActorComponentsInPackage(Good, Replacing));
    // BP_WrongFarm is listed as well: this query counts replacement markers and does not ask
    // whether the target accepts the class.
    EXPECT_EQ(Replacing, (TArray<UClass*>{BigFarm, Windmill, Windmill, WrongFarm}));

    // Starts with a null entry, which must be gone afterwards because this query empties its
    // output.
    TArray<UEENM_EventCollection*> Collections{nullptr};
    EXPECT_TRUE(Registry->GetEventCollectionsInPackage(Good, Collections));
    ASSERT_EQ(Collections.Num(), 1);
    EXPECT_EQ(Collections[0]->GetPathName(), FString("/GoodMod/Events/EC_GoodHarvest.EC_GoodHarvest"));

    TArray<FName> Maps;
    EXPECT_TRUE(Registry->GetMapsInPackage(Good, Maps));
    // Sublevels are listed beside the main map; leaving them out is up to the caller.
    EXPECT_EQ(Maps, (TArray<FName>{"Forest", "Forest_Sublevel_A"}));

    // A path that names no content finds nothing and leaves the outputs alone, except the
    // collection query, which empties its output.
    for (const char* Path : {"/NoSuchMod", "/BadAsset", ""})
    {
        const FUGCPackage Nothing = UGCTest::PackageAt(Path);
        TArray<UClass*> Kept{BigFarm};
        TArray<FName> KeptMaps{"Kept"};
        // The assignment empties the array and passes that same array on. Starting empty is what
        // makes the query return false.
        EXPECT_FALSE(Registry->GetAllClassesInPackage(Nothing, Classes = {}));
        EXPECT_FALSE(Registry->GetActorClassesWithReplacementActorComponentsInPackage(Nothing, Replacing = {}));
        // True although nothing was found, because the result only says whether the array holds
        // anything, and it already held BigFarm.
        EXPECT_TRUE(Registry->GetAllClassesInPackage(Nothing, Kept)) << Path;
        EXPECT_EQ(Kept, TArray<UClass*>{BigFarm});
        EXPECT_TRUE(Registry->GetMapsInPackage(Nothing, KeptMaps)) << Path;
        EXPECT_EQ(KeptMaps, TArray<FName>{"Kept"});
        EXPECT_FALSE(Registry->GetEventCollectionsInPackage(Nothing, Collections)) << Path;
        EXPECT_TRUE(Collections.IsEmpty());
    }
}
} // namespace

namespace
{
namespace fs = std::filesystem;

// Mods written for one test into a scratch project, for the shapes a checked-in folder cannot
// hold (links to absolute places).
class FUGCScratchModTest : public ::testing::Test
{
protected:
    // Root of the scratch project: mods go under Mods, the game's content is Game, and Outside
    // holds what no mod may reach.
    fs::path Project;

    void SetUp() override
    {
        Project = fs::path(UGCTest::MakeScratchDir("ScratchProject").ToStdString());
        fs::create_directories(Project / "Game");
        fs::create_directories(Project / "Outside");
        // Refusals are reported to the analytics file under the saved folder.
        FPaths::SetProjectSavedDir(FString((Project / "Saved").string()) + "/");
        // The config is the scratch project's (none), not the game's bundled one.
        FPaths::SetProjectContentDir(FString((Project / "Game").string()) + "/");
        GConfig->Clear();
        // A well-formed asset, so a mod that links to it is refused for where the link leads and
        // not for what the file holds.
        Write(Project / "Outside" / "EC_Far.json", R"({"Class": "/Script/EENM.EENM_EventCollection"})");
    }

    // Undoes process-wide state: the started content system, the "/Game/" mount point, the path
    // overrides and the config. Left in place, it would point later tests at the scratch project.
    // The collection at the end comes after the shutdown and can free the registry the test made.
    void TearDown() override
    {
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FPaths::SetProjectSavedDir(FString());
        FPaths::SetProjectContentDir(FString());
        GConfig->Clear();
        CollectGarbage();
    }

    // Creates missing parent folders first, so cases can name deep paths directly. A failed
    // assertion leaves only this function, which must return void for it; the calling test goes
    // on.
    static void Write(const fs::path& File, const char* Text)
    {
        fs::create_directories(File.parent_path());
        FILE* Out = std::fopen(File.string().c_str(), "wb");
        ASSERT_NE(Out, nullptr);
        std::fputs(Text, Out);
        std::fclose(Out);
    }

    // Writes the descriptor but no Content folder, because one case needs Content itself to be a
    // link.
    fs::path AddMod(const char* Name)
    {
        const fs::path Dir = Project / "Mods" / Name;
        Write(Dir / (std::string(Name) + ".uplugin"), R"({"FileVersion": 3, "Category": "UGC", "CanContainContent": true})");
        return Dir;
    }

    // Call it after the mods are written, since the start-up looks at the project on disk. The
    // registry is made directly and searched by hand, so no game instance is needed.
    UUGCRegistry* StartAndFind()
    {
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(Project.string());
        Options.ContentDir = FString((Project / "Game").string());
        FString Error;
        EXPECT_TRUE(FContentStartup::Initialize(Options, Error)) << Error;
        UUGCRegistry* Registry = NewObject<UUGCRegistry>();
        Registry->FindUGCPackages();
        return Registry;
    }
};

TEST_F(FUGCScratchModTest, LinksMustStayInsideTheModAndEveryAssetFileMustRead)
{
    struct FCase
    {
        const char* Mod;
        // Builds the content of one mod; it receives the mod's folder and the scratch project's
        // root.
        std::function<void(const fs::path& Mod, const fs::path& Project)> Make;
        const char* Refusal; // null: the mod is found
    };
    // The names are in alphabetical order, and the refusals are expected in the same order. Three
    // mods break a rule; the last has a link that stays inside and must be accepted.
    const FCase Cases[] = {
        {"AbsoluteContent", [](const fs::path& Mod, const fs::path& Root) { fs::create_directory_symlink(Root / "Outside", Mod / "Content"); },
         "'Content' leads outside the mod's folder"},
        {"CutFile", [](const fs::path& Mod, const fs::path&) { Write(Mod / "Content" / "Events" / "EC_Cut.json", "{\"Class\": "); },
         "the asset file 'Events/EC_Cut.json' does not read"},
        {"DanglingLink",
         [](const fs::path& Mod, const fs::path&) {
             fs::create_directories(Mod / "Content");
             // Seen from the mod's Content folder, the four steps up pass the mod, Mods and the
             // project and end above the project. The target does not exist, so the check must
             // refuse a link that leads outside even when there is nothing at its end.
             fs::create_symlink("../../../../nowhere/EC_Gone.json", Mod / "Content" / "EC_Gone.json");
         },
         "'Content/EC_Gone.json' leads outside the mod's folder"},
        {"InsideLink",
         [](const fs::path& Mod, const fs::path&) {
             Write(Mod / "Content" / "Events" / "EC_Own.json", R"({"Class": "/Script/EENM.EENM_EventCollection"})");
             // The target is relative to the link's own folder, so it resolves to EC_Own.json
             // beside it and never leaves the mod.
             fs::create_symlink("EC_Own.json", Mod / "Content" / "Events" / "EC_Copy.json");
         },
         nullptr},
    };
    for (const FCase& Case : Cases)
    {
        // All the mods are written before the single start-up, so the accepted one is also shown
        // to work beside refused ones.
        Case.Make(AddMod(Case.Mod), Project);
    }
    const UUGCRegistry* Registry = StartAndFind();
    // The only mod without a refusal is the only one found.
    EXPECT_EQ(UGCTest::PathsOf(Registry->UGCPackages), TArray<FString>{"/InsideLink"});
    TArray<FString> Expected;
    for (const FCase& Case : Cases)
    {
        if (Case.Refusal)
        {
            // Built to the same pattern as the registry's message, with the reason from the table.
            Expected.Add(FString::Printf("Mod '%s' refused: %s", Case.Mod, Case.Refusal));
        }
    }
    ASSERT_EQ(Registry->GetRefusals().Num(), Expected.Num()) << FString::Join(Registry->GetRefusals(), "\n");
    for (int32 Index = 0; Index < Expected.Num(); ++Index)
    {
        // Compares the beginning only, so a message may carry more detail after the reason.
        EXPECT_TRUE(Registry->GetRefusals()[Index].StartsWith(Expected[Index])) << Registry->GetRefusals()[Index];
    }
    // Each refusal is also an error event of the analytics.
    std::ifstream Events(Project / "Saved" / "Analytics" / "Events.jsonl");
    int32 ErrorEvents = 0;
    for (std::string Line; std::getline(Events, Line);)
    {
        // The condition adds 1 or 0. Both texts must stand on the same line, so other error events
        // and other mentions of a refusal are not counted.
        ErrorEvents += Line.find("\"Type\":\"Error\"") != std::string::npos && Line.find(" refused: ") != std::string::npos;
    }
    // An exact count, so a refusal reported twice fails as well as one not reported.
    EXPECT_EQ(ErrorEvents, Expected.Num());
}
} // namespace
