#include "Characters/CampaignCharacter.h"

float UCampaignCharacter::CalculateDeathProbability_Implementation() const
{
    return GetDeathChanceAtAge(GetAgeCallable());
}

float UCampaignCharacter::GetDeathChanceAtAge(int32 Age) const
{
    const int32 YearsPast = Age - DeathAgeStart;
    return YearsPast >= 0 ? FMath::Min(MaxDeathChance, BaseDeathChance + static_cast<float>(YearsPast) * DeathChancePerYear) : 0.f;
}
