/*
 * Moves units between slots and applies a unit's pressure on the slot it stands on.
 * MoveTowardsSlot picks the next slot and calls SetUnit, which updates both slots, swaps out any
 * occupant and then starts the unit states: timed ones during a conflict, immediate ones
 * otherwise. SetUnit calls itself once for the slot being left, so the order of its steps matters.
 * ConquerStandingSlot stands apart and only feeds the slot's conquest step.
 */
#include "Characters/UnitBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Misc/FatalError.h"

namespace
{
constexpr float FixedStep = 0.05f;

// Placed at once: the unit stands on the slot, and the others hear of the move when it left one.
void PlaceAtOnce(AConflictResolutionState* Conflict, UUnitBase* Unit, UPlaygroundSlot* From, UPlaygroundSlot* To)
{
    Unit->StartUnitState(0.f, EUnitState::Attacking, nullptr, To);
    if (Conflict && From)
    {
        Conflict->NotifyUnitsOfSlotChange(Unit, From, To, true);
        Conflict->NotifyUnitsOfSlotChange(Unit, From, To, false);
    }
}

// Whether the rule takes the unit out of a fight: always, never, or when a unit of another family
// stands next to where it was or can reach it from afar.
bool LeavesFight(const AConflictResolutionState* Conflict, const UUnitBase* Unit, const UPlaygroundSlot* From, EDisengagementRule Rule)
{
    if (Rule == EDisengagementRule::AlwaysDisengage)
    {
        return true;
    }
    if (Rule == EDisengagementRule::NeverDisengage)
    {
        return false;
    }
    const UPlaygroundTemplate* Template = From->GetPlayground();
    if (!Template)
    {
        return false;
    }
    for (const UPlaygroundSlot* Slot : Template->Slots)
    {
        // Objective slots and objective units are passed over, so standing beside an objective
        // alone never counts as being in a fight.
        const UUnitBase* Other = Slot && Slot->Type != EPlaygroundSlotType::O ? Slot->Unit.Get() : nullptr;
        if (Other && Other->GetFamily() != Unit->GetFamily() && !Other->IsA<UObjectiveBase>() &&
            (From->IsConnectedToSlot(Slot) || Conflict->CanRangeAttack(const_cast<UUnitBase*>(Other), nullptr, false)))
        {
            return true;
        }
    }
    return false;
}
} // namespace

void UPlaygroundSlot::SetUnit(UUnitBase* InUnit, bool AllowTriggerAction)
{
    if (InUnit == Unit.Get())
    {
        return;
    }
    // An owned slot accepts its owner or null, which clears it; anyone else stops the program. The
    // rule also binds the nested call that puts a displaced unit into the slot being left.
    if (OwnerUnit.IsValid() && IsValid(InUnit) && OwnerUnit.Get() != InUnit)
    {
        LowLevelFatalError("Someone else trying to use MY reserve slot!!!!!!!");
    }
    AConflictResolutionState* Conflict = GetConflictResolution();
    UPlaygroundBase* PreviousPlayground = nullptr;
    UPlaygroundSlot* Previous = nullptr;
    if (Conflict)
    {
        Conflict->GetUnitSlot(InUnit, PreviousPlayground, Previous);
    }

    UUnitBase* Displaced = Unit.Get();
    // Cleared before the nested call, so that while Displaced is being placed in Previous this
    // slot no longer names it. Take X on slot 1 moving to slot 2, held by Y: slot 2 is emptied,
    // slot 1 receives Y, then slot 2 receives X.
    Unit = nullptr;
    if (Previous && Previous != this)
    {
        // The nested call gives both units immediate states. The StartUnitState calls further down
        // run later and replace them with the real move, so they must stay after this line.
        Previous->SetUnit(Displaced, true);
    }
    Unit = InUnit;
    if (UPlaygroundBase* Playground = GetPlaygroundBase())
    {
        Playground->OnUnitsChanged.Broadcast();
    }

    const bool Fighting = Conflict && Conflict->IsInConflictState();
    // Reserve slots belong to no playground, so two of them count as one.
    const bool SamePlayground = Previous && Previous->GetPlaygroundBase() == GetPlaygroundBase();
    const float TravelTime = Conflict ? (SamePlayground ? Conflict->ConnectionMovementTime : Conflict->PlaygroundMovementTime) : 0.f;
    bool Disengaged = false;
    if (IsValid(InUnit))
    {
        if (IsReserve)
        {
            InUnit->SavedPath.Empty();
            InUnit->UpdatePlaygroundActorLocation();
        }
        UPlaygroundActionBase* Triggered = nullptr;
        if (Fighting)
        {
            Conflict->RemoveDelayedAction(InUnit);
            Conflict->MarkShouldUpdateWidget();
            if (AllowTriggerAction && Previous)
            {
                // Looked up once both slots hold their new units, which is why Displaced is passed
                // along: the slot itself no longer shows who was there.
                Triggered = Conflict->GetActionToTrigger(InUnit, Previous, this, Displaced, false);
                if (Triggered)
                {
                    Triggered->DoActivateAction(InUnit, this, false);
                    Conflict->ApplyActionMoraleModifiers(InUnit, Previous, this, Triggered);
                }
            }
        }
        if (Fighting && Previous)
        {
            // Leaving a fight needs a triggered action, because the rule is read from it. A move
            // made with AllowTriggerAction false is therefore always plain movement.
            Disengaged = Triggered && !InUnit->IsDisengagementDisabled(Previous, this) && LeavesFight(Conflict, InUnit, Previous, Triggered->DisengagementRule);
            if (Disengaged)
            {
                // The moving unit takes half the disengaging time and the unit it displaced takes
                // all of it: with a time of 4, that is 2 and 4.
                InUnit->StartUnitState(Conflict->PlaygroundDisengagingTime * 0.5f, EUnitState::Disengaging, Previous, this);
            }
            else
            {
                InUnit->StartUnitState(TravelTime, EUnitState::Moving, Previous, this);
            }
            Conflict->UpdateActionActorLayout();
        }
        else
        {
            if (Conflict)
            {
                Conflict->UpdateActionActorLayout();
            }
            PlaceAtOnce(Conflict, InUnit, Previous, this);
            InUnit->PlaygroundMoveEnded.Broadcast(InUnit);
        }
    }
    if (IsValid(Displaced))
    {
        if (Fighting && Previous)
        {
            if (Disengaged)
            {
                Displaced->StartUnitState(Conflict->PlaygroundDisengagingTime, EUnitState::Disengaging, this, Previous);
            }
            else
            {
                Displaced->StartUnitState(TravelTime, EUnitState::Moving, this, Previous);
            }
        }
        else
        {
            // Without a Previous slot the displaced unit has nowhere to go, so it gets a null
            // slot, and the null From keeps the others from being notified.
            PlaceAtOnce(Conflict, Displaced, Previous ? this : nullptr, Previous);
        }
    }
    UnitChanged.Broadcast();
}

bool AConflictResolutionState::MoveTowardsSlot(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    UPlaygroundSlot* Standing = GetStandingSlot(InUnit);
    if (!IsValid(InUnit) || !IsValid(InSlot))
    {
        return false;
    }
    if (Standing && Standing->IsConnectedToSlot(InSlot))
    {
        InSlot->SetUnit(InUnit, true);
        return true;
    }
    TArray<UPlaygroundSlot*> Path;
    int32 Cost = 0;
    if (!PerformPathFinding(InUnit, Standing, InSlot, Path, Cost, true))
    {
        return false;
    }
    // Enters just the first slot of the path, so a longer trip takes repeated calls, each with a
    // fresh search. Relies on a successful search leaving at least one entry in Path.
    Path[0]->SetUnit(InUnit, true);
    return true;
}

void AConflictResolutionState::ConquerStandingSlot(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    if (!IsValid(InUnit) || !IsValid(InSlot))
    {
        return;
    }
    // The inner query's result is passed as the second argument of the outer one, so the two trait
    // values are chained, starting from 1.
    const float Multiplier =
        IsMilitaryConflict()
            ? InUnit->GetTraitMultiplier(ETraitMultiplier::MilitaryAttackTowardsObjectiveNotPercentage,
                                         InUnit->GetTraitMultiplier(ETraitMultiplier::MilitaryAttackTowardsObjective, 1.f))
            : InUnit->GetTraitMultiplier(ETraitMultiplier::SocialAttackTowardsObjectiveNotPercentage,
                                         InUnit->GetTraitMultiplier(ETraitMultiplier::SocialAttackTowardsObjective, 1.f));
    // Own ground under conversion is pushed back, another team's first turns neutral, neutral
    // ground turns to the unit's team: the slot's own conquest step, at the unit's pace.
    InSlot->ChangeSlotToType(GetPlaygroundSlotType(InUnit), FixedStep * ConquerSpeed * FMath::Max(Multiplier, 0.1f));
}
