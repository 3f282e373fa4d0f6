#pragma once

#include "Locations/LocationBase.h"
#include "Map/MapManager.h"

#include <cmath>
#include <limits>

namespace TradeRoutes
{
inline bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// Days of a round trip between two fiefdoms at the normal speed, by the map manager of From;
// false when no road or water joins them.
inline bool FindRoundTripDays(ALocationBase* From, ALocationBase* To, float& OutDays)
{
    OutDays = 0.f;
    float Length = 0.f;
    if (!IsLive(From) || !IsLive(To) || !From->FindPathLength(To, Length, true))
    {
        return false;
    }
    AMapManager* Map = From->MapManager.Get();
    OutDays = IsLive(Map) ? 2.f * Map->CalculateTravelDuration(Length, false) : 0.f;
    return true;
}

// A float amount as int32, truncated toward zero; out-of-range and non-finite values saturate
// (NaN gives 0).
inline int32 TruncToInt32(double Value)
{
    if (!(Value == Value))
    {
        return 0;
    }
    const double Truncated = std::trunc(Value);
    if (Truncated >= static_cast<double>(std::numeric_limits<int32>::max()))
    {
        return std::numeric_limits<int32>::max();
    }
    if (Truncated <= static_cast<double>(std::numeric_limits<int32>::min()))
    {
        return std::numeric_limits<int32>::min();
    }
    return static_cast<int32>(Truncated);
}
} // namespace TradeRoutes
