#pragma once

#include "CoreMinimal.h"

#include <nlohmann/json.hpp>

#include <string_view>

// One JSON asset file of a content root, read and checked for shape (not yet turned into
// objects). The three kinds and their keys:
//   object asset: {"Class": "/Script/Module.Class", "Name"?: "<file name>", "Properties"?: {...},
//                  "SubObjects"?: [{"Class": ..., "Name": ..., "Properties"?: {...}}, ...]}
//   class asset:  {"ParentClass": "/Script/Module.Class" or "/Game/.../BP_X.BP_X_C", "Defaults"?: {...},
//                  and keys of class asset extensions such as a widget layout's "Tree"}
//   level:        {"Actors"?: [...], "GameMode"?: ...}   (a World asset; read by the level loader)
// (Engine/CoreUObject/FORMATS.md).
enum class EAssetFileKind : uint8
{
    Object,
    ClassAsset,
    Level
};

struct FAssetFile
{
    FString SourceName;  // the file, for messages
    FString PackageName; // "/Game/Dir/Name"
    FString AssetName;   // "Name"
    EAssetFileKind Kind = EAssetFileKind::Object;
    // Object: its class; class asset: its parent class; level: "/Script/Engine.World".
    FString ClassPath;
    // Object: "Properties"; class asset: "Defaults"; level: the whole document.
    nlohmann::ordered_json Body = nlohmann::ordered_json::object();
    // Object: "SubObjects", each checked for its keys and their types.
    nlohmann::ordered_json SubObjects = nlohmann::ordered_json::array();
    // Class asset: the other top-level keys, for the extensions that read them.
    nlohmann::ordered_json Extensions = nlohmann::ordered_json::object();

    FString GetObjectPath() const { return PackageName + "." + AssetName; }
};

namespace FAssetFileReader
{
// Files larger than this are refused before they are read.
inline constexpr int64 MaxFileBytes = 64 * 1024 * 1024;
// Deeper nesting than this is refused before parsing.
inline constexpr int32 MaxNestingDepth = 256;

bool ParseText(std::string_view Text, const FString& SourceName, const FString& PackageName, FAssetFile& Out, FString& OutError);
bool ReadFile(const FString& Filename, const FString& PackageName, FAssetFile& Out, FString& OutError);
// Top-level keys a class asset may hold besides "ParentClass" and "Defaults" ("Tree").
void AddClassAssetKey(const char* Key);
// "/Script/Module.Name" or an object path "/Root/Dir/Name.Object" with nothing odd in it.
bool IsPlausibleClassPath(const FString& Path);
} // namespace FAssetFileReader
