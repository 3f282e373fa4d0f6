/*
 * Test subclasses of the location and profession classes that make calls visible, by writing them
 * to a shared log or counting them. The slot and castle classes log first and then run the base
 * step, while the location overrides replace the base call. Each location class takes its loaded
 * resources from one shared array, so that array has to be filled before a location asks for it.
 * Both arrays are global, so their contents last from test to test until something empties them.
 */
#pragma once

#include "CoreMinimal.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "EconomyTestTypes.generated.h"

// The resources the test locations lay their stocks out for, and what the test slots and
// locations did, in order.
inline TArray<UResourceData*> GEconomyTestResources;
// An entry is a word, a space and the object's name, such as "incident Seat", so tests can look it
// up by its exact text.
inline TArray<FString> GEconomyTestLog;

// Records its day step and building refresh.
UCLASS()
class UEconomyTestSlot : public UProfessionData
{
    GENERATED_BODY()

public:
    bool DayStep(ALocationBase* Location) override
    {
        // Logged before the base step, so this entry comes ahead of anything that step logs in
        // turn.
        GEconomyTestLog.Add("day " + GetName());
        return Super::DayStep(Location);
    }
    void UpdateBuilding() override
    {
        GEconomyTestLog.Add("update " + GetName());
        Super::UpdateBuilding();
    }
};

// Counts a location's ProfessionUpgraded broadcasts.
UCLASS()
class UEconomyTestUpgradeListener : public UObject
{
    GENERATED_BODY()

public:
    int32 Upgrades = 0;

    // UFUNCTION is needed for binding to a dynamic delegate, which finds its handler by
    // reflection.
    UFUNCTION()
    void OnUpgraded(UProfessionData* Profession) { ++Upgrades; }
};

// Slot classes told apart by the unlocks, which match the exact class.
UCLASS()
class UEconomyTestFarmers : public UEconomyTestSlot
{
    GENERATED_BODY()
};

UCLASS()
class UEconomyTestWoodcutters : public UEconomyTestSlot
{
    GENERATED_BODY()
};

UCLASS()
class UEconomyTestMarket : public UEconomyTestSlot
{
    GENERATED_BODY()
};

UCLASS()
class UEconomyTestCastle : public UCastleData
{
    GENERATED_BODY()

public:
    bool DayStep(ALocationBase* Location) override
    {
        GEconomyTestLog.Add("day " + GetName());
        return Super::DayStep(Location);
    }
    void UpdateBuilding() override
    {
        GEconomyTestLog.Add("update " + GetName());
        Super::UpdateBuilding();
    }
};

UCLASS()
class AEconomyTestLocation : public ALocationBase
{
    GENERATED_BODY()

public:
    int32 Broadcasts = 0;
    int32 EffectsUpdates = 0;
    int32 GridRefreshes = 0;

    void OnUpdateEffects() override { ++EffectsUpdates; }
    void RefreshCityGrid(bool RefreshBuildings) override { ++GridRefreshes; }

protected:
    // The assignment replaces whatever the caller's array held.
    void GetLoadedResources(TArray<UResourceData*>& OutResources) const override { OutResources = GEconomyTestResources; }
};

UCLASS()
class AEconomyTestCenter : public APopulationCenter
{
    GENERATED_BODY()

public:
    int32 EffectsUpdates = 0;
    void OnUpdateEffects() override { ++EffectsUpdates; }

protected:
    void GetLoadedResources(TArray<UResourceData*>& OutResources) const override { OutResources = GEconomyTestResources; }
};

UCLASS()
class AEconomyTestMine : public AProductionLocation
{
    GENERATED_BODY()

protected:
    void GetLoadedResources(TArray<UResourceData*>& OutResources) const override { OutResources = GEconomyTestResources; }
};

UCLASS()
class AEconomyTestFiefdom : public AFiefdom
{
    GENERATED_BODY()

public:
    void SpawnIncident_Implementation() override { GEconomyTestLog.Add("incident " + GetName()); }

protected:
    void GetLoadedResources(TArray<UResourceData*>& OutResources) const override { OutResources = GEconomyTestResources; }
};
