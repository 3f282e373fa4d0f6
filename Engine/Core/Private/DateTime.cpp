/*
 * Converts between calendar dates, tick counts, Unix time and text. A date is held as ticks of 100
 * nanoseconds since 1 January of year 1; the calendar fields are worked out from them on request
 * by two inverse day-count functions based on 1970. Both parsers check syntax first, then ranges
 * through Validate, and write their output only on success. No time zone is stored, so the caller
 * must know whether a value is UTC or local.
 */
#include "Misc/DateTime.h"


#include <cctype>
#include <chrono>
#include <ctime>

namespace
{
// Days between 1 January of year 1 and 1 January 1970.
constexpr int64 DaysToUnixEpoch = 719162;

// Days since 1970-01-01 of a proleptic Gregorian date (era arithmetic, valid for any year).
int64 DaysFromCivil(int64 Y, int64 M, int64 D)
{
    // January and February count as the end of the year before, which puts the leap day last in
    // the counted year.
    Y -= M <= 2;
    // Makes the division round down for negative years; plain division would round toward zero.
    const int64 Era = (Y >= 0 ? Y : Y - 399) / 400;
    const int64 YearOfEra = Y - Era * 400;
    // Months count from March as 0, and (153 * m + 2) / 5 is the number of days before month m: 0
    // for March, 31 for April, 61 for May.
    const int64 DayOfYear = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
    const int64 DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
    // An era of 400 years has 146097 days. 1970-01-01 counts as year 1969: era 4, year 369, day
    // 306, so 584388 + 135080 - 719468 = 0.
    return Era * 146097 + DayOfEra - 719468;
}

// The inverse of DaysFromCivil. Day 0 becomes 719468: era 4, day 135080 of the era, year 369, day
// 306, month index 10, which is 1 January 1970.
void CivilFromDays(int64 Z, int32& OutYear, int32& OutMonth, int32& OutDay)
{
    Z += 719468;
    const int64 Era = (Z >= 0 ? Z : Z - 146096) / 146097;
    const int64 DayOfEra = Z - Era * 146097;
    // Takes the leap days out of the count first, so that dividing by 365 can't slip into the next
    // year near its end.
    const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
    const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
    const int64 MP = (5 * DayOfYear + 2) / 153;
    OutDay = static_cast<int32>(DayOfYear - (153 * MP + 2) / 5 + 1);
    OutMonth = static_cast<int32>(MP < 10 ? MP + 3 : MP - 9);
    // Undoes the shift for January and February, which were counted with the year before.
    OutYear = static_cast<int32>(YearOfEra + Era * 400 + (OutMonth <= 2));
}

// Starts with Monday to match the index from GetDayOfWeek.
const char* const DayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

// Reads exactly Count digits and moves P past them. The ending zero isn't a digit, so a short text
// stops the loop. After a failure P may have moved partway, so callers give up.
bool ReadDigits(const char*& P, int32 Count, int32& Out)
{
    Out = 0;
    for (int32 i = 0; i < Count; ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(*P)))
        {
            return false;
        }
        Out = Out * 10 + (*P++ - '0');
    }
    return true;
}

bool Expect(const char*& P, char C)
{
    if (*P != C)
    {
        return false;
    }
    ++P;
    return true;
}
} // namespace

FTimespan::FTimespan(int32 Hours, int32 Minutes, int32 Seconds) : FTimespan(0, Hours, Minutes, Seconds) {}

// The parts needn't be in their usual ranges: 90 minutes gives an hour and a half, and negative
// parts subtract.
FTimespan::FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds)
    : Ticks(Days * ETimespan::TicksPerDay + Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute +
            Seconds * ETimespan::TicksPerSecond)
{
}

FTimespan FTimespan::FromDays(double Days)
{
    return FTimespan(static_cast<int64>(Days * ETimespan::TicksPerDay));
}
FTimespan FTimespan::FromHours(double Hours)
{
    return FTimespan(static_cast<int64>(Hours * ETimespan::TicksPerHour));
}
FTimespan FTimespan::FromMinutes(double Minutes)
{
    return FTimespan(static_cast<int64>(Minutes * ETimespan::TicksPerMinute));
}
FTimespan FTimespan::FromSeconds(double Seconds)
{
    return FTimespan(static_cast<int64>(Seconds * ETimespan::TicksPerSecond));
}
FTimespan FTimespan::FromMilliseconds(double Milliseconds)
{
    return FTimespan(static_cast<int64>(Milliseconds * ETimespan::TicksPerMillisecond));
}

FString FTimespan::ToString() const
{
    const FTimespan Duration = GetDuration();
    // The sign comes from Ticks and the fields from the duration, so a minus appears once, in
    // front. The day part is left out when zero: 90 seconds gives "00:01:30.000", 26 hours
    // "1.02:00:00.000".
    FString Result = Ticks < 0 ? FString("-") : FString();
    if (Duration.GetDays() != 0)
    {
        Result += FString::Printf("%d.", Duration.GetDays());
    }
    Result += FString::Printf("%02d:%02d:%02d.%03d", Duration.GetHours(), Duration.GetMinutes(), Duration.GetSeconds(),
                              Duration.GetFractionMilli());
    return Result;
}

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
    if (!Validate(Year, Month, Day, Hour, Minute, Second, Millisecond))
    {
        // An invalid date is not reported; callers that need to know must call Validate first.
        return;
    }
    // DaysFromCivil counts from 1970, so the offset moves the count to year 1.
    const int64 Days = DaysFromCivil(Year, Month, Day) + DaysToUnixEpoch;
    Ticks = Days * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour + Minute * ETimespan::TicksPerMinute +
            Second * ETimespan::TicksPerSecond + Millisecond * ETimespan::TicksPerMillisecond;
}

FDateTime FDateTime::UtcNow()
{
    using namespace std::chrono;
    const int64 SinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // One microsecond is ten ticks.
    return FDateTime(DaysToUnixEpoch * ETimespan::TicksPerDay + SinceEpoch * 10);
}

FDateTime FDateTime::Now()
{
    const FDateTime Utc = UtcNow();
    const std::time_t Seconds = static_cast<std::time_t>(Utc.ToUnixTimestamp());
    std::tm Local{};
    localtime_r(&Seconds, &Local);
    // tm_gmtoff is the offset east of UTC in seconds, with daylight saving included. Adding it to
    // Utc keeps the fraction of a second that time_t drops.
    return Utc + FTimespan::FromSeconds(static_cast<double>(Local.tm_gmtoff));
}

FDateTime FDateTime::MaxValue()
{
    return FDateTime(9999, 12, 31, 23, 59, 59, 999);
}

FDateTime FDateTime::FromUnixTimestamp(int64 UnixTime)
{
    return FDateTime(DaysToUnixEpoch * ETimespan::TicksPerDay +
                     UnixTime * ETimespan::TicksPerSecond);
}

int64 FDateTime::ToUnixTimestamp() const
{
    // Division cuts toward zero, so half a second before 1970 gives 0, not -1.
    return (Ticks - DaysToUnixEpoch * ETimespan::TicksPerDay) / ETimespan::TicksPerSecond;
}

bool FDateTime::IsLeapYear(int32 Year)
{
    // 2000 is a leap year, 1900 is not.
    return (Year % 4 == 0) && (Year % 100 != 0 || Year % 400 == 0);
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
    static const int32 Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12)
    {
        // Zero days makes Validate refuse any day in a month that doesn't exist.
        return 0;
    }
    return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
    return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) && Hour >= 0 &&
           Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 && Millisecond >= 0 && Millisecond <= 999;
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
    CivilFromDays(Ticks / ETimespan::TicksPerDay - DaysToUnixEpoch, OutYear, OutMonth, OutDay);
}

int32 FDateTime::GetYear() const
{
    int32 Y, M, D;
    GetDate(Y, M, D);
    return Y;
}

int32 FDateTime::GetMonth() const
{
    int32 Y, M, D;
    GetDate(Y, M, D);
    return M;
}

int32 FDateTime::GetDay() const
{
    int32 Y, M, D;
    GetDate(Y, M, D);
    return D;
}

int32 FDateTime::GetDayOfYear() const
{
    int32 Y, M, D;
    GetDate(Y, M, D);
    // 1 March 2024 is 60 days after 1 January, so it gives 61.
    return static_cast<int32>(DaysFromCivil(Y, M, D) - DaysFromCivil(Y, 1, 1)) + 1;
}

// Monday is 0. 1970-01-01 is day 719162, which leaves 3 when divided by 7: a Thursday.
EDayOfWeek FDateTime::GetDayOfWeek() const
{
    // 1 January of year 1 was a Monday.
    return static_cast<EDayOfWeek>((Ticks / ETimespan::TicksPerDay) % 7);
}

int32 FDateTime::GetHour12() const
{
    const int32 Hour = GetHour() % 12;
    // Hours 0 and 12 both show as 12; 13 shows as 1.
    return Hour == 0 ? 12 : Hour;
}

FString FDateTime::ToString() const
{
    // This is the layout that Parse reads; milliseconds are lost on the way.
    return ToString("%Y.%m.%d-%H.%M.%S");
}

FString FDateTime::ToString(const char* Format) const
{
    FString Result;
    if (!Format)
    {
        return Result;
    }
    int32 Year, Month, Day;
    GetDate(Year, Month, Day);
    for (const char* P = Format; *P; ++P)
    {
        // A '%' at the very end is copied as it is, which keeps the step below from passing the
        // end of the format.
        if (*P != '%' || P[1] == '\0')
        {
            Result += *P;
            continue;
        }
        ++P;
        const int32 DayIndex = static_cast<int32>(GetDayOfWeek());
        switch (*P)
        {
        case 'a':
            Result += FString(DayNames[DayIndex]).Left(3);
            break;
        case 'A':
            Result += DayNames[DayIndex];
            break;
        case 'w':
            Result += FString::Printf("%d", DayIndex);
            break;
        case 'y':
            Result += FString::Printf("%02d", Year % 100);
            break;
        case 'Y':
            Result += FString::Printf("%04d", Year);
            break;
        case 'b':
            Result += FString(MonthNames[Month - 1]).Left(3);
            break;
        case 'B':
            Result += MonthNames[Month - 1];
            break;
        case 'm':
            Result += FString::Printf("%02d", Month);
            break;
        case 'd':
            Result += FString::Printf("%02d", Day);
            break;
        case 'e':
            Result += FString::Printf("%d", Day);
            break;
        case 'j':
            Result += FString::Printf("%03d", GetDayOfYear());
            break;
        case 'l':
            Result += FString::Printf("%d", GetHour12());
            break;
        case 'I':
            Result += FString::Printf("%02d", GetHour12());
            break;
        case 'H':
            Result += FString::Printf("%02d", GetHour());
            break;
        case 'M':
            Result += FString::Printf("%02d", GetMinute());
            break;
        case 'S':
            Result += FString::Printf("%02d", GetSecond());
            break;
        // Milliseconds here, three digits wide; %S is the seconds.
        case 's':
            Result += FString::Printf("%03d", GetMillisecond());
            break;
        case 'p':
            Result += IsAfternoon() ? "PM" : "AM";
            break;
        default:
            // An unknown letter is printed without its '%', so "%%" gives "%".
            Result += *P;
            break;
        }
    }
    return Result;
}

FString FDateTime::ToIso8601() const
{
    // The Z is fixed text and no conversion takes place, so the value must already be UTC.
    return ToString("%Y-%m-%dT%H:%M:%S.%sZ");
}

// Takes a date, optionally followed by a time, a fraction and a zone, and gives UTC. A date alone
// means midnight, and a time without a zone is taken as UTC.
bool FDateTime::ParseIso8601(const char* Text, FDateTime& OutDateTime)
{
    if (!Text)
    {
        return false;
    }
    const char* P = Text;
    int32 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
    if (!ReadDigits(P, 4, Year) || !Expect(P, '-') || !ReadDigits(P, 2, Month) || !Expect(P, '-') || !ReadDigits(P, 2, Day))
    {
        return false;
    }
    int32 OffsetMinutes = 0;
    if (*P == 'T')
    {
        ++P;
        if (!ReadDigits(P, 2, Hour) || !Expect(P, ':') || !ReadDigits(P, 2, Minute) || !Expect(P, ':') || !ReadDigits(P, 2, Second))
        {
            return false;
        }
        if (*P == '.')
        {
            ++P;
            if (!ReadDigits(P, 3, Millisecond))
            {
                return false;
            }
            // A fraction needs at least three digits; further ones are skipped without rounding,
            // so ".123999" gives 123.
            while (std::isdigit(static_cast<unsigned char>(*P)))
            {
                ++P;
            }
        }
        if (*P == 'Z')
        {
            ++P;
        }
        else if (*P == '+' || *P == '-')
        {
            const int32 Sign = *P == '-' ? -1 : 1;
            ++P;
            int32 OffsetHours = 0, OffsetMins = 0;
            if (!ReadDigits(P, 2, OffsetHours) || !Expect(P, ':') || !ReadDigits(P, 2, OffsetMins))
            {
                return false;
            }
            // The sign covers the minutes as well: "-05:30" gives -330.
            OffsetMinutes = Sign * (OffsetHours * 60 + OffsetMins);
        }
    }
    // Anything left after the parsed part makes the text invalid.
    if (*P != '\0' || !Validate(Year, Month, Day, Hour, Minute, Second, Millisecond))
    {
        return false;
    }
    // Subtracting the offset leads to UTC: 12:00+02:00 becomes 10:00, and 12:00-05:30 becomes
    // 17:30.
    OutDateTime = FDateTime(Year, Month, Day, Hour, Minute, Second, Millisecond) - FTimespan::FromMinutes(OffsetMinutes);
    return true;
}

// Accepts exactly the layout of ToString() without a format, such as "2024.03.01-12.30.05".
// Nothing is converted, so the result is in the same zone as the text.
bool FDateTime::Parse(const FString& DateTimeString, FDateTime& OutDateTime)
{
    const char* P = *DateTimeString;
    int32 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    if (!ReadDigits(P, 4, Year) || !Expect(P, '.') || !ReadDigits(P, 2, Month) || !Expect(P, '.') || !ReadDigits(P, 2, Day) ||
        !Expect(P, '-') || !ReadDigits(P, 2, Hour) || !Expect(P, '.') || !ReadDigits(P, 2, Minute) || !Expect(P, '.') ||
        !ReadDigits(P, 2, Second) || *P != '\0' || !Validate(Year, Month, Day, Hour, Minute, Second, 0))
    {
        return false;
    }
    OutDateTime = FDateTime(Year, Month, Day, Hour, Minute, Second);
    return true;
}
