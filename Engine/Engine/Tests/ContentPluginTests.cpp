/*
 * Checks how the plugin manager finds plugin descriptors, decides which are enabled, and mounts
 * their content. The order is fixed: search paths are added first, DiscoverPlugins reads the
 * descriptors and returns problems as text, and MountEnabledPlugins then makes content reachable
 * under the plugin's name. The manager is a singleton, so each test begins and ends with Reset,
 * which also removes the mount points. A bad descriptor costs only its own plugin and never stops
 * the search.
 */
#include "ContentTestPaths.h"
#include "PackageName.h"
#include "PluginManager.h"

#include <gtest/gtest.h>

namespace
{
class PluginDiscoveryTest : public ::testing::Test
{
protected:
    void SetUp() override { IPluginManager::Get().Reset(); }
    void TearDown() override { IPluginManager::Get().Reset(); }

    static TArray<FString> Names(const TArray<IPlugin*>& Plugins)
    {
        TArray<FString> Result;
        for (const IPlugin* Plugin : Plugins)
        {
            Result.Add(Plugin->GetName());
        }
        return Result;
    }
};

TEST_F(PluginDiscoveryTest, FindsProjectAndEnginePluginsAndRefusesBrokenDescriptor)
{
    IPluginManager& Manager = IPluginManager::Get();
    Manager.AddPluginSearchPath(ContentTest::ProjectDir() + "/Plugins", EPluginLoadedFrom::Project);
    Manager.AddPluginSearchPath(ContentTest::ProjectDir() + "/EnginePlugins", EPluginLoadedFrom::Engine);
    // A search folder that does not exist is no problem; only the broken descriptor is reported
    // below.
    Manager.AddPluginSearchPath(ContentTest::ProjectDir() + "/NoSuchFolder", EPluginLoadedFrom::Project);

    const TArray<FString> Problems = Manager.DiscoverPlugins();
    ASSERT_EQ(Problems.Num(), 1);
    EXPECT_TRUE(Problems[0].Contains("Broken.uplugin")) << *Problems[0];
    EXPECT_TRUE(Problems[0].Contains("not valid JSON")) << *Problems[0];

    // The order follows the search paths, so the plugin from the engine folder comes last.
    EXPECT_EQ(Names(Manager.GetDiscoveredPlugins()), (TArray<FString>{"GoodMod", "Sleeping", "ToolsPack", "EngineMod"}));
    // Sleeping is discovered but not enabled, so it is missing here.
    EXPECT_EQ(Names(Manager.GetEnabledPlugins()), (TArray<FString>{"GoodMod", "ToolsPack", "EngineMod"}));

    // Plugin names are looked up without regard to case.
    const IPlugin* Good = Manager.FindPlugin("goodmod");
    ASSERT_NE(Good, nullptr);
    EXPECT_EQ(Good->GetLoadedFrom(), EPluginLoadedFrom::Project);
    EXPECT_EQ(Good->GetDescriptor().Category, FString("ugc"));
    EXPECT_EQ(Good->GetDescriptor().CreatedBy, FString("Test Author"));
    EXPECT_EQ(Good->GetDescriptor().EngineVersion, FString("0.1.0"));
    EXPECT_EQ(Good->GetDescriptor().ModuleNames, TArray<FString>{"GoodModCode"});
    EXPECT_EQ(Good->GetFriendlyName(), FString("Good Mod"));
    EXPECT_EQ(Manager.FindPlugin("EngineMod")->GetLoadedFrom(), EPluginLoadedFrom::Engine);

    const TArray<FString> Again = Manager.DiscoverPlugins();
    ASSERT_EQ(Again.Num(), 1) << "discovering again only repeats the broken descriptor";
    EXPECT_TRUE(Again[0].Contains("Broken.uplugin")) << *Again[0];
    // Plugins already known are neither added again nor reported as duplicates of themselves.
    EXPECT_EQ(Manager.GetDiscoveredPlugins().Num(), 4);
}

TEST_F(PluginDiscoveryTest, MountsContentOfEnabledPluginsUnderTheirName)
{
    IPluginManager& Manager = IPluginManager::Get();
    Manager.AddPluginSearchPath(ContentTest::ProjectDir() + "/Plugins", EPluginLoadedFrom::Project);
    Manager.DiscoverPlugins();
    EXPECT_EQ(Names(Manager.MountEnabledPlugins()), TArray<FString>{"GoodMod"});
    // Returns only what was newly mounted, so a second call gives an empty list.
    EXPECT_TRUE(Manager.MountEnabledPlugins().IsEmpty());

    const IPlugin* Good = Manager.FindPlugin("GoodMod");
    EXPECT_TRUE(Good->IsMounted());
    EXPECT_EQ(Good->GetMountedAssetPath(), FString("/GoodMod/"));
    EXPECT_TRUE(FPackageName::MountPointExists("/GoodMod/"));
    EXPECT_FALSE(FPackageName::MountPointExists("/Sleeping/"));

    FString File;
    // Converts to a file name and back, so both directions must agree on the mount point. The
    // package path leaves out the "Content" folder and the extension.
    ASSERT_TRUE(FPackageName::TryConvertLongPackageNameToFilename("/GoodMod/Events/EC_Mod", File));
    EXPECT_TRUE(File.EndsWith("Plugins/GoodMod/Content/Events/EC_Mod.json")) << *File;
    FString Package;
    ASSERT_TRUE(FPackageName::TryConvertFilenameToLongPackageName(File, Package));
    EXPECT_EQ(Package, FString("/GoodMod/Events/EC_Mod"));

    // Takes down the mount point as well, otherwise the next test would still see the plugin's
    // content.
    Manager.Reset();
    EXPECT_FALSE(FPackageName::MountPointExists("/GoodMod/"));
}

TEST_F(PluginDiscoveryTest, BadDescriptorsAreRefusedWithTheirProblem)
{
    // A null Problem marks a descriptor that must be accepted.
    struct FCase
    {
        const char* Folder;
        const char* File;
        const char* Text;
        const char* Problem;
    };
    const FCase Cases[] = {
        {"A", "NotObject.uplugin", "[1, 2]", "must be a JSON object"},
        {"B", "NoVersion.uplugin", "{\"Category\": \"UGC\"}", "\"FileVersion\" is missing"},
        {"C", "FutureVersion.uplugin", "{\"FileVersion\": 9}", "not supported"},
        {"D", "WrongType.uplugin", "{\"FileVersion\": 3, \"CanContainContent\": \"yes\"}", "\"CanContainContent\" must be true or false"},
        {"E", "WrongString.uplugin", "{\"FileVersion\": 3, \"Category\": 5}", "\"Category\" must be a string"},
        {"F", "BadModules.uplugin", "{\"FileVersion\": 3, \"Modules\": [\"Code\"]}", "\"Modules\""},
        {"G", "Bad-Name.uplugin", "{\"FileVersion\": 3}", "only letters, digits and '_'"},
        {"H", "Game.uplugin", "{\"FileVersion\": 3}", "reserved"},
        {"I", "GoodOne.uplugin", "{\"FileVersion\": 3}", nullptr},
        {"J", "GoodOne.uplugin", "{\"FileVersion\": 3}", "already found"},
    };
    const FString Root = ContentTest::MakeScratchDir("BadDescriptors");
    for (const FCase& Case : Cases)
    {
        ContentTest::WriteTextFile(Root + "/" + Case.Folder + "/" + Case.File, Case.Text);
    }
    // Two descriptors in one folder leave open which one owns it, so the folder is refused and
    // neither becomes a plugin.
    ContentTest::WriteTextFile(Root + "/K/One.uplugin", "{\"FileVersion\": 3}");
    ContentTest::WriteTextFile(Root + "/K/Two.uplugin", "{\"FileVersion\": 3}");
    // A mod's file name reaches the log escaped.
    ContentTest::WriteTextFile(Root + "/L/Esc\x1b[2J.uplugin", "{\"FileVersion\": 3}");

    IPluginManager::Get().AddPluginSearchPath(Root, EPluginLoadedFrom::Project);
    const TArray<FString> Problems = IPluginManager::Get().DiscoverPlugins();
    auto Reported = [&](const char* File, const char* Problem) {
        // File and reason must stand in the same message; looking for them separately could pair
        // one file with another's problem.
        return Problems.ContainsByPredicate([&](const FString& Message) { return Message.Contains(File) && Message.Contains(Problem); });
    };
    int32 Refused = 0;
    for (const FCase& Case : Cases)
    {
        if (Case.Problem)
        {
            EXPECT_TRUE(Reported(Case.File, Case.Problem)) << Case.File;
            ++Refused;
        }
    }
    EXPECT_TRUE(Reported("/K", "more than one"));
    // The message must show the control byte as the visible text "\x1b", so that a file name
    // cannot send commands to a terminal showing the log.
    EXPECT_TRUE(Reported("/L/Esc\\x1b[2J.uplugin", "'Esc\\x1b[2J' may hold only letters"));
    for (const FString& Problem : Problems)
    {
        EXPECT_FALSE(Problem.Contains("\x1b")) << *Problem;
    }
    // Nine of the ten cases are refused; with folders K and L that makes 11 messages, so nothing
    // is reported twice or without cause.
    EXPECT_EQ(Problems.Num(), Refused + 2);
    EXPECT_EQ(Names(IPluginManager::Get().GetDiscoveredPlugins()), TArray<FString>{"GoodOne"});
}
} // namespace
