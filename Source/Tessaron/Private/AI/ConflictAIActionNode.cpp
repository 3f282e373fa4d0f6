/*
 * Keeps the unit, enemy, slot, playground, family and action an AI node has picked in a conflict,
 * and answers yes-or-no questions about them. SelectPositions clears the picks, finds the conflict
 * and runs PrePerformAction, where an override can make new picks. DidSelectPositions then blocks
 * a second selection until a reset clears it, and ResetSelectionCache also runs PostPerformAction
 * to close the round. The picks are weakly held, so the questions look at them afresh and answer
 * no when the object is gone.
 */
#include "AI/ConflictAIActionNode.h"

#include "Characters/CharacterBase.h"
#include "Characters/CompanionBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
template <typename T> T* Live(const TWeakObjectPtr<T>& Weak)
{
    T* Object = Weak.Get();
    return IsValid(Object) ? Object : nullptr;
}
} // namespace

// Only the last active state counts: if that is not a conflict the result is null, even when a
// conflict lies further down the list. A controller that is no family also gives null.
AConflictResolutionState* UConflictAIActionNode::FindConflictFor(const UObject* InController)
{
    const UFamilyBase* Family = Cast<UFamilyBase>(InController);
    const ATessaron_GameState* GameState = Family ? Family->GameState.Get() : nullptr;
    if (!IsValid(GameState) || GameState->ActiveStates.IsEmpty())
    {
        return nullptr;
    }
    return Cast<AConflictResolutionState>(ATessaron_GameState::LiveState(GameState->ActiveStates.Last()));
}

// A controller that is not a family reaches the overridable check as null, so overrides have to
// allow for it. The default accepts it.
bool UConflictAIActionNode::CanPerformAction(UObject* Controller)
{
    return GetCanPerformAction(Cast<UFamilyBase>(Controller));
}

bool UConflictAIActionNode::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    return true;
}

void UConflictAIActionNode::PerformAction_Implementation(UFamilyBase* InFamily)
{
}

void UConflictAIActionNode::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
}

void UConflictAIActionNode::PostPerformAction_Implementation(UFamilyBase* InFamily)
{
}

bool UConflictAIActionNode::IsValidRandomUnit_Implementation(UUnitBase* InUnit)
{
    return true;
}

// By default the score is whatever the node's modifiers give; an override replaces that sum
// altogether unless it calls CalculateUnitScoreFromModifiers itself.
int32 UConflictAIActionNode::CalculateUnitScore_Implementation(UUnitBase* InUnit)
{
    return CalculateUnitScoreFromModifiers(InUnit);
}

void UConflictAIActionNode::SelectPositions(UObject* Controller)
{
    // The picks must stay the same however often they are asked for within a round.
    if (DidSelectPositions)
    {
        return;
    }
    SelectedFamily = nullptr;
    SelectedSlot = nullptr;
    SelectedUnit = nullptr;
    SelectedPlayground = nullptr;
    SelectedEnemy = nullptr;
    SelectedAction = nullptr;
    // Set before PrePerformAction runs, so a nested call returns at the guard above instead of
    // wiping picks just made.
    DidSelectPositions = true;
    // Looked up before the hook, because SetSelectedEnemy reads it when it searches for the
    // enemy's slot.
    ConflictResolution = FindConflictFor(Controller);
    WithCurrentController(Controller, [&] { PrePerformAction(Cast<UFamilyBase>(Controller)); });
}

void UConflictAIActionNode::ResetSelectionCache(UObject* Controller)
{
    Super::ResetSelectionCache(Controller);
    // PostPerformAction pairs with PrePerformAction: it runs only if a selection was made, and
    // once for it, as the flag is cleared first.
    if (DidSelectPositions)
    {
        DidSelectPositions = false;
        WithCurrentController(Controller, [&] { PostPerformAction(Cast<UFamilyBase>(Controller)); });
    }
}

// Unlike ResetSelectionCache, this drops the round without PostPerformAction. The old picks stay
// readable until the next SelectPositions clears them.
void UConflictAIActionNode::ResetSelectionState(UObject* Controller)
{
    Super::ResetSelectionState(Controller);
    DidSelectPositions = false;
}

void UConflictAIActionNode::RemoveInvalidChildNodes()
{
    Super::RemoveInvalidChildNodes();
    DidSelectPositions = false;
}

// The enemy is the starting point, and its family and slot follow if asked for. A null or invalid
// enemy clears those fields instead of leaving values from an earlier pick.
void UConflictAIActionNode::SetSelectedEnemy(UUnitBase* InUnit, bool SetSelectedFamily, bool SetSelectedSlot)
{
    SelectedEnemy = InUnit;
    UUnitBase* Enemy = IsValid(InUnit) ? InUnit : nullptr;
    if (SetSelectedFamily)
    {
        SelectedFamily = Enemy ? Enemy->GetFamily() : nullptr;
    }
    if (SetSelectedSlot)
    {
        UPlaygroundBase* Playground = nullptr;
        UPlaygroundSlot* Slot = nullptr;
        // Finding the slot takes a live conflict as well as an enemy; without either, SelectedSlot
        // becomes null.
        if (const AConflictResolutionState* Conflict = Live(ConflictResolution); Conflict && Enemy)
        {
            Conflict->GetUnitSlot(Enemy, Playground, Slot);
        }
        SelectedSlot = Slot;
    }
}

// The counterpart of SetSelectedEnemy, starting from the slot. An empty slot clears the enemy and
// family that were asked for, but still gives its playground.
void UConflictAIActionNode::SetSelectedSlot(UPlaygroundSlot* InSlot, bool SetSelectedPlayground, bool SetSelectedEnemy, bool SetSelectedFamily)
{
    SelectedSlot = InSlot;
    UPlaygroundSlot* Slot = IsValid(InSlot) ? InSlot : nullptr;
    if (SetSelectedPlayground)
    {
        SelectedPlayground = Slot ? Slot->GetPlaygroundBase() : nullptr;
    }
    if (SetSelectedEnemy)
    {
        SelectedEnemy = Slot ? Slot->Unit.Get() : nullptr;
    }
    if (SetSelectedFamily)
    {
        UUnitBase* Occupant = Slot ? Live(Slot->Unit) : nullptr;
        SelectedFamily = Occupant ? Occupant->GetFamily() : nullptr;
    }
}

UUnitBase* UConflictAIActionNode::GetLiveSelectedUnit() const
{
    return Live(SelectedUnit);
}

// Looked up on each call, not stored with the picks, so it follows the unit when it moves.
UPlaygroundSlot* UConflictAIActionNode::GetSelectedUnitSlot() const
{
    UPlaygroundSlot* Slot = AConflictResolutionState::GetStandingSlot(GetLiveSelectedUnit());
    return IsValid(Slot) ? Slot : nullptr;
}

void UConflictAIActionNode::SelectedEnemyIsPlayer(bool& Return) const
{
    const UUnitBase* Enemy = Live(SelectedEnemy);
    Return = Enemy && Enemy->IsPlayer();
}

void UConflictAIActionNode::SelectedFamilyIsPlayer(bool& Return) const
{
    const UFamilyBase* Family = Live(SelectedFamily);
    Return = Family && Family->bIsPlayer;
}

void UConflictAIActionNode::SelectedSlotIsFrontRow(bool& Return) const
{
    const UPlaygroundSlot* Slot = Live(SelectedSlot);
    Return = Slot && Slot->IsFrontRow();
}

// Not the plain opposite of the front row question: without a live slot both answer false.
void UConflictAIActionNode::SelectedSlotIsBackRow(bool& Return) const
{
    const UPlaygroundSlot* Slot = Live(SelectedSlot);
    Return = Slot && !Slot->IsFrontRow();
}

void UConflictAIActionNode::SelectedUnitIsCharacter(bool& Return) const
{
    Return = Cast<UCharacterBase>(GetLiveSelectedUnit()) != nullptr;
}

void UConflictAIActionNode::SelectedUnitIsCompanion(bool& Return) const
{
    Return = Cast<UCompanionBase>(GetLiveSelectedUnit()) != nullptr;
}

void UConflictAIActionNode::SelectedUnitIsMilitaryUnit(bool& Return) const
{
    Return = Cast<UMilitaryUnitBase>(GetLiveSelectedUnit()) != nullptr;
}

// Compares the action's data, not the action object, so two actions that share the same data both
// match. With no action selected the answer is false, even for a null InAction.
void UConflictAIActionNode::SelectedActionIs(UPlaygroundActionData* InAction, bool& IsSelected) const
{
    const UPlaygroundActionBase* Action = SelectedAction.Get();
    IsSelected = Action && Action->ActionData == InAction;
}

void UConflictAIActionNode::CanSelectedUnitDoAction(bool& Return) const
{
    const UUnitBase* Unit = GetLiveSelectedUnit();
    // Only the pool the unit fights with counts: one that uses social stamina and has 0 of it
    // cannot act, even with Health at 80.
    Return = Unit && Unit->UnitState == EUnitState::Attacking && (Unit->UseSocialStamina ? Unit->SocialStamina : Unit->Health) > 0.f;
}

void UConflictAIActionNode::CanAttackFromSelectedSlot(bool& Return) const
{
    Return = false;
    const UPlaygroundSlot* Slot = Live(SelectedSlot);
    if (!Live(ConflictResolution) || !Slot)
    {
        return;
    }
    TArray<UPlaygroundSlot*> Around;
    Slot->GetConnectedSlots(Around);
    // Opposition is judged by slot type, not by family: a connected slot counts if its type
    // differs from this slot's and a live unit stands on it. Reach beyond connected slots is not
    // considered.
    Return = Around.ContainsByPredicate([Slot](const UPlaygroundSlot* Other) { return Other->Type != Slot->Type && Live(Other->Unit); });
}
