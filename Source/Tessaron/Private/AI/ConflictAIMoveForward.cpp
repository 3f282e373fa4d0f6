/*
 * Chooses the slot an attacking unit should advance to next. SelectUnitBestMoveForward first turns
 * away units that are busy, engaged or have nothing to go for. For each remaining target slot,
 * FindMoveForwardStep gives the first step and the length of the way, and GetMoveForwardCost puts
 * a price on them; the cheapest usable step wins. What comes back is that first step, not the
 * target, and nothing is moved here.
 */
#include "AI/ConflictAIActionNode.h"
#include "Characters/TraitTypes.h"
#include "Characters/UnitBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundTemplate.h"

namespace
{
// A slot on another playground counts as this many steps away.
constexpr int32 OtherPlaygroundLength = 10;
// The weights work as ranks. An occupied and an unsettled step add 6 together, less than one step
// of 10, so they only decide between ways of equal length, while going back costs more than one
// extra step.
constexpr int32 StepWeight = 10;
constexpr int32 NeutralStartCost = 500;
constexpr int32 OccupiedStepCost = 3;
// Outweighs ordinary distances: an enemy 4 steps away costs 40, a slot next door without one 1010.
constexpr int32 NoEnemyThereCost = 1000;
constexpr int32 BackwardsCost = 15;
constexpr int32 UnsettledStepCost = 3;

UUnitBase* LiveUnit(const UPlaygroundSlot* InSlot)
{
    UUnitBase* Unit = InSlot ? InSlot->Unit.Get() : nullptr;
    return IsValid(Unit) ? Unit : nullptr;
}

bool HoldsOtherFamily(const UPlaygroundSlot* InSlot, const UUnitBase* InUnit)
{
    // An objective belongs to no family, so it is nobody's enemy to face.
    const UUnitBase* Occupant = LiveUnit(InSlot);
    return Occupant && Occupant->GetFamily() && Occupant->GetFamily() != InUnit->GetFamily();
}
} // namespace

// Engaged means that another family's unit stands on a connected slot or can be hit by a ranged
// attack from this unit. Without a valid unit, playground or conflict the answer is no.
bool UConflictAIActionNode::IsEngagedWithOtherFamily(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    const UPlaygroundTemplate* Template = InSlot ? InSlot->GetPlayground() : nullptr;
    const AConflictResolutionState* Conflict = InSlot ? InSlot->GetConflictResolution() : nullptr;
    if (!IsValid(InUnit) || !Template || !Conflict)
    {
        return false;
    }
    for (const UPlaygroundSlot* Slot : Template->Slots)
    {
        if (Slot != InSlot && HoldsOtherFamily(Slot, InUnit) &&
            (InSlot->IsConnectedToSlot(Slot) || Conflict->CanRangeAttack(InUnit, Slot->Unit.Get(), false)))
        {
            return true;
        }
    }
    return false;
}

UPlaygroundSlot* UConflictAIActionNode::FindMoveForwardStep(UUnitBase* InUnit, UPlaygroundSlot* InCurrent, UPlaygroundSlot* InCandidate,
                                                            int32& OutLength)
{
    OutLength = 0;
    const AConflictResolutionState* Conflict = InCurrent ? InCurrent->GetConflictResolution() : nullptr;
    if (!IsValid(InUnit) || !InCandidate || !Conflict)
    {
        return nullptr;
    }
    if (InCurrent->IsConnectedToSlot(InCandidate))
    {
        OutLength = 1;
        return InCandidate;
    }
    // No path is searched across playgrounds: the candidate itself is the step, at a fixed length.
    if (InCandidate->GetPlayground() != InCurrent->GetPlayground())
    {
        OutLength = OtherPlaygroundLength;
        return InCandidate;
    }
    TArray<UPlaygroundSlot*> Path;
    int32 Cost = 0;
    // The second search, with the last flag set, is made only when the first finds no way. If both
    // fail, the null result tells the caller to drop this candidate, and OutLength stays 0.
    if (!Conflict->PerformPathFinding(InUnit, InCurrent, InCandidate, Path, Cost, false) &&
        !Conflict->PerformPathFinding(InUnit, InCurrent, InCandidate, Path, Cost, true))
    {
        return nullptr;
    }
    OutLength = Path.Num();
    return Path[0];
}

// An enemy two steps away behind a free, settled step on the unit's own side costs 20. The same
// way costs 23 if that step is occupied, or 35 if it leads back to the unit's OldSlot. InStep must
// not be null.
int32 UConflictAIActionNode::GetMoveForwardCost(UUnitBase* InUnit, UPlaygroundSlot* InCandidate, UPlaygroundSlot* InStep, int32 InLength)
{
    const AConflictResolutionState* Conflict = InCandidate ? InCandidate->GetConflictResolution() : nullptr;
    const EPlaygroundSlotType Side = Conflict ? Conflict->GetPlaygroundSlotType(InUnit) : EPlaygroundSlotType::Max;
    int32 Cost = StepWeight * InLength;
    Cost += InCandidate->StartSlotType == EPlaygroundSlotType::N ? NeutralStartCost : 0;
    Cost += LiveUnit(InStep) ? OccupiedStepCost : 0;
    Cost += HoldsOtherFamily(InCandidate, InUnit) ? 0 : NoEnemyThereCost;
    Cost += InStep == InUnit->OldSlot.Get() ? BackwardsCost : 0;
    Cost += InStep->Type != Side || !InStep->IsSettled() ? UnsettledStepCost : 0;
    return Cost;
}

UPlaygroundSlot* UConflictAIActionNode::SelectUnitBestMoveForward(UUnitBase* InUnit, bool Debug)
{
    // A unit with a SavedPath still has steps to walk, so it gets no new one.
    if (!IsValid(InUnit) || InUnit->UnitState != EUnitState::Attacking || !InUnit->SavedPath.IsEmpty())
    {
        return nullptr;
    }
    UPlaygroundSlot* Current = AConflictResolutionState::GetStandingSlot(InUnit);
    AConflictResolutionState* Conflict = Current ? Current->GetConflictResolution() : nullptr;
    const UPlaygroundTemplate* Template = Current ? Current->GetPlayground() : nullptr;
    if (!Conflict || !Template)
    {
        return nullptr;
    }
    // A trait value above zero lets the unit walk on past enemies; otherwise being engaged holds
    // it in place.
    if (InUnit->GetTraitMultiplier(ETraitMultiplier::IgnoreEngangedInCombat, 0.f) <= 0.f && IsEngagedWithOtherFamily(InUnit, Current))
    {
        return nullptr;
    }
    if (!Current->IsSettled() || Conflict->IsDoingDelayedAction(InUnit))
    {
        return nullptr;
    }
    const EPlaygroundSlotType Side = Conflict->GetPlaygroundSlotType(InUnit);
    // Asked before the costlier path finding: some slot must hold another family, or be empty, not
    // of the unit's side and not have started as N.
    const bool AnythingToGoFor = Template->Slots.ContainsByPredicate([InUnit, Side](const UPlaygroundSlot* Slot) {
        return Slot && (HoldsOtherFamily(Slot, InUnit) || (!LiveUnit(Slot) && Slot->StartSlotType != EPlaygroundSlotType::N && Slot->Type != Side));
    });
    if (!AnythingToGoFor)
    {
        return nullptr;
    }

    UPlaygroundSlot* Best = nullptr;
    int32 BestCost = MAX_int32;
    for (UPlaygroundSlot* Candidate : Template->Slots)
    {
        // Wider than the test above, as a slot of the other side need not be empty here: one held
        // by a unit without a family passes too.
        if (!Candidate || Candidate == Current ||
            !(HoldsOtherFamily(Candidate, InUnit) || (Candidate->Type != EPlaygroundSlotType::N && Candidate->Type != Side)))
        {
            continue;
        }
        int32 Length = 0;
        UPlaygroundSlot* Step = FindMoveForwardStep(InUnit, Current, Candidate, Length);
        if (!Step)
        {
            continue;
        }
        const int32 Cost = GetMoveForwardCost(InUnit, Candidate, Step, Length);
        // Only a strictly cheaper step replaces: the first of equal steps stays.
        if (Cost < BestCost && (Step == Current || Step->CanUnitUseSlot(InUnit, true, false)))
        {
            // Several candidates can share the same first step; the step is kept with the cost of
            // the cheapest of them.
            Best = Step;
            BestCost = Cost;
        }
    }
    // The delay belongs to the chosen step: with an AutomoveDelay of 5 the unit waits at time 3
    // and may go at 5. No second-best step is taken in the meantime.
    if (!Best || Best == Current || Conflict->CurrentPlaygroundTime < Best->AutomoveDelay)
    {
        return nullptr;
    }
    return Best;
}
