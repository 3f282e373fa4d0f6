#pragma once

#include "CoreMinimal.h"

class UObject;
class UClass;
struct FPrimaryAssetId;

// What the asset registry knows of one asset without loading it.
struct FAssetData
{
    FName ObjectPath;  // "/Game/Dir/Name.Name"
    FName PackageName; // "/Game/Dir/Name"
    FName PackagePath; // "/Game/Dir"
    FName AssetName;   // "Name"
    FName AssetClass;  // the class's short name: "Blueprint", "World", "EENM_EventCollection"
    FString AssetClassPath; // "/Script/Engine.Blueprint" or a class asset's "/Game/.../BP_X.BP_X_C"
    // Searchable values: the top-level plain properties of an object asset, and for a class
    // asset "GeneratedClass", "ParentClass" and "NativeParentClass".
    TMap<FName, FString> TagsAndValues;
    FString SourceFile;

    bool IsValid() const { return !ObjectPath.IsNone(); }
    bool IsAssetLoaded() const;
    // Finds the asset in memory or loads it; null when it does not load.
    UObject* GetAsset() const;
    FPrimaryAssetId GetPrimaryAssetId() const;
    bool GetTagValue(FName Tag, FString& OutValue) const;
    FString GetFullName() const { return AssetClass.ToString() + " " + ObjectPath.ToString(); }
    FString GetExportTextName() const { return AssetClass.ToString() + "'" + ObjectPath.ToString() + "'"; }
};

// Filter of a registry query. Empty lists do not filter; filled lists are ORs within a
// list and ANDs between lists.
struct FARFilter
{
    TArray<FName> PackageNames;
    TArray<FName> PackagePaths;
    TArray<FName> ObjectPaths;
    TArray<FName> ClassNames;
    // Tag, and the value it must have (an empty value: any value).
    TArray<TPair<FName, FString>> TagsAndValues;
    TSet<FName> RecursiveClassesExclusionSet;
    bool bRecursivePaths = false;
    bool bRecursiveClasses = false;
    // Every registered asset is on disk; kept so callers read as they would elsewhere.
    bool bIncludeOnlyOnDiskAssets = false;

    bool IsEmpty() const
    {
        return PackageNames.IsEmpty() && PackagePaths.IsEmpty() && ObjectPaths.IsEmpty() && ClassNames.IsEmpty() && TagsAndValues.IsEmpty();
    }
};
