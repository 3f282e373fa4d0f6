#pragma once

#include "CoreMinimal.h"
#include "Strategy/Tessaron_StateBase.h"
#include "UObject/ScriptDelegates.h"
#include "RaiseArmyState.generated.h"

class UMilitaryUnitData;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FRaiseArmyEvent);

// The screen where the player picks the units of an army to raise, for one to defend a
// besieged fiefdom among others. Closing it ends the fiefdom's wait for a defending army,
// which is what holds the clock.
UCLASS()
class ARaiseArmyState : public ATessaron_StateBase
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintAssignable)
    FRaiseArmyEvent OnUnitsUpdated;
    // How many units of each kind are chosen.
    UPROPERTY(SaveGame, BlueprintReadOnly)
    TMap<UMilitaryUnitData*, int32> SelectedUnits;

    UFUNCTION(BlueprintCallable)
    void AddUnit(UMilitaryUnitData* InUnit);
    // One fewer of the kind, or none of it with all.
    UFUNCTION(BlueprintCallable)
    void RemoveUnit(UMilitaryUnitData* InUnit, bool all);

    void Deactivate() override;
};
