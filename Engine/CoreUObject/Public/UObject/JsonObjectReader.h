#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

#include <nlohmann/json.hpp>

// Reads property values from JSON content in the forms of FORMATS.md: numbers, booleans,
// strings for names, strings and enumerators (by name), texts as a string or
// {"Namespace", "Key", "SourceString"} / {"TableId", "Key"}, objects (or positional arrays)
// for structs, arrays for arrays and sets, maps as objects keyed by the key's text or as
// [[key, value], ...], references as path strings (or null), instanced sub-objects as
// {"Class": "/Script/Module.Class", ...their properties}, delegates as "Path.Function".
//
// An unknown property or field name, or a value of the wrong shape, stops the read with
// OutError = "<SourceName>: <property path>: <problem>"; what was read before stays.
bool ReadObjectFromJson(UObject* Object, const nlohmann::ordered_json& Json, const FString& SourceName, FString& OutError);
bool ReadObjectFromJson(UObject* Object, const nlohmann::json& Json, const FString& SourceName, FString& OutError);
// Owner is the outer of sub-objects made for the struct's object references.
bool ReadStructFromJson(const UScriptStruct* Struct, void* Data, const nlohmann::ordered_json& Json, const FString& SourceName, FString& OutError,
                        UObject* Owner = nullptr);
bool ReadStructFromJson(const UScriptStruct* Struct, void* Data, const nlohmann::json& Json, const FString& SourceName, FString& OutError,
                        UObject* Owner = nullptr);
// One value of a property (one element of a fixed-size array).
bool ReadPropertyValueFromJson(const FProperty* Property, void* Value, const nlohmann::ordered_json& Json, const FString& SourceName, FString& OutError,
                               UObject* Owner = nullptr);
