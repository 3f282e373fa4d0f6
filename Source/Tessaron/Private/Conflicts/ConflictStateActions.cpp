/*
 * Builds one action object for each loadable action kind and decides which of them a unit may set
 * off during a conflict. CreateActions fills Actions, and the trigger, passive, delay, cooldown
 * and HUD functions walk that array in order, so its order settles which action wins when several
 * fit. The listings by unit data or by traits read class default objects instead, so they work
 * without any created actions. Anything that refills Actions has to go through ClearActions first,
 * which lets the old objects clean up.
 */
#include "Conflicts/ConflictResolutionState.h"

#include "Characters/TraitData.h"
#include "Characters/UnitBase.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundActionData.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "GameInstance/Tessaron_AssetManager.h"

namespace
{
// A unit in one of these states is between slots; it sets off nothing but a move to its reserve.
bool IsTravelling(const UUnitBase* Unit)
{
    // Unit is dereferenced at once, so callers must test it with IsValid first.
    switch (Unit->UnitState)
    {
    case EUnitState::Disengaging:
    case EUnitState::Moving:
    case EUnitState::Engaging:
    case EUnitState::BeingPursued:
    case EUnitState::Panicking:
        return true;
    default:
        return false;
    }
}

// The action kinds known to the asset manager whose class loads, with that class.
TArray<TPair<UPlaygroundActionData*, UClass*>> LoadActionKinds()
{
    TArray<TPair<UPlaygroundActionData*, UClass*>> Kinds;
    TArray<TSoftObjectPtr<UPlaygroundActionData>> Assets;
    UTessaron_AssetManager::GetAllOfType(UTessaron_AssetManager::PlaygroundActionType, Assets);
    for (const TSoftObjectPtr<UPlaygroundActionData>& Asset : Assets)
    {
        // Loading blocks until the asset is in memory. An unset reference, an asset that fails to
        // load or one without a class is dropped here, so users of the list need not test Data or
        // Class.
        UPlaygroundActionData* Data = Asset.IsNull() ? nullptr : Asset.LoadSynchronous();
        if (UClass* Class = Data ? Data->LoadActionClass() : nullptr)
        {
            Kinds.Add({Data, Class});
        }
    }
    return Kinds;
}

// Cuts everything up to and including the first "D_". BP_D_Flank has it at index 3, so Mid(5)
// leaves Flank; a name without it is used whole.
FString ActionObjectName(const UPlaygroundActionData* Data)
{
    const FString Name = Data->GetName();
    const int32 Prefix = Name.Find("D_");
    return Prefix == INDEX_NONE ? Name : Name.Mid(Prefix + 2);
}
} // namespace

// Safe to call repeatedly, since the previous set is cleaned up and dropped before new objects are
// made.
void AConflictResolutionState::CreateActions()
{
    ClearActions();
    const bool Social = IsSocialConflict();
    for (const auto& [Data, Class] : LoadActionKinds())
    {
        auto* Action = NewObject<UPlaygroundActionBase>(this, Class);
        // The unique ID keeps names distinct under this outer, even next to older actions not yet
        // garbage collected. Asset D_Flank with object ID 812 gives Flank_ID812.
        Action->Rename(*FString::Printf("%s_ID%d", *ActionObjectName(Data), Action->GetUniqueID()));
        Action->ConflictResolutionState = this;
        Action->ActionData = Data;
        Action->IsSocialConflict = Social;
        Actions.Add(Action);
    }
}

void AConflictResolutionState::ClearActions()
{
    // CleanUp has to run while the array still holds the actions; after Empty they can no longer
    // be reached from here.
    for (UPlaygroundActionBase* Action : Actions)
    {
        if (IsValid(Action))
        {
            Action->CleanUp();
        }
    }
    Actions.Empty();
}

// Only finds the action that fits a move and does not run it; that is left to the caller. Null
// means that the move sets nothing off.
UPlaygroundActionBase* AConflictResolutionState::GetActionToTrigger(UUnitBase* InUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot,
                                                                    UUnitBase* InOldUnit, bool InEnemySlot) const
{
    if (!IsValid(InUnit) || !InUnit->PlaygroundActor.IsValid())
    {
        return nullptr;
    }
    // A missing new slot counts as a non-reserve one, so a travelling unit gets past this test
    // only when the target is known to be a reserve slot.
    if ((!InNewSlot || !InNewSlot->IsReserve) && IsTravelling(InUnit))
    {
        return nullptr;
    }
    const EPlaygroundActionType Wanted = InEnemySlot ? EPlaygroundActionType::ActiveToEnemySlot : EPlaygroundActionType::Active;
    for (UPlaygroundActionBase* Action : Actions)
    {
        // The tests run left to right and stop at the first failure, so CheckCanDoAction is asked
        // only about actions whose DidDoAction already accepted the move. The first action to pass
        // them all is returned and later ones are not asked.
        if (IsValid(Action) && Action->IsAllowedInConflict() && Action->ActionType == Wanted &&
            Action->DidDoAction(InUnit, InOldSlot, InNewSlot, InOldUnit) && Action->CheckCanDoAction(InUnit, InNewSlot))
        {
            return Action;
        }
    }
    return nullptr;
}

bool AConflictResolutionState::IsDoingDelayedAction(UUnitBase* InUnit) const
{
    return Actions.ContainsByPredicate([InUnit](const UPlaygroundActionBase* Action) { return IsValid(Action) && Action->IsDoingDelayedAction(InUnit); });
}

// Cancels at most one delayed entry. The search ends at the first action holding the unit, and the
// result tells whether one was found.
bool AConflictResolutionState::RemoveDelayedAction(UUnitBase* InUnit)
{
    for (UPlaygroundActionBase* Action : Actions)
    {
        if (!IsValid(Action))
        {
            continue;
        }
        const int32 Index = Action->DelayedActions.IndexOfByPredicate([InUnit](const FDelayedPlaygroundAction& Entry) { return Entry.Unit.Get() == InUnit; });
        if (Index != INDEX_NONE)
        {
            // The slot is read before RemoveAt because the entry is gone afterwards.
            // DelayCancelled runs last, so it already sees the list without that entry.
            UPlaygroundSlot* Slot = Action->DelayedActions[Index].Slot.Get();
            Action->DelayedActions.RemoveAt(Index);
            Action->DelayCancelled(InUnit, Slot);
            return true;
        }
    }
    return false;
}

bool AConflictResolutionState::TryPassiveAction(UUnitBase* InUnit)
{
    // Unlike GetActionToTrigger, there is no exception for reserve moves here: a travelling unit
    // gets no passive action at all.
    if (!IsValid(InUnit) || !InUnit->PlaygroundActor.IsValid() || IsTravelling(InUnit))
    {
        return false;
    }
    UPlaygroundSlot* Standing = GetStandingSlot(InUnit);
    for (UPlaygroundActionBase* Action : Actions)
    {
        // One call activates one passive action at most, namely the first in array order that
        // accepts the unit where it stands.
        if (IsValid(Action) && Action->IsAllowedInConflict() && Action->ActionType == EPlaygroundActionType::Passive &&
            Action->CheckCanDoAction(InUnit, Standing))
        {
            Action->DoActivateAction(InUnit, Standing, false);
            return true;
        }
    }
    return false;
}

bool AConflictResolutionState::GetHudActions(TArray<UPlaygroundActionBase*>& OutActions) const
{
    OutActions.Reset();
    TArray<UUnitBase*> Alive;
    TArray<UUnitBase*> Dead;
    // GetPlayerUnits fills both lists, but only the living units are asked below.
    GetPlayerUnits(Alive, Dead);
    for (UPlaygroundActionBase* Action : Actions)
    {
        if (!IsValid(Action) || Action->ActionType != EPlaygroundActionType::ShowInActionList || !Action->IsAllowedInConflict())
        {
            continue;
        }
        for (UUnitBase* Unit : Alive)
        {
            // One able unit is enough to list the action, so the search stops there. The trait and
            // the ability must belong to the same unit: one with the trait and another with the
            // ability do not add up.
            if (Action->PassesTrait(Unit) && Action->CanEverDoAction(Unit))
            {
                OutActions.AddUnique(Action);
                break;
            }
        }
    }
    return !OutActions.IsEmpty();
}

// Applies the tests of GetHudActions to a single unit. An invalid unit yields false and an empty
// list.
bool AConflictResolutionState::GetHudActionsForUnit(UUnitBase* InUnit, TArray<UPlaygroundActionBase*>& OutActions) const
{
    OutActions.Reset();
    if (!IsValid(InUnit))
    {
        return false;
    }
    for (UPlaygroundActionBase* Action : Actions)
    {
        if (IsValid(Action) && Action->ActionType == EPlaygroundActionType::ShowInActionList && Action->IsAllowedInConflict() &&
            Action->PassesTrait(InUnit) && Action->CanEverDoAction(InUnit))
        {
            OutActions.Add(Action);
        }
    }
    return !OutActions.IsEmpty();
}

// The conflict type comes in as a parameter rather than from this state, so a unit can be asked
// about either type whatever is being fought now.
bool AConflictResolutionState::GetActionDatasForUnit(UUnitBase* InUnit, bool SocialConflict, TArray<UPlaygroundActionData*>& OutActions) const
{
    OutActions.Reset();
    if (!IsValid(InUnit))
    {
        return false;
    }
    for (const auto& [Data, Class] : LoadActionKinds())
    {
        // The default object carries the class settings, so no action has to be created just to
        // read them.
        auto* Defaults = Cast<UPlaygroundActionBase>(Class->GetDefaultObject());
        if (!UPlaygroundActionBase::IsAllowedInConflict(Defaults->AllowedConflictType, SocialConflict))
        {
            continue;
        }
        // List actions are offered to everyone without a trait; the others only through one.
        const bool TraitHolds = Defaults->ActionType == EPlaygroundActionType::ShowInActionList
                                    ? Defaults->PassesTrait(InUnit)
                                    : Defaults->RequiredTrait && InUnit->HasTrait(Defaults->RequiredTrait);
        if (TraitHolds && Defaults->CanEverDoAction(InUnit))
        {
            OutActions.Add(Data);
        }
    }
    return !OutActions.IsEmpty();
}

// Works from traits alone, without a unit. An action with no required trait is left out even if it
// would be open to everyone, because the list shows what the given traits add.
bool AConflictResolutionState::GetActionsForTraits(const TArray<UCharacterTraitData*>& InTraits, bool SocialConflict,
                                                   TArray<UPlaygroundActionData*>& OutActions) const
{
    OutActions.Reset();
    for (const auto& [Data, Class] : LoadActionKinds())
    {
        const auto* Defaults = Cast<UPlaygroundActionBase>(Class->GetDefaultObject());
        if (UPlaygroundActionBase::IsAllowedInConflict(Defaults->AllowedConflictType, SocialConflict) && Defaults->RequiredTrait &&
            InTraits.Contains(Defaults->RequiredTrait))
        {
            OutActions.Add(Data);
        }
    }
    return !OutActions.IsEmpty();
}

void AConflictResolutionState::UpdateActionDelays(float DeltaTime)
{
    // Walks a copy, so a delayed action that changes Actions while it runs cannot upset the loop.
    // IsValid is asked at each step because an earlier action may have invalidated a later one.
    for (UPlaygroundActionBase* Action : TArray<UPlaygroundActionBase*>(Actions))
    {
        if (IsValid(Action))
        {
            Action->UpdateDelayedActions(DeltaTime);
        }
    }
}

void AConflictResolutionState::UpdateActionCooldowns()
{
    for (UPlaygroundActionBase* Action : Actions)
    {
        if (IsValid(Action))
        {
            Action->UpdateCooldowns();
        }
    }
}
