/*
 * Counts the units chosen for a new army and tells listeners about each change. Each unit type in
 * SelectedUnits has a count of at least one, since the last removal deletes the entry.
 */
#include "Strategy/RaiseArmyState.h"

#include "Characters/MilitaryUnitData.h"
#include "Locations/LocationBase.h"

void ARaiseArmyState::AddUnit(UMilitaryUnitData* InUnit)
{
    if (!IsValid(InUnit))
    {
        return;
    }
    // A new entry starts at 0, so the first unit of a type is counted as 1.
    ++SelectedUnits.FindOrAdd(InUnit);
    OnUnitsUpdated.Broadcast();
}

void ARaiseArmyState::RemoveUnit(UMilitaryUnitData* InUnit, bool all)
{
    if (int32* Count = SelectedUnits.Find(InUnit))
    {
        if (all || *Count < 2)
        {
            SelectedUnits.Remove(InUnit);
        }
        else
        {
            --*Count;
        }
    }
    // Sent even when the unit was not in the selection, so listeners may be called without a
    // change.
    OnUnitsUpdated.Broadcast();
}

void ARaiseArmyState::Deactivate()
{
    // Closing the screen ends the fiefdom's wait for a defending army, which holds the clock.
    if (ALocationBase* Defended = GetLocation())
    {
        Defended->OnCreatedSiegeDefenderArmy();
    }
    ATessaron_StateBase::Deactivate();
}
