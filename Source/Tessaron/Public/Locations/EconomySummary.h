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
} // namespace TessaronEconomySummary
