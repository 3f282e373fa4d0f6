/*
 * Sets up the playground actions for moving to a slot, charging an enemy slot, rallying and
 * holding ground. The constructors fix how and how often an action is offered, DidDoAction judges
 * whether a change of slot counts as the action, CanDoAction tests whether it is possible now, and
 * ActivateAction applies the effect. UseSocialStamina decides whether a unit's bonus goes to its
 * social or its military side, and which pool rallying reads.
 */
#include "Conflicts/CampaignPlaygroundActions.h"

#include "Characters/UnitBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundTemplate.h"

namespace
{
// Unit is read without a check, so callers must pass a valid one.
ETraitMultiplier ByPool(const UUnitBase* Unit, ETraitMultiplier Social, ETraitMultiplier Military)
{
    return Unit->UseSocialStamina ? Social : Military;
}
} // namespace

UMoveSlotAction::UMoveSlotAction()
{
    ActionType = EPlaygroundActionType::Active;
    DisengagementRule = EDisengagementRule::DisengageIfWasInBattle;
}

bool UMoveSlotAction::DidDoAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot, UUnitBase* InOldUnit)
{
    // A drop back onto the same slot, or onto none, is not a move.
    return InNewSlot && InNewSlot != InOldSlot;
}

UChargeEnemySlotAction::UChargeEnemySlotAction()
{
    ActionType = EPlaygroundActionType::ActiveToEnemySlot;
    ActionCategory = EPlaygroundActionCategory::Offensive;
    AllowedConflictType = EPlaygroundActionConflict::MilitaryOnly;
    DisengagementRule = EDisengagementRule::NeverDisengage;
    Cooldown = 10.f;
}

bool UChargeEnemySlotAction::DidDoAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot, UUnitBase* InOldUnit)
{
    // The family comparison keeps a change of places within one family from counting as a charge.
    return InNewSlot && InOldUnit && InUnit && InOldUnit->GetFamily() != InUnit->GetFamily();
}

void UChargeEnemySlotAction::ActivateAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    InUnit->AddTraitMultiplier(ByPool(InUnit, ETraitMultiplier::SocialAttack, ETraitMultiplier::MilitaryAttack), AttackBonus, BonusLength, this, false);
}

URallyListAction::URallyListAction()
{
    ActionType = EPlaygroundActionType::ShowInActionList;
    ActionCategory = EPlaygroundActionCategory::Utility;
    ActionDelay = 1.f;
    Cooldown = 10.f;
    MaxUseCount = 2;
}

bool URallyListAction::CanDoAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    const float Current = InUnit->UseSocialStamina ? InUnit->SocialStamina : InUnit->Health;
    // A pool at zero cannot be rallied, and a full one has nothing to regain. Social stamina is
    // measured against GetMaxHealth as well.
    return Current > 0.f && Current < InUnit->GetMaxHealth();
}

void URallyListAction::ActivateAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    const float Current = InUnit->UseSocialStamina ? InUnit->SocialStamina : InUnit->Health;
    // Heals a share of the maximum but no more than is missing: with a maximum of 100, a HealShare
    // of 0.25 and 90 left, the unit gets 10 and not 25. The outer Max keeps a pool above its
    // maximum from turning the heal negative.
    InUnit->HealDuringPlayground(FMath::Max(0.f, FMath::Min(InUnit->GetMaxHealth() * HealShare, InUnit->GetMaxHealth() - Current)));
}

UHoldGroundPassiveAction::UHoldGroundPassiveAction()
{
    ActionType = EPlaygroundActionType::Passive;
    ActionCategory = EPlaygroundActionCategory::Defensive;
    Cooldown = 20.f;
}

bool UHoldGroundPassiveAction::CanDoAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    const AConflictResolutionState* Conflict = ConflictResolutionState.Get();
    // The unit must have settled on a slot outside the reserve, and the slot's type must be the
    // one the conflict gives for this unit.
    return Conflict && InSlot && !InSlot->IsReserve && InSlot->IsSettled() && InSlot->Type == Conflict->GetPlaygroundSlotType(InUnit);
}

void UHoldGroundPassiveAction::ActivateAction_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    InUnit->AddTraitMultiplier(ByPool(InUnit, ETraitMultiplier::SocialDefense, ETraitMultiplier::MilitaryDefense), DefenseBonus, BonusLength, this, false);
}
