#pragma once

#include "CoreMinimal.h"

class UActorComponent;
class UClass;

// The marker components at the root of an actor class asset, read from its "MarkerComponents"
// key (a list of {"Class", "Name"?, "Properties"?} with the two marker classes of the mods
// plug-in). They are templates that declare replaceability; nothing spawns them. A class has
// markers only when its own asset lists them: they are not inherited.
namespace FActorClassMarkers
{
// Null when the class's asset lists no "MarkerComponents"; the list otherwise (maybe empty).
const TArray<UActorComponent*>* Find(const UClass* ActorClass);
} // namespace FActorClassMarkers
