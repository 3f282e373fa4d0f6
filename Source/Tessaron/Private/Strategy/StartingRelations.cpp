/*
 * Turns raw random numbers into fractions, list indices and inclusive ranges for the starting
 * relations.
 */
#include "Strategy/StartingRelations.h"

#include "Math/MathUtility.h"

#include <algorithm>

int32 FStartingRelationsRandom::NextRaw()
{
    return FMath::Rand();
}

float FStartingRelationsRandom::Fraction()
{
    // The mask keeps 15 bits, so the result runs from 0 to 1 with both ends possible.
    return static_cast<float>(NextRaw() & 0x7FFF) / 32767.f;
}

int32 FStartingRelationsRandom::Index(int32 Count)
{
    if (Count <= 0)
    {
        return 0;
    }
    const int64 Scaled = static_cast<int64>(static_cast<double>(Fraction()) * Count);
    // A fraction of exactly 1 would give Count itself: with Count 4, 4 is lowered to 3.
    return static_cast<int32>(std::min<int64>(Scaled, Count - 1));
}

int32 FStartingRelationsRandom::InRange(int32 A, int32 B)
{
    // B - A + 1 may not fit 32 bits: the offset is drawn in 64.
    const int64 Span = static_cast<int64>(B) - A + 1;
    // B below A returns A without drawing a number. Otherwise both ends can occur: -5 to 5 has a
    // span of 11, and a fraction of 1 gives offset 10, hence 5.
    if (Span <= 0)
    {
        return A;
    }
    const int64 Scaled = static_cast<int64>(static_cast<double>(Fraction()) * static_cast<double>(Span));
    return static_cast<int32>(A + std::min<int64>(Scaled, Span - 1));
}
