#pragma once

#include "CoreMinimal.h"
#include "Characters/SkillData.h"
#include "Conflicts/ConflictTypes.h"
#include "GameplayTagContainer.h"
#include "Math/Color.h"
#include "Math/Vector.h"
#include "Strategy/Tessaron_StateBase.h"
#include "ConflictResolutionState.generated.h"

class UFamilyBase;
class UPlaygroundBase;
class UPlaygroundData;
class UPlaygroundSlot;
class UUnitBase;
class UUtilityAITree;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FConflictResolutionUnitEvent, UUnitBase*, Unit);

// The state in which the player fights a conflict on its playgrounds. Its class default also
// carries the battle and experience settings the simulation reads.
UCLASS(Blueprintable)
class AConflictResolutionState : public ATessaron_StateBase
{
    GENERATED_BODY()

public:
    AConflictResolutionState();

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float RecalculateFocusDelay = 30.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool Paused = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float TimeScale = 1.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    EPlaygroundType Type = EPlaygroundType::Social;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool UseAllies = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FGameplayTagContainer> PlaygroundTags;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UUnitBase*> Participants;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UUnitBase*> HumiliatedParticipants;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FConflictResolutionTeam> Teams;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UPlaygroundBase*> Playgrounds;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float CurrentPlaygroundTime = 0.f;
    UPROPERTY(SaveGame)
    float PlaygroundTimeDelta = 0.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    EConflictResolutionState State = EConflictResolutionState::EnemyChoosePositions;
    UPROPERTY()
    int32 PreviousAssignedUnitsCount = -1;
    UPROPERTY(SaveGame)
    bool HasRunAttack = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UObject* CallbackObject = nullptr;
    // Dragging a unit card and the board's moves, for the widgets that follow them.
    UPROPERTY(BlueprintAssignable)
    FConflictResolutionUnitEvent OnDragStarted;
    UPROPERTY(BlueprintAssignable)
    FConflictResolutionUnitEvent OnDragEnded;
    UPROPERTY(BlueprintAssignable)
    FConflictResolutionUnitEvent OnDragEnter;
    UPROPERTY(BlueprintAssignable)
    FConflictResolutionUnitEvent OnDragExit;
    UPROPERTY(BlueprintAssignable)
    FConflictResolutionUnitEvent OnMovementUpdated;
    UPROPERTY(BlueprintAssignable)
    FConflictResolutionUnitEvent OnDisengagingUpdated;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    UUtilityAITree* AITree = nullptr;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float SelectActionInterval = 0.5f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float DeathAutomoveDelay = 1.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float SocialConflictSpeedMultiplier = 1.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float MilitaryConflictSpeedMultiplier = 1.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float ConquerSpeed = 1.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float ConnectionMovementTime = 2.5f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float PlaygroundMovementTime = 5.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float PlaygroundDisengagingTime = 2.5f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float PlaygroundEngagingTime = 0.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FGameplayTagContainer PlaygroundBaseTags;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float DamageScaler = 10.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float RetaliationDamageCoefficient = 0.5f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float HPCombatMaxModifier = 10.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float RecordHealthTime = 3.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float RecordHealthInterval = 0.2f;
    UPROPERTY()
    float NextRecordHealth = 0.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 MaxParticipantsPerTeam = 15;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FLinearColor PlayerColor;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<FLinearColor> EnemyColors;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UPlaygroundSlot*> ReserveSlots;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UPlaygroundSlot*> PanicSlots;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 FightingUnits1 = 1;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 FightingUnits2 = 5;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 FightingUnits3 = 9;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float DragAndDropTresshold = 3.f;
    UPROPERTY(BlueprintReadOnly)
    FVector Position;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FVector BackgroundOffset;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FVector PlaygroundBlueprintOffset;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float PlaygroundBlueprintSpacing = 100.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float PlaygroundRadius = 80.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FReserveSlotPositioning PlayerReserves;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<FReserveSlotPositioning> OtherTeamReserves;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float ActionDistance = 40.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float ActionStartAngle = 0.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float ActionAngleOffset = 10.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float SlotHoverRadius = 10.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float HealingSpeed = 1.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float MaxHealFraction = 1.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float HealFromKill_Social = 0.2f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float HealFromKill_Military = 0.2f;

    // Skill points granted to characters for these deeds.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<USkillData*, int32> LeadArmyToLostBattle;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<USkillData*, int32> LeadArmyToWonBattle;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<USkillData*, int32> KillAnUnit;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<USkillData*, int32> ParticipateInSocialConflict;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<USkillData*, int32> ExhaustEnemyHPInSocialConflict;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<USkillData*, int32> VanquishEnemyInSocialConflict;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<USkillData*, int32> WinAPlayfieldInSocialConflict;

    // Starts the fought battle; the battle itself comes with the board, so nothing happens yet.
    UFUNCTION(BlueprintCallable)
    void StartConflict(EPlaygroundType InType, const TArray<UUnitBase*>& InParticipants, FVector InPosition,
                       const TArray<FGameplayTagContainer>& InTags, bool InUseAllies, UObject* InCallbackObject,
                       const TArray<UPlaygroundData*>& InPlaygrounds) {}

    // The modifier's Value when its condition holds for the family, else 0. Conditions about the
    // playground's board answer 0 without a playground; those about trade, stocks and plans
    // answer 0 until the economy and the family AI give them something to read.
    UFUNCTION(BlueprintCallable)
    int32 EvaluateFocusModifier(UObject* InCallbackObject, UFamilyBase* InFamily, EPlaygroundSlotType InTeamSlotType,
                                const TArray<UUnitBase*>& InParticipants, UPlaygroundBase* InPlayground, const FPlaygroundFocusModifier& InModifier,
                                int32 InPlaygroundId, int32 InPosition) const;

    // Tells every standing participant that is not humiliated that the unit moved between the
    // slots; nothing when the unit or a slot is missing.
    void NotifyUnitsOfSlotChange(UUnitBase* InUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot, bool Started);

    UFUNCTION(BlueprintPure)
    EPlaygroundType GetType() const { return Type; }
    UFUNCTION(BlueprintPure)
    bool IsMilitaryConflict() const { return Type == EPlaygroundType::Military; }
    UFUNCTION(BlueprintPure)
    bool IsSocialConflict() const { return Type == EPlaygroundType::Social; }
};
