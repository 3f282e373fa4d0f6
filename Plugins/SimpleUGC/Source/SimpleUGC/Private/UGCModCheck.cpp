/*
 * Decides whether a mod plugin may be used and can take its content out again. CheckMod looks at
 * the native module list, then at the links in the mod's folder, then at its assets, and stops at
 * the first failure with the reason in OutReason. The asset check compares the files on disk with
 * what the asset registry knows, so the registry must have scanned the mounted root before.
 * WithdrawContent undoes the mounting and refreshes the asset manager.
 */
#include "UGCModCheck.h"

#include "AssetFile.h"
#include "AssetManager.h"
#include "AssetRegistry.h"
#include "ContentLoader.h"
#include "PackageName.h"
#include "PluginManager.h"

#include <algorithm>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;

// A mod deeper or larger than this is not something the game should walk at start-up.
constexpr int32 MaxFolderDepth = 32;
// CheckLinks refuses a mod with more entries than this, while FindAssetFiles merely stops
// collecting at this number.
constexpr int32 MaxEntries = 100000;
// Folders at the content root that the registry does not scan for assets.
const char* const NonAssetRootFolders[] = {"Config", "Localization", "Source"};

// Compares whole path components, so "/mods/ab" is not under "/mods/a", as a plain text prefix
// would suggest. A folder counts as under itself. Both paths must already be resolved, because
// ".." is not interpreted here.
bool IsUnder(const fs::path& Path, const fs::path& Folder)
{
    return std::mismatch(Folder.begin(), Folder.end(), Path.begin(), Path.end()).first == Folder.end();
}

// Works on the text of the paths without touching the disk, and gives forward slashes on every
// platform.
FString Relative(const fs::path& Path, const fs::path& Base)
{
    return FString(Path.lexically_relative(Base).generic_string());
}

// Every link must lead to a place inside the mod's folder.
bool CheckLinks(const fs::path& Base, FString& OutReason)
{
    std::error_code Error;
    // Links in the base path itself are resolved here, so that the resolved targets below can be
    // compared with it.
    const fs::path Root = fs::canonical(Base, Error);
    if (Error)
    {
        OutReason = "its folder cannot be read";
        return false;
    }
    int32 Entries = 0;
    // Without the option to follow directory links, a linked folder is seen as one entry and not
    // entered, so a link back to a parent cannot make the walk endless.
    fs::recursive_directory_iterator It(Root, fs::directory_options::none, Error);
    for (const fs::recursive_directory_iterator End; !Error && It != End; It.increment(Error))
    {
        // Direct children of the root have depth 0, so depth 32 still passes and 33 does not.
        if (++Entries > MaxEntries || It.depth() > MaxFolderDepth)
        {
            OutReason = "its folder holds too many files or is nested too deeply";
            return false;
        }
        if (!It->is_symlink(Error))
        {
            continue;
        }
        // One step of the link; a link it leads to is checked where it lies.
        std::error_code LinkError;
        const fs::path Link = fs::read_symlink(It->path(), LinkError);
        // A relative link starts from the folder that holds it: "../../x" in mods/m/Content gives
        // mods/x, which is outside mods/m. An absolute link replaces the whole path when joined.
        // The target need not exist for weakly_canonical to give a place.
        const fs::path Target = LinkError ? fs::path() : fs::weakly_canonical(It->path().parent_path() / Link, LinkError);
        if (LinkError || !IsUnder(Target, Root))
        {
            OutReason = FString::Printf("'%s' leads outside the mod's folder", *Relative(It->path(), Root));
            return false;
        }
    }
    // The loop also ends when a step fails, so this tells a broken walk from a finished one.
    if (Error)
    {
        OutReason = FString::Printf("its folder cannot be read (%s)", Error.message().c_str());
        return false;
    }
    return true;
}

void FindAssetFiles(const fs::path& Directory, int32 Depth, TArray<fs::path>& Out)
{
    std::error_code Error;
    for (fs::directory_iterator It(Directory, Error), End; !Error && It != End && Out.Num() < MaxEntries; It.increment(Error))
    {
        const fs::path& Path = It->path();
        if (It->is_directory(Error))
        {
            bool bSkipped = false;
            for (const char* Folder : NonAssetRootFolders)
            {
                // The names are skipped at the content root only: "Config" is passed over, but
                // "Maps/Config" is searched.
                bSkipped = bSkipped || (Depth == 0 && Path.filename() == Folder);
            }
            if (!bSkipped && Depth < MaxFolderDepth)
            {
                FindAssetFiles(Path, Depth + 1, Out);
            }
        }
        else if (It->is_regular_file(Error) && Path.extension() == ".json")
        {
            Out.Add(Path);
        }
    }
}

// Every asset file must have been taken by the registry and must load.
bool CheckAssets(const IPlugin& Plugin, FString& OutReason)
{
    // A mod with no mounted content has no assets to check and passes.
    if (!Plugin.IsMounted() || !FPackageName::MountPointExists(Plugin.GetMountedAssetPath()))
    {
        return true;
    }
    const FString Root = Plugin.GetMountedAssetPath();
    TArray<FAssetData> Assets;
    // LeftChop drops the last character, which turns "/MyMod/" into "/MyMod"; the final argument
    // includes subfolders.
    IAssetRegistry::Get().GetAssetsByPath(FName(Root.LeftChop(1)), Assets, true);
    TSet<FString> Known;
    for (const FAssetData& Data : Assets)
    {
        // Both sides are normalised the same way, so "a/./b.json" and "a/b.json" match as strings.
        Known.Add(FString(fs::path(Data.SourceFile.ToStdString()).lexically_normal().string()));
    }

    const fs::path ContentDir(Plugin.GetContentDir().ToStdString());
    TArray<fs::path> Files;
    FindAssetFiles(ContentDir, 0, Files);
    for (const fs::path& File : Files)
    {
        if (Known.Contains(FString(File.lexically_normal().string())))
        {
            continue;
        }
        FString PackageName;
        FAssetFile Read;
        FString Problem = "it is not an asset of the mod";
        if (FPackageName::TryConvertFilenameToLongPackageName(FString(File.string()), PackageName))
        {
            // The file is read only to learn why the registry did not take it. The result is
            // ignored, since the mod is refused either way, and the default text remains if no
            // package name can be formed.
            FAssetFileReader::ReadFile(FString(File.string()), PackageName, Read, Problem);
        }
        OutReason = FString::Printf("the asset file '%s' does not read: %s", *Relative(File, ContentDir), *Problem);
        return false;
    }

    for (const FAssetData& Data : Assets)
    {
        // Levels are read when they are opened; their shape was checked by the scan.
        if (Data.AssetClass == "World")
        {
            continue;
        }
        FString Error;
        if (!FContentLoader::LoadObjectFromPath(nullptr, Data.ObjectPath.ToString(), &Error))
        {
            OutReason = FString::Printf("the asset %s does not load: %s", *Data.ObjectPath.ToString(),
                                        Error.IsEmpty() ? "no object was made" : *Error);
            return false;
        }
    }
    return true;
}
} // namespace

bool FUGCModCheck::CheckMod(const IPlugin& Plugin, FString& OutReason)
{
    const TArray<FString>& Modules = Plugin.GetDescriptor().ModuleNames;
    if (!Modules.IsEmpty())
    {
        OutReason = FString::Printf("it lists native modules (%s); a mod may hold content only", *FString::Join(Modules, ", "));
        return false;
    }
    // The order matters: assets are loaded only once the links have passed.
    return CheckLinks(fs::path(Plugin.GetBaseDir().ToStdString()), OutReason) && CheckAssets(Plugin, OutReason);
}

void FUGCModCheck::WithdrawContent(const IPlugin& Plugin)
{
    const FString Root = Plugin.GetMountedAssetPath();
    // Nothing is mounted for a mod without content or one already withdrawn, so a second call does
    // nothing.
    if (!FPackageName::MountPointExists(Root))
    {
        return;
    }
    FPackageName::UnRegisterMountPoint(Root);
    IAssetRegistry::Get().RemoveMountPoint(Root);
    if (UAssetManager* Manager = UAssetManager::GetIfValid())
    {
        // Runs after the registry has dropped the mod's assets, so that the new scan no longer
        // meets them there.
        Manager->ScanPrimaryAssets();
    }
}
