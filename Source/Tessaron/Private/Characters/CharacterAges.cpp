/*
 * Turns day counts into an age in whole years and places that age in a life stage. The stage tests
 * all go through GetAgeCallable and take their limits from UDaySettings, with the lower limit
 * included and the upper one excluded, so neighbouring stages meet without overlap while the
 * limits ascend. Birthday and sorting helpers build on the same dates.
 */
#include "Characters/CharacterBase.h"

#include "Strategy/DaySettings.h"
#include "Strategy/Tessaron_GameState.h"

int32 UCharacterBase::GetAgeCallable() const
{
    // A year length of zero or less would break the division below, so the age is then reported as
    // 0.
    const int32 DaysPerYear = UDaySettings::GetDaysInYear(this);
    if (DaysPerYear <= 0)
    {
        return 0;
    }
    // The dead stop ageing at DeathDay. The division drops the unfinished year: 300 days lived
    // with 120 days to a year give an age of 2.
    const int64 Reference = Dead ? DeathDay : GetToday();
    return static_cast<int32>((Reference - Birthday.DateInDays) / DaysPerYear);
}

EAgeGroup UCharacterBase::GetAgeGroup() const
{
    // The limits are tested in ascending order, so each return relies on the earlier ones having
    // failed.
    const int32 Age = GetAgeCallable();
    if (Age < UDaySettings::GetGameplay_ChildAge(this))
    {
        return EAgeGroup::Toddler;
    }
    if (Age < UDaySettings::GetGameplay_YoungAge(this))
    {
        return EAgeGroup::Child;
    }
    if (Age < UDaySettings::GetGameplay_AdultAge(this))
    {
        return EAgeGroup::Youth;
    }
    if (Age < UDaySettings::GetGameplay_MiddleAge(this))
    {
        return EAgeGroup::Adult;
    }
    return Age >= UDaySettings::GetGameplay_Elderly(this) ? EAgeGroup::Elder : EAgeGroup::MiddleAged;
}

bool UCharacterBase::IsToddler() const
{
    return GetAgeCallable() < UDaySettings::GetGameplay_ChildAge(this);
}

bool UCharacterBase::IsChild() const
{
    const int32 Age = GetAgeCallable();
    return Age >= UDaySettings::GetGameplay_ChildAge(this) && Age < UDaySettings::GetGameplay_YoungAge(this);
}

bool UCharacterBase::IsYouth() const
{
    const int32 Age = GetAgeCallable();
    return Age >= UDaySettings::GetGameplay_YoungAge(this) && Age < UDaySettings::GetGameplay_AdultAge(this);
}

bool UCharacterBase::IsAdult() const
{
    const int32 Age = GetAgeCallable();
    return Age >= UDaySettings::GetGameplay_AdultAge(this) && Age < UDaySettings::GetGameplay_MiddleAge(this);
}

bool UCharacterBase::IsMiddleAge() const
{
    const int32 Age = GetAgeCallable();
    return Age >= UDaySettings::GetGameplay_MiddleAge(this) && Age < UDaySettings::GetGameplay_Elderly(this);
}

bool UCharacterBase::IsElderly() const
{
    return GetAgeCallable() >= UDaySettings::GetGameplay_Elderly(this);
}

bool UCharacterBase::IsAdultOrMiddleAged() const
{
    const int32 Age = GetAgeCallable();
    return Age >= UDaySettings::GetGameplay_AdultAge(this) && Age < UDaySettings::GetGameplay_Elderly(this);
}

bool UCharacterBase::IsAdultOrOlder() const
{
    return GetAgeCallable() >= UDaySettings::GetGameplay_AdultAge(this);
}

bool UCharacterBase::GetIsBirthday() const
{
    const ATessaron_GameState* State = GetTessaronGameState();
    if (!State)
    {
        return false;
    }
    int32 Year = 0;
    int32 Month = 0;
    int32 Day = 0;
    UDaySettings::GetBirthdayData(this, Birthday, Year, Month, Day);
    // The state counts months and days from zero, the birthday from one: Months 2 and Days 4 match
    // month 3, day 5. The year plays no part.
    return Month == State->Months + 1 && Day == State->Days + 1;
}

bool UCharacterBase::SortFromOldest(TArray<UCharacterBase*>& OutSiblings)
{
    // Stable, so characters of one whole-year age keep the order they came in.
    OutSiblings.StableSort([](const UCharacterBase* A, const UCharacterBase* B)
                           { return (A ? A->GetAgeCallable() : 0) > (B ? B->GetAgeCallable() : 0); });
    return !OutSiblings.IsEmpty();
}
