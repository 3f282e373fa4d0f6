#pragma once

#include "CoreMinimal.h"

class UObject;

// Names "<Prefix>_ID<n>" that are unique among every object in the object table, whatever its
// outer. Engine-chosen names are unique only within one outer; references that are resolved
// by name alone (save records) need more. Game thread only.

// n is the object's own index in the object table, or the next number above it that no other
// object bears (letter case ignored). NAME_None for a null object or a prefix that makes no
// valid object name.
FName MakeUniqueIdObjectName(const UObject* Object, const FString& Prefix);

// Renames Object under its outer to MakeUniqueIdObjectName; false, name unchanged, when there
// is no such name.
bool RenameToUniqueIdName(UObject* Object, const FString& Prefix);

// Whether an object of the table, pending kill or not, bears Name under any outer.
bool IsObjectNameInUse(FName Name);
