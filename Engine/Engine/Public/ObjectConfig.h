#pragma once

#include "CoreMinimal.h"

class FProperty;
class UObject;

// Config classes (UCLASS(config=Name)) keep their Config properties in the ini of that name
// (GConfig: Content/Config/Default<Name>.ini overlaid by the user's Saved/Config/<Name>.ini), in
// the section of the object's class path "[/Script/Module.ClassName]"; a GlobalConfig property
// lives in the section of the class that declares it. Loading reads the sections of the super
// classes first, so a subclass starts from its super class's values. Keys are the property names; a
// fixed-size array has one key "Name[i]" per element; a TArray is an ini array ("+Name=..."),
// one text form per element; every other kind is one value in its text form (FORMATS.md).
namespace FObjectConfig
{
// The config name ("Game", "Input", ...) of the object's class; empty when it is no config class.
FString GetConfigName(const UObject* Object);
FString GetConfigSection(const UObject* Object, const FProperty* Property = nullptr);

// Sets every config property the ini has a value for; the others keep their value. A value
// that does not read is reported (file, section, key and why) and leaves the property as it was.
void LoadConfig(UObject* Object);
// Reads the ini again, then loads (drops what the cache holds but nobody saved).
void ReloadConfig(UObject* Object);
// Writes every config property into the user's ini and saves that file. With
// bCopyToDefaultObject, the class default object takes the values too, so objects made later
// start from them. False when the file could not be written.
bool SaveConfig(UObject* Object, bool bCopyToDefaultObject = true);
} // namespace FObjectConfig
