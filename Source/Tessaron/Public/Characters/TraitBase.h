#pragma once

#include "CoreMinimal.h"
#include "Characters/TraitTypes.h"
#include "GameInstance/RestoredObject.h"
#include "UObject/WeakObjectPtr.h"
#include "TraitBase.generated.h"

class UCharacterBase;
class UFamilyBase;
class USkillData;
class UTessaron_GameInstance;
class UTraitDataBase;
class UUnitBase;

// A trait a character or a family carries: its data, its owner and how long it lasts. A load
// re-creates a saved trait whose content class is gone as this class.
UCLASS(Blueprintable)
class UTraitBase : public URestoredObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UTraitDataBase* TraitData = nullptr;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> Character;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> Family;
    UPROPERTY(SaveGame)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    // Days from StartDate; 0 lasts for ever.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 Duration = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 StartDate = 0;

    void OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller) override;

    // The object of the data's class, named after the data; null when any input is missing or
    // the class is no trait class.
    static UTraitBase* CreateTrait(UObject* Outer, UObject* Owner, UTraitDataBase* InTraitData);
    virtual void InitializeForCharacter(UTessaron_GameInstance* InGameInstance, UCharacterBase* InCharacter, UTraitDataBase* InTraitData);
    virtual void InitializeForFamily(UTessaron_GameInstance* InGameInstance, UFamilyBase* InFamily, UTraitDataBase* InTraitData);

    // Starts the trait again today with the data's duration.
    void ResetStartDate();
    void IncreaseDuration(int32 Days) { Duration += Days; }
    void DecreaseDuration(int32 Days) { Duration -= Days; }
    // Lasts Days from today.
    void SetDuration(int32 Days);

    UFUNCTION(BlueprintPure)
    int32 GetDaysLeft() const;
    UFUNCTION(BlueprintPure)
    bool IsInfinite() const { return Duration == 0; }
    // Past its last day on that day.
    bool HasExpired(int32 Today) const { return Duration != 0 && StartDate + Duration < Today; }
    UFUNCTION(BlueprintPure)
    bool GetImplementsMultiplier(ETraitMultiplier InMultiplier) const;
    UFUNCTION(BlueprintPure)
    float GetMultiplier(ETraitMultiplier InMultiplier, float InValue) const;
    int32 GetSkillChange(const USkillData* InSkill) const;

    // Content hooks.
    UFUNCTION(BlueprintNativeEvent)
    void OnTimerFinished();
    UFUNCTION(BlueprintNativeEvent)
    void OnTraitMultiplierRemoved(UUnitBase* InUnit, ETraitMultiplier InMultiplier, float InValue);
    UFUNCTION(BlueprintNativeEvent)
    void OnAttackMultiplierUsed(UUnitBase* InUnit, ETraitMultiplier InMultiplier, float InValue, UUnitBase* InVictim);
    // Another unit moved on the playground of a conflict the owner takes part in.
    UFUNCTION(BlueprintNativeEvent)
    void OnUnitMoved(UObject* InState, UUnitBase* InUnit, UObject* InOldSlot, UObject* InNewSlot, bool Started, bool InSetupState);
    UFUNCTION(BlueprintNativeEvent)
    bool DisableDisengagement(UObject* InOldSlot, UObject* InNewSlot);
    UFUNCTION(BlueprintNativeEvent)
    bool IsLowPriorityEnemy(UUnitBase* InAttacker);
    UFUNCTION(BlueprintNativeEvent)
    bool ShouldChangeEnemy(UUnitBase* InCurrentEnemy);

private:
    int32 GetToday() const;
};
