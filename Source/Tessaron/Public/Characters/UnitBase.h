#pragma once

#include "CoreMinimal.h"
#include "Characters/SkillData.h"
#include "Characters/TraitData.h"
#include "Characters/TraitTypes.h"
#include "DataTable.h"
#include "Families/FamilyData.h"
#include "EENM_TargetInterface.h"
#include "GameInstance/RestoredObject.h"
#include "GameplayTagContainer.h"
#include "Internationalization/Text.h"
#include "UObject/ScriptDelegates.h"
#include "UnitBase.generated.h"

class AConflictResolutionState;
class ATessaron_GameState;
class UCaravanBase;
class UFamilyBase;
class UFamilyData;
class UMaterialInterface;
class UPlaygroundMoraleModifier;
class APlaygroundUnit;
class UPlaygroundSlot;
class UPrimaryDataAsset;
class USpecialAbility;
class UTessaron_GameInstance;
class UTextureRenderTarget2D;
class UUnitData;
class UUnitBase;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FUnitBaseEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FUnitBaseUnitEvent, UUnitBase*, Unit);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FUnitBaseMoveEvent, UPlaygroundSlot*, OldSlot, UPlaygroundSlot*, NewSlot);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FUnitNameChangedEvent, FText, NewName, bool, Valid);

// What a unit is doing on a playground.
UENUM(BlueprintType)
enum class EUnitState : uint8
{
    None = 0,
    Attacking = 1,
    Disengaging = 2,
    Moving = 3,
    Engaging = 4,
    BeingPursued = 5,
    Panicking = 6,
};

// Base of characters, companions and military units: name, the families a unit has belonged
// to, skills, timed trait multipliers and the health and morale conflicts use. Every unit can be
// the target of a narrative event.
UCLASS(Blueprintable)
class UUnitBase : public URestoredObject, public IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FText CurrentName;
    // Every family the unit has belonged to; the last is its current one.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> Families;
    UPROPERTY(Transient)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    UPROPERTY(Transient)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCaravanBase> Caravan;

    UPROPERTY(BlueprintAssignable)
    FUnitBaseEvent ValuesChanged;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseEvent OnNameChanged;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseUnitEvent PlaygroundHealthChanged;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseUnitEvent PlaygroundMoraleChanged;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseUnitEvent PlaygroundModifiersChanged;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseUnitEvent PlaygroundStateChanged;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseUnitEvent PlaygroundMoveStarted;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseUnitEvent PlaygroundMoveEnded;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseUnitEvent PlaygroundMoveUpdated;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseUnitEvent PlaygroundDisengagingStarted;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseUnitEvent PlaygroundDisengagingEnded;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseUnitEvent PlaygroundEngagingStarted;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseUnitEvent PlaygroundEngagingEnded;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseUnitEvent PlaygroundAttackingStarted;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseMoveEvent PlaygroundMove;
    UPROPERTY(BlueprintAssignable)
    FUnitBaseEvent OnEnemyChanged;
    // An attack was started against the enemy (not a heal, not a stored delayed hit).
    UPROPERTY(BlueprintAssignable)
    FUnitBaseEvent OnStartedAttack;
    UPROPERTY(BlueprintAssignable)
    FUnitNameChangedEvent NameChanged;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FSkillValue> Skills;
    UPROPERTY(SaveGame)
    float NextAttackTime = 0.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float Health = 0.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float SocialStamina = 0.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool UseSocialStamina = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool WasHealedFromDeath = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 Morale = 0;
    // The morale changes the unit carries in its conflict.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UPlaygroundMoraleModifier*> PlaygroundMoraleModifiers;
    UPROPERTY(SaveGame)
    int32 AttackCounter = 0;
    UPROPERTY(SaveGame)
    TWeakObjectPtr<UUnitBase> Enemy;
    UPROPERTY(SaveGame)
    TWeakObjectPtr<UUnitBase> ForcedEnemy;
    UPROPERTY(SaveGame)
    float NextActionTime = 0.f;
    UPROPERTY(SaveGame)
    bool AttackStarted = false;
    UPROPERTY(SaveGame)
    float StateTimer = 0.f;
    UPROPERTY(SaveGame)
    float StateLength = 0.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    EUnitState UnitState = EUnitState::None;
    // The slot moved to and the slot left.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UPlaygroundSlot> NewSlot;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UPlaygroundSlot> OldSlot;
    // The planned path over the playground.
    UPROPERTY(SaveGame)
    TArray<TWeakObjectPtr<UPlaygroundSlot>> SavedPath;
    // The running conflict.
    UPROPERTY(SaveGame)
    TWeakObjectPtr<AConflictResolutionState> ConflictResolution;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FGameplayTagContainer PlaygroundTags;
    // Recent health samples, oldest first.
    UPROPERTY(SaveGame)
    TArray<float> PlaygroundHealthPast;
    // Timed trait multipliers.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FPlaygroundModifier> Modifiers;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool AutoMove = false;
    // The unit's abilities in conflicts, from its data; loaded with their ammunition when needed.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TSoftObjectPtr<USpecialAbility>> PlaygroundSpecialAbilitiesSoft;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<USpecialAbility*> PlaygroundSpecialAbilities;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<int32> PlaygroundSpecialAbilitiesAmmo;
    // The unit's actor on the conflict screen; respawned after a load, never saved.
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<APlaygroundUnit> PlaygroundActor;

    // Restore: the transient references come back from the game instance.
    void OnPreRestore(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller) override;

    // The campaign game state of the unit's world, or none.
    ATessaron_GameState* GetTessaronGameState() const;
    // The game state's day, 0 without one.
    int32 GetToday() const;

    // --- Identity and family ---

    virtual UUnitData* GetUnitData() const { return nullptr; }
    // The current family: the last entry of Families, or none.
    UFUNCTION(BlueprintPure)
    virtual UFamilyBase* GetFamily() const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetOriginalFamily() const;
    UFUNCTION(BlueprintPure)
    bool HasBeenInFamily(const UFamilyData* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool IsInFamily(const UFamilyData* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool IsOriginalFamily(const UFamilyData* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool IsInSameFamilyAs(const UObject* InTarget) const;
    UFUNCTION(BlueprintPure)
    bool IsPlayerCharacter() const;
    UFUNCTION(BlueprintPure)
    bool IsPlayer() const { return IsPlayerCharacter(); }

    // Moves the unit into the caravan; the unit base has no caravan bookkeeping of its own.
    UFUNCTION(BlueprintCallable)
    virtual void AddToCaravan(UCaravanBase* InCaravan, bool InUpdate) {}
    UFUNCTION(BlueprintCallable)
    virtual void RemoveFromCaravan(bool InUpdate) {}

    // The unit's set-up from its data: name, default skills, tags and starting health, which it
    // returns.
    virtual float InitializeUnit(UTessaron_GameInstance* InGameInstance, UPrimaryDataAsset* Data);
    // Makes the family the unit's current one unless it is already.
    virtual void AddToFamily(UFamilyBase* Family);
    UFUNCTION(BlueprintCallable)
    virtual void Death() {}

    // --- Names and icons ---

    UFUNCTION(BlueprintPure)
    virtual FText GetTitle() const { return CurrentName; }
    UFUNCTION(BlueprintPure)
    FText GetFirstName() const { return CurrentName; }
    UFUNCTION(BlueprintPure)
    virtual FText GetLastName() const { return FText(); }
    virtual void SetName(const FText& NewName, bool GenerateEmptyNames);
    UFUNCTION(BlueprintPure)
    virtual UMaterialInterface* GetIcon() { return nullptr; }
    UFUNCTION(BlueprintPure)
    virtual UMaterialInterface* GetSurfaceIcon() { return nullptr; }
    virtual UTextureRenderTarget2D* GetSavedIcon() const { return nullptr; }
    // The unit data's big portrait, loaded now if needed; none without one.
    UFUNCTION(BlueprintPure)
    UMaterialInterface* GetBigIcon() const;

    // Removes every binding of the object from the unit's delegates but the name ones.
    virtual void ClearAllEvents(UObject* Object);
    // Removes every binding of the unit's delegates.
    UFUNCTION(BlueprintCallable)
    virtual void ClearAllDelegates();
    UFUNCTION(BlueprintCallable)
    virtual void UnbindAllDelegates() { ClearAllDelegates(); }

    // Refreshes what shows the unit's values.
    UFUNCTION(BlueprintNativeEvent)
    void OnValuesChanged();

    // --- Skills ---

    UFUNCTION(BlueprintPure)
    virtual int32 GetSkill(USkillData* InSkill) const;
    UFUNCTION(BlueprintPure)
    int32 GetSkillBase(const USkillData* InSkill) const;
    UFUNCTION(BlueprintCallable)
    virtual void GetSkillByName(FName InName, float& OutValue) const;
    UFUNCTION(BlueprintCallable)
    void GetSkillBaseByName(FName InName, float& OutValue) const;
    UFUNCTION(BlueprintPure)
    float GetSkillAsMultiplier(USkillData* InSkill, float InMin, float InMax, float InMultiplierMin, float InMultiplierMax) const;
    UFUNCTION(BlueprintCallable)
    void SetSkillBase(USkillData* InSkill, int32 InValue);
    UFUNCTION(BlueprintCallable)
    void IncreaseSkillBase(USkillData* InSkill, int32 InValue);
    UFUNCTION(BlueprintCallable)
    void SetSkillByName(FName InName, float InValue);
    UFUNCTION(BlueprintCallable)
    void SetSkillByTitle(const FText& InTitle, float InValue);
    // The sum of the stored values as reads see them.
    UFUNCTION(BlueprintPure)
    int32 GetTotalSkillValue() const;
    // Tells the player of a change of one of his characters' skills.
    void MakeSkillChangeNotification(USkillData* Skill, int32 Change);

    // --- Traits and trait multipliers ---

    UFUNCTION(BlueprintPure)
    virtual bool HasTrait(const UTraitDataBase* InTrait) const { return false; }
    UFUNCTION(BlueprintCallable)
    bool AddTraitMultiplier(ETraitMultiplier InMultiplier, float InValue, float InDuration, UObject* InInvoker, bool AddToExistingValue);
    UFUNCTION(BlueprintCallable)
    bool RemoveTraitMultipliers(ETraitMultiplier InMultiplier, UObject* InInvoker);
    UFUNCTION(BlueprintPure)
    float GetPositiveTimerForTraitMultiplier(ETraitMultiplier InMultiplier) const;
    UFUNCTION(BlueprintPure)
    bool HasTraitMultiplierInvokedBy(const UObject* InInvoker) const;
    UFUNCTION(BlueprintPure)
    bool HasPositiveTraitMultiplier(ETraitMultiplier InMultiplier) const;
    UFUNCTION(BlueprintPure)
    virtual float GetTraitMultiplier(ETraitMultiplier InMultiplier, float InValue) const;

    // --- Health and morale ---

    UFUNCTION(BlueprintNativeEvent)
    float GetPlaygroundStartingHealth() const;
    UFUNCTION(BlueprintNativeEvent)
    float GetPlaygroundStartingSocialStamina() const;
    UFUNCTION(BlueprintNativeEvent)
    int32 GetPlaygroundStartingMorale() const;
    // The data's values; callers apply the trait multipliers.
    UFUNCTION(BlueprintNativeEvent)
    float GetPlaygroundAttackDamage() const;
    UFUNCTION(BlueprintNativeEvent)
    float GetPlaygroundAttackDelay() const;
    UFUNCTION(BlueprintNativeEvent)
    float GetPlaygroundDefense() const;
    UFUNCTION(BlueprintNativeEvent)
    float GetPlaygroundMovementSpeed() const;
    // Loads the abilities of PlaygroundSpecialAbilitiesSoft with their starting ammunition.
    UFUNCTION(BlueprintCallable)
    void InitializeSpecialAbilities();
    // Sets the conflict's current value (stamina in social conflicts, else health), clamped to
    // the maximum and rounded to a tenth; true when it reached 0 in this call.
    UFUNCTION(BlueprintCallable)
    bool SetPlaygroundHealth(float NewValue);
    UFUNCTION(BlueprintCallable)
    void HealDuringPlayground(float Heal);
    UFUNCTION(BlueprintPure)
    float GetMaxHealth() const;
    UFUNCTION(BlueprintPure)
    float GetHealthFraction() const;
    UFUNCTION(BlueprintPure)
    float GetHealthAsFraction(float InHealth) const;
    UFUNCTION(BlueprintPure)
    float GetHealthFractionSelect(bool InSocial) const;
    UFUNCTION(BlueprintPure)
    float GetPastHealthFraction() const;
    UFUNCTION(BlueprintPure)
    float GetMoraleFraction() const;
    UFUNCTION(BlueprintPure)
    float GetPlaygroundMovementFraction() const;
    UFUNCTION(BlueprintCallable)
    void Heal(float Amount);
    UFUNCTION(BlueprintCallable)
    void SetHealth(float Value);
    UFUNCTION(BlueprintCallable)
    void SetAutomove(bool Enable);
    UFUNCTION(BlueprintCallable)
    void OnPlaygroundEnded();

    // --- In a conflict (UnitPlayground.cpp) ---

    // Clears what a previous conflict left.
    void PrepareForPlayground();
    // A wounded unit starts with at least a tenth of its maximum health; stamina starts full.
    void InitializeForPlayground(AConflictResolutionState* ConflictState);
    // Starting morale through the trait multipliers, lowered by the family's war weariness in
    // military conflicts, within -100..100.
    virtual int32 CalculateMorale() const;
    // Whether the unit may panic: units fighting with health do not when a tradition of their
    // family forbids it (ConflictStateSlots.cpp).
    UFUNCTION(BlueprintPure)
    bool IsPanicked() const;
    // A modifier of exactly that class restarts (and stacks for an event); otherwise a new one is
    // carried. The morale follows (UnitMorale.cpp).
    void AddPlaygroundMoraleModifier(AConflictResolutionState* InState, TSoftClassPtr<UPlaygroundMoraleModifier> InClass, bool Event);
    UFUNCTION(BlueprintCallable)
    void RemovePlaygroundMoraleModifier(TSoftClassPtr<UPlaygroundMoraleModifier> InClass);
    UFUNCTION(BlueprintPure)
    bool HasMoraleModifier(TSoftClassPtr<UPlaygroundMoraleModifier> InClass) const;
    // Drops the timed modifiers whose time passed strictly before InTime.
    void ExpireMoraleModifiers(float InTime);
    // True when the morale became 0.
    UFUNCTION(BlueprintCallable)
    bool SetPlaygroundMorale(int32 NewMorale);
    virtual void StartUnitState(float Duration, EUnitState NewState, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot);
    // Advances the state's timer; true when the state ended in this step.
    bool UpdateState(float DeltaTime, AConflictResolutionState* ConflictState);
    // Runs down the timed multipliers; those that run out leave and tell their invoker.
    void UpdateTimedModifiers(float DeltaTime);
    UFUNCTION(BlueprintCallable)
    void SetEnemy(UUnitBase* InEnemy);
    UFUNCTION(BlueprintPure)
    bool ShouldUseAction() const;
    // Keeps the last MaxEntries health samples.
    UFUNCTION(BlueprintCallable)
    void LogPlaygroundHealth(int32 MaxEntries);
    // The live invoker of the strongest entry of the multiplier; none when none counts.
    UFUNCTION(BlueprintPure)
    UObject* GetTopModifierInvoker(ETraitMultiplier InMultiplier) const;
    UFUNCTION(BlueprintCallable)
    void OnMultiplierUsed(ETraitMultiplier InMultiplier, UUnitBase* InVictim);
    // The unit fell in a fought conflict: its slot waits before others move in, and in a military
    // conflict the killer's family gains war and conflict score (ConflictStateOutcome.cpp).
    virtual void OnKilledInPlayground(AConflictResolutionState* InState, UUnitBase* InAttacker);
    // Another unit moved on the playground.
    virtual void OnUnitMovedInPlayground(AConflictResolutionState* InState, UUnitBase* InUnit, UPlaygroundSlot* InOldSlot,
                                         UPlaygroundSlot* InNewSlot, bool Started, bool InSetupState)
    {
    }
    // Asked by attackers choosing a target; plain units answer no.
    virtual bool IsLowPriorityEnemy(UUnitBase* InAttacker) { return false; }
    virtual bool ShouldChangeEnemy(UUnitBase* InCurrentEnemy) { return false; }
    // Another unit fell in the conflict.
    // Whether a move between the slots keeps the unit in the fight it is in.
    virtual bool IsDisengagementDisabled(UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot) { return false; }
    virtual void OnUnitDiedInPlayground(AConflictResolutionState* InState, UUnitBase* InVictim, UUnitBase* InAttacker) {}
    // The unit's board actor shows the attack and the damage; without both actors nothing is
    // shown (PlaygroundUnit.cpp).
    virtual void NotifyPlaygroundAttack(UUnitBase* InVictim, bool RangeAttack, float Time);
    virtual void NotifyPlaygroundDamageDone(UUnitBase* InVictim, int32 Damage);
    // The actions and traits whose modifiers the unit carries, then the actions that claim their
    // effect is on it.
    UFUNCTION(BlueprintCallable)
    bool GetActionEffects(TArray<UObject*>& OutObject) const;
    UFUNCTION(BlueprintPure)
    bool HasActionEffects() const;
    UFUNCTION(BlueprintPure)
    bool IsEffectActive(UObject* InObject) const;
    // Holds the next attack back by Delay while a conflict is the current state.
    UFUNCTION(BlueprintCallable)
    void SetActionDelay(float Delay);
    // The board actor's effect flag follows the unit's modifiers and morale.
    void UpdateActorHadEffects();
    // Lowers the conflict's current value; a unit brought to 0 is handled by its conflict.
    UFUNCTION(BlueprintCallable)
    void DamageDuringPlayground(float Damage);
    // The values a widget shows for a social or a military conflict.
    UFUNCTION(BlueprintCallable)
    void GetPlaygroundValues(bool Social, float& OutDamage, float& OutDefense, float& OutMovementSpeed, float& OutAttackDelay, float& OutHealth);
    // The table's texts of the unit's playground tags and their parents, in table order.
    UFUNCTION(BlueprintCallable)
    bool GetPlaygroundTagTexts(UDataTable* InDataTable, TArray<FText>& OutTexts) const;
    UFUNCTION(BlueprintCallable)
    bool GetPlaygroundTagText(UDataTable* InDataTable, const FText& Seperator, FText& OutText) const;
    UFUNCTION(BlueprintPure)
    bool GetIsPlaygroundAttacking() const { return UnitState == EUnitState::Attacking; }
    UFUNCTION(BlueprintPure)
    bool GetIsPlaygroundDisengaging() const { return UnitState == EUnitState::Disengaging; }
    UFUNCTION(BlueprintPure)
    bool GetIsPlaygroundMoving() const { return UnitState == EUnitState::Moving; }
    UFUNCTION(BlueprintPure)
    bool GetIsPlaygroundEngaging() const { return UnitState == EUnitState::Engaging; }
    UFUNCTION(BlueprintPure)
    bool GetIsPlaygroundBeingPursued() const { return UnitState == EUnitState::BeingPursued; }
    UFUNCTION(BlueprintPure)
    bool GetIsPlaygroundPanicking() const { return UnitState == EUnitState::Panicking; }
    // Standing on a slot, not on its way anywhere.
    UFUNCTION(BlueprintPure)
    bool IsPlaygroundIdling() const
    {
        return (UnitState == EUnitState::None || UnitState == EUnitState::Attacking || UnitState == EUnitState::Engaging) && NewSlot.IsValid();
    }
    // An ability of the unit with target tags is good against the other unit; a spent ability
    // that uses ammunition ends the search (ConflictSpecialAbilities.cpp).
    UFUNCTION(BlueprintPure)
    bool HasSpecialAbilityAgainst(const UUnitBase* InUnit, bool IgnoreWithDisableVisualCompare) const;
    // Puts the unit's actor where its slots and state say (PlaygroundUnit.cpp).
    virtual void UpdatePlaygroundActorLocation();
    virtual void DestroyPlaygroundActor();
    // The unit's board actor follows the mouse, lets go, or is told the interface's drag point.
    UFUNCTION(BlueprintCallable)
    virtual void StartDragAndDrop();
    UFUNCTION(BlueprintCallable)
    virtual void StopDragAndDrop();
    UFUNCTION(BlueprintCallable)
    void SetDragAndDropPosition(FVector2D InPosition);
    bool GetSavedPath(TArray<UPlaygroundSlot*>& OutPath) const;
    // The slot the unit's route ends on; none without a route.
    UPlaygroundSlot* GetSavedPathTarget() const;
    // Replaces the route the unit follows after its current step and redraws its actor.
    void SetPath(const TArray<UPlaygroundSlot*>& InPath);

private:
    TArray<FUnitBaseUnitEvent*> PlaygroundUnitEvents();

public:
    // --- Event-target answers (UnitTargetAnswers.cpp) ---

    // The family's run, the unit's icon, the family's crest and its head.
    void GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles) override;
    FText GetTargetTitle_Implementation() override;
    bool IsValidPrimaryTarget_Implementation() override { return false; }
    ETextGender GetTargetGender() override { return ETextGender::Neuter; }
};
