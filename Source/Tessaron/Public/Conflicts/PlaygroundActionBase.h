#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Characters/TraitTypes.h"
#include "UObject/SoftObjectPath.h"
#include "PlaygroundActionBase.generated.h"

class AConflictResolutionState;
class UCharacterTraitData;
class UFXSystemComponent;
class UPlaygroundActionData;
class UPlaygroundSlot;
class UUnitBase;

// How an action is set off.
UENUM(BlueprintType)
enum class EPlaygroundActionType : uint8
{
    // By moving a unit onto a slot.
    Active = 0,
    // By itself, when the units of a playground change.
    Passive = 1,
    // From the action list, after a delay.
    ShowInActionList = 2,
    // By moving a unit onto an enemy's slot.
    ActiveToEnemySlot = 3,
};

UENUM(BlueprintType)
enum class EPlaygroundActionCategory : uint8
{
    Basic = 0,
    Offensive = 1,
    Defensive = 2,
    Utility = 3,
};

// Whether a unit moved by an action leaves the fight it is in.
UENUM(BlueprintType)
enum class EDisengagementRule : uint8
{
    AlwaysDisengage = 0,
    NeverDisengage = 1,
    DisengageIfWasInBattle = 2,
    Undecided = 3,
};

UENUM(BlueprintType)
enum class EPlaygroundActionConflict : uint8
{
    Both = 0,
    SocialOnly = 1,
    MilitaryOnly = 2,
};

// How often one unit used an action and when its cooldown ends (in battle time).
USTRUCT(BlueprintType)
struct FActionUnitData
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UUnitBase> Unit;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 UseCount = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float Cooldown = 0.f;
    // The start of the cooldown was announced to the unit's actor.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool WasInCooldown = false;
};

// An activation waiting for its delay.
USTRUCT(BlueprintType)
struct FDelayedPlaygroundAction
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UUnitBase> Unit;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UPlaygroundSlot> Slot;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float TimeLeft = 0.f;
};

USTRUCT(BlueprintType)
struct FActionEffectUnit
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UUnitBase> Unit;
    UPROPERTY(BlueprintReadOnly)
    UFXSystemComponent* Effect = nullptr;
};

USTRUCT(BlueprintType)
struct FActionEffectSlot
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundSlot> Slot;
    UPROPERTY(BlueprintReadOnly)
    UFXSystemComponent* Effect = nullptr;
};

// A manoeuvre of a fought conflict. The conflict holds one instance per kind and it keeps the
// books for every unit: uses, cooldowns and waiting activations. Content subclasses give the
// rules through the native events.
UCLASS(Blueprintable, Abstract)
class UPlaygroundActionBase : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    UCharacterTraitData* RequiredTrait = nullptr;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    EPlaygroundActionType ActionType = EPlaygroundActionType::Active;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    EPlaygroundActionCategory ActionCategory = EPlaygroundActionCategory::Basic;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    EDisengagementRule DisengagementRule = EDisengagementRule::AlwaysDisengage;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    EPlaygroundActionConflict AllowedConflictType = EPlaygroundActionConflict::Both;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UPlaygroundActionData* ActionData = nullptr;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AConflictResolutionState> ConflictResolutionState;
    UPROPERTY(BlueprintReadOnly)
    bool IsSocialConflict = false;
    // Seconds of battle time between two uses by one unit; 0 or less for none.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float Cooldown = 0.f;
    // Uses per unit; 0 for no limit.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 MaxUseCount = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FActionUnitData> Users;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FDelayedPlaygroundAction> DelayedActions;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float ActionDelay = 1.f;
    UPROPERTY(BlueprintReadOnly)
    TArray<FActionEffectUnit> UnitEffects;
    UPROPERTY(BlueprintReadOnly)
    TArray<FActionEffectSlot> SlotEffects;

    // --- The frame around the rules (PlaygroundActionBase.cpp) ---

    // Trait, CanEverDoAction, slot, waiting activation, uses, cooldown, the action's own
    // modifier, affected units, then CanDoAction; false at the first that fails.
    UFUNCTION(BlueprintCallable)
    bool CheckCanDoAction(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
    // From the action list with a delay when AllowTimer is set, else at once.
    UFUNCTION(BlueprintCallable)
    bool DoActivateAction(UUnitBase* InUnit, UPlaygroundSlot* InSlot, bool AllowTimer);
    UFUNCTION(BlueprintCallable)
    bool AddDelayedAction(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
    UFUNCTION(BlueprintCallable)
    void OnUsedBy(UUnitBase* InUnit);
    // The remaining share of the unit's cooldown; negative once it passed, 0 without one.
    UFUNCTION(BlueprintPure)
    float GetCooldownFor(UUnitBase* InUnit) const;
    UFUNCTION(BlueprintPure)
    int32 GetCountUsedBy(UUnitBase* InUnit) const;
    UFUNCTION(BlueprintPure)
    bool HasUsesLeft(UUnitBase* InUnit) const;
    UFUNCTION(BlueprintPure)
    bool IsDoingDelayedAction(UUnitBase* InUnit) const;
    UFUNCTION(BlueprintPure)
    bool IsInCooldownFor(UUnitBase* InUnit) const;
    UFUNCTION(BlueprintPure)
    bool IsOfActionClass(TSoftClassPtr<UPlaygroundActionBase> InClass) const;
    UFUNCTION(BlueprintPure)
    EPlaygroundActionCategory GetActionCategory() const { return ActionCategory; }
    UFUNCTION(BlueprintCallable)
    void GetSlots(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UPlaygroundSlot*>& OutSlots);
    UFUNCTION(BlueprintPure)
    int32 GetAffectedSlotsCount(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
    UFUNCTION(BlueprintPure)
    bool HasAffectedSlots(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
    // The affected units that are live, shown on the board and not yet under this action.
    UFUNCTION(BlueprintCallable)
    bool GetUnits(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UUnitBase*>& OutUnits);
    UFUNCTION(BlueprintPure)
    bool HasAffectedUnits(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
    // Whether the action passes the conflict-kind filter of its own conflict.
    bool IsAllowedInConflict() const { return IsAllowedInConflict(AllowedConflictType, IsSocialConflict); }
    static bool IsAllowedInConflict(EPlaygroundActionConflict InAllowed, bool Social);
    // The trait the action asks for is unset or the unit has it.
    bool PassesTrait(const UUnitBase* InUnit) const;

    // Counts the waiting activations down, walking from the end; an activation whose unit and
    // slot are still there runs once its time is up.
    void UpdateDelayedActions(float DeltaTime);
    // Ends the cooldowns that passed and tells the units' actors.
    void UpdateCooldowns();
    bool AddUnitEffect(UUnitBase* InUnit, UUnitBase* InAttacker);
    bool AddSlotEffect(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
    void RemoveUnitEffect(UUnitBase* InUnit);
    void RemoveSlotEffect(UPlaygroundSlot* InSlot);
    // The conflict ends: content cleans up and the effects go.
    void CleanUp();
    // -1 when the unit never used the action.
    int32 FindUserIndex(const UUnitBase* InUnit) const;

    // --- The rules content gives ---

    UFUNCTION(BlueprintNativeEvent)
    void ActivateAction(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
    // The conflict AI's weight of the action.
    UFUNCTION(BlueprintNativeEvent)
    float CalculateModifierWeight(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
    UFUNCTION(BlueprintNativeEvent)
    bool CanDoAction(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
    UFUNCTION(BlueprintNativeEvent)
    bool CanEverDoAction(UUnitBase* InUnit);
    UFUNCTION(BlueprintNativeEvent)
    UFXSystemComponent* CreateEffectFor(UUnitBase* InUnit, UUnitBase* InAttacker, UPlaygroundSlot* InAttackerSlot);
    UFUNCTION(BlueprintNativeEvent)
    UFXSystemComponent* CreateEffectForSlot(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
    UFUNCTION(BlueprintNativeEvent)
    void DelayStarted(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
    UFUNCTION(BlueprintNativeEvent)
    void DelayCancelled(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
    // Whether moving the unit from the old to the new slot is this action.
    UFUNCTION(BlueprintNativeEvent)
    bool DidDoAction(UUnitBase* InUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot, UUnitBase* InOldUnit);
    UFUNCTION(BlueprintNativeEvent)
    void GetAffectedSlots(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UPlaygroundSlot*>& OutSlots);
    // The acting unit alone unless content says otherwise.
    UFUNCTION(BlueprintNativeEvent)
    void GetAffectedUnits(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UUnitBase*>& OutUnits);
    UFUNCTION(BlueprintNativeEvent)
    void OnAttackMultiplierUsed(UUnitBase* InUnit, ETraitMultiplier InMultiplier, float InValue, UUnitBase* InVictim);
    UFUNCTION(BlueprintNativeEvent)
    void OnTraitMultiplierRemoved(UUnitBase* InUnit, ETraitMultiplier InMultiplier, float InValue);
    UFUNCTION(BlueprintNativeEvent)
    void OnCleanUp();
    UFUNCTION(BlueprintNativeEvent)
    bool OverrideIsEffectActive(UUnitBase* InUnit);

private:
    float GetPlaygroundTime() const;
};
