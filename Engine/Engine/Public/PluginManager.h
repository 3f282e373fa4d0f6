#pragma once

#include "CoreMinimal.h"

#include <memory>
#include <vector>

// Where a plug-in was found. Mods are project plug-ins; engine plug-ins ship with the engine.
enum class EPluginLoadedFrom : uint8
{
    Engine,
    Project
};

// The "<Name>.uplugin" descriptor: a JSON object.
struct FPluginDescriptor
{
    int32 FileVersion = 3;
    int32 Version = 1;
    FString VersionName;
    FString FriendlyName;
    FString Description;
    FString Category;
    FString CreatedBy;
    FString CreatedByURL;
    FString EngineVersion;
    bool bCanContainContent = false;
    bool bEnabledByDefault = true;
    // Listed native modules are never loaded from a plug-in folder; the names are kept for messages.
    TArray<FString> ModuleNames;

    // Refuses anything but a JSON object with fields of the right types; OutError names the problem.
    bool Read(const FString& Text, FString& OutError);
};

class IPlugin
{
public:
    virtual ~IPlugin() = default;
    virtual const FString& GetName() const = 0;
    virtual const FString& GetFriendlyName() const = 0;
    virtual const FString& GetDescriptorFileName() const = 0;
    virtual const FString& GetBaseDir() const = 0;
    virtual FString GetContentDir() const = 0;
    // "/<Name>/"
    virtual FString GetMountedAssetPath() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual bool CanContainContent() const = 0;
    virtual bool IsMounted() const = 0;
    virtual EPluginLoadedFrom GetLoadedFrom() const = 0;
    virtual const FPluginDescriptor& GetDescriptor() const = 0;
};

// Finds plug-in folders under the search paths, reads their descriptors and mounts the
// content of the enabled ones. Plug-ins are content packages only: no code is loaded.
class IPluginManager
{
public:
    virtual ~IPluginManager() = default;
    static IPluginManager& Get();

    // A directory searched by DiscoverPlugins, e.g. "<Project>/Plugins" or a mods folder.
    virtual void AddPluginSearchPath(const FString& Directory, EPluginLoadedFrom LoadedFrom) = 0;
    // Reads every descriptor under the search paths; plug-ins already known are kept.
    // Returns the problems found (bad descriptors are refused and listed, each naming its file).
    virtual TArray<FString> DiscoverPlugins() = 0;
    // Mounts the content of every enabled plug-in that can hold content as "/<Name>/".
    // Returns the plug-ins mounted by this call, in discovery order.
    virtual TArray<IPlugin*> MountEnabledPlugins() = 0;

    virtual IPlugin* FindPlugin(const FString& Name) const = 0;
    // Discovery order: search paths in the order added, folders alphabetically within each.
    virtual TArray<IPlugin*> GetDiscoveredPlugins() const = 0;
    virtual TArray<IPlugin*> GetEnabledPlugins() const = 0;
    virtual TArray<IPlugin*> GetEnabledPluginsWithContent() const = 0;

    // Forgets plug-ins and search paths and unmounts their content (tests, engine shutdown).
    virtual void Reset() = 0;
};
