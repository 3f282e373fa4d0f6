/*
 * Holds a span of time as one signed 64-bit tick count and converts it to and from larger units.
 * The constants give the ticks in each unit, and two families of getters divide by them: GetDays
 * to GetFractionMilli split the span into the parts of a clock reading, while the GetTotal
 * functions express the whole span in a single unit. Arithmetic and comparison work directly on
 * the count, so no rounding enters there.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"

namespace ETimespan
{
inline constexpr int64 TicksPerMillisecond = 10000;
inline constexpr int64 TicksPerSecond = 10000000;
inline constexpr int64 TicksPerMinute = 600000000;
inline constexpr int64 TicksPerHour = 36000000000;
inline constexpr int64 TicksPerDay = 864000000000;
} // namespace ETimespan

// A signed time interval in ticks of 100 nanoseconds.
class FTimespan
{
    int64 Ticks = 0;

public:
    constexpr FTimespan() = default;
    // Explicit, so that a bare number cannot silently become a span of that many ticks.
    explicit constexpr FTimespan(int64 InTicks) : Ticks(InTicks) {}
    FTimespan(int32 Hours, int32 Minutes, int32 Seconds);
    FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds);

    static FTimespan FromDays(double Days);
    static FTimespan FromHours(double Hours);
    static FTimespan FromMinutes(double Minutes);
    static FTimespan FromSeconds(double Seconds);
    static FTimespan FromMilliseconds(double Milliseconds);
    static constexpr FTimespan Zero() { return FTimespan(0); }

    constexpr int64 GetTicks() const { return Ticks; }
    constexpr int32 GetDays() const { return static_cast<int32>(Ticks / ETimespan::TicksPerDay); }
    // Integer division truncates toward zero and % keeps the sign of the dividend, so the parts of
    // a negative span are negative too: -90 minutes gives hours -1 and minutes -30.
    constexpr int32 GetHours() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
    constexpr int32 GetMinutes() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
    constexpr int32 GetSeconds() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
    // Drops the whole seconds first, then cuts the rest to milliseconds: 12345000 ticks leave
    // 2345000, which gives 234.
    constexpr int32 GetFractionMilli() const { return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond); }
    constexpr double GetTotalDays() const { return static_cast<double>(Ticks) / ETimespan::TicksPerDay; }
    constexpr double GetTotalHours() const { return static_cast<double>(Ticks) / ETimespan::TicksPerHour; }
    constexpr double GetTotalMinutes() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMinute; }
    constexpr double GetTotalSeconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerSecond; }
    constexpr double GetTotalMilliseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMillisecond; }
    constexpr bool IsZero() const { return Ticks == 0; }
    constexpr FTimespan GetDuration() const { return FTimespan(Ticks >= 0 ? Ticks : -Ticks); }

    constexpr FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
    constexpr FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
    constexpr FTimespan operator-() const { return FTimespan(-Ticks); }
    FTimespan& operator+=(const FTimespan& Other)
    {
        Ticks += Other.Ticks;
        return *this;
    }
    FTimespan& operator-=(const FTimespan& Other)
    {
        Ticks -= Other.Ticks;
        return *this;
    }
    // Ticks is the sole member, so the defaulted comparison orders spans by length with sign, and
    // == comes with it.
    constexpr auto operator<=>(const FTimespan& Other) const = default;

    // "[-][d.]hh:mm:ss.fff"
    FString ToString() const;
};
