#pragma once

#include "CoreMinimal.h"
#include "Characters/DelegationBase.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "WarTestTypes.generated.h"

// Records what the game state tells the player about its wars.
UCLASS()
class UWarTestListener : public UObject
{
    GENERATED_BODY()

public:
    TArray<TPair<UFamilyBase*, UFamilyBase*>> Told;

    UFUNCTION()
    void OnPlayerWarChanged(UFamilyBase* PlayerFamily, UFamilyBase* OtherFamily) { Told.Add({PlayerFamily, OtherFamily}); }
};

// A delegation that remembers how it was stopped.
UCLASS()
class UWarTestDelegation : public UDelegationBase
{
    GENERATED_BODY()

public:
    TArray<EDelegationStatus> Stops;

    void StopDelegation(EDelegationStatus InStatus) override { Stops.Add(InStatus); }
};

// A fiefdom whose day's flows the test sets: what it produces, uses and receives in taxes, and
// which resources it lacks.
UCLASS()
class AWarTestFiefdom : public AFiefdom
{
    GENERATED_BODY()

public:
    int32 Production = 0;
    int32 Consumption = 0;
    int32 TaxesReceived = 0;
    TArray<UResourceData*> Short;

    int32 GetResourceProduction(UResourceData* InResource, bool IncludeTrade, bool AsInternalValue) const override { return Production; }
    int32 GetResourceConsumption(UResourceData* InResource, bool IncludeTrade, bool IncludeArmy, bool AsInternalValue) const override
    {
        return Consumption;
    }
    int32 GetCachedTaxesReceived(UResourceData* InResource) const override { return TaxesReceived; }
    int32 GetResourceShortage(UResourceData* InResource, bool AsInternalValue) const override { return Short.Contains(InResource) ? 1 : 0; }
};
