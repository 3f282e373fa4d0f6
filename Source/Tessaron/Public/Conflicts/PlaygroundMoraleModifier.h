#pragma once

#include "CoreMinimal.h"
#include "AutoText.h"
#include "Conflicts/ConflictTypes.h"
#include "DataTable.h"
#include "GameInstance/RestoredObject.h"
#include "PlaygroundMoraleModifier.generated.h"

class AConflictResolutionState;
class UPlaygroundActionBase;
class UPlaygroundBase;
class UPlaygroundSlot;
class UTessaron_GameInstance;
class UMaterialInterface;
class UUnitBase;

// One morale level of a conflict kind: the highest threshold a unit's morale reaches names it.
USTRUCT(BlueprintType)
struct FMoraleLevel : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EPlaygroundType ConflictType = EPlaygroundType::Social;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Tresshold = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> SurfaceIcon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> UserInterfaceIcon;
    // Data for content; the battle rules do not apply it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<EPlaygroundEffect, float> Effects;
};

// One kind of morale change a unit carries in a conflict: a fixed value per stacked occurrence,
// for a while or for as long as its condition holds. Content subclasses answer the hooks; the
// hooks are asked on the class default, so they keep no state of their own.
UCLASS(Blueprintable)
class UPlaygroundMoraleModifier : public URestoredObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AConflictResolutionState> State;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UUnitBase> Unit;
    // Battle time of the last (re)start.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float StartTime = 0.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 Stack = 1;
    // Seconds of battle time; 0 or less: no time limit.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float Length = 5.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 MaxStackValue = 1;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText MilitaryTitle;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText SocialTitle;
    // Morale points per stacked occurrence.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 Value = 0;
    // Which hooks the class answers: a condition modifier is taken away only by a hook it answers.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ImplementsOnUnitHealthIsChanging = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ImplementsOnUnitDead = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ImplementsOnUnitHumiliated = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ImplementsOnUnitPanicked = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ImplementsOnUnitSocialStaminaDepleted = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ImplementsOnPlaygroundHealthChanged = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ImplementsOnPlaygroundUnitsChanged = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ImplementsOnTotalUnitsHealthChanged = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ImplementsOnActionDone = false;

    void Initialize(UTessaron_GameInstance* InGameInstance, AConflictResolutionState* InState, UUnitBase* InUnit, float InStartTime);
    void OnPreRestore(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller) override;

    UFUNCTION(BlueprintPure)
    FAutoText GetTitle(EPlaygroundType InType) const { return InType == EPlaygroundType::Military ? MilitaryTitle : SocialTitle; }
    // Value × Stack, widened so that content values cannot wrap it, then held within the integers.
    UFUNCTION(BlueprintPure)
    int32 GetValue() const { return static_cast<int32>(FMath::Clamp<int64>(static_cast<int64>(Value) * Stack, MIN_int32, MAX_int32)); }
    UFUNCTION(BlueprintPure)
    bool IsInfinite() const { return Length <= 0.f; }
    // False once the time is strictly past StartTime + Length.
    UFUNCTION(BlueprintPure)
    bool IsValid(float TimeStamp) const { return !(Length > 0.f && TimeStamp > StartTime + Length); }
    // The time restarts; an event stacks once more up to MaxStackValue.
    UFUNCTION(BlueprintCallable)
    void Reset(float TimeStamp, bool Event);

    UFUNCTION(BlueprintNativeEvent)
    bool OnUnitHealthIsChanging(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* InAttacker, float Damage, float OldHealth,
                                float NewHealth, bool RangedAttack) const;
    UFUNCTION(BlueprintNativeEvent)
    bool OnUnitDead(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* DeadUnit) const;
    UFUNCTION(BlueprintNativeEvent)
    bool OnUnitHumiliated(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* HumiliatedUnit) const;
    UFUNCTION(BlueprintNativeEvent)
    bool OnUnitPanicked(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* HumiliatedUnit) const;
    UFUNCTION(BlueprintNativeEvent)
    bool OnUnitSocialStaminaDepleted(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* VictimUnit) const;
    UFUNCTION(BlueprintNativeEvent)
    bool OnPlaygroundHealthChanged(AConflictResolutionState* InState, UPlaygroundBase* InPlayground, UUnitBase* InUnit, bool Winning) const;
    UFUNCTION(BlueprintNativeEvent)
    bool OnPlaygroundUnitsChanged(AConflictResolutionState* InState, UPlaygroundBase* InPlayground, UUnitBase* InUnit,
                                  const TArray<UUnitBase*>& InTeammates, const TArray<UUnitBase*>& InEnemies) const;
    UFUNCTION(BlueprintNativeEvent)
    bool OnTotalUnitsHealthChanged(AConflictResolutionState* InState, UPlaygroundBase* InPlayground, UUnitBase* InUnit,
                                   const TArray<UUnitBase*>& InTeammates, const TArray<UUnitBase*>& InEnemies) const;
    UFUNCTION(BlueprintNativeEvent)
    bool OnActionDone(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* PerformingUnit, UPlaygroundSlot* OldSlot,
                      UPlaygroundSlot* NewSlot, UPlaygroundActionBase* Action) const;
};
