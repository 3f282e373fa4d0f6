/*
 * Gives the priority tests locations whose inputs they can dictate. The centre answers production
 * and consumption queries from plain maps that a test fills, so the inherited shortage, surplus
 * and weight code runs on known figures. Its maps hold hundredths of a unit, and the getters
 * divide by 100 only when a caller asks for whole units. The location classes here take their
 * resource list from GEconomyTestResources.
 */
#pragma once

#include "CoreMinimal.h"
#include "EconomyTestTypes.h"
#include "Locations/LocationBase.h"
#include "PriorityTestTypes.generated.h"

// A centre whose daily flows are scripted, in hundredths: production is a fixed amount plus an
// amount per worker of one slot, so moving workers changes it.
UCLASS()
class APriorityTestCenter : public APopulationCenter
{
    GENERATED_BODY()

public:
    TMap<UResourceData*, int32> Produced;
    TMap<UResourceData*, int32> Consumed;
    UPROPERTY()
    UProfessionData* Workers = nullptr;
    int32 PerWorker = 0;

    using APopulationCenter::GetResourceProduction;
    int32 GetResourceProduction(UResourceData* InResource, bool IncludeTrade, bool AsInternalValue, int32 OverridePopulation,
                                UCharacterBase* OverrideOverseer) const override
    {
        int32 Value = Produced.FindRef(InResource);
        // Only resources with an entry in Produced gain the workers' part, so an entry of 0 is
        // enough: 8 workers at PerWorker 100 then give 800.
        if (Workers && Produced.Contains(InResource))
        {
            Value += Workers->Population * PerWorker;
        }
        // Integer division drops the remainder, so 250 reads as 2 units.
        return AsInternalValue ? Value : Value / 100;
    }
    int32 GetResourceConsumption(UResourceData* InResource, bool IncludeTrade, bool IncludeArmy, bool AsInternalValue) const override
    {
        const int32 Value = Consumed.FindRef(InResource);
        return AsInternalValue ? Value : Value / 100;
    }

protected:
    void GetLoadedResources(TArray<UResourceData*>& OutResources) const override { OutResources = GEconomyTestResources; }
};

// Counts its siege changes.
UCLASS()
class ASiegeTestFiefdom : public AFiefdom
{
    GENERATED_BODY()

public:
    int32 SiegeChanges = 0;
    void OnUnderSiegeChanged_Implementation() override { ++SiegeChanges; }

protected:
    void GetLoadedResources(TArray<UResourceData*>& OutResources) const override { OutResources = GEconomyTestResources; }
};

UCLASS()
class AKingTestNode : public AKingNode
{
    GENERATED_BODY()

protected:
    void GetLoadedResources(TArray<UResourceData*>& OutResources) const override { OutResources = GEconomyTestResources; }
};
