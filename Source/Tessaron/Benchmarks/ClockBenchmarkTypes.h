#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ClockBenchmarkTypes.generated.h"

// Bound to the clock's events by function name, as map and location code bind theirs.
UCLASS()
class UClockBenchmarkListener : public UObject
{
    GENERATED_BODY()

public:
    int64 Calls = 0;

    UFUNCTION()
    void HourChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour) { ++Calls; }
    UFUNCTION()
    void DayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour) { ++Calls; }
    UFUNCTION()
    void TimeChanged(float TimeDelta) { ++Calls; }
};
