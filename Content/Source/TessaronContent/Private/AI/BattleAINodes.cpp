/*
 * Gives an AI family its moves in a battle: using a listed action, bringing a reserve on,
 * advancing and taking an objective, plus a condition that tells whether reserves can matter. The
 * actions share one path: PrePerformAction filters the living units and stores its picks,
 * GetCanPerformAction only tests those stored picks, and PerformAction acts on them without
 * looking again. PrePerformAction therefore has to run first, and PerformAction relies on the
 * check having passed.
 */
#include "AI/BattleAINodes.h"

#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundActionBase.h"

namespace
{
// The family's units with something left of their pool.
TArray<UUnitBase*> LivingUnits(const AConflictResolutionState* InConflict, UFamilyBase* InFamily)
{
    TArray<UUnitBase*> Alive;
    TArray<UUnitBase*> Dead;
    // With no conflict the list stays empty, so callers can filter it and pick from it without a
    // test of their own.
    if (InConflict)
    {
        InConflict->GetAliveUnitsForFamilyNew(InFamily, Alive, Dead);
    }
    return Alive;
}

// A unit that has no slot counts as not in reserve. The conflict is used unchecked, so callers
// test it first.
bool IsInReserve(const AConflictResolutionState* InConflict, const UUnitBase* InUnit)
{
    UPlaygroundBase* Playground = nullptr;
    UPlaygroundSlot* Slot = nullptr;
    return InConflict->GetUnitSlot(InUnit, Playground, Slot) && Slot && Slot->IsReserve;
}

// Resolves the weak pointers of the family's team and drops entries that are gone or have no inner
// Playground, so callers may read Playground->Playground->Slots directly. The result is empty
// without a conflict or a team.
TArray<UPlaygroundBase*> FocusedPlaygrounds(const AConflictResolutionState* InConflict, const UFamilyBase* InFamily)
{
    TArray<UPlaygroundBase*> Playgrounds;
    if (const FConflictResolutionTeam* Team = InConflict ? InConflict->FindTeam(InFamily) : nullptr)
    {
        for (const TWeakObjectPtr<UPlaygroundBase>& Playground : Team->FocusedPlaygrounds)
        {
            if (IsValid(Playground.Get()) && Playground->Playground)
            {
                Playgrounds.Add(Playground.Get());
            }
        }
    }
    return Playgrounds;
}
} // namespace

void UBattleUseListAction::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    AConflictResolutionState* Conflict = ConflictResolution.Get();
    UPlaygroundActionBase* Found = nullptr;
    // Without a conflict an empty array stands in, the loop runs zero times and the null Found
    // below ends the step.
    for (UPlaygroundActionBase* Candidate : Conflict ? Conflict->Actions : TArray<UPlaygroundActionBase*>())
    {
        if (IsValid(Candidate) && Candidate->ActionData == Action && Candidate->ActionType == EPlaygroundActionType::ShowInActionList &&
            Candidate->IsAllowedInConflict())
        {
            Found = Candidate;
            break;
        }
    }
    if (!Found)
    {
        return;
    }
    // The action is stored before a unit is looked for, so it can be set while no unit is able;
    // that is why GetCanPerformAction tests both.
    SetSelectedAction(Found);
    TArray<UUnitBase*> Able = LivingUnits(Conflict, InFamily);
    // Each unit is tested against the slot it stands in, which is also the slot PerformAction
    // looks up when it activates the action.
    Able.RemoveAll([Found](UUnitBase* Unit) { return !Found->CheckCanDoAction(Unit, AConflictResolutionState::GetStandingSlot(Unit)); });
    if (UUnitBase* Unit = SelectBestUnit(Able))
    {
        SetSelectedUnit(Unit);
    }
}

bool UBattleUseListAction::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    bool IsSelected = false;
    SelectedActionIs(Action, IsSelected);
    return IsSelected && SelectedUnit.IsValid();
}

void UBattleUseListAction::PerformAction_Implementation(UFamilyBase* InFamily)
{
    UUnitBase* Unit = SelectedUnit.Get();
    SelectedAction->DoActivateAction(Unit, AConflictResolutionState::GetStandingSlot(Unit), true);
}

// Chooses the unit first and then a place for it: the best waiting unit fixes the side, and the
// focused playgrounds are searched in order for a start slot of that side.
void UBattleBringReserveOnAction::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    AConflictResolutionState* Conflict = ConflictResolution.Get();
    if (!Conflict)
    {
        return;
    }
    TArray<UUnitBase*> Waiting = LivingUnits(Conflict, InFamily);
    Waiting.RemoveAll([Conflict](const UUnitBase* Unit) { return !IsInReserve(Conflict, Unit); });
    UUnitBase* Unit = SelectBestUnit(Waiting);
    if (!Unit)
    {
        return;
    }
    SetSelectedUnit(Unit);
    const EPlaygroundSlotType Side = Conflict->GetPlaygroundSlotType(Unit);
    for (UPlaygroundBase* Playground : FocusedPlaygrounds(Conflict, InFamily))
    {
        for (UPlaygroundSlot* Start : Playground->Playground->Slots)
        {
            // The start slot is only the aim. The slot stored is the one GetClosestSlotTo returns
            // for it, and a null answer moves the search on to the next start slot.
            UPlaygroundSlot* Slot = Start && Start->Type == Side && Start->IsStartSlot() ? Conflict->GetClosestSlotTo(Unit, Start) : nullptr;
            if (Slot)
            {
                // The first slot found wins, and the return leaves both loops at once.
                SetSelectedSlot(Slot, true, false, false);
                return;
            }
        }
    }
}

// The unit is stored before the slot search, so a unit alone does not prove there is somewhere to
// put it.
bool UBattleBringReserveOnAction::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    return SelectedUnit.IsValid() && SelectedSlot.IsValid();
}

void UBattleBringReserveOnAction::PerformAction_Implementation(UFamilyBase* InFamily)
{
    SelectedSlot->SetUnit(SelectedUnit.Get(), true);
}

void UBattleAdvanceAction::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    TArray<UUnitBase*> Ready = LivingUnits(ConflictResolution.Get(), InFamily);
    // Units without a forward move go before the best is chosen; otherwise the best could be one
    // that cannot advance. The slot itself is asked for again below, with the same arguments, for
    // the chosen unit.
    Ready.RemoveAll([](UUnitBase* Unit) { return !SelectUnitBestMoveForward(Unit, false); });
    if (UUnitBase* Unit = SelectBestUnit(Ready))
    {
        SetSelectedUnit(Unit);
        SetSelectedSlot(SelectUnitBestMoveForward(Unit, false), true, false, false);
    }
}

bool UBattleAdvanceAction::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    return SelectedUnit.IsValid() && SelectedSlot.IsValid();
}

void UBattleAdvanceAction::PerformAction_Implementation(UFamilyBase* InFamily)
{
    SelectedSlot->SetUnit(SelectedUnit.Get(), true);
}

void UBattleTakeObjectiveAction::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    UUnitBase* Unit = nullptr;
    UPlaygroundSlot* Slot = nullptr;
    // Unit and slot are chosen together and stored only as a pair, since the best unit depends on
    // which slot it can reach.
    if (SelectBestUnitToObjective(LivingUnits(ConflictResolution.Get(), InFamily), Unit, Slot))
    {
        SetSelectedUnit(Unit);
        SetSelectedSlot(Slot, true, false, false);
    }
}

bool UBattleTakeObjectiveAction::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    return SelectedUnit.IsValid() && SelectedSlot.IsValid();
}

void UBattleTakeObjectiveAction::PerformAction_Implementation(UFamilyBase* InFamily)
{
    SelectedSlot->SetUnit(SelectedUnit.Get(), true);
}

bool UBattleHasReservesCondition::IsValidCondition_Implementation(UFamilyBase* InFamily)
{
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    // Without a focused playground there is nowhere to bring a reserve, so waiting units do not
    // count. The null test also protects the lambda below, which hands the conflict to
    // IsInReserve.
    if (!Conflict || FocusedPlaygrounds(Conflict, InFamily).IsEmpty())
    {
        return false;
    }
    return LivingUnits(Conflict, InFamily).ContainsByPredicate([Conflict](const UUnitBase* Unit) { return IsInReserve(Conflict, Unit); });
}
