/*
 * Holds the arithmetic of scoring and the draw that favours children in proportion to their
 * scores. MakePool filters the children, a lone survivor wins outright, and otherwise PickFromPool
 * walks the running totals up to the drawn number. PickWeighted takes its random number from the
 * caller and so is repeatable, while DrawWeighted takes one from FMath::Rand.
 */
#include "UtilityAIScoring.h"

#include "UtilityAIBaseNode.h"

#include <bit>
#include <cmath>

namespace
{
// The entries the draw is made among, and their total.
struct FDrawPool
{
    TArray<UtilityAIScoring::FScoredChild> Entries;
    int64 Total = 0;
};

FDrawPool MakePool(const TArray<UtilityAIScoring::FScoredChild>& Children)
{
    FDrawPool Pool;
    for (const UtilityAIScoring::FScoredChild& Child : Children)
    {
        if (Child.Score >= 1)
        {
            Pool.Entries.Add(Child);
        }
    }
    // Flagged nodes step back as soon as there is another candidate. Scores below 1 are already
    // gone, so a worthless sibling does not push them out. If all of several candidates are
    // flagged, the pool ends up empty and nothing is drawn.
    if (Pool.Entries.Num() > 1)
    {
        Pool.Entries.RemoveAll([](const UtilityAIScoring::FScoredChild& Child) { return Child.Node && Child.Node->OnlySelectIfOnlyValid; });
    }
    for (const UtilityAIScoring::FScoredChild& Child : Pool.Entries)
    {
        Pool.Total += Child.Score;
    }
    return Pool;
}

UUtilityAIBaseNode* PickFromPool(const FDrawPool& Pool, int32 Random15)
{
    const int32 Drawn = UtilityAIScoring::ScaleDraw15(Random15, UtilityAIScoring::Saturate(Pool.Total));
    int64 Running = 0;
    for (const UtilityAIScoring::FScoredChild& Child : Pool.Entries)
    {
        Running += Child.Score;
        // Strictly greater, so each child owns as many draws as its score. With scores 10, 30 and
        // 60, draws 0 to 9 pick the first, 10 to 39 the second and 40 to 99 the third.
        if (Running > Drawn)
        {
            return Child.Node;
        }
    }
    return nullptr;
}
} // namespace

namespace UtilityAIScoring
{
int32 Saturate(int64 Value)
{
    return static_cast<int32>(FMath::Clamp<int64>(Value, MIN_int32, MAX_int32));
}

float ScaleToUnit(float Value, float Min, float Max)
{
    // An empty range would divide by 0, so it acts as a step: 1 above Min, 0 at or below it.
    if (Max == Min)
    {
        return Value > Min ? 1.f : 0.f;
    }
    // Min may lie above Max, which reverses the scale: 2.5 between 10 and 0 gives 0.75.
    const float T = (Value - Min) / (Max - Min);
    // Comparisons with NaN are false, so Clamp cannot be relied on to remove it, and converting it
    // to int32 later would be undefined.
    if (std::isnan(T))
    {
        return 0.f;
    }
    return FMath::Clamp(T, 0.f, 1.f);
}

// Expects T from 0 to 1, as ScaleToUnit returns it. At 0.25, SmoothStart2 gives 0.0625 and
// SmoothStop2 gives 0.4375.
float ApplyCurve(EAICurve Curve, float T)
{
    switch (Curve)
    {
    case EAICurve::LinearReverse:
        return 1.f - T;
    case EAICurve::SmoothStart2:
        return T * T;
    case EAICurve::SmoothStart2Reverse:
        return 1.f - T * T;
    case EAICurve::SmoothStop2:
        return 1.f - (1.f - T) * (1.f - T);
    case EAICurve::SmoothStop2Reverse:
        return (1.f - T) * (1.f - T);
    case EAICurve::SmoothStep:
        return T * T * (3.f - 2.f * T);
    case EAICurve::SmoothStepReverse:
    {
        const float U = 1.f - T;
        return U * U * (3.f - 2.f * U);
    }
    case EAICurve::Linear:
    default:
        return T;
    }
}

int32 ScaleScore(int32 Score, float T)
{
    const float Product = static_cast<float>(Score) * T;
    // float(MAX_int32) is 2^31, which no int32 holds.
    if (Product >= 2147483648.f)
    {
        return MAX_int32;
    }
    // Strict, unlike the upper test, because -2^31 itself fits an int32.
    if (Product < -2147483648.f)
    {
        return MIN_int32;
    }
    return static_cast<int32>(Product);
}

// Maps the low 15 bits of Random15 to an index from 0 to Count - 1: 16384 with a Count of 100
// gives 50.
int32 ScaleDraw15(int32 Random15, int32 Count)
{
    if (Count <= 0)
    {
        return 0;
    }
    const float NearInverse = std::bit_cast<float>(0x38000100u);
    const float Scaled = static_cast<float>(Random15 & 0x7FFF) * NearInverse * static_cast<float>(Count);
    // float(Count) may round above Count for large totals.
    const int64 Drawn = Scaled >= 2147483648.f ? MAX_int32 : static_cast<int64>(Scaled);
    // The highest draw, 32767, scales to Count itself, so it is held at the last index, 99 for a
    // Count of 100.
    return static_cast<int32>(FMath::Min<int64>(Drawn, Count - 1));
}

int32 RandomIndex15(int32 Count)
{
    return ScaleDraw15(FMath::Rand(), Count);
}

UUtilityAIBaseNode* PickWeighted(const TArray<FScoredChild>& Children, int32 Random15)
{
    const FDrawPool Pool = MakePool(Children);
    if (Pool.Entries.Num() == 1)
    {
        return Pool.Entries[0].Node;
    }
    return Pool.Total > 0 ? PickFromPool(Pool, Random15) : nullptr;
}

UUtilityAIBaseNode* DrawWeighted(const TArray<FScoredChild>& Children)
{
    const FDrawPool Pool = MakePool(Children);
    // A lone candidate uses up no random number, so the sequence of later draws does not shift.
    if (Pool.Entries.Num() == 1)
    {
        return Pool.Entries[0].Node;
    }
    return Pool.Total > 0 ? PickFromPool(Pool, FMath::Rand()) : nullptr;
}
} // namespace UtilityAIScoring
