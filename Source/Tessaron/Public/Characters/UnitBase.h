#pragma once

#include "CoreMinimal.h"
#include "GameInstance/RestoredObject.h"
#include "Internationalization/Text.h"
#include "UnitBase.generated.h"

class UCaravanBase;
class UFamilyBase;
class UMaterialInterface;
class UPrimaryDataAsset;
class UTessaron_GameInstance;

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

    // The unit's set-up from its data; the character subsystem fills it.
    virtual void InitializeUnit(UTessaron_GameInstance* GameInstance, UPrimaryDataAsset* Data) {}
    // Makes the family the unit's current one.
    virtual void AddToFamily(UFamilyBase* Family);

    // The displayed title; the character subsystem fills it.
    UFUNCTION(BlueprintPure)
    virtual FText GetTitle() const { return FText(); }
    // The unit's icon; the character subsystem fills it.
    UFUNCTION(BlueprintPure)
    virtual UMaterialInterface* GetIcon() { return nullptr; }

    // Sets the displayed name; the character subsystem fills it.
    virtual void SetName(const FText& NewName, bool GenerateEmptyNames) {}
    // Removes every binding of the unit's multicast delegates.
    UFUNCTION(BlueprintCallable)
    virtual void UnbindAllDelegates() {}

    // Refreshes what shows the unit's values.
    UFUNCTION(BlueprintNativeEvent)
    void OnValuesChanged();
};
