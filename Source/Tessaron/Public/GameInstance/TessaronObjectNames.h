#pragma once

#include "CoreMinimal.h"

class UObject;

// Names of the campaign's runtime objects: a readable part, "_ID" and a number unique among all
// live objects, whatever their outer. Saves key runtime objects by name alone, so every such name
// is made here.
namespace TessaronObjectNames
{
// Renames the object in place to "<ReadablePart>_ID<n>"; characters an object name cannot hold
// become '_'. False, name unchanged, for a null object.
bool GiveIdName(UObject* Object, const FString& ReadablePart);

// The name up to its first "_ID" (letter case ignored); the whole name when there is none.
FString CutBeforeId(const FString& Name);

// The family part of a character's name from the family data asset's name: what follows its first
// "DA_" up to the first "_Family" after that (letter case ignored); "Unknown" when a marker is missing.
FString FamilyPartOfDataName(const FString& FamilyDataName);
} // namespace TessaronObjectNames
