#pragma once

#include "CoreMinimal.h"

class UClass;
struct FSaveData;

// The classes a save may re-create. A save file is outside input, so the reader builds only
// concrete classes derived from a registered saved base, never actors, components or widgets,
// and the writer refuses to save an object the reader would refuse. The game's saved bases are
// registered on first use; later subsystems add theirs with RegisterSavedBase.
namespace FSavedObjectClasses
{
void RegisterSavedBase(UClass* BaseClass);

// Whether objects of the class are re-created by a load; false with the reason.
bool IsRestorableClass(const UClass* Class, FString* OutReason = nullptr);

// The class a saved record re-creates: its own class when that is restorable, else the native
// trait class for a lost class under "/Game/Traits/"; null with the reason.
UClass* ResolveRecordClass(const FSaveData& Record, FString& OutReason);
} // namespace FSavedObjectClasses
