/*
 * Sets up three morale modifiers and decides when each applies to a unit. The constructors fix the
 * value, the length and the titles for military and social conflicts; the hooks only answer yes or
 * no and change nothing. One reacts to the loss of a comrade, and the other two weigh teammates
 * against enemies, by number or by remaining health.
 */
#include "Conflicts/CampaignMoraleModifiers.h"

#include "Characters/UnitBase.h"

namespace
{
bool IsComrade(const UUnitBase* InUnit, const UUnitBase* Other)
{
    // The family must be set as well as equal, or two units without a family would pass as
    // comrades. A unit is not its own comrade.
    return InUnit && Other && InUnit != Other && InUnit->GetFamily() && InUnit->GetFamily() == Other->GetFamily();
}

// Adds the health fractions up instead of averaging them, so numbers count too: three units at
// half health give 1.5 and outweigh one unhurt unit at 1.0. A null unit adds nothing.
float ShareOfStrength(const TArray<UUnitBase*>& InUnits)
{
    float Share = 0.f;
    for (const UUnitBase* Unit : InUnits)
    {
        Share += Unit ? Unit->GetHealthFraction() : 0.f;
    }
    return Share;
}
} // namespace

UFallenComradeMorale::UFallenComradeMorale()
{
    Value = -10;
    Length = 10.f;
    MaxStackValue = 3;
    ImplementsOnUnitDead = true;
    ImplementsOnUnitSocialStaminaDepleted = true;
    MilitaryTitle.Text = FText::FromString("A comrade fell");
    SocialTitle.Text = FText::FromString("An ally was silenced");
}

bool UFallenComradeMorale::OnUnitDead_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* DeadUnit) const
{
    return IsComrade(InUnit, DeadUnit);
}

bool UFallenComradeMorale::OnUnitSocialStaminaDepleted_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit,
                                                                      UUnitBase* VictimUnit) const
{
    return IsComrade(InUnit, VictimUnit);
}

UOutnumberedMorale::UOutnumberedMorale()
{
    Value = -15;
    Length = 0.f;
    ImplementsOnPlaygroundUnitsChanged = true;
    MilitaryTitle.Text = FText::FromString("Outnumbered");
    SocialTitle.Text = FText::FromString("Shouted down");
}

bool UOutnumberedMorale::OnPlaygroundUnitsChanged_Implementation(AConflictResolutionState* InState, UPlaygroundBase* InPlayground, UUnitBase* InUnit,
                                                                 const TArray<UUnitBase*>& InTeammates, const TArray<UUnitBase*>& InEnemies) const
{
    // Equal numbers are not outnumbered: three against three gives false, three against four gives
    // true.
    return InEnemies.Num() > InTeammates.Num();
}

UEmboldenedMorale::UEmboldenedMorale()
{
    Value = 10;
    Length = 0.f;
    MilitaryTitle.Text = FText::FromString("Emboldened");
    SocialTitle.Text = FText::FromString("Carrying the room");
}

bool UEmboldenedMorale::OnTotalUnitsHealthChanged_Implementation(AConflictResolutionState* InState, UPlaygroundBase* InPlayground, UUnitBase* InUnit,
                                                                 const TArray<UUnitBase*>& InTeammates, const TArray<UUnitBase*>& InEnemies) const
{
    // The check for enemies is needed because an empty side sums to 0, which a single living
    // teammate would beat. Equal shares give false.
    return !InEnemies.IsEmpty() && ShareOfStrength(InTeammates) > ShareOfStrength(InEnemies);
}
