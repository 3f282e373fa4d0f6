/*
 * Answers the economy's questions about a fiefdom from two hand-filled lists and one number, so
 * trade code can run on known shortages and surpluses. Whoever fills ShortList, SurplusList and
 * DailyUse decides what the overrides return.
 */
#pragma once

#include "CoreMinimal.h"
#include "Locations/LocationBase.h"
#include "TradeBenchmarkTypes.generated.h"

// A fiefdom that lacks its first resource and can spare the others: the economy's shortage lists
// are set by hand.
UCLASS()
class ATradeBenchmarkFiefdom : public AFiefdom
{
    GENERATED_BODY()

public:
    TArray<UResourceData*> ShortList;
    TArray<UResourceData*> SurplusList;
    int32 DailyUse = 0;

    int32 GetResourceConsumption(UResourceData* InResource, bool IncludeTrade, bool IncludeArmy, bool AsInternalValue) const override
    {
        return ShortList.Contains(InResource) ? DailyUse : 0;
    }
    int32 GetResourceShortage(UResourceData* InResource, bool AsInternalValue) const override { return ShortList.Contains(InResource) ? 100 : 0; }
    int32 GetResourceSurplus(UResourceData* InResource, bool AsInternalValue) const override
    {
        // The same surplus on two scales: 5000 as internal value is 50 otherwise, a factor of 100.
        return SurplusList.Contains(InResource) ? (AsInternalValue ? 5000 : 50) : 0;
    }
    bool GetResourcesShortage(TArray<UResourceData*>& OutResources, bool Sort) const override
    {
        // Sort has no effect here: the resources come back in the order in which the list was
        // filled.
        OutResources = ShortList;
        return !OutResources.IsEmpty();
    }
    bool GetResourcesSurplus(TArray<UResourceData*>& OutResources, bool Sort) const override
    {
        OutResources = SurplusList;
        return !OutResources.IsEmpty();
    }
};
