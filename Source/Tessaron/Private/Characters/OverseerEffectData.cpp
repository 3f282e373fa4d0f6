#include "Characters/OverseerEffectData.h"

#include "Math/MathUtility.h"

float UOverseerEffectData::GetMultiplier(const TArray<float>& Table, int32 SkillValue)
{
    // Content is expected to fill all 21 entries; a short table reads as no effect.
    const int32 Index = FMath::Clamp(SkillValue, 0, 20);
    return Table.IsValidIndex(Index) && Table.Num() > 20 ? Table[Index] : 0.f;
}
