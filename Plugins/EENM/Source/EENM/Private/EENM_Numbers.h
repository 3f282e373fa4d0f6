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
} // namespace EENM_Numbers
