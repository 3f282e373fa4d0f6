/*
 * Gives the trade tests a fiefdom and a family whose answers come straight from containers the
 * test fills, so that prices and deals depend on known numbers. The overrides read those
 * containers and work nothing out, which means related values, such as a shortage amount and the
 * list of short resources, must be set separately. The mill adds only a class of its own.
 */
#pragma once

#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "TradeTestTypes.generated.h"

// A fiefdom whose economy a test sets: daily production and use per resource (hundredths),
// shortages, surpluses and what it cannot make.
UCLASS()
class ATradeTestFiefdom : public AFiefdom
{
    GENERATED_BODY()

public:
    // A resource without an entry reads as zero in the four amount maps, so a test sets only what
    // it needs.
    TMap<UResourceData*, int32> Production;
    TMap<UResourceData*, int32> Consumption;
    TMap<UResourceData*, int32> Shortage;
    TMap<UResourceData*, int32> Surplus;
    // Empty by default, so a fiefdom can make everything until a test lists an exception.
    TArray<UResourceData*> Unproducible;
    TArray<UResourceData*> ShortList;
    TArray<UResourceData*> SurplusList;

    // Both production overloads return the same entry; population, overseer and trade make no
    // difference here.
    int32 GetResourceProduction(UResourceData* InResource, bool IncludeTrade, bool AsInternalValue, int32 OverridePopulation,
                                UCharacterBase* OverrideOverseer) const override
    {
        return Units(Production.FindRef(InResource), AsInternalValue);
    }
    int32 GetResourceProduction(UResourceData* InResource, bool IncludeTrade, bool AsInternalValue) const override
    {
        return Units(Production.FindRef(InResource), AsInternalValue);
    }
    int32 GetResourceConsumption(UResourceData* InResource, bool IncludeTrade, bool IncludeArmy, bool AsInternalValue) const override
    {
        return Units(Consumption.FindRef(InResource), AsInternalValue);
    }
    int32 GetResourceShortage(UResourceData* InResource, bool AsInternalValue) const override { return Units(Shortage.FindRef(InResource), AsInternalValue); }
    int32 GetResourceSurplus(UResourceData* InResource, bool AsInternalValue) const override { return Units(Surplus.FindRef(InResource), AsInternalValue); }
    bool GetResourcesShortage(TArray<UResourceData*>& OutResources, bool Sort) const override
    {
        // Replaces whatever the caller's list held, in the order the test gave; Sort has no
        // effect.
        OutResources = ShortList;
        return !OutResources.IsEmpty();
    }
    bool GetResourcesSurplus(TArray<UResourceData*>& OutResources, bool Sort) const override
    {
        OutResources = SurplusList;
        return !OutResources.IsEmpty();
    }
    bool IsAbleToProduce(UResourceData* InResource) const override { return !Unproducible.Contains(InResource); }

private:
    // Whole units drop the fraction: 199 hundredths become 1.
    static int32 Units(int32 Value, bool AsInternalValue) { return AsInternalValue ? Value : Value / 100; }
};

// A family whose plans need the listed resources.
UCLASS()
class UTradeTestFamily : public UFamilyBase
{
    GENERATED_BODY()

public:
    TArray<UResourceData*> PlannedResources;
    TArray<UResourceData*> FilteredOut;

    bool HasPlanForResource(UResourceData* InResource) const override { return PlannedResources.Contains(InResource); }
    bool PassesPlanResourceFilter(TSubclassOf<UObject> PlanClass, UResourceData* InResource, bool IsBuyResource) const override
    {
        // The plan class and the side of the trade are ignored, so a listed resource fails for
        // buying and selling alike.
        return !FilteredOut.Contains(InResource);
    }
};

// A producing building of its own class, for the allowed-building lists.
UCLASS()
class UTradeTestMill : public UProfessionData
{
    GENERATED_BODY()
};
