/*
 * Brings a loaded conflict back into play: it links slots, playgrounds and actions to this object
 * again, then rebuilds what rests on them, such as the panic list, the location, the morale
 * modifiers and the actors. A playground that cannot be restored stops the work with false and a
 * text in OutError, and the steps before it stay done.
 */
#include "Conflicts/ConflictResolutionState.h"

#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Families/FamilyBase.h"
#include "Map/MapManager.h"
#include "Strategy/Tessaron_StateWidget.h"

bool AConflictResolutionState::RestoreConflict(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController, FString& OutError)
{
    for (const FConflictResolutionTeam& Team : Teams)
    {
        if (UFamilyBase* Family = Team.Family.Get())
        {
            Family->NextActionTime = 0.f;
        }
    }
    for (TArray<UPlaygroundSlot*>* Slots : {&ReserveSlots, &PanicSlots})
    {
        for (UPlaygroundSlot* Slot : *Slots)
        {
            if (Slot)
            {
                // CanUnitUseSlot finds the conflict of a reserve slot through its outer, so the
                // slot must belong to this object before a unit can be sent there.
                Slot->Rename(nullptr, this);
            }
        }
    }
    for (UPlaygroundBase* Playground : Playgrounds)
    {
        if (!IsValid(Playground))
        {
            OutError = "the conflict was saved with a playground missing";
            return false;
        }
        if (!Playground->RestorePlayground(InGameInstance, InController, this, OutError))
        {
            return false;
        }
    }
    for (UPlaygroundActionBase* Action : Actions)
    {
        if (IsValid(Action))
        {
            Action->ConflictResolutionState = this;
            Action->IsSocialConflict = IsSocialConflict();
        }
    }
    for (UUnitBase* Unit : Participants)
    {
        // Offers every participant to the next panic pass, which leaves out those with enough
        // morale.
        AddUnitToCheckPanic(Unit);
    }
    AssignFightingSounds();
    // A battle restored from a save waits for the player.
    if (IsInConflictState())
    {
        Paused = true;
    }
    if (AMapManager* Map = GetMapManager())
    {
        SetLocation(Map->GetClosestLocation(Position, 1000.f), true);
    }
    LoadMoraleModifiers();
    SpawnConflictActors();
    MarkShouldUpdateWidget();
    if (UTessaron_StateWidget* Shown = GetStateWidget())
    {
        Shown->OnConflictStarted();
    }
    return true;
}
