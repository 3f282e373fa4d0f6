#pragma once

#include "CoreMinimal.h"
#include "AssetData.h"

// Knows every asset of the mounted content roots: JSON files (objects, class assets, levels)
// and C++ content classes registered under asset names. Queries list assets in registry
// order: roots in the order scanned, files by path within a root.
class IAssetRegistry
{
public:
    virtual ~IAssetRegistry() = default;
    static IAssetRegistry& Get();

    // Reads every JSON asset below the mounted root ("/Game/", "/MyMod/"), replacing what was
    // known of that root. Returns the problems (bad files are left out, each named).
    virtual TArray<FString> ScanMountPoint(const FString& RootPath) = 0;
    // Forgets every asset of the root ("/MyMod/"), as when its content is withdrawn.
    virtual void RemoveMountPoint(const FString& RootPath) = 0;
    // Reads one asset file (a new or changed asset); false with OutError when refused.
    virtual bool ScanFile(const FString& Filename, FString& OutError) = 0;

    virtual bool GetAssets(const FARFilter& Filter, TArray<FAssetData>& OutAssets) const = 0;
    virtual bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssets, bool bRecursive = false) const = 0;
    virtual bool GetAssetsByClass(FName ClassName, TArray<FAssetData>& OutAssets, bool bSearchSubClasses = false) const = 0;
    virtual bool GetAssetsByPackageName(FName PackageName, TArray<FAssetData>& OutAssets) const = 0;
    virtual bool GetAssetsByTag(FName Tag, TArray<FAssetData>& OutAssets) const = 0;
    virtual FAssetData GetAssetByObjectPath(FName ObjectPath) const = 0;
    virtual bool GetAllAssets(TArray<FAssetData>& OutAssets) const = 0;

    // The short class names of ClassName and every class below it that the registry or the
    // reflection knows (class assets included).
    virtual TSet<FName> GetDerivedClassNames(FName ClassName) const = 0;

    // Forgets everything (tests, engine shutdown).
    virtual void Reset() = 0;
};
