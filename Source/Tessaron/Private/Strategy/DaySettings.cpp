/*
 * Keeps the calendar as a list of month lengths, checks it, and converts between a plain day count
 * and a year, month and day. GetInstance creates the shared settings and has the calendar checked
 * at that point, while the static getters go through GetSettings, which loads a temporary object
 * when no shared one exists. GetBirthdayData and SetBirthdayData mirror each other, with day 0
 * standing for day 1 of month 1 in year 0. Both take the year length from GetUsableDaysPerYear,
 * where 0 means the calendar cannot be used for dates.
 */
#include "Strategy/DaySettings.h"

#include "GameInstance/ConfigSingleton.h"
#include "LocalAnalytics.h"
#include "Math/MathUtility.h"
#include "Misc/FatalError.h"
#include "ObjectConfig.h"
#include "TessaronLog.h"

#include <limits>

namespace
{
UDaySettings* GDaySettings = nullptr;

bool FitsInt32(int64 Value)
{
    return Value >= std::numeric_limits<int32>::min() && Value <= std::numeric_limits<int32>::max();
}

// Out-of-range values stop at the nearest end: 3,000,000,000 becomes 2,147,483,647 instead of
// wrapping to a negative number.
int32 SaturateToInt32(int64 Value)
{
    return static_cast<int32>(FMath::Clamp<int64>(Value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

// Summed in 64 bits so that the callers can test the true total with FitsInt32; two months of
// 2,000,000,000 days give 4,000,000,000.
int64 SumOfMonths(const TArray<int32>& Months)
{
    int64 Sum = 0;
    for (const int32 Days : Months)
    {
        Sum += Days;
    }
    return Sum;
}
} // namespace

UDaySettings* UDaySettings::GetInstance(UObject* Outer)
{
    if (GDaySettings)
    {
        return GDaySettings;
    }
    UDaySettings* Settings = TessaronConfigSingleton::Create(GDaySettings, Outer);
    // Reached only when the settings are created here, so a faulty calendar is not reported again
    // on each later access.
    Settings->ReportCalendarError();
    return Settings;
}

void UDaySettings::ClearInstance()
{
    TessaronConfigSingleton::Clear(GDaySettings);
}

// Stops at the first problem found. The order matters: the year length is checked before it is
// multiplied by FirstYear.
FString UDaySettings::GetCalendarError() const
{
    if (Months.IsEmpty())
    {
        return "the calendar has no months (Months in the Game ini)";
    }
    for (int32 Index = 0; Index < Months.Num(); ++Index)
    {
        if (Months[Index] < 1)
        {
            return FString::Printf("month %d of the calendar has %d days; every month needs at least one", Index + 1, Months[Index]);
        }
    }
    const int64 DaysPerYear = SumOfMonths(Months);
    if (!FitsInt32(DaysPerYear))
    {
        return FString::Printf("the calendar's year of %lld days does not fit in 32 bits", static_cast<long long>(DaysPerYear));
    }
    // DaysPerYear is known to fit 32 bits by now, so the 64-bit product cannot overflow. A 360-day
    // year with FirstYear 6,000,000 gives 2,160,000,000 and is rejected.
    if (!FitsInt32(static_cast<int64>(FirstYear) * DaysPerYear))
    {
        return FString::Printf("the first day of a campaign, year %d of %lld days, does not fit in 32 bits", FirstYear,
                               static_cast<long long>(DaysPerYear));
    }
    return FString();
}

// Reports and changes nothing: the settings stay in use, and the date functions cope with a bad
// calendar themselves.
void UDaySettings::ReportCalendarError() const
{
    const FString Error = GetCalendarError();
    if (Error.IsEmpty())
    {
        return;
    }
    const FString Message = "Configuration error in the day settings: " + Error;
    UE_LOG(LogTessaron, Error, "%s", *Message);
    FLocalAnalytics::Get().AddErrorEvent(EAnalyticsErrorSeverity::Error, Message);
}

bool UDaySettings::HasUsableMonths() const
{
    return GetUsableDaysPerYear() > 0;
}

// Returns 0 for an empty calendar, a month shorter than one day, or a sum past 32 bits, so callers
// can divide by any positive result.
int32 UDaySettings::GetUsableDaysPerYear() const
{
    if (Months.IsEmpty())
    {
        return 0;
    }
    for (const int32 Days : Months)
    {
        if (Days < 1)
        {
            return 0;
        }
    }
    const int64 DaysPerYear = SumOfMonths(Months);
    return FitsInt32(DaysPerYear) ? static_cast<int32>(DaysPerYear) : 0;
}

// Without a shared instance, each call builds and loads a new object and does not store it in
// GDaySettings, nor is its calendar checked for errors here.
UDaySettings* UDaySettings::GetSettings(const UObject* WorldContextObject)
{
    if (GDaySettings)
    {
        return GDaySettings;
    }
    UDaySettings* Temporary = NewObject<UDaySettings>(const_cast<UObject*>(WorldContextObject));
    if (Temporary)
    {
        FObjectConfig::LoadConfig(Temporary);
    }
    return Temporary;
}

// Month is a zero-based index here, unlike the one-based month of the birthday functions. An index
// outside the calendar gives 0, missing settings give -1.
int32 UDaySettings::GetDaysInMonth(const UObject* WorldContextObject, int32 Month)
{
    const UDaySettings* Settings = GetSettings(WorldContextObject);
    if (!Settings)
    {
        return -1;
    }
    return Settings->Months.IsValidIndex(Month) ? Settings->Months[Month] : 0;
}

int32 UDaySettings::GetDaysInYear(const UObject* WorldContextObject)
{
    const UDaySettings* Settings = GetSettings(WorldContextObject);
    if (!Settings)
    {
        return -1;
    }
    // A sum past 32 bits is no year at all (reported as a configuration error).
    const int64 DaysPerYear = SumOfMonths(Settings->Months);
    return FitsInt32(DaysPerYear) ? static_cast<int32>(DaysPerYear) : 0;
}

int32 UDaySettings::GetNumberOfMonths(const UObject* WorldContextObject)
{
    const UDaySettings* Settings = GetSettings(WorldContextObject);
    return Settings ? Settings->Months.Num() : -1;
}

// A result of 0 can mean either missing settings or a configured 0.
#define TESSARON_DAY_SETTINGS_GETTER(Field)                                \
    int32 UDaySettings::Get##Field(const UObject* WorldContextObject)      \
    {                                                                      \
        const UDaySettings* Settings = GetSettings(WorldContextObject);    \
        return Settings ? Settings->Field : 0;                             \
    }

TESSARON_DAY_SETTINGS_GETTER(FirstYear)
TESSARON_DAY_SETTINGS_GETTER(Portrait_BabyAge)
TESSARON_DAY_SETTINGS_GETTER(Portrait_AdultAge)
TESSARON_DAY_SETTINGS_GETTER(Portrait_MiddleAge)
TESSARON_DAY_SETTINGS_GETTER(Portrait_OldAge)
TESSARON_DAY_SETTINGS_GETTER(Gameplay_ChildAge)
TESSARON_DAY_SETTINGS_GETTER(Gameplay_YoungAge)
TESSARON_DAY_SETTINGS_GETTER(Gameplay_AdultAge)
TESSARON_DAY_SETTINGS_GETTER(Gameplay_Elderly)

#undef TESSARON_DAY_SETTINGS_GETTER

int32 UDaySettings::GetGameplay_MiddleAge(const UObject* WorldContextObject)
{
    const UDaySettings* Settings = GetSettings(WorldContextObject);
    if (!Settings)
    {
        // Unlike the getters made by the macro, this one treats missing settings as fatal instead
        // of returning 0.
        LowLevelFatalError("Failed to get day settings!");
    }
    return Settings->Gameplay_MiddleAge;
}

void UDaySettings::GetBirthdayData(const UObject* WorldContextObject, const FTessaronDate& Birthday, int32& Year, int32& Month, int32& Day)
{
    // These values remain when no usable calendar exists. Day 0 marks that case, because a
    // successful conversion yields at least day 1.
    Year = 0;
    Month = 1;
    Day = 0;
    const UDaySettings* Settings = GetSettings(WorldContextObject);
    const int32 DaysPerYear = Settings ? Settings->GetUsableDaysPerYear() : 0;
    if (DaysPerYear <= 0)
    {
        return;
    }
    // Rounded down, so days before day 0 fall in negative years.
    int32 WholeYears = Birthday.DateInDays / DaysPerYear;
    int32 Remainder = Birthday.DateInDays % DaysPerYear;
    // C++ division rounds towards zero. With 60 days per year, day -1 gives year 0 and remainder
    // -1, corrected here to year -1 and remainder 59.
    if (Remainder < 0)
    {
        --WholeYears;
        Remainder += DaysPerYear;
    }
    Year = WholeYears;
    // Remainder is less than the sum of the months, so the loop breaks before running off the end.
    // With two 30-day months, day 95 is year 1, remainder 35, hence month 2, day 6.
    for (const int32 DaysInMonth : Settings->Months)
    {
        if (Remainder < DaysInMonth)
        {
            break;
        }
        Remainder -= DaysInMonth;
        ++Month;
    }
    Day = Remainder + 1;
}

int32 UDaySettings::GetBirthYear(const UObject* WorldContextObject, const FTessaronDate& Birthday)
{
    int32 Year, Month, Day;
    GetBirthdayData(WorldContextObject, Birthday, Year, Month, Day);
    return Year;
}

int32 UDaySettings::GetBirthMonth(const UObject* WorldContextObject, const FTessaronDate& Birthday)
{
    int32 Year, Month, Day;
    GetBirthdayData(WorldContextObject, Birthday, Year, Month, Day);
    return Month;
}

int32 UDaySettings::GetBirthDay(const UObject* WorldContextObject, const FTessaronDate& Birthday)
{
    int32 Year, Month, Day;
    GetBirthdayData(WorldContextObject, Birthday, Year, Month, Day);
    return Day;
}

// Reverses GetBirthdayData: with two 30-day months, year 1, month 2, day 6 gives 60 + 30 + 5 = 95.
// Without a usable calendar the date stays 0.
void UDaySettings::SetBirthdayData(const UObject* WorldContextObject, FTessaronDate& Birthday, int32 Year, int32 Month, int32 Day)
{
    Birthday.DateInDays = 0;
    const UDaySettings* Settings = GetSettings(WorldContextObject);
    const int32 DaysPerYear = Settings ? Settings->GetUsableDaysPerYear() : 0;
    if (DaysPerYear <= 0)
    {
        return;
    }
    // Content and callers pick the numbers: 64-bit sums cannot overflow, the result saturates.
    int64 Days = static_cast<int64>(Year) * DaysPerYear;
    // Out-of-range months move to the nearest valid one: month 0 counts as 1, and month 14 of a
    // 12-month calendar as 12. The 64-bit subtraction keeps the smallest int32 from overflowing.
    const int32 MonthIndex = static_cast<int32>(FMath::Clamp<int64>(static_cast<int64>(Month) - 1, 0, Settings->Months.Num() - 1));
    for (int32 Index = 0; Index < MonthIndex; ++Index)
    {
        Days += Settings->Months[Index];
    }
    // The day is held within the chosen month, so day 31 of a 30-day month becomes day 30 rather
    // than spilling into the next.
    Days += FMath::Clamp<int64>(static_cast<int64>(Day) - 1, 0, Settings->Months[MonthIndex] - 1);
    Birthday.DateInDays = SaturateToInt32(Days);
}
