#pragma once

#include "CoreMinimal.h"
#include "GameInstance/RestoredObject.h"
#include "UnitBase.generated.h"

class UCaravanBase;
class UFamilyBase;

// Base of characters, companions and military units: the families a unit has belonged to and
// the caravan it travels with.
UCLASS(Blueprintable)
class UUnitBase : public URestoredObject
{
    GENERATED_BODY()

public:
    // Every family the unit has belonged to; the last is its current one.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> Families;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCaravanBase> Caravan;

    // The current family: the last entry of Families, or none.
    UFUNCTION(BlueprintPure)
    virtual UFamilyBase* GetFamily() const;

    // Moves the unit into the caravan; the unit base has no caravan bookkeeping of its own.
    UFUNCTION(BlueprintCallable)
    virtual void AddToCaravan(UCaravanBase* InCaravan, bool InUpdate) {}
    UFUNCTION(BlueprintCallable)
    virtual void RemoveFromCaravan(bool InUpdate) {}

    // Refreshes what shows the unit's values.
    UFUNCTION(BlueprintNativeEvent)
    void OnValuesChanged();
};
