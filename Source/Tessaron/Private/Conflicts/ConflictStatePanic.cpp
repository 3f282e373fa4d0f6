/*
 * Drives panic in two stages. Morale modifiers expire first, as a change of morale can put a unit
 * on CheckPanic; listed units whose nerve has gone are then sent from the field to a random
 * reserve slot, and from the reserve to a panic slot, where they are humiliated.
 */
#include "Conflicts/ConflictResolutionState.h"

#include "Characters/UnitBase.h"
#include "Conflicts/PlaygroundTemplate.h"

void AConflictResolutionState::UpdatePanickingUnits(float Time)
{
    for (UUnitBase* Participant : TArray<UUnitBase*>(Participants))
    {
        if (IsValid(Participant) && Participant->Health > 0.f && !Participant->IsA<UObjectiveBase>() &&
            !HumiliatedParticipants.Contains(Participant))
        {
            Participant->ExpireMoraleModifiers(Time);
        }
    }

    auto Humiliate = [this](UUnitBase* Unit)
    {
        if (!HumiliatedParticipants.Contains(Unit))
        {
            NotifyUnitHumiliated(Unit);
            HumiliatedParticipants.Add(Unit);
        }
    };
    // Moves below change morale and list units again: the walk covers the units listed before it,
    // and the list is emptied after it all the same.
    const TArray<TWeakObjectPtr<UUnitBase>> Listed = CheckPanic;
    for (const TWeakObjectPtr<UUnitBase>& Entry : Listed)
    {
        UUnitBase* Unit = Entry.Get();
        // Units between slots are passed over, and as the list is cleared below they have to be
        // listed again to be looked at.
        if (!IsValid(Unit) || Unit->UnitState != EUnitState::Attacking)
        {
            continue;
        }
        // These limits match PanicThreshold and must stay in step with it: a military unit at -20
        // holds, at -25 it breaks and may no longer take a field slot.
        const int32 Threshold = Unit->UseSocialStamina ? 0 : -25;
        if (!HumiliatedParticipants.Contains(Unit) && !(Unit->IsPanicked() && Unit->Morale <= Threshold))
        {
            continue;
        }
        UPlaygroundSlot* Standing = GetStandingSlot(Unit);
        if (!Standing)
        {
            continue;
        }
        TArray<UPlaygroundSlot*> Slots;
        if (PanicSlots.Contains(Standing))
        {
            Humiliate(Unit);
        }
        else if (Standing->IsReserve)
        {
            if (GetPanicSlotForUnit(Unit, Slots))
            {
                Slots[0]->SetUnit(Unit, false);
                Unit->StartUnitState(0.f, EUnitState::Panicking, nullptr, nullptr);
                Humiliate(Unit);
            }
        }
        else if (GetReserveSlotForUnit(Unit, Slots))
        {
            const float Fraction = static_cast<float>(FMath::Rand() & 0x7FFF) / 32767.f;
            // The fraction can be exactly 1: with 4 slots that gives index 4, which the minimum
            // brings back to 3.
            const int32 Index = FMath::Min(Slots.Num() - 1, static_cast<int32>(Fraction * static_cast<float>(Slots.Num())));
            Slots[Index]->SetUnit(Unit, false);
            Unit->StartUnitState(0.f, EUnitState::Panicking, nullptr, nullptr);
        }
    }
    CheckPanic.Empty();
}
