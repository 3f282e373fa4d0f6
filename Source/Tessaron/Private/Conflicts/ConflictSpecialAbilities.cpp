/*
 * Decides whether a unit's special abilities apply to an opponent or to the playground itself. The
 * ranged attack check passes each suitable damage ability through the general use check, which
 * tests ammo, then distance, then tags. The comparison between two units runs its own loop and
 * ignores distance. Both paths need the ammo array to run parallel to the ability array.
 */
#include "Characters/UnitBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/SpecialAbility.h"

bool AConflictResolutionState::CanUseSpecialAbility(UUnitBase* InUnit, USpecialAbility* InAbility, UUnitBase* InTarget, bool AgainstPlayground) const
{
    if (!IsValid(InUnit) || !IsValid(InAbility))
    {
        return false;
    }
    if (InAbility->UsesAmmo)
    {
        const int32 Index = InUnit->PlaygroundSpecialAbilities.Find(InAbility);
        // Ammo is looked up by the ability's position, so an ability the unit does not hold is
        // refused, as is a missing entry or a count of 0.
        if (Index == INDEX_NONE || !InUnit->PlaygroundSpecialAbilitiesAmmo.IsValidIndex(Index) || InUnit->PlaygroundSpecialAbilitiesAmmo[Index] <= 0)
        {
            return false;
        }
    }
    const bool LiveTarget = IsValid(InTarget);
    // A MaxDistance of 0 means no limit, and a path exactly as long as the limit still passes.
    // Without a valid target, distance is not tested.
    if (LiveTarget && InAbility->MaxDistance > 0 &&
        GetPathLength(InUnit, GetStandingSlot(InUnit), GetStandingSlot(InTarget)) > InAbility->MaxDistance)
    {
        return false;
    }
    if (InAbility->TargetAll || !InAbility->HasGoodAgainsTags())
    {
        return true;
    }
    // One match is enough, so a playground with fitting tags allows the ability even when the
    // target's tags do not fit.
    return (AgainstPlayground && InAbility->IsGoodAgainst(PlaygroundBaseTags)) || (LiveTarget && InAbility->IsGoodAgainst(InTarget->PlaygroundTags));
}

bool AConflictResolutionState::CanRangeAttack(UUnitBase* InUnit, UUnitBase* InAgainst, bool AgainstPlayground) const
{
    if (!IsValid(InUnit))
    {
        return false;
    }
    for (USpecialAbility* Ability : InUnit->PlaygroundSpecialAbilities)
    {
        if (IsValid(Ability) && (Ability->Effect == EPlaygroundEffect::Damage || Ability->Effect == EPlaygroundEffect::DamageSpeed) &&
            Ability->RangedAttack != EPlaygroundRanged::MeleeOnly && CanUseSpecialAbility(InUnit, Ability, InAgainst, AgainstPlayground))
        {
            return true;
        }
    }
    return false;
}

bool UUnitBase::HasSpecialAbilityAgainst(const UUnitBase* InUnit, bool IgnoreWithDisableVisualCompare) const
{
    if (!IsValid(InUnit))
    {
        return false;
    }
    for (int32 Index = 0; Index < PlaygroundSpecialAbilities.Num(); ++Index)
    {
        const USpecialAbility* Ability = PlaygroundSpecialAbilities[Index];
        if (!IsValid(Ability) || (IgnoreWithDisableVisualCompare && Ability->DisableVisualCompare) || Ability->Effect == EPlaygroundEffect::MovementSpeed)
        {
            continue;
        }
        if (Ability->UsesAmmo && (!PlaygroundSpecialAbilitiesAmmo.IsValidIndex(Index) || PlaygroundSpecialAbilitiesAmmo[Index] <= 0))
        {
            return false;
        }
        if (Ability->HasGoodAgainsTags() && Ability->IsGoodAgainst(InUnit->PlaygroundTags))
        {
            return true;
        }
    }
    return false;
}
