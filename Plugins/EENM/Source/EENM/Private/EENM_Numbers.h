#pragma once

#include "CoreMinimal.h"

namespace EENM_Numbers
{
// Truncation toward zero for timers, weights and recorded values: not-a-number gives 0 and a
// value past the 32-bit range stays at the nearer end, so an overflow never turns a large
// number into the most negative one.
inline int32 TruncSaturated(double Value)
{
    if (FMath::IsNaN(Value))
    {
        return 0;
    }
    if (Value >= 2147483647.0)
    {
        return MAX_int32;
    }
    if (Value <= -2147483648.0)
    {
        return MIN_int32;
    }
    return FMath::TruncToInt(Value);
}

// Weights loaded from a save may sit at the ends of the range; sums stay there.
inline int32 AddSaturated(int32 A, int64 B)
{
    return static_cast<int32>(FMath::Clamp<int64>(static_cast<int64>(A) + B, MIN_int32, MAX_int32));
}
} // namespace EENM_Numbers
