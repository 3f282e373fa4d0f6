#pragma once

#include "CoreMinimal.h"
#include "Strategy/StrategyTypes.h"
#include "UObject/Object.h"
#include "DaySettings.generated.h"

// The calendar (the length of every month and the year a new campaign starts in) and the age
// thresholds of characters, read from the Game ini. One object is the process-wide singleton;
// the static functions read it, or a temporary object with the ini values while none is set.
//
// A usable calendar has at least one month, no month under one day, and a first day
// (FirstYear x days per year) within 32 bits; anything else is reported when the singleton is
// made. Splitting and composing dates with an unusable month table give the values of a missing
// calendar rather than dividing by zero.
UCLASS(config = Game)
class UDaySettings : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(Config) int32 Portrait_BabyAge = 5;
    UPROPERTY(Config) int32 Portrait_AdultAge = 18;
    UPROPERTY(Config) int32 Portrait_MiddleAge = 36;
    UPROPERTY(Config) int32 Portrait_OldAge = 50;
    UPROPERTY(Config) int32 Gameplay_ChildAge = 5;
    UPROPERTY(Config) int32 Gameplay_YoungAge = 10;
    UPROPERTY(Config) int32 Gameplay_AdultAge = 16;
    UPROPERTY(Config) int32 Gameplay_MiddleAge = 36;
    UPROPERTY(Config) int32 Gameplay_Elderly = 51;
    // The year number in which a new campaign starts.
    UPROPERTY(Config) int32 FirstYear = 0;
    // Days of each month, in calendar order.
    UPROPERTY(Config) TArray<int32> Months;

    // The singleton, made (with Outer, its ini values loaded, its calendar checked) when unset.
    static UDaySettings* GetInstance(UObject* Outer);
    static void ClearInstance();

    // What makes the calendar unusable, or empty when it is fine.
    FString GetCalendarError() const;
    // At least one month, none under one day, the year within 32 bits; FirstYear is not looked at.
    bool HasUsableMonths() const;

    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetDaysInMonth(const UObject* WorldContextObject, int32 Month);
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetDaysInYear(const UObject* WorldContextObject);
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetNumberOfMonths(const UObject* WorldContextObject);
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetFirstYear(const UObject* WorldContextObject);

    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetPortrait_BabyAge(const UObject* WorldContextObject);
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetPortrait_AdultAge(const UObject* WorldContextObject);
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetPortrait_MiddleAge(const UObject* WorldContextObject);
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetPortrait_OldAge(const UObject* WorldContextObject);
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetGameplay_ChildAge(const UObject* WorldContextObject);
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetGameplay_YoungAge(const UObject* WorldContextObject);
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetGameplay_AdultAge(const UObject* WorldContextObject);
    // Without any settings object this one is fatal: "Failed to get day settings!".
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetGameplay_MiddleAge(const UObject* WorldContextObject);
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetGameplay_Elderly(const UObject* WorldContextObject);

    // Year (absolute, rounded down for days before day 0), Month and Day (both from 1) of a
    // date; year 0, month 1, day 0 without a usable calendar.
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static void GetBirthdayData(const UObject* WorldContextObject, const FTessaronDate& Birthday, int32& Year, int32& Month, int32& Day);
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetBirthYear(const UObject* WorldContextObject, const FTessaronDate& Birthday);
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetBirthMonth(const UObject* WorldContextObject, const FTessaronDate& Birthday);
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 GetBirthDay(const UObject* WorldContextObject, const FTessaronDate& Birthday);
    // The date of a year, month and day, the month and day clamped into the calendar; a date
    // beyond 32 bits stays at the nearest end. Day 0 without a usable calendar.
    UFUNCTION(BlueprintCallable, meta = (WorldContext = "WorldContextObject"))
    static void SetBirthdayData(const UObject* WorldContextObject, FTessaronDate& Birthday, int32 Year, int32 Month, int32 Day);

private:
    // The singleton, else a temporary object with the ini values.
    static UDaySettings* GetSettings(const UObject* WorldContextObject);
    // Days per year when the months are usable, else 0.
    int32 GetUsableDaysPerYear() const;
    void ReportCalendarError() const;
};
