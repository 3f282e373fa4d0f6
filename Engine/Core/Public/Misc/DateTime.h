#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Misc/Timespan.h"

enum class EDayOfWeek : uint8
{
    Monday = 0,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday,
    Sunday
};

// A point in time in ticks of 100 nanoseconds since midnight, 1 January of year 1 (proleptic
// Gregorian calendar), valid for years 1 to 9999.
class FDateTime
{
    int64 Ticks = 0;

public:
    constexpr FDateTime() = default;
    explicit constexpr FDateTime(int64 InTicks) : Ticks(InTicks) {}
    // Out-of-range fields give the zero date; check Validate first when the values come from outside.
    FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);

    // Local time of the machine and universal time.
    static FDateTime Now();
    static FDateTime UtcNow();
    static constexpr FDateTime MinValue() { return FDateTime(0); }
    static FDateTime MaxValue();
    static FDateTime FromUnixTimestamp(int64 UnixTime);
    static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);
    static bool IsLeapYear(int32 Year);
    static int32 DaysInMonth(int32 Year, int32 Month);
    static int32 DaysInYear(int32 Year) { return IsLeapYear(Year) ? 366 : 365; }
    // "YYYY-MM-DDTHH:MM:SS(.sss)(Z|+hh:mm)"; false (unchanged) on bad text.
    static bool ParseIso8601(const char* DateTimeString, FDateTime& OutDateTime);
    // The ToString() form "YYYY.MM.DD-HH.MM.SS".
    static bool Parse(const FString& DateTimeString, FDateTime& OutDateTime);

    constexpr int64 GetTicks() const { return Ticks; }
    int64 ToUnixTimestamp() const;
    FDateTime GetDate() const { return FDateTime(Ticks - Ticks % ETimespan::TicksPerDay); }
    FTimespan GetTimeOfDay() const { return FTimespan(Ticks % ETimespan::TicksPerDay); }
    void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
    int32 GetYear() const;
    int32 GetMonth() const;
    int32 GetDay() const;
    int32 GetDayOfYear() const;
    EDayOfWeek GetDayOfWeek() const;
    int32 GetHour() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
    int32 GetHour12() const;
    int32 GetMinute() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
    int32 GetSecond() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
    int32 GetMillisecond() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMillisecond) % 1000); }
    bool IsAfternoon() const { return GetHour() >= 12; }

    // "%Y.%m.%d-%H.%M.%S".
    FString ToString() const;
    // Codes: %a %A weekday short/long, %w weekday 0..6 (Monday 0), %y %Y year, %b %B month name,
    // %m month 01-12, %d day 01-31, %e day 1-31, %j day of year, %l hour 1-12, %I hour 01-12,
    // %H hour 00-23, %M minute, %S second, %s millisecond 000-999, %p AM/PM, %% a percent sign.
    FString ToString(const char* Format) const;
    // "YYYY-MM-DDTHH:MM:SS.sssZ"
    FString ToIso8601() const;

    FDateTime operator+(const FTimespan& Span) const { return FDateTime(Ticks + Span.GetTicks()); }
    FDateTime operator-(const FTimespan& Span) const { return FDateTime(Ticks - Span.GetTicks()); }
    FTimespan operator-(const FDateTime& Other) const { return FTimespan(Ticks - Other.Ticks); }
    FDateTime& operator+=(const FTimespan& Span)
    {
        Ticks += Span.GetTicks();
        return *this;
    }
    constexpr auto operator<=>(const FDateTime& Other) const = default;
};
