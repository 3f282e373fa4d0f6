#pragma once

#include "AssetFile.h"
#include "CoreMinimal.h"

#include <functional>

class UObject;
class UClass;
class UPackage;

// Turns asset files into objects. Installed as the object system's load hook, so soft
// references, LoadObject and the streamable manager load content through it.
//
// Loading "/Game/Dir/Name.Name" reads <root>/Dir/Name.json once per load (an asset that was
// collected is read again next time). An object asset becomes an object of its class in the
// package "/Game/Dir/Name"; a class asset becomes a UBlueprint and its class "Name_C" whose
// default object holds the asset's "Defaults"; a data table reads its rows. A file that is
// refused leaves nothing behind and its message names the file and the problem.
class FContentLoader
{
public:
    // Also lets texts load the string tables of content they name (`UStringTable` assets).
    static void InstallLoadHook();
    // Drops the string tables loaded from content, for a content shutdown.
    static void ForgetContentStringTables();

    // Path: "/Game/Dir/Name.Name", "/Game/Dir/Name.Name_C", "/Game/Dir/Name" or with a sub
    // path ":Sub". Class may be null. Finds the object in memory first.
    static UObject* LoadObjectFromPath(UClass* Class, const FString& Path, FString* OutError = nullptr);
    // Makes the objects of a read file; returns the asset (the UBlueprint of a class asset).
    static UObject* CreateFromFile(const FAssetFile& File, FString& OutError);
    // A class path of content: "/Script/Module.Class", a C++ content class or a class asset.
    static UClass* ResolveClass(const FString& ClassPath, FString& OutError);

    // Reads a top-level key of class assets besides "ParentClass" and "Defaults" (the widget
    // toolkit's "Tree"): called with the new class after its defaults were read; false with
    // OutError refuses the class asset.
    using FClassAssetExtension =
        std::function<bool(UClass* GeneratedClass, const nlohmann::ordered_json& Value, const FString& SourceName, FString& OutError)>;
    static void RegisterClassAssetExtension(const char* Key, FClassAssetExtension Extension);
};
