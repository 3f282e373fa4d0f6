#pragma once

#include "CoreMinimal.h"
#include "Math/Transform.h"

#include <nlohmann/json.hpp>

#include <string_view>

class UClass;
class UWorld;

// A level file under Content/Maps/ ("/Game/Maps/Campaign" is Content/Maps/Campaign.json):
//   {
//     "GameMode": "/Script/Engine.GameModeBase",            optional: the level's game mode class
//     "Actors": [
//       { "Class": "/Script/Module.Class" or a class asset path,
//         "Name": "Node_12",                                   optional, unique in the level
//         "Transform": {"Location": [x, y, z], "Rotation": [pitch, yaw, roll], "Scale": [x, y, z]},
//         "Owner": "Node_11",                                  optional, another actor of the level
//         "Properties": { ...property values of the actor... },
//         "Components": [
//           { "Name": "Root", "Properties": {...} },            a default sub-object, by name
//           { "Name": "Extra", "Class": "/Script/Engine.SceneComponent",
//             "AttachTo": "Root", "Properties": {...} } ]      or a new component
//       } ] }
// Every key but "Class" is optional. Property values follow the JSON forms of FORMATS.md.
struct FLevelComponentData
{
    FString Name;
    FString ClassPath;
    FString AttachTo;
    nlohmann::ordered_json Properties = nlohmann::ordered_json::object();
};

struct FLevelActorData
{
    FString ClassPath;
    FString Name;
    FString Owner;
    FTransform Transform;
    nlohmann::ordered_json Properties = nlohmann::ordered_json::object();
    TArray<FLevelComponentData> Components;
};

struct FLevelData
{
    FString SourceName;
    FString GameModeClassPath;
    TArray<FLevelActorData> Actors;
};

namespace FLevelLoader
{
// Checks the shape of a level document; OutError names the source and the entry at fault.
bool Parse(const nlohmann::ordered_json& Document, const FString& SourceName, FLevelData& Out, FString& OutError);
bool ParseText(std::string_view Text, const FString& SourceName, FLevelData& Out, FString& OutError);
bool ReadFile(const FString& Filename, FLevelData& Out, FString& OutError);

// A native class ("/Script/Module.Class"), a C++ content class or a class asset; null when unknown.
UClass* ResolveClass(const FString& ClassPath);
// Resolves every class of the level (actors must be actor classes, components component
// classes); false with OutError naming the first that is not.
bool CheckClasses(const FLevelData& Level, FString& OutError);

// Spawns the actors into a world that has not begun play. Every class is resolved before the
// first actor is spawned, so a refused level leaves the world empty.
bool SpawnActors(UWorld* World, const FLevelData& Level, FString& OutError);
} // namespace FLevelLoader
