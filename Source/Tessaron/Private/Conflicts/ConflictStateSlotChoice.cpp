/*
 * Collects the slots a unit could go to next, over all playgrounds or only its current one. Both
 * queries leave the rules of movement to CanUnitUseSlot and add their own filters on top: the
 * first by row, objectives and the number of units a team wants in a playground, the second by
 * what stands on the neighbouring slots. The order of the result follows Playgrounds and their
 * slots and is no ranking.
 */
#include "Conflicts/ConflictResolutionState.h"

#include "Characters/ObjectiveUnit.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"

bool AConflictResolutionState::GetAllMySlots(UUnitBase* InUnit, TArray<UPlaygroundSlot*>& OutSlots, bool FreeSlotsOnly, bool SamePlaygroundOnly,
                                             bool AllowCurrentSlot, ESelectSlotType SlotType, bool NextToObjectiveOnly,
                                             bool CheckFocusedPlaygrounds) const
{
    OutSlots.Reset();
    if (!IsValid(InUnit))
    {
        return false;
    }
    UPlaygroundBase* Current = nullptr;
    UPlaygroundSlot* CurrentSlot = nullptr;
    // For a unit in reserve Current stays null, and SamePlaygroundOnly then restricts nothing, so
    // every playground is open to it.
    GetUnitSlot(InUnit, Current, CurrentSlot);
    const UFamilyBase* Family = InUnit->GetFamily();
    const FConflictResolutionTeam* Team = FindTeam(Family);
    for (int32 Index = 0; Index < Playgrounds.Num(); ++Index)
    {
        UPlaygroundBase* Playground = Playgrounds[Index];
        if (!IsValid(Playground) || !Playground->Playground || (SamePlaygroundOnly && Current && Current != Playground))
        {
            continue;
        }
        if (CheckFocusedPlaygrounds)
        {
            // Index ties the team's wanted counts to the order of Playgrounds. With 3 wanted and 2
            // units of the family present the playground is offered; with 3 present, or with no
            // count stored for it, it is skipped.
            const int32 Wanted = Team && Team->PlaygroundTargetUnitCounts.IsValidIndex(Index) ? Team->PlaygroundTargetUnitCounts[Index] : 0;
            int32 Present = 0;
            for (const UPlaygroundSlot* Slot : Playground->Playground->Slots)
            {
                Present += Slot && Slot->Unit.IsValid() && Slot->Unit->GetFamily() == Family ? 1 : 0;
            }
            if (Wanted <= 0 || Wanted <= Present)
            {
                continue;
            }
        }
        TArray<UObjectiveBase*> Around;
        if (NextToObjectiveOnly)
        {
            GetObjectivesForPlayground(Playground, Around);
        }
        for (UPlaygroundSlot* Slot : Playground->Playground->Slots)
        {
            if (!Slot || !IsCorrectSlotType(Slot, SlotType))
            {
                continue;
            }
            // The slot has to touch one on which an objective stands; with no objective in the
            // playground nothing passes.
            if (NextToObjectiveOnly && !Around.ContainsByPredicate([Slot](const UObjectiveBase* Objective)
                                                                   { return Slot->IsConnectedToSlot(GetStandingSlot(Objective)); }))
            {
                continue;
            }
            // The current slot is let in without asking CanUnitUseSlot, which would turn it down
            // when only free slots are wanted, because the unit itself occupies it.
            if ((AllowCurrentSlot && Slot == CurrentSlot) || Slot->CanUnitUseSlot(InUnit, FreeSlotsOnly, false))
            {
                OutSlots.Add(Slot);
            }
        }
    }
    return !OutSlots.IsEmpty();
}

bool AConflictResolutionState::GetSafeSlots(UUnitBase* InUnit, TArray<UPlaygroundSlot*>& OutSlots, ESelectSlotType SlotType, bool SamePlaygroundOnly,
                                            bool FreeSlotsOnly) const
{
    OutSlots.Reset();
    if (!IsValid(InUnit))
    {
        return false;
    }
    UPlaygroundBase* Current = nullptr;
    UPlaygroundSlot* CurrentSlot = nullptr;
    GetUnitSlot(InUnit, Current, CurrentSlot);
    const EPlaygroundSlotType Team = GetPlaygroundSlotType(InUnit);
    for (UPlaygroundBase* Playground : Playgrounds)
    {
        if (!IsValid(Playground) || !Playground->Playground || (SamePlaygroundOnly && Current && Current != Playground))
        {
            continue;
        }
        for (UPlaygroundSlot* Slot : Playground->Playground->Slots)
        {
            // Only slots of the unit's own side or neutral ones can be safe. Since CanUnitUseSlot
            // also applies, a unit already on the field is offered just the slots next to it.
            if (!Slot || (Slot->Type != Team && Slot->Type != EPlaygroundSlotType::N) || !IsCorrectSlotType(Slot, SlotType) ||
                !Slot->CanUnitUseSlot(InUnit, true, false))
            {
                continue;
            }
            TArray<UPlaygroundSlot*> Around;
            Slot->GetConnectedSlots(Around);
            // Even a neutral neighbour with anyone on it makes the slot unsafe.
            if (!Around.ContainsByPredicate([Team](const UPlaygroundSlot* Near) { return Near->Type != Team && Near->HasUnit(); }))
            {
                OutSlots.Add(Slot);
            }
        }
    }
    return !OutSlots.IsEmpty();
}
