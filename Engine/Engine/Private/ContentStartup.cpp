/*
 * Brings game content up in a fixed order and takes it down again. Initialize clears what an
 * earlier run left, mounts the content folder, reads gameplay tags, mounts plug-ins, scans /Game/
 * and each mounted plug-in for assets, and then starts the asset manager. Problems met on the way
 * collect in one shared list and do not stop the start, while an asset manager class that is
 * missing or fails to initialise does. GetProblems refers to that live list, which the next
 * Initialize or Shutdown empties.
 */
#include "ContentStartup.h"

#include "AssetManager.h"
#include "AssetRegistry.h"
#include "ContentLoader.h"
#include "GameplayTagsManager.h"
#include "PackageName.h"
#include "PluginManager.h"

#include <algorithm>
#include <filesystem>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogContentStartup, Log, All);

namespace
{
TArray<FString>& Problems()
{
    static TArray<FString> List;
    return List;
}

// Reads the .ini files that lie directly in ConfigDir/Tags, not those in deeper folders, after the
// default file if it is asked for.
void AddTagFiles(const FString& ConfigDir, bool bIncludeDefaultFile)
{
    FGameplayTagsManager& Tags = FGameplayTagsManager::Get();
    if (bIncludeDefaultFile)
    {
        Problems().Append(Tags.AddTagsFromIniFile(ConfigDir + "/DefaultGameplayTags.ini"));
    }
    // With an error code the iterator does not throw: a missing Tags folder sets Error and the
    // loop body is skipped.
    std::error_code Error;
    std::vector<std::filesystem::path> Files;
    for (std::filesystem::directory_iterator It(std::filesystem::path((ConfigDir + "/Tags").ToStdString()), Error), End; !Error && It != End;
         It.increment(Error))
    {
        if (It->is_regular_file(Error) && It->path().extension() == ".ini")
        {
            Files.push_back(It->path());
        }
    }
    // Directory order is unspecified, so sorting makes the load order repeatable.
    std::sort(Files.begin(), Files.end());
    for (const std::filesystem::path& File : Files)
    {
        Problems().Append(Tags.AddTagsFromIniFile(FString(File.string())));
    }
}

FString WithoutTrailingSlash(FString Dir)
{
    // The length test keeps the root "/" intact, while "Game//" becomes "Game".
    while (Dir.Len() > 1 && Dir.EndsWith("/"))
    {
        Dir.LeftChopInline(1);
    }
    return Dir;
}

} // namespace

bool FContentStartup::Initialize(const FOptions& Options, FString& OutError)
{
    // Tags stay: code may have declared its own before content comes up, and adding a tag
    // twice changes nothing.
    UAssetManager::Shutdown();
    IAssetRegistry::Get().Reset();
    IPluginManager::Get().Reset();
    Problems().Empty();
    const FString ContentDir = WithoutTrailingSlash(Options.ContentDir);
    const FString ProjectDir = WithoutTrailingSlash(Options.ProjectDir);
    if (!FPackageName::MountPointExists("/Game/"))
    {
        FPackageName::RegisterMountPoint("/Game/", ContentDir);
    }
    AddTagFiles(ContentDir + "/Config", true);

    IPluginManager& Plugins = IPluginManager::Get();
    Plugins.AddPluginSearchPath(ProjectDir + "/Plugins", EPluginLoadedFrom::Project);
    Plugins.AddPluginSearchPath(ProjectDir + "/Mods", EPluginLoadedFrom::Project);
    Problems().Append(Plugins.DiscoverPlugins());
    const TArray<IPlugin*> Mounted = Plugins.MountEnabledPlugins();

    IAssetRegistry& Registry = IAssetRegistry::Get();
    Problems().Append(Registry.ScanMountPoint("/Game/"));
    for (IPlugin* Plugin : Mounted)
    {
        AddTagFiles(Plugin->GetBaseDir() + "/Config", false);
        Problems().Append(Registry.ScanMountPoint(Plugin->GetMountedAssetPath()));
    }

    FContentLoader::InstallLoadHook();
    UClass* ManagerClass = UAssetManager::GetConfiguredClass(OutError);
    // A false return leaves the registry and plug-ins as filled so far; Shutdown or another
    // Initialize resets them.
    if (!ManagerClass || !UAssetManager::Initialize(ManagerClass, OutError))
    {
        return false;
    }
    UE_LOG(LogContentStartup, Log, "Content ready: %d plug-ins mounted, %d problems", Mounted.Num(), Problems().Num());
    return true;
}

void FContentStartup::Shutdown()
{
    UAssetManager::Shutdown();
    FContentLoader::ForgetContentStringTables();
    IAssetRegistry::Get().Reset();
    IPluginManager::Get().Reset();
    // Tags are reset here but not in Initialize, which keeps them.
    FGameplayTagsManager::Get().Reset();
    Problems().Empty();
}

const TArray<FString>& FContentStartup::GetProblems()
{
    return Problems();
}
