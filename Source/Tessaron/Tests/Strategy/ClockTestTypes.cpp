/*
 * Turns the calls and events of a game state's clock into text lines in one shared log, so a test
 * can check their order across families, characters, prompts, saves and broadcasts with one
 * comparison. What the stubs answer comes from fields the test sets beforehand. Numbers that need
 * a tolerance are kept in arrays on the receiving object instead. The listener hears nothing until
 * BindTo has run.
 */
#include "ClockTestTypes.h"

#include "Characters/DelegationData.h"

TArray<FString>& ClockTestLog()
{
    // Built at the first call and then shared by the whole process, so lines stay until something
    // empties the log.
    static TArray<FString> Log;
    return Log;
}

void AClockTestGameState::RunEventChecks()
{
    TimersSeenByHours.Add(Timer);
    ClockTestLog().Add("Events");
}

bool AClockTestGameState::SaveGameToSlot(const FString& SlotName, bool IsQuickSave)
{
    // Logged before the answer, so a failing save leaves the same line: "Save Autosave quick" for
    // a quick save to Autosave.
    ClockTestLog().Add(FString::Printf("Save %s%s", *SlotName, IsQuickSave ? " quick" : ""));
    return SaveSucceeds;
}

void UClockTestFamily::DayChanged()
{
    ClockTestLog().Add(GetName() + ".DayChanged");
}

bool UClockTestFamily::TriggerObjectiveEvents()
{
    ClockTestLog().Add(GetName() + ".Objectives");
    return true;
}

void UClockTestFamily::RunAI()
{
    ClockTestLog().Add(GetName() + ".AI");
}

bool UClockTestFamily::HasDelegationsOfTypeGoingForFamily(UDelegationData* InDelegation, UFamilyBase* InFamily) const
{
    return ArrangingDelegation;
}

void UClockTestCharacter::RunDailyUpdate(bool NewDay)
{
    ClockTestLog().Add(GetName() + (NewDay ? ".RunDailyUpdate new day" : ".RunDailyUpdate"));
}

void UClockTestCharacter::DailyUpdate()
{
    ClockTestLog().Add(GetName() + ".DailyUpdate");
}

UDelegationBase* UClockTestCharacter::SendDelegationToHiddenLocation(AHiddenLocation* InLocation, UDelegationData* InDelegation,
                                                                     bool TriggerStartEvent)
{
    ClockTestLog().Add(FString::Printf("%s.Send %s to %s%s", *GetName(), *InDelegation->GetName(), *InLocation->GetName(),
                                       TriggerStartEvent ? " with start event" : ""));
    return nullptr;
}

bool AClockTestFiefdom::FindPathTo(ANodeBase* Node, TArray<ANodeBase*>& Path, float& OutLength, bool AllowWater)
{
    // Needs AllowWater: a PathLength of 30 comes back as 30 with it, and as 0 with a false result
    // without it. Path is left as it was.
    OutLength = HasPath && AllowWater ? PathLength : 0.f;
    return HasPath && AllowWater;
}

void UClockTestPrompts::Update(bool ForceUpdate)
{
    ClockTestLog().Add(ForceUpdate ? "Prompts.Update forced" : "Prompts.Update");
}

namespace
{
void LogDate(const char* Event, int32 Year, int32 Month, int32 Day, int32 Hour)
{
    ClockTestLog().Add(FString::Printf("%s %d-%d-%d %d", Event, Year, Month, Day, Hour));
}
} // namespace

void UClockTestListener::HourChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    LogDate("Hour", NewYear, NewMonth, NewDay, NewHour);
}

void UClockTestListener::DayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    LogDate("Day", NewYear, NewMonth, NewDay, NewHour);
    // The event carries no day count, so it is read from the state during the broadcast. That
    // shows whether TotalDays has already moved on.
    DatesOfNewDays.Add(Watched ? Watched->TotalDays.DateInDays : 0);
}

void UClockTestListener::MonthChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    LogDate("Month", NewYear, NewMonth, NewDay, NewHour);
}

void UClockTestListener::YearChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    LogDate("Year", NewYear, NewMonth, NewDay, NewHour);
}

void UClockTestListener::TimeChanged(float TimeDelta)
{
    // Kept out of the log, where a line for each running frame would break the exact comparisons.
    TimeDeltas.Add(TimeDelta);
}

void UClockTestListener::TimeModeChanged(ECastrelTimeMode InNewTimeMode)
{
    ClockTestLog().Add(FString::Printf("TimeMode %d", static_cast<int32>(InNewTimeMode)));
}

void UClockTestListener::BindTo(ATessaron_GameState* State)
{
    Watched = State;
    State->OnHourChanged.AddDynamic(this, &UClockTestListener::HourChanged);
    State->OnDayChanged.AddDynamic(this, &UClockTestListener::DayChanged);
    State->OnMonthChanged.AddDynamic(this, &UClockTestListener::MonthChanged);
    State->OnYearChanged.AddDynamic(this, &UClockTestListener::YearChanged);
    State->OnTimeChanged.AddDynamic(this, &UClockTestListener::TimeChanged);
    State->TimeModeChanged.AddDynamic(this, &UClockTestListener::TimeModeChanged);
}
