/*
 * Runs a conflict frame by frame. Tick advances the unit state timers by the frame's own time,
 * then spends the collected battle time in fixed steps, which RunFixedStep sends to placement,
 * combat or the walk back to the reserve according to State. Boards whose units or health changed
 * are gathered in two lists during the frame and notified once at its end. Start moves State from
 * enemy placement through player placement into the conflict and restarts the battle clock at each
 * stage. Paused and TimeScale are set by the time controls and read by the clock, the particles
 * and the battle noise.
 */
#include "Conflicts/ConflictResolutionState.h"

#include "AI/ConflictAIActionNode.h"
#include "AudioComponent.h"
#include "Characters/UnitBase.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Families/FamilyBase.h"
#include "NiagaraComponent.h"
#include "Sound.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateWidget.h"
#include "UObject/UObjectIterator.h"
#include "AI/ConflictAIActionNode.h"
#include "UtilityAITree.h"
#include "World.h"

namespace
{
constexpr float FixedStep = 0.05f;

bool IsUnderConversion(const UPlaygroundSlot* Slot)
{
    // A slot counts as changing once progress has been made, and also before that, as soon as the
    // type it is turning into differs from its present one.
    return Slot->ChangeProgress > 0.f || Slot->Type != Slot->CurrentChangeType;
}

float CurrentValue(const UUnitBase* Unit)
{
    return Unit->UseSocialStamina ? Unit->SocialStamina : Unit->Health;
}
} // namespace

// Moves the world's time dilation part of the way towards its target, so that a change of speed is
// spread over several frames. Outside the conflict sub-state the target is normal speed.
float AConflictResolutionState::GetEasedTimeDilation(float InCurrent, float DeltaSeconds) const
{
    // The lower bound of 1 also keeps the division below away from zero.
    const float Current = FMath::Clamp(InCurrent, 1.f, 4.f);
    float Target = 1.f;
    if (IsInConflictState())
    {
        Target = Paused ? 0.1f : (TimeScale > 1.f ? TimeScale : 1.f);
    }
    // The easing alone would only creep closer, so the last small gap is closed at once.
    if (FMath::Abs(Target - Current) < 1e-4f)
    {
        return Target;
    }
    // The frame time already contains the dilation, so dividing by it makes the easing run in real
    // time. From 1 towards 4 with a frame of 0.1 the result is 1 + 3 * 0.2 = 1.6. The clamp keeps
    // a long frame from overshooting.
    return Current + (Target - Current) * FMath::Clamp(DeltaSeconds / Current * 2.f, 0.f, 1.f);
}

// Builds a separate list, so callers can loop over it while Participants changes.
void AConflictResolutionState::GetLivingUnits(TArray<UUnitBase*>& OutUnits) const
{
    OutUnits.Reset();
    for (UUnitBase* Unit : Participants)
    {
        // Only Health is tested. A unit with no social stamina left is still returned, which is
        // how the combat step gets to send it to the reserve.
        if (IsValid(Unit) && Unit->Health > 0.f && !HumiliatedParticipants.Contains(Unit))
        {
            OutUnits.Add(Unit);
        }
    }
}

// The order within the frame matters: dilation, state timers, fixed steps, then noise and
// notifications, so listeners see the frame's final result.
void AConflictResolutionState::Tick(float DeltaSeconds)
{
    // Battle time includes the speed multiplier, while the dilation and the base class receive the
    // plain frame time.
    const float DeltaTime = DeltaSeconds * GetSpeedMultiplier();
    TArray<UPlaygroundBase*> UnitsChanged;
    TArray<UPlaygroundBase*> HealthChanged;

    if (UWorld* World = GetWorld())
    {
        World->SetTimeDilation(GetEasedTimeDilation(World->GetTimeDilation(), DeltaSeconds));
    }
    const bool Running = IsCurrent && !Playgrounds.IsEmpty();
    UpdateDraggedUnit();
    if (Running && Paused)
    {
        // A timer already due still finishes while the battle waits.
        RunUnitStateTimers(0.f, UnitsChanged);
    }
    UpdateDraggedAction();
    UpdateHover();
    if (!Paused)
    {
        // Content waits on the actors in battle time, so a pause holds it in every sub-state.
        for (const TWeakObjectPtr<APlaygroundUnit>& Actor : TArray<TWeakObjectPtr<APlaygroundUnit>>(UnitActors))
        {
            // The loop walks a copy of the list, so it stays valid if a timer's content adds or
            // removes actors, and each actor is tested again when its turn comes.
            if (APlaygroundUnit* Live = Actor.Get(); IsValid(Live))
            {
                Live->UpdateTimers(DeltaTime);
            }
        }
    }
    // A pause stops the clock only in the conflict sub-state. Placement and the walk back to the
    // reserve carry on through it.
    if (Running && !(Paused && IsInConflictState()))
    {
        if (IsInConflictState())
        {
            UpdateActionDelays(DeltaTime);
        }
        for (const FConflictResolutionTeam& Team : TArray<FConflictResolutionTeam>(Teams))
        {
            // Each team has its own time for choosing its focused boards again. The copy protects
            // the loop while UpdateTeamFocus works on the teams.
            if (Team.RecalculateFocusedPlaygroundsTime < CurrentPlaygroundTime)
            {
                UpdateTeamFocus(Team.Family.Get());
            }
        }
        RunUnitStateTimers(DeltaTime, UnitsChanged);
        PlaygroundTimeDelta += DeltaTime;
        UpdateActionCooldowns();
        // The loop ends because RunFixedStep takes one step off the sum each time. Without that
        // subtraction it would never stop.
        while (PlaygroundTimeDelta >= FixedStep)
        {
            RunFixedStep(UnitsChanged, HealthChanged);
        }
    }
    UpdateBattleNoise();
    for (UPlaygroundBase* Playground : UnitsChanged)
    {
        // A change of units also changes a board's total health, so each such board goes into the
        // second list as well. Both lists hold a board once.
        HealthChanged.AddUnique(Playground);
        NotifyPlaygroundUnitsChanged(Playground);
    }
    for (UPlaygroundBase* Playground : HealthChanged)
    {
        NotifyTotalUnitsHealthChanged(Playground);
    }
    ATessaron_StateBase::Tick(DeltaSeconds);
}

// Advances units that are between two states, in three passes: moving, then disengaging, pursued
// or panicking, then engaging. States are read anew in each pass, so a unit whose state changes in
// one may be taken up by a later one in the same call. It works on a list made beforehand, since
// UpdateState may change Participants.
void AConflictResolutionState::RunUnitStateTimers(float DeltaTime, TArray<UPlaygroundBase*>& UnitsChanged)
{
    TArray<UUnitBase*> Units;
    for (UUnitBase* Unit : Participants)
    {
        if (IsValid(Unit) && Unit->Health > 0.f)
        {
            Units.Add(Unit);
        }
    }
    // Objectives go through the same timers as units.
    for (UObjectiveBase* Objective : Objectives)
    {
        if (IsValid(Objective) && Objective->Health > 0.f)
        {
            Units.Add(Objective);
        }
    }
    // Notes both boards of a move that led from one to the other. A side without a playground is
    // skipped, and a move within one board changes no totals.
    auto NoteCrossing = [&UnitsChanged](const UUnitBase* Unit)
    {
        const UPlaygroundSlot* From = Unit->OldSlot.Get();
        const UPlaygroundSlot* To = Unit->NewSlot.Get();
        if (From && To && From->GetPlaygroundBase() != To->GetPlaygroundBase())
        {
            for (UPlaygroundBase* Playground : {From->GetPlaygroundBase(), To->GetPlaygroundBase()})
            {
                if (Playground)
                {
                    UnitsChanged.AddUnique(Playground);
                }
            }
        }
    };
    for (UUnitBase* Unit : Units)
    {
        // A unit that still owes a blow waits with its move until RunAttackClock has landed it.
        if (Unit->UnitState != EUnitState::Moving || Unit->AttackStarted)
        {
            continue;
        }
        Unit->SetEnemy(nullptr);
        // Moving units are given speed times time, whereas the other states below are given plain
        // time.
        const float Speed = Unit->GetPlaygroundMovementSpeed() * GetPlaygroundEffect(Unit, EPlaygroundEffect::MovementSpeed, nullptr, false);
        if (Unit->UpdateState(Speed * DeltaTime, this))
        {
            const float AttackSpeed = GetPlaygroundEffect(Unit, EPlaygroundEffect::DamageSpeed, nullptr, false);
            Unit->SetEnemy(nullptr);
            // On arrival the unit must wait a full attack delay before its first blow and a full
            // interval before its next action, so moving cannot shorten either.
            Unit->NextAttackTime = CurrentPlaygroundTime + GetAttackDelayAtSpeed(Unit, AttackSpeed);
            Unit->NextActionTime = CurrentPlaygroundTime + SelectActionInterval;
            NoteCrossing(Unit);
            CheckPanic.AddUnique(Unit);
        }
    }
    // Sent on each call, even if nothing moved.
    OnMovementUpdated.Broadcast(nullptr);
    for (UUnitBase* Unit : Units)
    {
        const EUnitState Now = Unit->UnitState;
        if ((Now == EUnitState::Disengaging || Now == EUnitState::BeingPursued || Now == EUnitState::Panicking) && Unit->UpdateState(DeltaTime, this))
        {
            NoteCrossing(Unit);
        }
    }
    OnDisengagingUpdated.Broadcast(nullptr);
    bool Engaged = false;
    for (UUnitBase* Unit : Units)
    {
        if (Unit->UnitState == EUnitState::Engaging && Unit->UpdateState(DeltaTime, this))
        {
            OnUnitMoraleChanged(Unit);
            CheckPanic.AddUnique(Unit);
            Engaged = true;
        }
    }
    // The layout is rebuilt once after the loop, however many units became engaged.
    if (Engaged)
    {
        UpdateActionActorLayout();
    }
}

// Spends one step of battle time. The clock moves first, so whatever runs below already sees the
// new time.
void AConflictResolutionState::RunFixedStep(TArray<UPlaygroundBase*>& UnitsChanged, TArray<UPlaygroundBase*>& HealthChanged)
{
    PlaygroundTimeDelta -= FixedStep;
    CurrentPlaygroundTime += FixedStep;
    TArray<UUnitBase*> Living;
    GetLivingUnits(Living);
    for (UUnitBase* Unit : Living)
    {
        // Timed modifiers run down in every sub-state, placement and the end of the conflict
        // included.
        Unit->UpdateTimedModifiers(FixedStep);
    }
    int32 Unplaced = -1;
    switch (State)
    {
    case EConflictResolutionState::Conflict:
        RunCombatStep(UnitsChanged, HealthChanged);
        return;
    case EConflictResolutionState::GameOver:
    case EConflictResolutionState::Victory:
        WalkBackToReserve();
        return;
    case EConflictResolutionState::EnemyChoosePositions:
        // Counted before the placement, so the widget follows a placement one step later.
        Unplaced = CountUnplacedUnits(false);
        RunPlacementStep(false);
        break;
    case EConflictResolutionState::PlayerChoosePositions:
        Unplaced = CountUnplacedUnits(true);
        // Unless the tree plays this side, the step only counts and leaves the placing to the
        // player.
        if (PlayerSideByTree)
        {
            RunPlacementStep(true);
        }
        break;
    default:
        return;
    }
    // Start resets the remembered count to -1, which no real count equals, so the first step of a
    // stage refreshes the widget.
    if (Unplaced != PreviousAssignedUnitsCount)
    {
        MarkShouldUpdateWidget();
        PreviousAssignedUnitsCount = Unplaced;
    }
}

// Counts the units of one side that could fight but stand on no board. Placement takes zero as its
// signal to move on.
int32 AConflictResolutionState::CountUnplacedUnits(bool Player) const
{
    if (!Player)
    {
        TArray<UUnitBase*> Units;
        GetEnemyUnassignedUnits(Units);
        return Units.Num();
    }
    int32 Count = 0;
    for (UUnitBase* Unit : Participants)
    {
        if (!IsValid(Unit) || Unit->Health <= 0.f || Unit->SocialStamina <= 0.f || !IsPlayerUnit(Unit))
        {
            continue;
        }
        UPlaygroundBase* Playground = nullptr;
        UPlaygroundSlot* Slot = nullptr;
        GetUnitSlot(Unit, Playground, Slot);
        // A unit on a slot without a playground, as well as one with no slot, counts as unplaced.
        Count += Playground ? 0 : 1;
    }
    return Count;
}

bool AConflictResolutionState::IsPlayerUnit(const UUnitBase* InUnit) const
{
    const UFamilyBase* Family = InUnit ? InUnit->GetFamily() : nullptr;
    // A unit without a family is never the player's, even if there is no player family to compare
    // with.
    return Family && Family == GetPlayerFamily();
}

// Makes one placement for one side, or calls Start to go on to the next stage. That happens if
// nothing is left to place, there is no tree, no open target can be filled, or the tree's action
// placed nobody.
void AConflictResolutionState::RunPlacementStep(bool ForPlayer)
{
    if (CountUnplacedUnits(ForPlayer) == 0 || !AITree)
    {
        Start();
        return;
    }
    // The family of the last unplaced unit with a playground it still has to fill.
    UFamilyBase* Placing = nullptr;
    for (UUnitBase* Unit : Participants)
    {
        UPlaygroundBase* Standing = nullptr;
        UPlaygroundSlot* Slot = nullptr;
        if (!IsValid(Unit) || Unit->Health <= 0.f || Unit->SocialStamina <= 0.f || IsPlayerUnit(Unit) != ForPlayer ||
            (GetUnitSlot(Unit, Standing, Slot) && Standing))
        {
            continue;
        }
        const FConflictResolutionTeam* Team = FindTeam(Unit->GetFamily());
        for (int32 Index = 0; Team && Index < Playgrounds.Num(); ++Index)
        {
            // Targets are kept by the index of the playground. A list that is too short means no
            // units are wanted there.
            const int32 Target = Team->PlaygroundTargetUnitCounts.IsValidIndex(Index) ? Team->PlaygroundTargetUnitCounts[Index] : 0;
            const UPlaygroundBase* Playground = Playgrounds[Index];
            if (Target == 0 || !Playground || !Playground->Playground)
            {
                continue;
            }
            int32 Present = 0;
            bool Usable = false;
            for (const UPlaygroundSlot* Board : Playground->Playground->Slots)
            {
                Present += Board && Board->Unit.IsValid() && Board->Unit->GetFamily() == Unit->GetFamily() ? 1 : 0;
                Usable |= Board && Board->CanUnitUseSlot(Unit, true, false);
            }
            // A board needs help only if it has fewer of the family's units than wanted and at
            // least one slot this unit may take. With a target of 3 and 2 present, a usable slot
            // is enough.
            if (Present < Target && Usable)
            {
                Placing = Unit->GetFamily();
            }
        }
    }
    if (!Placing)
    {
        Start();
        return;
    }
    const int32 Before = CountUnplacedUnits(ForPlayer);
    RunAITree(Placing);
    // An unchanged count means the action made no headway. Going on here keeps placement from
    // repeating the same fruitless choice forever.
    if (CountUnplacedUnits(ForPlayer) == Before)
    {
        Start();
    }
}

// Lets the tree choose and carry out one action for a family. The selection state is reset before
// the choice and the cache afterwards, so nothing from one family's turn is carried into the next.
void AConflictResolutionState::RunAITree(UFamilyBase* InFamily)
{
    if (!AITree || !InFamily)
    {
        return;
    }
    AITree->ResetSelectionState(InFamily);
    // If nothing is chosen, or the action is of another class, the cast yields null and only the
    // cache is reset.
    if (auto* Action = Cast<UConflictAIActionNode>(AITree->DoSelectAction(InFamily)))
    {
        // The node's events find their world through the family while the action runs.
        Action->SetCurrentController(InFamily);
        Action->PerformAction(InFamily);
        // Cleared straight after the action, so the node keeps no family beyond its own run.
        Action->SetCurrentController(nullptr);
        ++TreeActionsPerformed;
    }
    AITree->ResetSelectionCache(InFamily);
}

// Runs in each fixed step after the conflict, so a unit that finds no reserve slot now tries again
// in the next one.
void AConflictResolutionState::WalkBackToReserve()
{
    TArray<UUnitBase*> Living;
    GetLivingUnits(Living);
    for (UUnitBase* Unit : Living)
    {
        const UPlaygroundSlot* Standing = GetStandingSlot(Unit);
        if (Unit->UnitState == EUnitState::Moving || !Standing || Standing->IsReserve)
        {
            continue;
        }
        TArray<UPlaygroundSlot*> Reserve;
        if (GetReserveSlotForUnit(Unit, Reserve))
        {
            // The old route is dropped before the move, otherwise the unit would still hold steps
            // leading back to the board.
            Unit->SavedPath.Empty();
            Unit->UpdatePlaygroundActorLocation();
            Reserve[0]->SetUnit(Unit, false);
        }
    }
    for (UPlaygroundBase* Playground : Playgrounds)
    {
        if (IsValid(Playground) && Playground->WasKilled)
        {
            // Boards that were decided go on converting their free slots while the units leave.
            ConquerFreeSlotsForLoneTeam(Playground, FixedStep);
        }
    }
}

// A board is decided if exactly one side holds ground on it and no family of another type stands
// there. Empty ground decides nothing: with no side holding any, the answer is false.
bool AConflictResolutionState::IsPlaygroundDecided(const UPlaygroundBase* InPlayground, const TArray<EPlaygroundSlotType>& InTeamTypes) const
{
    TSet<EPlaygroundSlotType> Held;
    TSet<EPlaygroundSlotType> Standing;
    for (const UPlaygroundSlot* Slot : InPlayground->Playground ? InPlayground->Playground->Slots : TArray<UPlaygroundSlot*>())
    {
        if (!Slot)
        {
            continue;
        }
        // An objective belongs to no family and holds no side's ground.
        const UUnitBase* Unit = Slot->Unit.Get();
        if (Unit && Unit->GetFamily())
        {
            Standing.Add(GetPlaygroundSlotType(Unit));
        }
        // Such a slot counts for nobody's ground, but the unit on it has already been noted above
        // and can still keep the board open.
        if (Slot->StartSlotType == EPlaygroundSlotType::N)
        {
            continue;
        }
        if (Slot->Type != EPlaygroundSlotType::N && InTeamTypes.Contains(Slot->Type))
        {
            Held.Add(Slot->Type);
        }
        // A slot in conversion counts for its present type and for the one it is turning into. One
        // slot passing from one side to the other therefore keeps the board undecided until the
        // change is complete.
        if (IsUnderConversion(Slot) && Slot->CurrentChangeType != EPlaygroundSlotType::N && InTeamTypes.Contains(Slot->CurrentChangeType))
        {
            Held.Add(Slot->CurrentChangeType);
        }
    }
    return Held.Num() == 1 && (Standing.IsEmpty() || (Standing.Num() == 1 && Standing.Contains(Held.Array()[0])));
}

// One step of the fight in a set order: end check, panic and objectives, history, conversion, tree
// decisions, conquest and attacks, decided boards, and last the defeated.
void AConflictResolutionState::RunCombatStep(TArray<UPlaygroundBase*>& UnitsChanged, TArray<UPlaygroundBase*>& HealthChanged)
{
    if (CheckConflictEnd())
    {
        return;
    }
    UpdatePanickingUnits(CurrentPlaygroundTime);
    AdvanceObjectives(FixedStep);
    // The list is taken once and used to the end of the step. A unit killed by a blow below is
    // therefore still in it, and the last loop can clear it away.
    TArray<UUnitBase*> Living;
    GetLivingUnits(Living);

    NextRecordHealth += FixedStep;
    if (NextRecordHealth >= RecordHealthInterval)
    {
        NextRecordHealth = 0.f;
        // However content sets the two, the history keeps a count it can hold.
        const float Samples = RecordHealthInterval > 0.f ? RecordHealthTime / RecordHealthInterval : 0.f;
        const int32 Kept = FMath::TruncToInt(FMath::Clamp(Samples, 0.f, 1e6f));
        for (UUnitBase* Unit : Living)
        {
            Unit->LogPlaygroundHealth(Kept);
        }
    }

    TArray<UFamilyBase*> Families;
    for (UUnitBase* Unit : Living)
    {
        Families.AddUnique(Unit->GetFamily());
    }
    // With one family left alive, empty slots on undecided boards turn to its side without anyone
    // standing on them, at twice ConquerSpeed: 0.1 * ConquerSpeed per step.
    if (Families.Num() == 1)
    {
        const EPlaygroundSlotType Lone = GetPlaygroundSlotTypeForFamily(Families[0]);
        for (UPlaygroundBase* Playground : Playgrounds)
        {
            if (!IsValid(Playground) || Playground->WasKilled || !Playground->Playground)
            {
                continue;
            }
            for (UPlaygroundSlot* Slot : Playground->Playground->Slots)
            {
                if (Slot && Slot->Type != EPlaygroundSlotType::N && !Slot->HasUnit())
                {
                    Slot->ChangeSlotToType(Lone, 2.f * FixedStep * ConquerSpeed);
                }
            }
        }
    }

    if (AITree)
    {
        for (UFamilyBase* Family : Families)
        {
            // The player's family is skipped unless the tree plays it, and the others act only
            // when their own time has come.
            if (!Family || (Family == GetPlayerFamily() && !PlayerSideByTree) || Family->NextActionTime > CurrentPlaygroundTime)
            {
                continue;
            }
            const FConflictResolutionTeam* Team = FindTeam(Family);
            if (Team && Team->FocusedPlaygrounds.IsEmpty())
            {
                // Nothing worth fighting for: ready units wait in the reserve.
                for (UUnitBase* Unit : Living)
                {
                    // Only a unit that is due, has something left and stands in its attacking
                    // state outside the reserve is sent back.
                    if (Unit->GetFamily() != Family || CurrentValue(Unit) <= 0.f || Unit->UnitState != EUnitState::Attacking ||
                        CurrentPlaygroundTime < Unit->NextActionTime || (Unit->NewSlot.IsValid() && Unit->NewSlot->IsReserve))
                    {
                        continue;
                    }
                    TArray<UPlaygroundSlot*> Reserve;
                    if (GetReserveSlotForUnit(Unit, Reserve))
                    {
                        Reserve[0]->SetUnit(Unit, false);
                    }
                }
            }
            else
            {
                RunAITree(Family);
            }
            // Set whether the tree ran or the units were withdrawn, so a family decides at most
            // once per interval.
            Family->NextActionTime = CurrentPlaygroundTime + SelectActionInterval;
        }
    }

    for (UUnitBase* Unit : Living)
    {
        if (Unit->UnitState == EUnitState::None || Unit->UnitState == EUnitState::Attacking)
        {
            UPlaygroundSlot* Standing = GetStandingSlot(Unit);
            // This trait or a running delayed action stops both conquest and the walk along a
            // route, but the attack clock below still runs.
            if (Standing && !Unit->HasPositiveTraitMultiplier(ETraitMultiplier::DisableDoingDamageToObjective) && !IsDoingDelayedAction(Unit))
            {
                // Taken before the conquest, which may settle the slot. FollowSavedPath needs the
                // state from before and after.
                const bool WasSettled = Standing->IsSettled();
                ConquerStandingSlot(Unit, Standing);
                FollowSavedPath(Unit, Standing, WasSettled);
            }
        }
        // HealthChanged serves as the list of attacked boards, so Tick announces their new totals.
        RunAttackClock(Unit, Living, HealthChanged);
    }
    HasRunAttack = true;

    // The types come from the families that lived at the start of the step, so a side wiped out by
    // the attacks above still counts once more.
    TArray<EPlaygroundSlotType> TeamTypes;
    for (const UFamilyBase* Family : Families)
    {
        TeamTypes.AddUnique(GetPlaygroundSlotTypeForFamily(Family));
    }
    bool AnyDecided = false;
    // Walks a copy, as winning a board runs code that may change the list.
    for (UPlaygroundBase* Playground : TArray<UPlaygroundBase*>(Playgrounds))
    {
        if (!IsValid(Playground))
        {
            continue;
        }
        if (Playground->WasKilled)
        {
            ConquerFreeSlotsForLoneTeam(Playground, FixedStep);
        }
        else if (IsPlaygroundDecided(Playground, TeamTypes))
        {
            Playground->OnPlaygroundWon();
            AnyDecided = true;
        }
        else
        {
            // The player's units advance by themselves only where the board allows it or the tree
            // plays that side; the others always do.
            if (Playground->AutomovePlayerUnits || PlayerSideByTree)
            {
                AdvancePlayerUnits(Playground);
            }
            AdvanceAIUnits(Playground);
        }
    }
    // Waits until each board has been judged, so teams choose their focus once and with the full
    // picture.
    if (AnyDecided)
    {
        for (const FConflictResolutionTeam& Team : TArray<FConflictResolutionTeam>(Teams))
        {
            UpdateTeamFocus(Team.Family.Get());
        }
    }

    for (UUnitBase* Unit : Living)
    {
        const UPlaygroundSlot* Standing = GetStandingSlot(Unit);
        // Tested before the defeat below, so a unit resting in the reserve with an empty pool is
        // healed and not handled as defeated again.
        if (Unit->UnitState == EUnitState::Attacking && Unit->NewSlot.IsValid() && Standing && Standing->IsReserve)
        {
            HealInReserve(Unit);
            continue;
        }
        if (Unit->Health <= 0.f || Unit->SocialStamina <= 0.f)
        {
            // Here units brought down in this step leave their slots, and the boards they left are
            // passed to Tick for notification.
            HandleUnitDefeated(Unit, UnitsChanged);
            continue;
        }
        if (Unit->UnitState == EUnitState::Moving)
        {
            continue;
        }
        UPlaygroundBase* On = nullptr;
        UPlaygroundSlot* Slot = nullptr;
        TArray<UPlaygroundSlot*> Reserve;
        // Units still standing on a board that is over are sent to the reserve, provided there is
        // a slot for them, and may act again at once.
        if (GetUnitSlot(Unit, On, Slot) && On && On->WasKilled && GetReserveSlotForUnit(Unit, Reserve))
        {
            NotifyUnitPanicked(Unit);
            Reserve[0]->SetUnit(Unit, false);
            Unit->NextActionTime = CurrentPlaygroundTime;
        }
    }
}

// Takes one step along the route stored in SavedPath. Stale or blocked steps are not forced: the
// method returns and tries again in a later step.
void AConflictResolutionState::FollowSavedPath(UUnitBase* InUnit, UPlaygroundSlot* InStanding, bool WasSettled)
{
    if (InUnit->SavedPath.IsEmpty())
    {
        return;
    }
    UPlaygroundSlot* First = InUnit->SavedPath[0].Get();
    // A reserve slot as the first step is taken at once, without waiting for the present slot to
    // settle.
    if (First && First->IsReserve && First->CanUnitUseSlot(InUnit, true, false))
    {
        First->SetUnit(InUnit, true);
        // Standing on a reserve slot has emptied the route already.
        if (!InUnit->SavedPath.IsEmpty() && InUnit->SavedPath[0].Get() == First)
        {
            InUnit->SavedPath.RemoveAt(0);
        }
        InUnit->UpdatePlaygroundActorLocation();
        return;
    }
    UPlaygroundSlot* Last = InUnit->SavedPath.Last().Get();
    // The slot must have been settled before this step's conquest and still be so after it. A slot
    // that settles just now holds the unit for one more step.
    if (!WasSettled || !InStanding->IsSettled() || !Last)
    {
        return;
    }
    TArray<UPlaygroundSlot*> Route;
    int32 Cost = 0;
    // The way is searched again from the present slot to the old goal, so changes on the board
    // since the route was stored are taken into account.
    if (!PerformPathFinding(InUnit, InStanding, Last, Route, Cost, false) || Route.IsEmpty())
    {
        return;
    }
    if (Route[0]->CanUnitUseSlot(InUnit, true, false))
    {
        Route[0]->SetUnit(InUnit, true);
        // Rebuilt after SetUnit, which may have emptied the route. With a new route of three slots
        // the unit enters the first and stores the other two.
        InUnit->SavedPath.Reset();
        for (int32 Index = 1; Index < Route.Num(); ++Index)
        {
            InUnit->SavedPath.Add(Route[Index]);
        }
    }
    InUnit->UpdatePlaygroundActorLocation();
}

// Heals a resting unit by one step's worth, up to a set fraction of the pool it started with.
void AConflictResolutionState::HealInReserve(UUnitBase* InUnit)
{
    const float Value = CurrentValue(InUnit);
    const float Start = InUnit->UseSocialStamina ? InUnit->GetPlaygroundStartingSocialStamina() : InUnit->GetPlaygroundStartingHealth();
    // A unit whose starting value is zero counts as full, which also avoids the division.
    const float Fraction = Start > 0.f ? FMath::Clamp(Value / Start, 0.f, 1.f) : 1.f;
    if (MaxHealFraction <= 0.f || Fraction >= MaxHealFraction)
    {
        return;
    }
    const ETraitMultiplier Kind = IsMilitaryConflict() ? ETraitMultiplier::MilitaryHealingSpeed : ETraitMultiplier::SocialHealingSpeed;
    // The plain rate for one step is the base the healing trait works on.
    const float Heal = InUnit->GetTraitMultiplier(Kind, FixedStep * HealingSpeed);
    if (Heal <= 0.f)
    {
        return;
    }
    // With a start of 100, a limit of 0.8 and a value of 79.5, healing by 1 stops at 80, so only
    // 0.5 is passed on.
    const float Healed = FMath::Max(FMath::Min(Value + Heal, Start * MaxHealFraction), 0.f);
    InUnit->HealDuringPlayground(Healed - Value);
    // Changes are reported as losses, so healing has a negative sign, matching the order of before
    // and after in ResolveUnitHit.
    NotifyUnitHealthIsChanging(InUnit, nullptr, -Heal, Value, Healed, false);
}

// Moves each willing unit one step forward and tells whether any moved. Passing no playground
// lifts the restriction to one board.
bool AConflictResolutionState::AdvanceUnits(const TArray<UUnitBase*>& InUnits, UPlaygroundBase* InPlayground)
{
    bool Moved = false;
    for (UUnitBase* Unit : InUnits)
    {
        const UPlaygroundSlot* Standing = GetStandingSlot(Unit);
        if (!Unit->AutoMove || (InPlayground && (!Standing || Standing->GetPlaygroundBase() != InPlayground)))
        {
            continue;
        }
        // No suitable step yields null and the unit stays where it is.
        if (UPlaygroundSlot* Step = UConflictAIActionNode::SelectUnitBestMoveForward(Unit, false))
        {
            Step->SetUnit(Unit, true);
            Moved = true;
        }
    }
    return Moved;
}

bool AConflictResolutionState::AdvancePlayerUnits(UPlaygroundBase* InPlayground)
{
    TArray<UUnitBase*> Alive;
    TArray<UUnitBase*> Dead;
    // GetPlayerUnits fills two lists; only the living ones may advance.
    GetPlayerUnits(Alive, Dead);
    return AdvanceUnits(Alive, InPlayground);
}

bool AConflictResolutionState::AdvanceAIUnits(UPlaygroundBase* InPlayground)
{
    TArray<UUnitBase*> Alive;
    TArray<UUnitBase*> Defeated;
    GetNonPlayerUnits(Alive, Defeated);
    return AdvanceUnits(Alive, InPlayground);
}

// Moves the conflict on by one stage. It is called by placement when nothing more can be placed,
// and by itself on the way into the fight. In other states it changes no stage but still lifts a
// pause.
void AConflictResolutionState::Start()
{
    // A pause from the earlier stage is lifted, and the particles must follow the flag.
    if (Paused)
    {
        Paused = false;
        ApplyParticlePause();
    }
    switch (State)
    {
    case EConflictResolutionState::EnemyChoosePositions:
    case EConflictResolutionState::PlayerChoosePositions:
        State = State == EConflictResolutionState::EnemyChoosePositions ? EConflictResolutionState::PlayerChoosePositions
                                                                        : EConflictResolutionState::WaitStart;
        HasRunAttack = false;
        CurrentPlaygroundTime = 0.f;
        RefreshStateWidgets();
        PreviousAssignedUnitsCount = -1;
        if (State == EConflictResolutionState::WaitStart)
        {
            // The waiting stage is passed through at once, so the end of player placement leads
            // straight into the fight within the same call.
            Start();
        }
        break;
    case EConflictResolutionState::WaitStart:
        State = EConflictResolutionState::Conflict;
        HasRunAttack = false;
        // Battle time starts at zero again, so times measured against the old clock no longer fit;
        // the action times are set anew below.
        CurrentPlaygroundTime = 0.f;
        PreviousAssignedUnitsCount = -1;
        for (UUnitBase* Unit : Participants)
        {
            if (IsValid(Unit))
            {
                const float Fraction = static_cast<float>(FMath::Rand() & 0x7FFF) / 32767.f;
                // Spreads the first actions between half an interval and one and a half, so the
                // units do not all act in the same step. With an interval of 2 they fall between 1
                // and 3.
                Unit->NextActionTime = (Fraction + 0.5f) * SelectActionInterval;
                CheckPanic.AddUnique(Unit);
            }
        }
        OnConflictStarted();
        MarkShouldUpdateWidget();
        if (UTessaron_StateWidget* Shown = GetStateWidget())
        {
            Shown->OnConflictStarted();
        }
        if (AStrategyPlayerController* Controller = StrategyController.Get())
        {
            Controller->RefreshAllWidgets();
        }
        // The conditions of morale hold from the first moment of the fight.
        for (UPlaygroundBase* Playground : TArray<UPlaygroundBase*>(Playgrounds))
        {
            NotifyPlaygroundUnitsChanged(Playground);
            NotifyTotalUnitsHealthChanged(Playground);
        }
        break;
    default:
        break;
    }
    if (ATessaron_GameState* Campaign = Tessaron_GameState.Get())
    {
        Campaign->CheckTutorials();
    }
}

void AConflictResolutionState::ApplyParticlePause()
{
    for (TObjectIterator<UNiagaraComponent> It; It; ++It)
    {
        // The iterator walks the components of every loaded world, so those of other worlds must
        // be passed over.
        if (It->GetWorld() == GetWorld())
        {
            It->SetPaused(Paused);
        }
    }
}

void AConflictResolutionState::AssignFightingSounds()
{
    // Only the choice of list depends on the kind of conflict; the layers and their order stay the
    // same.
    const TArray<USoundCue*>& Sounds = IsMilitaryConflict() ? MilitarySounds : SocialSounds;
    UAudioComponent* Layers[] = {FightingSound1, FightingSound2, FightingSound3};
    for (int32 Index = 0; Index < 3; ++Index)
    {
        // A list shorter than three leaves the louder layers silent.
        if (Layers[Index])
        {
            Layers[Index]->SetSound(Sounds.IsValidIndex(Index) ? Sounds[Index] : nullptr);
        }
    }
}

// Fades three layers of sound in and out by the number of units fighting. It runs each frame,
// paused or not, so that a pause can fade the layers out too.
void AConflictResolutionState::UpdateBattleNoise()
{
    int32 Fighting = 0;
    if (IsInConflictState())
    {
        for (const UUnitBase* Unit : Participants)
        {
            const UPlaygroundSlot* Standing = IsValid(Unit) ? GetStandingSlot(Unit) : nullptr;
            // Counted are units on a board, in their attacking state, with both pools above zero.
            Fighting += Standing && Standing->GetPlaygroundBase() && Unit->Health > 0.f && Unit->SocialStamina > 0.f &&
                                Unit->UnitState == EUnitState::Attacking
                            ? 1
                            : 0;
        }
    }
    // Each layer has its own threshold and they are judged independently. With thresholds of 0, 4
    // and 8, five fighting units let the first two play.
    const TPair<UAudioComponent*, int32> Layers[] = {{FightingSound1, FightingUnits1}, {FightingSound2, FightingUnits2}, {FightingSound3, FightingUnits3}};
    for (const auto& [Layer, Threshold] : Layers)
    {
        if (!Layer)
        {
            continue;
        }
        // A fade already under way is left to finish.
        const bool FadingOut = Layer->GetPlayState() == EAudioComponentPlayState::FadingOut;
        // The count must exceed the threshold, so exactly 4 units do not start a layer set to 4.
        if (!Paused && Fighting > Threshold && !Layer->IsPlaying())
        {
            Layer->FadeIn(1.f, 1.f, 0.f);
        }
        else if ((Paused || Fighting <= Threshold) && Layer->IsPlaying() && !FadingOut)
        {
            Layer->FadeOut(1.f, 0.f);
        }
    }
}

void AConflictResolutionState::TogglePause()
{
    // The flag and the particles change together here; setting Paused alone would leave the
    // effects running or frozen.
    Paused = !Paused;
    ApplyParticlePause();
}

// The pause control toggles. A new speed is taken over and ends a pause, while choosing the speed
// already set toggles the pause: at double speed, pressing double pauses and pressing it again
// resumes.
bool AConflictResolutionState::OnTimeControls_Implementation(ECastrelTimeMode InTime)
{
    if (InTime == ECastrelTimeMode::Paused)
    {
        TogglePause();
        return true;
    }
    const float Speed = InTime == ECastrelTimeMode::TwoTimes ? 2.f : (InTime == ECastrelTimeMode::FourTimes ? 4.f : 1.f);
    // The speeds are floats, so they are compared with a small tolerance.
    if (FMath::Abs(Speed - TimeScale) >= 1e-8f)
    {
        TimeScale = Speed;
        if (Paused)
        {
            TogglePause();
        }
    }
    else
    {
        TogglePause();
    }
    MarkShouldUpdateWidget();
    return true;
}

void AConflictResolutionState::OnMainMenu_Implementation(bool InMainMenu)
{
    ATessaron_StateBase::OnMainMenu_Implementation(InMainMenu);
    // Applied again after the base class has handled the menu, so the particles match Paused
    // whatever the menu did to them.
    ApplyParticlePause();
}

void AConflictResolutionState::SpacePressed()
{
    TogglePause();
    // TogglePause does not touch the widget, so it is marked for an update here.
    MarkShouldUpdateWidget();
}
