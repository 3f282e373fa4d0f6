#pragma once

#include "CoreMinimal.h"
#include "Characters/ObjectiveUnit.h"
#include "Characters/SkillData.h"
#include "Characters/UnitBase.h"
#include "Components/CanvasPanel.h"
#include "Conflicts/ConflictTypes.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundData.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/PlaygroundUnit.h"
#include "Conflicts/SpecialAbility.h"
#include "Conflicts/WinningEffect.h"
#include "Families/FamilyBase.h"
#include "GameplayTagContainer.h"
#include "Map/CaravanBase.h"
#include "Math/Color.h"
#include "Math/Vector.h"
#include "Strategy/Tessaron_StateBase.h"
#include "ConflictResolutionState.generated.h"

class APlaygroundActionActor;
class APlaygroundActor;
class APlaygroundBackgroundActor;
class APlaygroundSlotActor;
class APlaygroundUnit;
class AStrategyPlayerController;
class UCharacterBase;
class USlotActionWidget;
class UAudioComponent;
class USoundCue;
class UPlaygroundWidget;
class UUnitCardWidget;
class UUnitTooltip;
class UTessaron_GameInstance;
class UCharacterTraitData;
class UPlaygroundActionBase;
class UPlaygroundActionData;
class UPlaygroundMoraleModifier;
class UMaterialInterface;
class UDataTable;
struct FMoraleLevel;
class UPlaygroundBase;
class UPlaygroundData;
class UPlaygroundSlot;
class UUnitBase;
class UUtilityAITree;
class UWinningEffect;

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
    // The battle's noise in three layers, each heard while more units fight than its threshold:
    // the first three sounds of the conflict type's list.
    UPROPERTY(BlueprintReadOnly)
    UAudioComponent* FightingSound1 = nullptr;
    UPROPERTY(BlueprintReadOnly)
    UAudioComponent* FightingSound2 = nullptr;
    UPROPERTY(BlueprintReadOnly)
    UAudioComponent* FightingSound3 = nullptr;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<USoundCue*> SocialSounds;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<USoundCue*> MilitarySounds;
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

    // The morale modifier kinds of military and of social conflicts, the class defaults of the
    // current kind (a class that does not load leaves a gap) and the morale levels.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<TSoftClassPtr<UPlaygroundMoraleModifier>> MoraleModifiers;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<TSoftClassPtr<UPlaygroundMoraleModifier>> SocialMoraleModifiers;
    UPROPERTY(BlueprintReadOnly)
    TArray<UPlaygroundMoraleModifier*> LoadedMoraleModifiers;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    UDataTable* MoraLevels = nullptr;
    // One instance of every playground action kind.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UPlaygroundActionBase*> Actions;

    // Units whose morale may have changed; the panic step examines them.
    UPROPERTY()
    TArray<TWeakObjectPtr<UUnitBase>> CheckPanic;
    // The objectives standing on the boards' objective slots; they belong to no team.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UObjectiveBase*> Objectives;

    // The board's actors: content classes, and what was spawned from them (never saved).
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<APlaygroundBackgroundActor> BackgroundBlueprint;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<APlaygroundActor> PlaygroundBlueprint;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<APlaygroundActor> SlotBlueprint;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<APlaygroundUnit> UnitBlueprint;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<APlaygroundActionActor> ActionBlueprint;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<APlaygroundBackgroundActor> Background;
    UPROPERTY(Transient, BlueprintReadOnly)
    TArray<TWeakObjectPtr<APlaygroundActor>> PlaygroundActors;
    UPROPERTY(Transient, BlueprintReadOnly)
    TArray<TWeakObjectPtr<APlaygroundSlotActor>> SlotActors;
    UPROPERTY(Transient, BlueprintReadOnly)
    TArray<TWeakObjectPtr<APlaygroundUnit>> UnitActors;
    UPROPERTY(Transient, BlueprintReadOnly)
    TArray<TWeakObjectPtr<APlaygroundActionActor>> ActionActors;

    // The conflict screen's widgets: content classes and where they sit.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<UUnitCardWidget> UnitCardWidgetClass;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<UUnitCardWidget> UnitMenuWidgetClass;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FVector UnitMenuOffset;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<UPlaygroundWidget> PlaygroundWidgetClass;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<UPlaygroundWidget> PlaygroundTitleClass;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<UPlaygroundWidget> PlaygroundStatusClass;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FVector PlaygroundWidgetOffset;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FVector PlaygroundTitleOffset;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FVector PlaygroundStatusOffset;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<USlotActionWidget> SlotActionWidgetClass;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<USlotActionWidget> SlotTooltipWidgetClass;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<UUnitTooltip> UnitTooltipClass;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FVector UnitTooltipOffset;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftObjectPtr<USoundCue> SnappingSound;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftObjectPtr<USoundCue> StartDraggingSound;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftObjectPtr<USoundCue> DropSound;

    // The screen's hover and drag state; nothing of it is saved.
    UPROPERTY(Transient)
    UUnitCardWidget* MenuWidget = nullptr;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<UUnitCardWidget> SelectedUnitCard;
    UPROPERTY(Transient)
    USlotActionWidget* SlotActionWidget = nullptr;
    UPROPERTY(Transient)
    USlotActionWidget* TooltipActionWidget = nullptr;
    UPROPERTY(Transient)
    UUnitTooltip* TooltipUnitWidget = nullptr;
    UPROPERTY(Transient)
    USlotActionWidget* SlotTooltipWidget = nullptr;
    UPROPERTY(Transient)
    TWeakObjectPtr<UUnitBase> PreviousHoveredUnit;
    UPROPERTY(Transient)
    TWeakObjectPtr<APlaygroundSlotActor> HoveredSlot;
    UPROPERTY(Transient)
    TArray<TWeakObjectPtr<UPlaygroundSlot>> CanAttackSlots;
    UPROPERTY(Transient)
    bool MousePressed = false;
    UPROPERTY(Transient)
    double MousePressedTime = 0.0;
    UPROPERTY(Transient)
    FVector2D MousePressedPosition;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<APlaygroundUnit> DraggedUnit;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<APlaygroundActionActor> DraggedAction;
    UPROPERTY(Transient, BlueprintReadOnly)
    bool StartedDragging = false;

    // --- Life cycle (ConflictBoardSetup.cpp) ---

    // Teams, participants (each unit once), playgrounds with their boards, reserve and panic
    // slots and the teams' focus. A playground without a board is dropped; with none left the
    // state stays at its first frame and the callback is told, with no outcome.
    UFUNCTION(BlueprintCallable)
    void StartConflict(EPlaygroundType InType, const TArray<UUnitBase*>& InParticipants, FVector InPosition,
                       const TArray<FGameplayTagContainer>& InTags, bool InUseAllies, UObject* InCallbackObject,
                       const TArray<UPlaygroundData*>& InPlaygrounds);
    // The playgrounds of the list, or of PlaygroundTags when it is empty, with their boards.
    void SetupPlaygrounds(const TArray<UPlaygroundData*>& InPlaygrounds);
    UPlaygroundBase* CreatePlaygroundGameplay(UTessaron_GameInstance* InGameInstance, UPlaygroundData* InData, AStrategyPlayerController* InController);
    // Every participant, last first, gets its reserve slot (standing on it) and its panic slot.
    void InitializeParticipants();

    // --- The board's actors (ConflictActorSpawning.cpp) ---

    // The background with its camera, then the playgrounds, their slots, the reserve and panic
    // slots and the units; without a background camera the board stays empty.
    void SpawnConflictActors();
    // The screen layout of the team at that index: the player's reserves for the player's team,
    // else the next entry of OtherTeamReserves.
    bool GetReservePositioning(EPlaygroundSlotType InType, FReserveSlotPositioning& OutPositioning) const;
    void DestroyConflictActors();
    void SpawnBackground();
    void SpawnPlaygroundActors();
    void SpawnSlotActors(UPlaygroundBase* InPlayground, APlaygroundActor* InPlaygroundActor);
    // Lines of reserve slots from each team's screen anchor toward the centre line. A team whose
    // anchor cannot be found on screen is reported once and shown without them.
    void SpawnReserveSlotActors();
    void SpawnPanicSlotActors();
    void SpawnObjectiveActors();
    void SpawnUnitActor(UUnitBase* InUnit, UClass* InClass);
    void SetupPlaygroundActor(APlaygroundActor* InActor);
    void SetupSlotActor(APlaygroundSlotActor* InActor, UPlaygroundSlot* InSlot);
    void SetupUnitActor(APlaygroundUnit* InActor, UUnitBase* InUnit);
    // A decided playground's board and slots show who won.
    void ShowGameOverVisuals(UPlaygroundBase* InPlayground, bool Restore);
    // The main, title and status widgets over the playground's board.
    void CreatePlaygroundWidgets(UPlaygroundBase* InPlayground);

    // --- The player's mouse on the board (ConflictBoardInput.cpp) ---

    // A press picks a unit of the player's to drag, orders the selected unit to attack a picked
    // enemy, or grabs an action; only while placing or fighting, and only as the current state.
    bool MouseLeftPressed(FVector Origin, FVector Direction) override;
    // A long or far release drops what was picked; a quick click keeps it for a second click.
    bool MouseLeftReleased(FVector Origin, FVector Direction) override;
    bool MouseRightPressed() override;
    bool MouseRightReleased() override { return true; }
    bool OverrideRightMouse_Implementation(bool Pressed) override;
    // Ends a pick or a drag: an attack, a move, a route or an action, by where it was dropped.
    UFUNCTION(BlueprintCallable)
    bool ReleaseDrag();
    // Tooltips, highlighted attack positions, cards and the cursor for what is under the mouse.
    void UpdateHover();
    void SetReserveCardHovered(UUnitBase* InUnit, bool Hovered);
    void PlayDropSound();
    void GrabUnitActor(APlaygroundUnit* InActor);
    // What a unit card's press does to the unit's actor: picks it for a drag.
    void PressUnitActor(APlaygroundUnit* InActor);
    // The picked unit has moved far enough: the drag begins, once.
    void StartUnitDrag();
    // The widget of the action a drop on the slot actor would set off; none closes it.
    void UpdateSlotActionWidget(UUnitBase* InUnit, APlaygroundSlotActor* InSlotActor);
    void PlaySnappingSound();
    void PlayStartDraggingSound();
    // The frame's share of the board's pointer: the dragged unit follows it.
    void UpdateDraggedUnit();

    // --- The action arrows (ConflictActionActors.cpp) ---

    // One arrow for every action of the conflict beside every playground's board.
    void SpawnActionActors();
    // The arrows of a playground that one of the player's units there could use fan out beside
    // its board; the others are hidden.
    void UpdateActionActorLayout();
    void GrabActionActor(APlaygroundActionActor* InActor);
    // A press on an arrow: it follows the mouse and the units hear whether they could take it.
    void GrabAction(APlaygroundActionActor* InArrow);
    // The player's unit actor nearest to the point within its SnapRadius that can take the action
    // where it stands.
    APlaygroundUnit* GetClosestActionTargetActor(UPlaygroundActionBase* InAction, FVector InPoint) const;
    // The dragged arrow follows the mouse.
    void UpdateDraggedAction();
    // The dragged arrow's action goes to the unit it points at, if any, and the arrow goes back.
    void DropDraggedAction();
    // Whether the unit may be ordered to attack the other one from where it stands.
    UFUNCTION(BlueprintPure)
    bool CanUnitAttackUnit(UUnitBase* InUnit, UUnitBase* Other) const;
    // The other slots of the slot's playground within the unit's attack reach.
    UFUNCTION(BlueprintCallable)
    bool GetSlotsInAttackReach(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UPlaygroundSlot*>& OutSlots) const;

    // --- Unit cards (ConflictUnitCards.cpp) ---

    // Selects the unit's reserve card (none clears), opening the unit menu over a unit that
    // stands on a playground.
    UFUNCTION(BlueprintCallable)
    void SetSelectedUnitCard(UUnitBase* InUnit);
    void ClearSelectedUnitCard() { SetSelectedUnitCard(nullptr); }
    UFUNCTION(BlueprintCallable)
    UUnitCardWidget* GetUnitCard(UUnitBase* InUnit) const;
    // Enemy placement, player placement, then the fight; the fight starts with the units' first
    // decision times drawn.
    UFUNCTION(BlueprintCallable)
    void Start();
    // Content's hooks on the conflict's way: set up, fight started, lost, won.
    UFUNCTION(BlueprintNativeEvent)
    void OnConflictSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnConflictStarted();
    UFUNCTION(BlueprintNativeEvent)
    void OnConflictGameOver();
    UFUNCTION(BlueprintNativeEvent)
    void OnConflictVictory();
    // Whether the state is still to be answered: set up, with playgrounds, and not yet ended.
    UFUNCTION(BlueprintPure)
    bool IsRunningBattle() const { return !Playgrounds.IsEmpty() && !IsInGameOverState() && !IsInVictoryState(); }
    void Deactivate() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

    // --- The frame and the fixed step (ConflictBattleLoop.cpp) ---

    void Tick(float DeltaSeconds) override;
    UFUNCTION(BlueprintCallable)
    void TogglePause();
    // The main menu opening or closing pauses or resumes the board's effects anew.
    void OnMainMenu_Implementation(bool InMainMenu) override;
    bool OnTimeControls_Implementation(ECastrelTimeMode InTime) override;
    void SpacePressed() override;
    // The battle's target dilation eased from the world's, clamped to 1..4.
    float GetEasedTimeDilation(float InCurrent, float DeltaSeconds) const;
    // The participants with health that are not humiliated, in participant order.
    void GetLivingUnits(TArray<UUnitBase*>& OutUnits) const;
    // One reserve step of healing toward MaxHealFraction of the unit's starting value.
    void HealInReserve(UUnitBase* InUnit);
    // Units of the player's side (or the others) with health and stamina on no playground slot.
    int32 CountUnplacedUnits(bool Player) const;
    bool IsPlayerUnit(const UUnitBase* InUnit) const;
    // The automatic advance of units whose AutoMove is set; true when one moved.
    UFUNCTION(BlueprintCallable)
    bool AdvancePlayerUnits(UPlaygroundBase* InPlayground);
    UFUNCTION(BlueprintCallable)
    bool AdvanceAIUnits(UPlaygroundBase* InPlayground);
    // One pass of the battle tree for the family.
    void RunAITree(UFamilyBase* InFamily);
    // Set while nobody plays: the battle tree places and moves the player's side as well.
    UPROPERTY(Transient)
    bool PlayerSideByTree = false;
    // The tree's actions performed and the hits struck in this battle, for the run's summary.
    int32 TreeActionsPerformed = 0;
    int32 HitsStruck = 0;
    // Each unit of the list with AutoMove (on the playground, when one is given) takes the
    // battle AI's step forward.
    bool AdvanceUnits(const TArray<UUnitBase*>& InUnits, UPlaygroundBase* InPlayground);

    // --- Attacks and damage (ConflictAttacks.cpp) ---

    // The attacker's attack against the unit (or the playground), after effects and multipliers.
    UFUNCTION(BlueprintPure)
    float CalculatePlaygroundAttack(UUnitBase* Attacker, UUnitBase* EnemyToAttack, bool AgainstPlayground, bool Retaliation) const;
    // The enemy's defense against the attacker; the largest float without an enemy.
    UFUNCTION(BlueprintPure)
    float CalculatePlaygroundDefense(UUnitBase* Attacker, UUnitBase* EnemyToAttack) const;
    // 1 plus a hundredth of the strength of every fighting effect, winning effect and ability
    // that applies to the unit for this kind of value.
    UFUNCTION(BlueprintPure)
    float GetPlaygroundEffect(UUnitBase* InUnit, EPlaygroundEffect InEffect, UUnitBase* InAgainst, bool AgainstPlayground) const;
    // The ally on a linked slot with the lowest value; the first wins a tie.
    UFUNCTION(BlueprintPure)
    UUnitBase* GetHealTarget(UUnitBase* Attacker) const;
    UFUNCTION(BlueprintCallable)
    bool GetValidEnemies(UUnitBase* InUnit, TArray<UUnitBase*>& OutEnemies) const;
    UFUNCTION(BlueprintCallable)
    bool GetAliveEnemies(UUnitBase* InUnit, TArray<UUnitBase*>& OutEnemies) const;
    UFUNCTION(BlueprintPure)
    float GetTotalAttack(const TArray<UUnitBase*>& InUnits) const;
    UFUNCTION(BlueprintPure)
    float GetTotalDefense(const TArray<UUnitBase*>& InUnits) const;
    UFUNCTION(BlueprintPure)
    float GetTotalHealth(const TArray<UUnitBase*>& InUnits, bool AsFraction) const;
    // The unit's attack time came: the started attack lands and the next one starts.
    void RunAttackClock(UUnitBase* InUnit, const TArray<UUnitBase*>& InCandidates, TArray<UPlaygroundBase*>& AttackedPlaygrounds);
    void PerformUnitAttack(UUnitBase* InUnit, const TArray<UUnitBase*>& InCandidates, TArray<UPlaygroundBase*>& AttackedPlaygrounds);
    // Lands the started attack; true for a heal or when a target was hit.
    bool ResolveUnitHit(UUnitBase* InUnit, TArray<UPlaygroundBase*>& AttackedPlaygrounds);
    // The wait between two attacks at the attack-speed factor. A factor of 0 or below holds the
    // unit: it starts no attack and asks again after its plain delay.
    static float GetAttackDelayAtSpeed(const UUnitBase* InUnit, float InSpeed);
    // DamageScaler × e^(0.04 × difference) × luck of 0.8..1.2, never below 0.
    float RollDamage(float InDifference) const;
    float RollRetaliationDamage(float InVictimAttack, float InVictimPenalty, float InAttackerDefense, float InAttackerPenalty) const;
    // A military unit leaves the board; a social one retreats to its reserve.
    void HandleUnitDefeated(UUnitBase* InUnit, TArray<UPlaygroundBase*>& OutPlaygrounds);
    UFUNCTION(BlueprintCallable)
    bool GetEnemyUnassignedUnits(TArray<UUnitBase*>& OutUnits) const;

    // The modifier's Value when its condition holds for the family, else 0. Conditions about the
    // playground's board answer 0 without a playground; those about trade need a delegation as
    // the conflict's asker.
    UFUNCTION(BlueprintCallable)
    int32 EvaluateFocusModifier(UObject* InCallbackObject, UFamilyBase* InFamily, EPlaygroundSlotType InTeamSlotType,
                                const TArray<UUnitBase*>& InParticipants, UPlaygroundBase* InPlayground, const FPlaygroundFocusModifier& InModifier,
                                int32 InPlaygroundId, int32 InPosition) const;

    // Tells every standing participant that is not humiliated that the unit moved between the
    // slots; nothing when the unit or a slot is missing.
    void NotifyUnitsOfSlotChange(UUnitBase* InUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot, bool Started);

    // --- Sub-state queries ---

    UFUNCTION(BlueprintPure)
    bool IsPaused() const { return Paused; }
    UFUNCTION(BlueprintPure)
    EPlaygroundType GetType() const { return Type; }
    UFUNCTION(BlueprintPure)
    bool IsMilitaryConflict() const { return Type == EPlaygroundType::Military; }
    UFUNCTION(BlueprintPure)
    bool IsSocialConflict() const { return Type == EPlaygroundType::Social; }
    UFUNCTION(BlueprintPure)
    float GetSpeedMultiplier() const { return IsMilitaryConflict() ? MilitaryConflictSpeedMultiplier : SocialConflictSpeedMultiplier; }
    UFUNCTION(BlueprintPure)
    bool IsInEnemySetupState() const { return State == EConflictResolutionState::EnemyChoosePositions; }
    UFUNCTION(BlueprintPure)
    bool IsInPlayerSetupState() const { return State == EConflictResolutionState::PlayerChoosePositions; }
    UFUNCTION(BlueprintPure)
    bool IsInSetupState() const { return IsInEnemySetupState() || IsInPlayerSetupState(); }
    UFUNCTION(BlueprintPure)
    bool IsInWaitStartState() const { return State == EConflictResolutionState::WaitStart; }
    UFUNCTION(BlueprintPure)
    bool IsInConflictState() const { return State == EConflictResolutionState::Conflict; }
    UFUNCTION(BlueprintPure)
    bool IsInGameOverState() const { return State == EConflictResolutionState::GameOver; }
    UFUNCTION(BlueprintPure)
    bool IsInVictoryState() const { return State == EConflictResolutionState::Victory; }
    UFUNCTION(BlueprintPure)
    bool IsInConflictResolution() const { return !Playgrounds.IsEmpty(); }

    // --- Teams and sides (ConflictStateTeams.cpp) ---

    // The family's team slot type, making its team when it has none: O without a family, Max once
    // five teams exist.
    EPlaygroundSlotType GetOrCreateTeam(UFamilyBase* InFamily);
    // The family's team, or none.
    FConflictResolutionTeam* FindTeam(const UFamilyBase* InFamily);
    const FConflictResolutionTeam* FindTeam(const UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    int32 GetConflictScore(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintCallable)
    bool AddConflictScore(UFamilyBase* InFamily, int32 InScore);
    UFUNCTION(BlueprintPure)
    int32 GetFamilyPlaygroundTargetCount(UFamilyBase* InFamily, UPlaygroundBase* InPlayground) const;
    UFUNCTION(BlueprintCallable)
    bool GetAliveTeamBase(TArray<UFamilyBase*>& OutFamilies) const;
    UFUNCTION(BlueprintCallable)
    bool GetTeamsBase(TArray<UFamilyBase*>& OutTeams) const;
    UFUNCTION(BlueprintPure)
    bool IsDefender(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    EPlaygroundRole GetRole(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool IsPlayerDefender() const;
    UFUNCTION(BlueprintPure)
    bool IsPlayerAttacker() const { return !IsPlayerDefender(); }
    UFUNCTION(BlueprintPure)
    bool IsParticipant(UUnitBase* InUnit) const { return Participants.Contains(InUnit); }
    UFUNCTION(BlueprintPure)
    bool AreEnemiesFamily(UFamilyBase* InAttacker, UFamilyBase* InVictim) const;
    UFUNCTION(BlueprintPure)
    bool AreEnemies(UUnitBase* InAttacker, UUnitBase* InVictim) const;
    UFUNCTION(BlueprintPure)
    FLinearColor GetTeamColor(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    FLinearColor GetTeamColorForType(EPlaygroundSlotType InType) const;
    // The team slot type of the unit's current family, of the family, of the player's family; Max
    // when there is no such team.
    UFUNCTION(BlueprintPure)
    EPlaygroundSlotType GetPlaygroundSlotType(const UUnitBase* InUnit) const;
    UFUNCTION(BlueprintPure)
    EPlaygroundSlotType GetPlaygroundSlotTypeForFamily(const UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    EPlaygroundSlotType GetPlayerSlotType() const;
    UFamilyBase* GetPlayerFamily() const;

    // --- Unit queries (ConflictStateTeams.cpp); each empties its output first ---

    UFUNCTION(BlueprintCallable)
    bool GetAliveParticipants(TArray<UUnitBase*>& OutUnits, bool IncludeObjectives, bool IncludeHumiliated) const;
    UFUNCTION(BlueprintCallable)
    bool GetUnitsForFamily(UFamilyBase* InFamily, TArray<UUnitBase*>& OutUnits) const;
    UFUNCTION(BlueprintCallable)
    bool GetAliveUnitsForFamilyNew(UFamilyBase* InFamily, TArray<UUnitBase*>& OutAlive, TArray<UUnitBase*>& OutDead) const;
    UFUNCTION(BlueprintCallable)
    bool GetPlayerUnits(TArray<UUnitBase*>& OutAlive, TArray<UUnitBase*>& OutDead) const;
    UFUNCTION(BlueprintCallable)
    bool GetNonPlayerUnits(TArray<UUnitBase*>& OutAlive, TArray<UUnitBase*>& OutDefeated) const;
    UFUNCTION(BlueprintCallable)
    bool GetPlaygroundDatas(TArray<UPlaygroundData*>& OutDatas) const;
    // The leaf tags below the tag: those without children of their own.
    UFUNCTION(BlueprintCallable)
    static bool GetChildTags(FGameplayTag InTag, TArray<FGameplayTag>& OutTags);
    // The most teams every tag set can seat on the playgrounds the asset manager knows.
    UFUNCTION(BlueprintPure)
    static int32 GetMaxSupportedTeams(EPlaygroundType InType, const TArray<FGameplayTagContainer>& InContainer);
    // The player's living units (health and stamina) that stand on no playground slot; with
    // Player unset, the other sides' units of the same kind.
    UFUNCTION(BlueprintCallable)
    bool GetPlayerUnassignedUnits(TArray<UUnitBase*>& OutUnits) const;
    UFUNCTION(BlueprintCallable)
    bool GetUnassignedUnits(TArray<UUnitBase*>& OutUnits, bool Player) const;
    UFUNCTION(BlueprintPure)
    int32 GetUnitDeadAllies(UUnitBase* InUnit) const;
    UFUNCTION(BlueprintPure)
    bool IsUnitSavingAPlayground(UUnitBase* InUnit, bool AllowSelfStillMoving) const;

    // --- Where units stand (ConflictStateSlots.cpp) ---

    // The slot the rules place the unit on: its OldSlot while it travels or panics, its NewSlot
    // otherwise.
    static UPlaygroundSlot* GetStandingSlot(const UUnitBase* InUnit);
    // By occupancy: the playgrounds' slots first, then the reserve; panic slots are not searched.
    UFUNCTION(BlueprintCallable)
    bool GetUnitSlot(const UUnitBase* InUnit, UPlaygroundBase*& OutPlayground, UPlaygroundSlot*& OutSlot) const;
    UFUNCTION(BlueprintPure)
    static bool IsCorrectSlotType(const UPlaygroundSlot* InSlot, ESelectSlotType InSlotType);
    UFUNCTION(BlueprintCallable)
    bool GetReserveSlotForUnit(UUnitBase* InUnit, TArray<UPlaygroundSlot*>& OutSlots) const;
    UFUNCTION(BlueprintPure)
    UPlaygroundSlot* GetFirstReserveSlotForUnit(UUnitBase* InUnit) const;
    UFUNCTION(BlueprintCallable)
    bool GetReserveSlotsForPlayer(TArray<UPlaygroundSlot*>& OutSlots) const;
    UFUNCTION(BlueprintCallable)
    bool GetReserveSlotsForEnemies(TArray<UPlaygroundSlot*>& OutSlots) const;
    UFUNCTION(BlueprintCallable)
    bool GetPlaygroundsNotLostYet(UFamilyBase* InFamily, TArray<UPlaygroundBase*>& OutPlaygrounds, bool EnemySecuringOnly, int32 MaxAllyCount) const;
    UFUNCTION(BlueprintPure)
    bool IsFocusedPlaygroundForFamily(UFamilyBase* InFamily, UPlaygroundBase* InPlayground) const;
    // The share of the playground's slots the family holds, partial conquests counted; 0 on a
    // board without slots.
    UFUNCTION(BlueprintPure)
    int32 GetConquerPercentage(UFamilyBase* InFamily, UPlaygroundBase* InPlayground) const;
    // On a decided playground held by one team type, the free slots turn to it.
    void ConquerFreeSlotsForLoneTeam(UPlaygroundBase* InPlayground, float DeltaTime);

    // --- Movement (ConflictPathFinding.cpp) ---

    // The cheapest route from InStart to InEnd: the slots after InStart up to InEnd; the cost is
    // MAX_int32 when there is none.
    UFUNCTION(BlueprintCallable)
    bool PerformPathFinding(UUnitBase* InUnit, UPlaygroundSlot* InStart, UPlaygroundSlot* InEnd, TArray<UPlaygroundSlot*>& OutPath,
                            int32& OutLengthAndPriority, bool IgnoreOwnUnits) const;
    UFUNCTION(BlueprintPure)
    int32 GetPathLength(UUnitBase* InUnit, UPlaygroundSlot* From, UPlaygroundSlot* To) const;
    UFUNCTION(BlueprintPure)
    bool CanPlayerMoveUnits() const;
    // One step toward the slot: onto it when it is linked to where the unit stands, else onto the
    // route's first slot; the usability rules are not asked again.
    UFUNCTION(BlueprintCallable)
    bool MoveTowardsSlot(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
    // The unit's share of one fixed step of conquest on the slot it stands on.
    void ConquerStandingSlot(UUnitBase* InUnit, UPlaygroundSlot* InSlot);
    // A neighbouring slot the unit should step to so it reaches the front row; none when it is
    // there or engaged.
    UFUNCTION(BlueprintCallable)
    UPlaygroundSlot* ShouldMoveToFrontRow(UUnitBase* InUnit, UPlaygroundSlot* CurrentSlot) const;

    // --- Special abilities in battle (ConflictSpecialAbilities.cpp) ---

    // Ammunition, the path-length limit to a live target, then the ability's tags against the
    // target or the playground.
    UFUNCTION(BlueprintPure)
    bool CanUseSpecialAbility(UUnitBase* InUnit, USpecialAbility* InAbility, UUnitBase* InTarget, bool AgainstPlayground) const;
    // A usable Damage or DamageSpeed ability that reaches beyond the neighbouring slots.
    UFUNCTION(BlueprintPure)
    bool CanRangeAttack(UUnitBase* InUnit, UUnitBase* InAgainst, bool AgainstPlayground) const;

    // --- Queries of the battle AI (ConflictStateAIQueries.cpp) ---

    // InSlot itself when it is free and usable, else the free usable slot of its playground
    // nearest to the unit; slots not linked to InSlot count a hundred times as far.
    UFUNCTION(BlueprintCallable)
    UPlaygroundSlot* GetClosestSlotTo(UUnitBase* InUnit, UPlaygroundSlot* InSlot) const;

    // --- Sides of the conflict (ConflictStateSides.cpp); the defending family is the first team's ---

    UFUNCTION(BlueprintCallable)
    bool GetInvolvedFamilies(TArray<UFamilyBase*>& OutFamilies) const;
    UFUNCTION(BlueprintCallable)
    bool GetDefenderFamilies(TArray<UFamilyBase*>& Defenders) const;
    UFUNCTION(BlueprintCallable)
    bool GetAttackerFamilies(TArray<UFamilyBase*>& Attackers) const;
    UFUNCTION(BlueprintCallable)
    bool GetDefenderCharacters(TArray<UCharacterBase*>& DefenderCharacters) const;
    UFUNCTION(BlueprintCallable)
    bool GetAttackerCharacters(TArray<UCharacterBase*>& AttackerCharacters) const;
    UFUNCTION(BlueprintCallable)
    bool GetEnemyFamilies(TArray<UFamilyBase*>& OutFamilies) const;
    // The participants of the defending side (its allies too when allies count), or of the
    // others; none without teams.
    UFUNCTION(BlueprintCallable)
    bool GetAllDefenders(TArray<UUnitBase*>& Defenders, bool AliveOnly, bool UnassignedOnly) const;
    UFUNCTION(BlueprintCallable)
    bool GetAllAttackers(TArray<UUnitBase*>& Attackers, bool AliveOnly, bool UnassignedOnly) const;
    // The other living, unhumiliated participants of the unit's family, or of its side.
    UFUNCTION(BlueprintCallable)
    bool GetAllies(UUnitBase* Unit, TArray<UUnitBase*>& Allies, bool OwnUnitsOnly) const;
    // The units on the slots of the unit's slot type on its playground, the unit among them.
    UFUNCTION(BlueprintCallable)
    bool GetAlliesInPlayground(UUnitBase* InUnit, ESelectSlotType SlotType, TArray<UUnitBase*>& OutAllies) const;
    // The family's first character, else its first unit.
    UFUNCTION(BlueprintPure)
    UUnitBase* GetLeaderForTeam(UFamilyBase* InFamily) const;
    // The family's participants with something left of their pool that pass the filters.
    UFUNCTION(BlueprintCallable)
    bool GetAliveUnitsForFamily(UFamilyBase* InFamily, TArray<UUnitBase*>& OutUnits, EPlaygroundUnitType UnitType, bool RequireCanDoActions,
                                bool CheckNextActionTimer, bool DisallowUnitsSavingPlaygrounds, bool OnlyUnitsInReserve) const;
    // The unit has a ranged attack exactly when the kind asks for one.
    bool IsUnitOfType(UUnitBase* InUnit, EPlaygroundUnitType InType) const;

    // --- Board queries of content and the battle AI (ConflictStateBoardQueries.cpp) ---

    // The slots of the victim's playground the attacker may fight it from: those linked to the
    // victim's slot, or any with free reach (IgnoreDistance or a ranged attack). None for a
    // victim off the playgrounds.
    UFUNCTION(BlueprintCallable)
    bool GetAttackSlots(UUnitBase* Attacker, UUnitBase* Victim, TArray<UPlaygroundSlot*>& OutSlots, bool FreeSlotsOnly, bool AllowCurrentSlot,
                        ESelectSlotType SlotType, bool IgnoreDistance) const;
    // The playground's slots the unit may take, conquests under way not counting against it.
    UFUNCTION(BlueprintCallable)
    bool GetAllOwnPlaygroundSlots(UUnitBase* InUnit, UPlaygroundBase* InPlayground, TArray<UPlaygroundSlot*>& OutSlots, bool FreeSlotsOnly,
                                  bool AllowCurrentSlot, ESelectSlotType SlotType) const;
    // The family's living units on the playground's slots, in slot order, that pass the filters.
    UFUNCTION(BlueprintCallable)
    bool GetUnitsInPlayground(UPlaygroundBase* InPlayground, UFamilyBase* InFamily, TArray<UUnitBase*>& OutUnits, ESelectSlotType SlotType,
                              EPlaygroundUnitType UnitType, bool RequireCanDoActions, bool CheckNextActionTimer) const;
    // The family's living participants off the playgrounds with at least that share of their pool.
    UFUNCTION(BlueprintCallable)
    bool GetUnitsInReserveForFamily(UFamilyBase* InFamily, TArray<UUnitBase*>& OutUnits, EPlaygroundUnitType UnitType, float RequiredHealthFraction,
                                    bool RequireCanDoActions, bool CheckNextActionTimer) const;
    // Enemies on the unit's playground that stand unopposed on ground not the unit's side's; with
    // IgnoreUnit also those fighting only the unit.
    UFUNCTION(BlueprintCallable)
    bool GetCapturingEnemies(UUnitBase* InUnit, TArray<UUnitBase*>& OutEnemies, bool IgnoreUnit) const;
    // The playground slots, and the playgrounds, where a unit of the player's holds ground
    // unopposed.
    UFUNCTION(BlueprintCallable)
    bool GetPlayerSecuringSlots(TArray<UPlaygroundSlot*>& OutSlots) const;
    UFUNCTION(BlueprintCallable)
    bool GetPlayerSecuringPlaygrounds(TArray<UPlaygroundBase*>& OutPlaygrounds) const;
    // The board's unit and slot actors; one no longer there comes back as none.
    UFUNCTION(BlueprintPure)
    TArray<APlaygroundUnit*> GetPlaygroundUnits() const;
    UFUNCTION(BlueprintPure)
    TArray<APlaygroundSlotActor*> GetSlotActors() const;
    // Pins the widget's canvas slot at the positioning's alignment, sized to its content.
    UFUNCTION(BlueprintCallable)
    static void SetCanvasPositioning(UCanvasPanelSlot* InSlot, const FReserveSlotPositioning& InPositioning);

    // --- Playground actions (ConflictStateActions.cpp) ---

    // One instance of every known action kind, made afresh for the conflict.
    void CreateActions();
    // Content cleans up and the actions go.
    void ClearActions();
    // The first action, in Actions order, that moving the unit from OldSlot onto NewSlot sets
    // off; none for a unit without its board actor or still travelling (unless to its reserve).
    UFUNCTION(BlueprintCallable)
    UPlaygroundActionBase* GetActionToTrigger(UUnitBase* InUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot, UUnitBase* InOldUnit,
                                              bool InEnemySlot) const;
    UFUNCTION(BlueprintPure)
    bool IsDoingDelayedAction(UUnitBase* InUnit) const;
    // The first action holding a waiting activation of the unit drops it.
    UFUNCTION(BlueprintCallable)
    bool RemoveDelayedAction(UUnitBase* InUnit);
    // The first passive action the unit can use where it stands runs.
    bool TryPassiveAction(UUnitBase* InUnit);
    // The list actions one of the player's living units can use, each once.
    UFUNCTION(BlueprintCallable)
    bool GetHudActions(TArray<UPlaygroundActionBase*>& OutActions) const;
    UFUNCTION(BlueprintCallable)
    bool GetHudActionsForUnit(UUnitBase* InUnit, TArray<UPlaygroundActionBase*>& OutActions) const;
    // The action kinds known to the asset manager that the unit could use in such a conflict.
    UFUNCTION(BlueprintCallable)
    bool GetActionDatasForUnit(UUnitBase* InUnit, bool SocialConflict, TArray<UPlaygroundActionData*>& OutActions) const;
    UFUNCTION(BlueprintCallable)
    bool GetActionsForTraits(const TArray<UCharacterTraitData*>& InTraits, bool SocialConflict, TArray<UPlaygroundActionData*>& OutActions) const;
    // The frame's share of the actions: waiting activations count down, then cooldowns end.
    void UpdateActionDelays(float DeltaTime);
    void UpdateActionCooldowns();

    // --- Morale and panic (ConflictStateMorale.cpp) ---

    void LoadMoraleModifiers();
    const TArray<TSoftClassPtr<UPlaygroundMoraleModifier>>& GetMoraleModifierClasses() const;
    // A hook's answer for the unit: an event or a timed modifier is added on yes; a condition
    // without time limit comes on yes and goes on a no it answers itself.
    void ApplyMoraleModifierResult(bool Event, int32 InIndex, UUnitBase* InUnit, bool Result, bool Implements);
    void NotifyUnitHealthIsChanging(UUnitBase* InUnit, UUnitBase* InAttacker, float Damage, float OldHealth, float NewHealth, bool Ranged);
    void NotifyUnitDead(UUnitBase* InDeadUnit);
    void NotifyUnitHumiliated(UUnitBase* InUnit);
    void NotifyUnitPanicked(UUnitBase* InUnit);
    void NotifyUnitSocialStaminaDepleted(UUnitBase* InUnit);
    void NotifyPlaygroundUnitsChanged(UPlaygroundBase* InPlayground);
    void NotifyTotalUnitsHealthChanged(UPlaygroundBase* InPlayground);
    // The units on the new slot's playground hear of an action a move set off.
    void ApplyActionMoraleModifiers(UUnitBase* InPerformingUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot, UPlaygroundActionBase* InAction);
    // The unit may panic and its morale is at the threshold (or it panics already).
    bool IsInPanic(const UUnitBase* InUnit) const;
    void AddUnitToCheckPanic(UUnitBase* InUnit);
    UFUNCTION()
    void OnUnitMoraleChanged(UUnitBase* InUnit);
    UFUNCTION(BlueprintCallable)
    void ForcePanicked(UUnitBase* InUnit);
    UFUNCTION(BlueprintCallable)
    bool GetPanicSlotForUnit(UUnitBase* InUnit, TArray<UPlaygroundSlot*>& OutSlots) const;
    // The first row of the conflict's kind whose threshold the morale reaches, else the last of
    // that kind.
    const FMoraleLevel* GetMoraleLevelRow(const UUnitBase* InUnit) const;
    UFUNCTION(BlueprintPure)
    FText GetMoraLevelTitle(UUnitBase* InUnit) const;
    UFUNCTION(BlueprintPure)
    UMaterialInterface* GetMoraLevelIcon(UUnitBase* InUnit, bool Surface) const;

    // --- Panic (ConflictStatePanic.cpp) ---

    // Spent timed morale modifiers go, then every listed unit that panics flees one stage: from
    // a playground into its reserve, from the reserve into a panic slot, where it is out of the
    // conflict. The list is emptied.
    UFUNCTION(BlueprintCallable)
    void UpdatePanickingUnits(float Time);

    // --- Objectives (ConflictStateObjectives.cpp) ---

    // One objective on every objective slot of the boards that names its kind.
    void CreateObjectives();
    // Objectives that have waited long enough step on to a linked objective slot, not back to the
    // one they came from while there is another.
    UFUNCTION(BlueprintCallable)
    void AdvanceObjectives(float DeltaTime);
    // The objective next to the unit whose actor is nearest to the unit's actor.
    UFUNCTION(BlueprintPure)
    UObjectiveBase* GetClosestObjective(UUnitBase* InUnit) const;
    UFUNCTION(BlueprintCallable)
    bool GetObjectivesForPlayground(UPlaygroundBase* InPlayground, TArray<UObjectiveBase*>& OutObjectives) const;
    // A built board keeps its objective slots as neutral ground; their class still tells them.
    UFUNCTION(BlueprintPure)
    static bool IsObjectiveSlot(const UPlaygroundSlot* InSlot);

    // --- Choosing slots (ConflictStateSlotChoice.cpp) ---

    // The playground slots the unit may take, in playground and slot order: on its own
    // playground only, next to an objective only, or only where its team still wants units.
    UFUNCTION(BlueprintCallable)
    bool GetAllMySlots(UUnitBase* InUnit, TArray<UPlaygroundSlot*>& OutSlots, bool FreeSlotsOnly, bool SamePlaygroundOnly, bool AllowCurrentSlot,
                       ESelectSlotType SlotType, bool NextToObjectiveOnly, bool CheckFocusedPlaygrounds) const;
    // Free own or neutral slots the unit may take whose other-typed neighbours are all empty.
    UFUNCTION(BlueprintCallable)
    bool GetSafeSlots(UUnitBase* InUnit, TArray<UPlaygroundSlot*>& OutSlots, ESelectSlotType SlotType, bool SamePlaygroundOnly,
                      bool FreeSlotsOnly) const;

    // After a load (ConflictStateRestore.cpp): teams, reserve and panic slots and playgrounds are
    // bound again and a running battle waits paused. False, with the reason, for a conflict saved
    // with a playground or a board missing, so the load is refused.
    bool RestoreConflict(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController, FString& OutError);

    // --- The end and the outcome (ConflictStateOutcome.cpp) ---

    // Once every playground is decided: the player's side wins or loses, by playgrounds won and,
    // for a mixed military result, by conflict scores. Whether the conflict ended.
    bool CheckConflictEnd();
    void EndConflictVictory() { EndConflict(true); }
    void EndConflictGameOver() { EndConflict(false); }
    // The team families on the winning and the losing side once the conflict ended.
    UFUNCTION(BlueprintCallable)
    bool GetWinnersAndLosers(TArray<UFamilyBase*>& OutWinners, TArray<UFamilyBase*>& OutLosers) const;
    // Permanent effects for the winners, war score, the armies' fate and notices.
    void ApplyConflictOutcome();
    // Defeated characters are wounded (or die without the trait), other defeated units die.
    UFUNCTION(BlueprintCallable)
    void KillParticipants();
    UFUNCTION(BlueprintCallable)
    bool GetPermanentWinningEffects(UFamilyBase* InFamily, TArray<UWinningEffect*>& OutEffects, bool ForHUD) const;
    UFUNCTION(BlueprintCallable)
    bool GetPermanentLostEffects(UFamilyBase* InFamily, TArray<UWinningEffect*>& OutEffects, bool ForHUD) const;
    UFUNCTION(BlueprintCallable)
    bool GetFamilyArmyCaravans(UFamilyBase* InFamily, TArray<UCaravanBase*>& OutCaravans) const;

    // --- Team focus (ConflictTeamFocus.cpp) ---

    // Scores the playgrounds for the family's team and spreads its living units over them; true
    // when the team has a focused playground.
    UFUNCTION(BlueprintCallable)
    bool UpdateTeamFocus(UFamilyBase* InFamily);
    UFUNCTION(BlueprintCallable)
    bool GetFamilyUnitsForPlayground(UFamilyBase* InFamily, const TArray<UUnitBase*>& InParticipants, UPlaygroundBase* InPlayground,
                                     TArray<UUnitBase*>& OutUnits) const;
    UFUNCTION(BlueprintPure)
    static int32 CalculateUnitsStrength(const TArray<UUnitBase*>& InUnits);

private:
    template <typename FAsk> void NotifyStandingParticipants(UUnitBase* InConcerned, bool RequireAlive, bool SkipPanicking, FAsk Ask);
    void NotifyPlaygroundCondition(UPlaygroundBase* InPlayground, bool UnitsChanged);
    // One 0.05 step of the battle clock, by sub-state.
    void RunFixedStep(TArray<UPlaygroundBase*>& UnitsChanged, TArray<UPlaygroundBase*>& HealthChanged);
    void RunCombatStep(TArray<UPlaygroundBase*>& UnitsChanged, TArray<UPlaygroundBase*>& HealthChanged);
    // Places the next unplaced units of the player's side, or of the others, through the tree;
    // moves on to the next sub-state when nothing is left to place.
    void RunPlacementStep(bool ForPlayer);
    void WalkBackToReserve();
    // The movement, disengagement and engagement timers of the living units.
    void RunUnitStateTimers(float DeltaTime, TArray<UPlaygroundBase*>& UnitsChanged);
    // Whether the slots not starting neutral are held by one team that no other team contests.
    bool IsPlaygroundDecided(const UPlaygroundBase* InPlayground, const TArray<EPlaygroundSlotType>& InTeamTypes) const;
    void FollowSavedPath(UUnitBase* InUnit, UPlaygroundSlot* InStanding, bool WasSettled);
    UPlaygroundSlot* MakeSideSlot(EPlaygroundSlotType InType, AStrategyPlayerController* InController);
    void ApplyParticlePause();
    // The three noise layers take the first three sounds of the conflict type's list.
    void AssignFightingSounds();
    // Each layer fades in while more units fight on the boards than its threshold, out while
    // fewer do or the battle is paused.
    void UpdateBattleNoise();
    ETraitMultiplier PickKind(ETraitMultiplier InSocial, ETraitMultiplier InMilitary) const;
    // The candidates the unit may attack from where it stands, in candidate order.
    void CollectTargets(UUnitBase* InUnit, const TArray<UUnitBase*>& InCandidates, TArray<UUnitBase*>& OutTargets) const;
    void RegainFromKill(UUnitBase* InKiller);
    void ClearPlaygrounds();
    // The playgrounds, the side slots and the board's actors, when the state goes.
    void ReleaseBoard();

    void EndConflict(bool Victory);
    // The system log's line for every character that took part in a lost conflict.
    void LogTakingPart() const;
    void CollectPermanentEffects(UFamilyBase* InFamily, bool ForHUD, bool Won, TArray<UWinningEffect*>& OutEffects) const;
    // The focus conditions that read the playground's board.
    // The trade conditions: about the resources the family trades in the delegation that asked
    // for the conflict, and only while the trade meter's settings exist.
    static bool HoldsTradeCondition(EPlaygroundFocusType InType, UObject* InCallbackObject, UFamilyBase* InFamily);
    bool HoldsBoardCondition(EPlaygroundFocusType InType, UFamilyBase* InFamily, EPlaygroundSlotType InTeamSlotType,
                             const TArray<UUnitBase*>& InParticipants, UPlaygroundBase* InPlayground) const;
};
