#pragma once

#include "CoreMinimal.h"

class AMapManager;
class UFamilyBase;

// Lines of the headless run's summary counted from the live locations: per resource the stock
// and tax stock of all locations, the producing buildings, the player's seat and the locations
// whose production a modifier changes.
namespace TessaronEconomySummary
{
void GetLines(const AMapManager& Map, const UFamilyBase* PlayerFamily, TArray<FString>& OutLines);
// The mines' waiting loads, the seats' garrisons and the king's stock. Shortages are left out:
// working them out fills the professions' saved production caches.
void GetLocationLines(const AMapManager& Map, TArray<FString>& OutLines);
// How many locations have a town, and for each town shown near the camera its people, buildings,
// building instances, wall points and gates.
void GetTownLines(const AMapManager& Map, TArray<FString>& OutLines);
} // namespace TessaronEconomySummary
