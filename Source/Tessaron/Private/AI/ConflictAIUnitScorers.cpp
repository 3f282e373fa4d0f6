/*
 * Answers single questions about the currently selected unit, as a number or a yes or no written
 * to Return, for use as scorers of a conflict action. They fetch the unit, its slot or the
 * selected playground afresh on each call and change nothing but Return. Questions about the
 * surroundings go over the slots linked to a slot and look at the live units on them.
 * GetGoodAgainstSlots and IsBadAgainstSlot take unit and place as parameters instead, and the two
 * scorers about possible moves build on them.
 */
#include "AI/ConflictAIActionNode.h"

#include "Characters/UnitData.h"
#include "Conflicts/ConflictResolutionState.h"

namespace
{
UUnitBase* LiveOccupant(const UPlaygroundSlot* InSlot)
{
    UUnitBase* Unit = InSlot ? InSlot->Unit.Get() : nullptr;
    return IsValid(Unit) ? Unit : nullptr;
}

// A built board turns its objective ground neutral, so the slot's class tells it too.
bool IsObjective(const UPlaygroundSlot* InSlot)
{
    return InSlot && (InSlot->Type == EPlaygroundSlotType::O || AConflictResolutionState::IsObjectiveSlot(InSlot));
}

// The slot is linked to an objective slot.
bool BordersObjective(const UPlaygroundSlot* InSlot)
{
    // InSlot is used unchecked. The caller has already found a live occupant on it, which rules
    // out null.
    TArray<UPlaygroundSlot*> Around;
    InSlot->GetConnectedSlots(Around);
    return Around.ContainsByPredicate(IsObjective);
}
} // namespace

// A unit that uses social stamina is measured by that instead of its health. One that stands on no
// slot scores 0, whatever its health.
void UConflictAIActionNode::Unit_Health(float& Return) const
{
    const UUnitBase* Unit = GetLiveSelectedUnit();
    Return = Unit && GetSelectedUnitSlot() ? (Unit->UseSocialStamina ? Unit->SocialStamina : Unit->Health) : 0.f;
}

// The playground's damage effect for the unit scales its attack value: an effect of 1.5 and an
// attack of 10 give 15. If the unit, its data, its slot or the conflict is missing, the score is
// 0.
void UConflictAIActionNode::Unit_Attack(float& Return) const
{
    UUnitBase* Unit = GetLiveSelectedUnit();
    const UUnitData* Data = Unit ? Unit->GetUnitData() : nullptr;
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    Return = Data && Conflict && GetSelectedUnitSlot()
                 ? Conflict->GetPlaygroundEffect(Unit, EPlaygroundEffect::Damage, nullptr, false) * Data->PlaygroundAttack
                 : 0.f;
}

// Works like Unit_Attack with the defense effect and value, so an effect of 0.5 on a defense of 20
// gives 10.
void UConflictAIActionNode::Unit_Defense(float& Return) const
{
    UUnitBase* Unit = GetLiveSelectedUnit();
    const UUnitData* Data = Unit ? Unit->GetUnitData() : nullptr;
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    Return = Data && Conflict && GetSelectedUnitSlot()
                 ? Conflict->GetPlaygroundEffect(Unit, EPlaygroundEffect::Defense, nullptr, false) * Data->PlaygroundDefense
                 : 0.f;
}

// The advantage has to be one-sided. If both units have a special ability against each other, or
// neither has, this and Unit_IsBadAgainstCurrentEnemy are both false.
void UConflictAIActionNode::Unit_IsGoodAgainstCurrentEnemy(bool& Return) const
{
    const UUnitBase* Unit = GetLiveSelectedUnit();
    const UUnitBase* Enemy = Unit ? Unit->Enemy.Get() : nullptr;
    Return = IsValid(Enemy) && Unit->HasSpecialAbilityAgainst(Enemy, false) && !Enemy->HasSpecialAbilityAgainst(Unit, false);
}

void UConflictAIActionNode::Unit_IsBadAgainstCurrentEnemy(bool& Return) const
{
    const UUnitBase* Unit = GetLiveSelectedUnit();
    const UUnitBase* Enemy = Unit ? Unit->Enemy.Get() : nullptr;
    Return = IsValid(Enemy) && Enemy->HasSpecialAbilityAgainst(Unit, false) && !Unit->HasSpecialAbilityAgainst(Enemy, false);
}

void UConflictAIActionNode::Unit_IsIdling(bool& Return) const
{
    const UUnitBase* Unit = GetLiveSelectedUnit();
    Return = Unit && Unit->IsPlaygroundIdling();
}

// Compares the playground object behind the unit's slot with the selected one. A missing slot or
// playground gives false.
void UConflictAIActionNode::Unit_IsInPlayground(bool& Return) const
{
    const UPlaygroundSlot* Slot = GetSelectedUnitSlot();
    const UPlaygroundBase* Playground = SelectedPlayground.Get();
    Return = Slot && IsValid(Playground) && Slot->GetPlaygroundBase() == Playground;
}

void UConflictAIActionNode::Unit_IsInReserve(bool& Return) const
{
    const UPlaygroundSlot* Slot = GetSelectedUnitSlot();
    Return = Slot && Slot->IsReserve;
}

// Not the plain opposite of Unit_IsInReserve: for a unit without a slot both are false.
void UConflictAIActionNode::Unit_NotInReserve(bool& Return) const
{
    const UPlaygroundSlot* Slot = GetSelectedUnitSlot();
    Return = Slot && !Slot->IsReserve;
}

void UConflictAIActionNode::Unit_HasNoEnemiesItIsFighting(bool& Return) const
{
    UUnitBase* Unit = GetLiveSelectedUnit();
    const UPlaygroundSlot* Slot = GetSelectedUnitSlot();
    Return = false;
    if (!Unit || !Slot)
    {
        return;
    }
    // From here on the answer is true until an enemy is found, so a slot without a template or
    // conflict also counts as having none.
    Return = true;
    const UPlaygroundTemplate* Template = Slot->GetPlayground();
    const AConflictResolutionState* Conflict = Slot->GetConflictResolution();
    if (!Template || !Conflict)
    {
        return;
    }
    for (const UPlaygroundSlot* Other : Template->Slots)
    {
        UUnitBase* Enemy = LiveOccupant(Other);
        // An enemy counts as being fought if it stands on a linked slot or the unit can reach it
        // with a ranged attack. The link is tested first, which spares the range check for
        // neighbours.
        if (Enemy && Enemy != Unit && Conflict->AreEnemies(Unit, Enemy) && (Slot->IsConnectedToSlot(Other) || Conflict->CanRangeAttack(Unit, Enemy, false)))
        {
            Return = false;
            return;
        }
    }
}

// One unhelped objective is enough. If the unit borders two and a relative stands beside only the
// first, the second still makes the answer true. Units in reserve are never counted as attacking.
void UConflictAIActionNode::Unit_AloneAttackingObjective(bool& Return) const
{
    const UUnitBase* Unit = GetLiveSelectedUnit();
    const UPlaygroundSlot* Slot = GetSelectedUnitSlot();
    Return = false;
    if (!Unit || !Slot || Slot->IsReserve)
    {
        return;
    }
    TArray<UPlaygroundSlot*> Around;
    Slot->GetConnectedSlots(Around);
    for (const UPlaygroundSlot* Objective : Around)
    {
        if (!IsObjective(Objective))
        {
            continue;
        }
        TArray<UPlaygroundSlot*> AroundObjective;
        Objective->GetConnectedSlots(AroundObjective);
        const bool Helped = AroundObjective.ContainsByPredicate([Unit](const UPlaygroundSlot* Near) {
            const UUnitBase* Other = LiveOccupant(Near);
            // The unit itself has to be left out, since it stands next to the objective and would
            // otherwise pass as its own helper.
            return Other && Other != Unit && Other->GetFamily() == Unit->GetFamily();
        });
        if (!Helped)
        {
            Return = true;
            return;
        }
    }
}

void UConflictAIActionNode::Unit_IsBlockingEnemyFromAttackingObjective(bool& Return) const
{
    UUnitBase* Unit = GetLiveSelectedUnit();
    const UPlaygroundSlot* Slot = GetSelectedUnitSlot();
    const AConflictResolutionState* Conflict = Slot ? Slot->GetConflictResolution() : nullptr;
    Return = false;
    // Conflict is taken from the slot, so a valid Conflict also means that Slot is not null below.
    if (!Unit || !Conflict)
    {
        return;
    }
    TArray<UPlaygroundSlot*> Around;
    Slot->GetConnectedSlots(Around);
    // It is enough that one linked slot holds a live enemy and is itself linked to an objective.
    // The unit's own slot need not border the objective.
    Return = Around.ContainsByPredicate([Unit, Conflict](const UPlaygroundSlot* Near) {
        UUnitBase* Enemy = LiveOccupant(Near);
        return Enemy && Conflict->AreEnemies(Unit, Enemy) && BordersObjective(Near);
    });
}

void UConflictAIActionNode::Unit_CanOnlyMoveSlotWhereIsBadAgainstEnemy(bool& Return) const
{
    Return = true;
    UUnitBase* Unit = GetLiveSelectedUnit();
    const UPlaygroundBase* Playground = SelectedPlayground.Get();
    if (!Unit || !IsValid(Playground) || !Playground->Playground)
    {
        return;
    }
    for (UPlaygroundSlot* Slot : Playground->Playground->Slots)
    {
        // Only slots the unit can use are weighed. The first of them with no bad enemy beside it
        // settles the answer as false.
        if (Slot && Slot->CanUnitUseSlot(Unit, true, false) && !IsBadAgainstSlot(Unit, Slot))
        {
            Return = false;
            return;
        }
    }
}

void UConflictAIActionNode::Unit_PossibleToMoveSlotWhereIsGoodAgainstEnemy(bool& Return) const
{
    UUnitBase* Unit = GetLiveSelectedUnit();
    UPlaygroundBase* Playground = SelectedPlayground.Get();
    // The list is needed only for the call; the answer is whether it holds anything.
    TArray<UPlaygroundSlot*> Slots;
    Return = Unit && IsValid(Playground) && GetGoodAgainstSlots(Unit, Playground, Slots);
}

// Looks at each slot the unit could use and collects the neighbouring slots whose enemies it has a
// one-sided advantage over. OutSlots therefore holds the enemies' slots, not the ones to move to.
bool UConflictAIActionNode::GetGoodAgainstSlots(UUnitBase* InUnit, UPlaygroundBase* InPlayground, TArray<UPlaygroundSlot*>& OutSlots)
{
    OutSlots.Reset();
    const AConflictResolutionState* Conflict = IsValid(InPlayground) ? InPlayground->GetConflictResolution() : nullptr;
    if (!IsValid(InUnit) || !Conflict || !InPlayground->Playground)
    {
        return false;
    }
    TArray<UPlaygroundSlot*> Around;
    for (UPlaygroundSlot* Slot : InPlayground->Playground->Slots)
    {
        if (!Slot || !Slot->CanUnitUseSlot(InUnit, true, false))
        {
            continue;
        }
        Slot->GetConnectedSlots(Around);
        for (UPlaygroundSlot* Near : Around)
        {
            UUnitBase* Enemy = LiveOccupant(Near);
            if (Enemy && Conflict->AreEnemies(InUnit, Enemy) && InUnit->HasSpecialAbilityAgainst(Enemy, false) &&
                !Enemy->HasSpecialAbilityAgainst(InUnit, false))
            {
                // Two usable slots can border the same enemy, whose slot should still be listed
                // once.
                OutSlots.AddUnique(Near);
            }
        }
    }
    return !OutSlots.IsEmpty();
}

// One neighbouring enemy with a one-sided advantage over the unit makes the slot bad. Without a
// valid slot, unit or conflict the answer is false, which callers read as not bad.
bool UConflictAIActionNode::IsBadAgainstSlot(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    const AConflictResolutionState* Conflict = IsValid(InSlot) ? InSlot->GetConflictResolution() : nullptr;
    if (!IsValid(InUnit) || !Conflict)
    {
        return false;
    }
    TArray<UPlaygroundSlot*> Around;
    InSlot->GetConnectedSlots(Around);
    return Around.ContainsByPredicate([InUnit, Conflict](const UPlaygroundSlot* Near) {
        UUnitBase* Enemy = LiveOccupant(Near);
        return Enemy && Conflict->AreEnemies(InUnit, Enemy) && Enemy->HasSpecialAbilityAgainst(InUnit, false) && !InUnit->HasSpecialAbilityAgainst(Enemy, false);
    });
}
