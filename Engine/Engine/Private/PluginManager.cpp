/*
 * Finds content plug-ins on disk and mounts their content folders as package roots. Search paths
 * are added first; discovery then walks them for .uplugin files, checks the name, parses the JSON
 * descriptor and keeps one record per plug-in name. Mounting is a separate later step that works
 * from those records and registers "/Name/" for the enabled ones that have content. The records
 * and search paths live in a single manager shared by its callers, and resetting it undoes the
 * mounts before the records go. Refused descriptors are logged and reported as text, and the
 * search carries on with the next one.
 */
#include "PluginManager.h"

#include "Misc/MessageQuote.h"
#include "PackageName.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

DEFINE_LOG_CATEGORY_STATIC(LogPluginManager, Log, All);

namespace
{
namespace fs = std::filesystem;

// Deep enough for any sensible layout, shallow enough that a strange tree cannot keep us busy.
constexpr int32 MaxSearchDepth = 8;
// 1 << 20 is 1048576 bytes; a file of exactly that size is still read, one byte more is refused.
constexpr int64 MaxDescriptorBytes = 1 << 20;

// A plug-in name becomes the first part of its mount path, so these roots must stay out of reach:
// a plug-in called "Game" would ask for "/Game/".
const char* const ReservedRoots[] = {"Game", "Script", "Engine", "Temp", "Memory", "Config", "Extra"};

// A missing key and an explicit null both count as success and leave Out untouched, so the
// caller's default survives. False is kept for a value of the wrong type, with OutError filled in.
// ReadBool and ReadInt follow the same contract.
bool ReadString(const nlohmann::json& Object, const char* Key, FString& Out, FString& OutError)
{
    const auto It = Object.find(Key);
    if (It == Object.end() || It->is_null())
    {
        return true;
    }
    if (!It->is_string())
    {
        OutError = FString::Printf("\"%s\" must be a string", Key);
        return false;
    }
    Out = FString(It->get<std::string>());
    return true;
}

bool ReadBool(const nlohmann::json& Object, const char* Key, bool& Out, FString& OutError)
{
    const auto It = Object.find(Key);
    if (It == Object.end() || It->is_null())
    {
        return true;
    }
    if (!It->is_boolean())
    {
        OutError = FString::Printf("\"%s\" must be true or false", Key);
        return false;
    }
    Out = It->get<bool>();
    return true;
}

bool ReadInt(const nlohmann::json& Object, const char* Key, int32& Out, FString& OutError)
{
    const auto It = Object.find(Key);
    if (It == Object.end() || It->is_null())
    {
        return true;
    }
    // The type is tested first because get on a non-number would throw. The value is read as 64
    // bits so that the range test happens before narrowing: 2147483647 passes, 2147483648 and -1
    // are refused, and so is 1.0, which JSON parsing stores as a float.
    if (!It->is_number_integer() || It->get<int64>() < 0 || It->get<int64>() > 0x7fffffff)
    {
        OutError = FString::Printf("\"%s\" must be a whole number from 0 up", Key);
        return false;
    }
    Out = static_cast<int32>(It->get<int64>());
    return true;
}

// Keeps names to a form that can stand in a mount path without escaping: a letter first, then
// letters, digits or '_', at most 64 characters. "My_Plugin2" passes; "2Fast" and "My-Plugin" do
// not.
bool IsValidPluginName(const FString& Name, FString& OutError)
{
    if (Name.IsEmpty() || Name.Len() > 64)
    {
        OutError = "the plug-in name must have 1 to 64 characters";
        return false;
    }
    // The length test above has already turned away an empty name, so index 0 exists.
    const char First = Name[0];
    if (!((First >= 'a' && First <= 'z') || (First >= 'A' && First <= 'Z')))
    {
        OutError = FString::Printf("the plug-in name '%s' must start with a letter", *QuoteForMessage(Name));
        return false;
    }
    for (int32 i = 0; i < Name.Len(); ++i)
    {
        const char C = Name[i];
        if (!((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_'))
        {
            OutError = FString::Printf("the plug-in name '%s' may hold only letters, digits and '_'",
                                       *QuoteForMessage(Name));
            return false;
        }
    }
    for (const char* Reserved : ReservedRoots)
    {
        if (Name == Reserved)
        {
            // The name goes into this message unquoted because the loop above has proved that it
            // holds nothing but letters, digits and '_'.
            OutError = FString::Printf("the plug-in name '%s' is reserved by the engine", *Name);
            return false;
        }
    }
    return true;
}

// The size is asked for before the file is opened, so an oversized file is refused without loading
// it. An empty file is no error here: it gives empty text, which FPluginDescriptor::Read then
// refuses as invalid JSON.
bool ReadWholeFile(const fs::path& Path, FString& OutText, FString& OutError)
{
    std::error_code Error;
    const auto Size = fs::file_size(Path, Error);
    if (Error)
    {
        OutError = "the file cannot be read";
        return false;
    }
    if (static_cast<int64>(Size) > MaxDescriptorBytes)
    {
        OutError = "the file is larger than a descriptor can be";
        return false;
    }
    std::ifstream Stream(Path, std::ios::binary);
    if (!Stream)
    {
        OutError = "the file cannot be opened";
        return false;
    }
    std::ostringstream Buffer;
    Buffer << Stream.rdbuf();
    OutText = FString(Buffer.str());
    return true;
}

// The record of one discovered plug-in. AddPlugin fills its fields and only then stores it;
// afterwards bMounted is the field that changes.
class FPlugin final : public IPlugin
{
public:
    FString Name;
    FString DescriptorFile;
    FString BaseDir;
    EPluginLoadedFrom LoadedFrom = EPluginLoadedFrom::Project;
    FPluginDescriptor Descriptor;
    bool bMounted = false;

    const FString& GetName() const override { return Name; }
    // Returns a reference, so both choices must be members; a temporary fallback string would
    // dangle.
    const FString& GetFriendlyName() const override { return Descriptor.FriendlyName.IsEmpty() ? Name : Descriptor.FriendlyName; }
    const FString& GetDescriptorFileName() const override { return DescriptorFile; }
    const FString& GetBaseDir() const override { return BaseDir; }
    FString GetContentDir() const override { return BaseDir + "/Content"; }
    FString GetMountedAssetPath() const override { return "/" + Name + "/"; }
    // Enabling is decided by the descriptor alone; there is no separate switch per project here.
    bool IsEnabled() const override { return Descriptor.bEnabledByDefault; }
    bool CanContainContent() const override { return Descriptor.bCanContainContent; }
    bool IsMounted() const override { return bMounted; }
    EPluginLoadedFrom GetLoadedFrom() const override { return LoadedFrom; }
    const FPluginDescriptor& GetDescriptor() const override { return Descriptor; }
};

// Owns the search paths and the plug-in records. Records keep the order in which they were found,
// and FindPlugin, mounting and the getters go through them in that order.
class FPluginManager final : public IPluginManager
{
    struct FSearchPath
    {
        FString Directory;
        EPluginLoadedFrom LoadedFrom;
    };
    TArray<FSearchPath> SearchPaths;
    // Held by pointer so that the IPlugin addresses handed out stay valid while the vector grows.
    // They end with Reset.
    std::vector<std::unique_ptr<FPlugin>> Plugins;

public:
    void AddPluginSearchPath(const FString& Directory, EPluginLoadedFrom LoadedFrom) override
    {
        for (const FSearchPath& Path : SearchPaths)
        {
            // A directory added again is ignored, and keeps the LoadedFrom it was first given.
            if (Path.Directory.Equals(Directory))
            {
                return;
            }
        }
        SearchPaths.Add({Directory, LoadedFrom});
    }

    // May be called again after more paths are added: plug-ins already known are passed over by
    // AddPlugin, so records are not doubled. The result lists the problems of this call alone, and
    // an empty array means nothing was refused.
    TArray<FString> DiscoverPlugins() override
    {
        TArray<FString> Problems;
        for (const FSearchPath& Path : SearchPaths)
        {
            std::error_code Error;
            // A search path that does not exist is normal, for instance a project without
            // plug-ins, so it is skipped without a report.
            if (!fs::is_directory(fs::path(Path.Directory.ToStdString()), Error))
            {
                continue;
            }
            TArray<fs::path> Descriptors;
            FindDescriptors(fs::path(Path.Directory.ToStdString()), 0, Descriptors, Problems);
            for (const fs::path& File : Descriptors)
            {
                FString Problem;
                if (!AddPlugin(File, Path.LoadedFrom, Problem))
                {
                    const FString Message = FString::Printf("Plug-in descriptor '%s' refused: %s",
                                                            *QuoteForMessage(File.string(), MaxQuotedPathBytes), *Problem);
                    UE_LOG(LogPluginManager, Warning, "%s", *Message);
                    Problems.Add(Message);
                }
            }
        }
        return Problems;
    }

    // Returns just the plug-ins mounted by this call. Those mounted earlier are skipped, so
    // calling it after a second discovery yields the new ones.
    TArray<IPlugin*> MountEnabledPlugins() override
    {
        TArray<IPlugin*> Mounted;
        for (const auto& Plugin : Plugins)
        {
            if (Plugin->bMounted || !Plugin->IsEnabled() || !Plugin->CanContainContent())
            {
                continue;
            }
            std::error_code Error;
            // A plug-in may declare content and have no Content folder. It stays unmounted without
            // a warning and is looked at again on the next call.
            if (!fs::is_directory(fs::path(Plugin->GetContentDir().ToStdString()), Error))
            {
                continue;
            }
            if (!FPackageName::RegisterMountPoint(Plugin->GetMountedAssetPath(), Plugin->GetContentDir()))
            {
                UE_LOG(LogPluginManager, Warning, "Plug-in '%s' not mounted: the root %s is taken", *Plugin->Name,
                       *Plugin->GetMountedAssetPath());
                continue;
            }
            // Set only after registration succeeded, because Reset uses this flag to decide which
            // mount points are ours to remove.
            Plugin->bMounted = true;
            Mounted.Add(Plugin.get());
        }
        return Mounted;
    }

    IPlugin* FindPlugin(const FString& Name) const override
    {
        for (const auto& Plugin : Plugins)
        {
            if (Plugin->Name == Name)
            {
                return Plugin.get();
            }
        }
        return nullptr;
    }

    TArray<IPlugin*> GetDiscoveredPlugins() const override
    {
        return Collect([](const FPlugin&) { return true; });
    }
    TArray<IPlugin*> GetEnabledPlugins() const override
    {
        return Collect([](const FPlugin& P) { return P.IsEnabled(); });
    }
    TArray<IPlugin*> GetEnabledPluginsWithContent() const override
    {
        return Collect([](const FPlugin& P) { return P.IsEnabled() && P.CanContainContent(); });
    }

    // Mount points go first, since their paths are built from the records that are cleared next.
    // Pointers returned earlier by FindPlugin or the getters are invalid afterwards, and the
    // search paths have to be added again.
    void Reset() override
    {
        for (const auto& Plugin : Plugins)
        {
            if (Plugin->bMounted)
            {
                FPackageName::UnRegisterMountPoint(Plugin->GetMountedAssetPath());
            }
        }
        Plugins.clear();
        SearchPaths.Empty();
    }

private:
    template <typename Pred> TArray<IPlugin*> Collect(Pred P) const
    {
        TArray<IPlugin*> Result;
        for (const auto& Plugin : Plugins)
        {
            if (P(*Plugin))
            {
                Result.Add(Plugin.get());
            }
        }
        return Result;
    }

    // A folder holding a descriptor is a plug-in; its subfolders are not searched further.
    // Symbolic links to folders are not followed, so a loop in the tree cannot trap the search.
    static void FindDescriptors(const fs::path& Directory, int32 Depth, TArray<fs::path>& Out, TArray<FString>& Problems)
    {
        std::error_code Error;
        std::vector<fs::path> Files;
        std::vector<fs::path> Folders;
        for (fs::directory_iterator It(Directory, Error), End; !Error && It != End; It.increment(Error))
        {
            // symlink_status describes the link itself, not its target. A linked folder is
            // therefore neither a directory nor a regular file here, and a linked descriptor file
            // is passed over too.
            const fs::file_status Status = It->symlink_status(Error);
            if (Error)
            {
                break;
            }
            if (fs::is_directory(Status))
            {
                Folders.push_back(It->path());
            }
            else if (fs::is_regular_file(Status) && It->path().extension() == ".uplugin")
            {
                Files.push_back(It->path());
            }
        }
        // With two descriptors there is no telling which one the folder belongs to, so neither is
        // taken and the subfolders are not searched.
        if (Files.size() > 1)
        {
            const FString Message = FString::Printf("Plug-in folder '%s' refused: it holds more than one .uplugin descriptor",
                                                    *QuoteForMessage(Directory.string(), MaxQuotedPathBytes));
            UE_LOG(LogPluginManager, Warning, "%s", *Message);
            Problems.Add(Message);
            return;
        }
        if (Files.size() == 1)
        {
            Out.Add(Files.front());
            return;
        }
        // The search path itself has depth 0. A folder at depth 8 is still checked for a
        // descriptor of its own, but its subfolders are not entered.
        if (Depth >= MaxSearchDepth)
        {
            return;
        }
        // Directory iteration has no defined order. Sorting makes the search repeatable, which
        // decides the winner when two folders hold plug-ins of the same name: the first one found
        // is kept.
        std::sort(Folders.begin(), Folders.end());
        for (const fs::path& Folder : Folders)
        {
            FindDescriptors(Folder, Depth + 1, Out, Problems);
        }
    }

    // Runs the cheap checks on name and duplicates before touching the file. The record is stored
    // as the last step, so a failure at an earlier one leaves the manager unchanged.
    bool AddPlugin(const fs::path& File, EPluginLoadedFrom LoadedFrom, FString& OutProblem)
    {
        // The plug-in is named after its file, not after anything in the descriptor:
        // "Foo/Bar.uplugin" gives "Bar".
        const FString Name(File.stem().string());
        if (!IsValidPluginName(Name, OutProblem))
        {
            return false;
        }
        if (const IPlugin* Existing = FindPlugin(Name))
        {
            // Discovering again finds the same descriptor: nothing new, nothing wrong.
            if (Existing->GetBaseDir().ToStdString() == File.parent_path().string())
            {
                return true;
            }
            OutProblem = FString::Printf("a plug-in named '%s' was already found at '%s'", *Name, *Existing->GetBaseDir());
            return false;
        }
        FString Text;
        if (!ReadWholeFile(File, Text, OutProblem))
        {
            return false;
        }
        auto Plugin = std::make_unique<FPlugin>();
        if (!Plugin->Descriptor.Read(Text, OutProblem))
        {
            return false;
        }
        if (!Plugin->Descriptor.ModuleNames.IsEmpty())
        {
            UE_LOG(LogPluginManager, Log, "Plug-in '%s' lists native modules; only its content is used", *Name);
        }
        Plugin->Name = Name;
        Plugin->DescriptorFile = FString(File.string());
        Plugin->BaseDir = FString(File.parent_path().string());
        Plugin->LoadedFrom = LoadedFrom;
        Plugins.push_back(std::move(Plugin));
        return true;
    }
};
} // namespace

// Parses into a local descriptor and replaces this one at the very end, so a refused text leaves
// the old values in place. Keys that are not asked for below are ignored.
bool FPluginDescriptor::Read(const FString& Text, FString& OutError)
{
    // The last argument turns parse exceptions off; a syntax error comes back as a discarded value
    // instead.
    const nlohmann::json Root = nlohmann::json::parse(Text.ToStdString(), nullptr, false);
    if (Root.is_discarded())
    {
        OutError = "the descriptor is not valid JSON";
        return false;
    }
    if (!Root.is_object())
    {
        OutError = "the descriptor must be a JSON object";
        return false;
    }
    if (!Root.contains("FileVersion"))
    {
        OutError = "\"FileVersion\" is missing";
        return false;
    }
    FPluginDescriptor Read;
    // The chain stops at the first bad field, so OutError names that one and is not overwritten by
    // later ones.
    if (!ReadInt(Root, "FileVersion", Read.FileVersion, OutError) || !ReadInt(Root, "Version", Read.Version, OutError) ||
        !ReadString(Root, "VersionName", Read.VersionName, OutError) ||
        !ReadString(Root, "FriendlyName", Read.FriendlyName, OutError) ||
        !ReadString(Root, "Description", Read.Description, OutError) || !ReadString(Root, "Category", Read.Category, OutError) ||
        !ReadString(Root, "CreatedBy", Read.CreatedBy, OutError) ||
        !ReadString(Root, "CreatedByURL", Read.CreatedByURL, OutError) ||
        !ReadString(Root, "EngineVersion", Read.EngineVersion, OutError) ||
        !ReadBool(Root, "CanContainContent", Read.bCanContainContent, OutError) ||
        !ReadBool(Root, "EnabledByDefault", Read.bEnabledByDefault, OutError))
    {
        return false;
    }
    if (Read.FileVersion < 1 || Read.FileVersion > 3)
    {
        OutError = FString::Printf("\"FileVersion\" %d is not supported (1 to 3)", Read.FileVersion);
        return false;
    }
    if (const auto Modules = Root.find("Modules"); Modules != Root.end() && !Modules->is_null())
    {
        if (!Modules->is_array())
        {
            OutError = "\"Modules\" must be an array";
            return false;
        }
        for (const nlohmann::json& Module : *Modules)
        {
            // The order matters: contains and the const operator[] need an object that has the
            // key, because operator[] cannot insert a missing key into a const value.
            if (!Module.is_object() || !Module.contains("Name") || !Module["Name"].is_string())
            {
                OutError = "every entry of \"Modules\" must be an object with a \"Name\" string";
                return false;
            }
            Read.ModuleNames.Add(FString(Module["Name"].get<std::string>()));
        }
    }
    *this = std::move(Read);
    return true;
}

IPluginManager& IPluginManager::Get()
{
    // Built on the first call and shared by later ones; C++ guarantees that this initialisation
    // happens once.
    static FPluginManager Manager;
    return Manager;
}
