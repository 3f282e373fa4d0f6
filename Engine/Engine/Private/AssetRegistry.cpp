/*
 * Holds an in-memory list of the assets below mounted content roots and answers filtered queries
 * on it. Scanning a root drops its old entries, adds the C++ content classes that belong to it,
 * then searches its folder for JSON files and makes an entry from each one that reads well.
 * Entries sit in one array, with a map from object path to array position beside it, so whatever
 * moves entries must renew the map. The queries by path, class, package and tag build a filter and
 * share one matching routine; class queries first widen a class to those derived from it.
 */
#include "AssetRegistry.h"

#include "AssetFile.h"
#include "AssetManager.h"
#include "ContentClassHierarchy.h"
#include "ContentClassRegistry.h"
#include "Misc/MessageQuote.h"
#include "PackageName.h"
#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

DEFINE_LOG_CATEGORY_STATIC(LogAssetRegistry, Log, All);

namespace
{
namespace fs = std::filesystem;

// The root has depth 0. Files in a folder at depth 32 are still collected, but its subfolders are
// not entered.
constexpr int32 MaxFolderDepth = 32;
// Folders of a content root that hold no assets.
const char* const SkippedRootFolders[] = {"Config", "Localization", "Source"};

// Takes what follows the last dot: in "/Script/Engine.Blueprint" the dot is at index 14, so the
// name is "Blueprint". Text without a dot is used whole.
FName ShortClassName(const FString& ClassPath)
{
    int32 Dot = INDEX_NONE;
    return FName(ClassPath.FindLastChar('.', Dot) ? ClassPath.RightChop(Dot + 1) : ClassPath);
}

// Finds the JSON files below a content root. Each real folder is searched once, however many
// links lead to it, so links cannot make the search go round; folders are searched before the
// links among them, so a folder reached both ways keeps its own path. A link that leads out of
// the root is refused: content does not pull in files from elsewhere on the disk.
class FContentFileSearch
{
public:
    // Problems is kept by reference, so the caller's array must outlive the search.
    FContentFileSearch(const fs::path& InRoot, TArray<FString>& InProblems) : Root(InRoot), Problems(InProblems) {}

    // Returns the files in sorted order, or nothing when the root cannot be resolved. An object is
    // good for one run: the result is moved out and the root stays marked as visited.
    std::vector<fs::path> Run()
    {
        std::error_code Error;
        // Link targets are compared with the root in canonical form, so the root needs that form
        // too.
        RealRoot = fs::canonical(Root, Error);
        if (Error)
        {
            return {};
        }
        SearchFolder(Root, 0);
        // A linked folder may hold further links, which join the end of the queue. The loop still
        // ends, as a folder seen before is not searched again.
        while (!Links.empty())
        {
            const FLinkedFolder Link = Links.front();
            Links.pop_front();
            SearchFolder(Link.Path, Link.Depth);
        }
        // A fixed order matters to ScanMountPoint: when two files claim one object path, the first
        // keeps it and the later one is reported.
        std::sort(Files.begin(), Files.end());
        return std::move(Files);
    }

private:
    struct FLinkedFolder
    {
        fs::path Path;
        int32 Depth;
    };

    fs::path Root;
    fs::path RealRoot;
    TArray<FString>& Problems;
    // Device and inode number, which together name a real folder whatever path led to it.
    std::set<std::pair<uint64, uint64>> Visited;
    std::deque<FLinkedFolder> Links;
    std::vector<fs::path> Files;

    // False when the folder (after links) was seen before or cannot be read.
    bool MarkVisited(const fs::path& Folder)
    {
        // stat follows links, so a link and the folder it leads to give the same pair.
        struct stat Status;
        if (::stat(Folder.c_str(), &Status) != 0)
        {
            return false;
        }
        return Visited.emplace(static_cast<uint64>(Status.st_dev), static_cast<uint64>(Status.st_ino)).second;
    }

    // Compares whole path components, so "/data/content2" is not inside "/data/content" although
    // the text begins alike. The root counts as inside itself. RealPath must be canonical, or ".."
    // parts would mislead the test.
    bool IsInsideRoot(const fs::path& RealPath) const
    {
        return std::mismatch(RealRoot.begin(), RealRoot.end(), RealPath.begin(), RealPath.end()).first == RealRoot.end();
    }

    static bool IsSkippedRootFolder(const fs::path& Path)
    {
        return std::any_of(std::begin(SkippedRootFolders), std::end(SkippedRootFolders),
                           [&Path](const char* Skipped) { return Path.filename() == Skipped; });
    }

    // Enters real subfolders at once and only queues linked ones, which is how a folder's own path
    // wins over a link to it.
    void SearchFolder(const fs::path& Folder, int32 Depth)
    {
        if (!MarkVisited(Folder))
        {
            return;
        }
        std::error_code Error;
        std::vector<fs::path> Entries;
        for (fs::directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error))
        {
            Entries.push_back(It->path());
        }
        // Sorted so that, of two links to the same folder, the same one claims it on each run and
        // asset names do not depend on disk order.
        std::sort(Entries.begin(), Entries.end());
        for (const fs::path& Path : Entries)
        {
            // Looks at the entry itself, not at what a link leads to; otherwise links could not be
            // told from real folders.
            const fs::file_status Own = fs::symlink_status(Path, Error);
            if (Error)
            {
                continue;
            }
            const bool bLink = fs::is_symlink(Own);
            if (bLink)
            {
                const fs::path Target = fs::canonical(Path, Error);
                if (Error)
                {
                    continue; // a dangling link holds nothing
                }
                // Tested before the kind of target is known, so links to single files are held to
                // the root as well.
                if (!IsInsideRoot(Target))
                {
                    const FString Problem = FString::Printf("%s: link refused, it leads outside the content root %s",
                                                            *QuoteForMessage(Path.string(), MaxQuotedPathBytes),
                                                            *QuoteForMessage(RealRoot.string(), MaxQuotedPathBytes));
                    UE_LOG(LogAssetRegistry, Warning, "%s", *Problem);
                    Problems.Add(Problem);
                    continue;
                }
            }
            const fs::file_status Status = bLink ? fs::status(Path, Error) : Own;
            if (fs::is_directory(Status))
            {
                // Applies directly below the root only: "Config" is skipped there, while
                // "Props/Config" is searched. A link with such a name is passed over, but its
                // target is not marked, so the target can still be found under its own path.
                if (Depth == 0 && IsSkippedRootFolder(Path))
                {
                    if (!bLink)
                    {
                        MarkVisited(Path); // nor is it searched through a link
                    }
                }
                else if (Depth < MaxFolderDepth && bLink)
                {
                    // The path through the link is queued, not the target, so files found there
                    // are named after the place of the link.
                    Links.push_back({Path, Depth + 1});
                }
                else if (Depth < MaxFolderDepth)
                {
                    SearchFolder(Path, Depth + 1);
                }
            }
            else if (fs::is_regular_file(Status) && Path.extension() == ".json")
            {
                // Only folders are tracked as visited. A link to a file inside the root is
                // therefore listed beside the file itself.
                Files.push_back(Path);
            }
        }
    }
};

// Turns the top-level strings, numbers and booleans into tags; nested objects, arrays and nulls
// are left out. Strings are stored without JSON quotes, the rest as JSON text, so 5 becomes "5"
// and true becomes "true". Properties should be a JSON object, as the items of an array have no
// key.
void AddPlainTags(const nlohmann::ordered_json& Properties, FAssetData& Data)
{
    for (auto It = Properties.begin(); It != Properties.end(); ++It)
    {
        if (It->is_string())
        {
            Data.TagsAndValues.Add(FName(It.key().c_str()), FString(It->get<std::string>()));
        }
        else if (It->is_number() || It->is_boolean())
        {
            Data.TagsAndValues.Add(FName(It.key().c_str()), FString(It->dump()));
        }
    }
}

// The one implementation behind IAssetRegistry::Get. Its rule is that ByObjectPath gives the
// current position in Assets for each entry's object path.
class FAssetRegistry final : public IAssetRegistry
{
    // An entry with an empty SourceFile comes from a C++ content class, the others from a file.
    TArray<FAssetData> Assets;
    TMap<FName, int32> ByObjectPath;

public:
    void RemoveMountPoint(const FString& RootPath) override
    {
        RemoveRoot(RootPath);
    }

    // Rebuilds the entries of one root and returns the problems met. A bad file is reported and
    // the scan goes on. Since the old entries go first, scanning a root that is no longer mounted
    // leaves it without entries.
    TArray<FString> ScanMountPoint(const FString& RootPath) override
    {
        TArray<FString> Problems;
        RemoveRoot(RootPath);
        const FString Directory = FPackageName::GetContentPathForMountPoint(RootPath);
        if (Directory.IsEmpty())
        {
            Problems.Add(FString::Printf("Content root %s is not mounted", *RootPath));
            return Problems;
        }
        // Native classes go in before the files, so a file claiming the same object path is
        // refused by ScanFile instead of taking the place of the class.
        for (const FContentClassRegistry::FEntry& Entry : FContentClassRegistry::GetEntries())
        {
            if (FPackageName::GetPackageMountPoint(Entry.PackageName) == RootPath)
            {
                AddNativeClassAsset(Entry);
            }
        }
        const std::vector<fs::path> Files = FContentFileSearch(fs::path(Directory.ToStdString()), Problems).Run();
        for (const fs::path& File : Files)
        {
            FString Error;
            if (!ScanFile(FString(File.string()), Error))
            {
                UE_LOG(LogAssetRegistry, Warning, "%s", *Error);
                Problems.Add(Error);
            }
        }
        return Problems;
    }

    // Adds the entry of one file, or renews it when the file was scanned before. The list changes
    // only after the last check has passed, so a failed rescan leaves the earlier entry in place.
    bool ScanFile(const FString& Filename, FString& OutError) override
    {
        FString PackageName;
        FString Reason;
        if (!FPackageName::TryConvertFilenameToLongPackageName(Filename, PackageName))
        {
            OutError = FString::Printf("%s: the file is not under a mounted content root", *Filename);
            return false;
        }
        if (!FPackageName::IsValidLongPackageName(PackageName, &Reason))
        {
            OutError = FString::Printf("%s: not an asset name: %s", *Filename, *Reason);
            return false;
        }
        FAssetFile File;
        if (!FAssetFileReader::ReadFile(Filename, PackageName, File, OutError))
        {
            return false;
        }
        FAssetData Data;
        Data.ObjectPath = FName(File.GetObjectPath());
        Data.PackageName = FName(PackageName);
        Data.PackagePath = FName(FPackageName::GetLongPackagePath(PackageName));
        Data.AssetName = FName(File.AssetName);
        Data.SourceFile = Filename;
        // For an object, ClassPath is the class of the asset. For a class asset it is the parent,
        // so it goes into a tag and the asset itself is listed as a Blueprint.
        switch (File.Kind)
        {
        case EAssetFileKind::Object:
            Data.AssetClassPath = File.ClassPath;
            AddPlainTags(File.Body, Data);
            break;
        case EAssetFileKind::ClassAsset:
            Data.AssetClassPath = "/Script/Engine.Blueprint";
            // GeneratedClassPath reads Data.ObjectPath, which must be set by now. The object path
            // "/Game/Foo.Foo" gives "/Game/Foo.Foo_C" between the quotes.
            Data.TagsAndValues.Add("GeneratedClass", "/Script/Engine.BlueprintGeneratedClass'" + GeneratedClassPath(Data) + "'");
            Data.TagsAndValues.Add("ParentClass", "/Script/CoreUObject.Class'" + File.ClassPath + "'");
            break;
        case EAssetFileKind::Level:
            Data.AssetClassPath = File.ClassPath;
            break;
        }
        Data.AssetClass = ShortClassName(Data.AssetClassPath);
        // The same path from the same file is a rescan, and the entry is replaced at its old
        // position. From another file, or from a C++ class with its empty SourceFile, it is a
        // clash and the first owner stays.
        if (const int32* Existing = ByObjectPath.Find(Data.ObjectPath))
        {
            const FAssetData& Other = Assets[*Existing];
            if (!Other.SourceFile.Equals(Filename))
            {
                OutError = FString::Printf("%s: the asset %s is already defined by %s", *Filename, *Data.ObjectPath.ToString(),
                                           Other.SourceFile.IsEmpty() ? "a C++ content class" : *Other.SourceFile);
                return false;
            }
            Assets[*Existing] = std::move(Data);
            IndexAsset(*Existing);
            return true;
        }
        Assets.Add(std::move(Data));
        IndexAsset(Assets.Num() - 1);
        return true;
    }

    // Appends to OutAssets without clearing it; the result tells whether this call added
    // something, not whether the array holds anything.
    bool GetAssets(const FARFilter& Filter, TArray<FAssetData>& OutAssets) const override
    {
        // The class names are widened once here, so that each asset then costs a single set
        // lookup.
        TSet<FName> Classes;
        for (const FName Class : Filter.ClassNames)
        {
            if (Filter.bRecursiveClasses)
            {
                Classes.Append(GetDerivedClassNames(Class));
            }
            else
            {
                Classes.Add(Class);
            }
        }
        // Exclusions count only in a recursive class query, and take the excluded class away
        // together with its descendants. If A widens to A, B and C, and C derives from B,
        // excluding B leaves only A.
        for (const FName Excluded : Filter.RecursiveClassesExclusionSet)
        {
            if (Filter.bRecursiveClasses)
            {
                for (const FName Derived : GetDerivedClassNames(Excluded))
                {
                    Classes.Remove(Derived);
                }
            }
        }
        const int32 Before = OutAssets.Num();
        for (const FAssetData& Data : Assets)
        {
            if (Matches(Data, Filter, Classes))
            {
                OutAssets.Add(Data);
            }
        }
        return OutAssets.Num() > Before;
    }

    bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssets, bool bRecursive) const override
    {
        FARFilter Filter;
        Filter.PackagePaths.Add(PackagePath);
        Filter.bRecursivePaths = bRecursive;
        return GetAssets(Filter, OutAssets);
    }

    // ClassName is a short name such as "Blueprint", not a path, because it is compared with
    // AssetClass.
    bool GetAssetsByClass(FName ClassName, TArray<FAssetData>& OutAssets, bool bSearchSubClasses) const override
    {
        FARFilter Filter;
        Filter.ClassNames.Add(ClassName);
        Filter.bRecursiveClasses = bSearchSubClasses;
        return GetAssets(Filter, OutAssets);
    }

    bool GetAssetsByPackageName(FName PackageName, TArray<FAssetData>& OutAssets) const override
    {
        FARFilter Filter;
        Filter.PackageNames.Add(PackageName);
        return GetAssets(Filter, OutAssets);
    }

    bool GetAssetsByTag(FName Tag, TArray<FAssetData>& OutAssets) const override
    {
        FARFilter Filter;
        // A pair without a value asks only that the tag is present.
        Filter.TagsAndValues.Add(TPair<FName, FString>(Tag, FString()));
        return GetAssets(Filter, OutAssets);
    }

    // Returns a copy, or a default FAssetData when the path is unknown.
    FAssetData GetAssetByObjectPath(FName ObjectPath) const override
    {
        const int32* Found = ByObjectPath.Find(ObjectPath);
        return Found ? Assets[*Found] : FAssetData();
    }

    bool GetAllAssets(TArray<FAssetData>& OutAssets) const override
    {
        OutAssets.Append(Assets);
        return !Assets.IsEmpty();
    }

    // The result includes ClassName itself. Class assets are known here by their short generated
    // name, such as "Foo_C".
    TSet<FName> GetDerivedClassNames(FName ClassName) const override
    {
        TSet<FName> Result;
        Result.Add(ClassName);
        // Native classes below the class, then class assets below any class found so far.
        for (const FName Native : ContentClassHierarchy::GetNativeDerivedClassNames(ClassName))
        {
            Result.Add(Native);
        }
        bool bGrew = true;
        // A child may stand before its parent in Assets, so passes repeat until one adds nothing.
        // With C (parent B_C) listed before B (parent A), a query for A finds B_C in the first
        // pass, C_C in the second, and stops after the third.
        while (bGrew)
        {
            bGrew = false;
            for (const FAssetData& Data : Assets)
            {
                FString Parent;
                if (!Data.GetTagValue("ParentClass", Parent))
                {
                    continue;
                }
                const FName Generated = ShortClassName(GeneratedClassPath(Data));
                // The tag holds the parent's path between quotes. Taken as it is, the short name
                // would keep the closing quote and match no class.
                if (!Result.Contains(Generated) && Result.Contains(ShortClassName(ContentClassHierarchy::StripExportText(Parent))))
                {
                    Result.Add(Generated);
                    bGrew = true;
                }
            }
        }
        return Result;
    }

    void Reset() override
    {
        Assets.Empty();
        ByObjectPath.Empty();
    }

private:
    static FString GeneratedClassPath(const FAssetData& Data)
    {
        return Data.ObjectPath.ToString() + "_C";
    }

    // The entry must already be in Assets at this position, since its object path is read from
    // there.
    void IndexAsset(int32 Index)
    {
        const FAssetData& Data = Assets[Index];
        ByObjectPath.Add(Data.ObjectPath, Index);
    }

    // Gives a C++ content class the same shape as a class asset read from a file, so queries need
    // not tell them apart. Package "/Game/Foo" with short name "Foo" becomes "/Game/Foo.Foo". It
    // does not look for duplicates; ScanMountPoint has cleared the root before.
    void AddNativeClassAsset(const FContentClassRegistry::FEntry& Entry)
    {
        FAssetData Data;
        const FString AssetName = FPackageName::GetShortName(Entry.PackageName);
        Data.ObjectPath = FName(Entry.PackageName + "." + AssetName);
        Data.PackageName = FName(Entry.PackageName);
        Data.PackagePath = FName(FPackageName::GetLongPackagePath(Entry.PackageName));
        Data.AssetName = FName(AssetName);
        Data.AssetClassPath = "/Script/Engine.Blueprint";
        Data.AssetClass = "Blueprint";
        Data.TagsAndValues.Add("GeneratedClass", "/Script/Engine.BlueprintGeneratedClass'" + GeneratedClassPath(Data) + "'");
        Data.TagsAndValues.Add("ParentClass", "/Script/CoreUObject.Class'" + ContentClassHierarchy::GetNativeSuperClassPath(Entry.GetClass) + "'");
        Assets.Add(std::move(Data));
        IndexAsset(Assets.Num() - 1);
    }

    void RemoveRoot(const FString& RootPath)
    {
        const int32 Before = Assets.Num();
        // This is a plain text prefix: "/Game" would also remove "/GameExtra/Foo", while "/Game/"
        // would not.
        Assets.RemoveAll([&](const FAssetData& Data) { return Data.PackageName.ToString().StartsWith(RootPath); });
        if (Assets.Num() != Before)
        {
            // Removal shifts the entries behind it, so the stored positions are stale and the
            // whole map is built again.
            ByObjectPath.Empty();
            for (int32 i = 0; i < Assets.Num(); ++i)
            {
                IndexAsset(i);
            }
        }
    }

    static bool PathMatches(const FAssetData& Data, const FARFilter& Filter)
    {
        if (Filter.PackagePaths.IsEmpty())
        {
            return true;
        }
        const FString Path = Data.PackagePath.ToString();
        for (const FName Wanted : Filter.PackagePaths)
        {
            if (Data.PackagePath == Wanted)
            {
                return true;
            }
            if (Filter.bRecursivePaths)
            {
                // The closing slash keeps a search below "/Game/Props" from taking in
                // "/Game/PropsOld".
                FString Prefix = Wanted.ToString();
                if (!Prefix.EndsWith("/"))
                {
                    Prefix += "/";
                }
                // The second test covers the folder itself when the filter was written with a
                // slash: path "/Game/Props" is not equal to "/Game/Props/", but is once the slash
                // is added.
                if (Path.StartsWith(Prefix) || (Path + "/").Equals(Prefix, ESearchCase::IgnoreCase))
                {
                    return true;
                }
            }
        }
        return false;
    }

    // An asset must pass each criterion that is filled in; an empty one does not restrict. Within
    // one criterion a single hit is enough.
    static bool Matches(const FAssetData& Data, const FARFilter& Filter, const TSet<FName>& Classes)
    {
        if (!Filter.PackageNames.IsEmpty() && !Filter.PackageNames.Contains(Data.PackageName))
        {
            return false;
        }
        if (!Filter.ObjectPaths.IsEmpty() && !Filter.ObjectPaths.Contains(Data.ObjectPath))
        {
            return false;
        }
        // Looks at the filter's own list, not at Classes: when exclusions have emptied Classes,
        // nothing may match, rather than everything.
        if (!Filter.ClassNames.IsEmpty() && !Classes.Contains(Data.AssetClass))
        {
            return false;
        }
        if (!PathMatches(Data, Filter))
        {
            return false;
        }
        if (!Filter.TagsAndValues.IsEmpty())
        {
            bool bAnyTag = false;
            for (const TPair<FName, FString>& Wanted : Filter.TagsAndValues)
            {
                const FString* Value = Data.TagsAndValues.Find(Wanted.Key);
                // One fitting pair is enough. A pair with an empty value accepts whatever value
                // the tag has.
                bAnyTag = bAnyTag || (Value && (Wanted.Value.IsEmpty() || *Value == Wanted.Value));
            }
            if (!bAnyTag)
            {
                return false;
            }
        }
        return true;
    }
};
} // namespace

IAssetRegistry& IAssetRegistry::Get()
{
    static FAssetRegistry Registry;
    return Registry;
}

// OutValue is left untouched when the tag is missing.
bool FAssetData::GetTagValue(FName Tag, FString& OutValue) const
{
    if (const FString* Value = TagsAndValues.Find(Tag))
    {
        OutValue = *Value;
        return true;
    }
    return false;
}

// Only looks for the object in memory and does not load it, unlike GetAsset.
bool FAssetData::IsAssetLoaded() const
{
    return IsValid() && StaticFindObject(nullptr, nullptr, *ObjectPath.ToString()) != nullptr;
}

UObject* FAssetData::GetAsset() const
{
    return IsValid() ? FSoftObjectPath(ObjectPath.ToString()).TryLoad() : nullptr;
}

FPrimaryAssetId FAssetData::GetPrimaryAssetId() const
{
    // Without an asset manager the answer is a default id, as it is for invalid asset data.
    const UAssetManager* Manager = UAssetManager::GetIfValid();
    return Manager && IsValid() ? Manager->GetPrimaryAssetIdForPath(FSoftObjectPath(ObjectPath.ToString())) : FPrimaryAssetId();
}
