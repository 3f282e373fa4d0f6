#pragma once

#include "CoreMinimal.h"
#include "Actor.h"
#include "Blueprint/UserWidget.h"
#include "InputController.h"
#include "Strategy/DayCycleInterface.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/Object.h"
#include "ClockTestTypes.generated.h"

// What the test classes saw, in order.
TArray<FString>& ClockTestLog();

// A campaign game state whose hooks into later subsystems say that they ran.
UCLASS()
class AClockTestGameState : public ATessaron_GameState
{
    GENERATED_BODY()

public:
    bool SaveSucceeds = true;
    float DayCycleValue = 0.f;
    // Timer as each hour step saw it.
    TArray<float> TimersSeenByHours;

    void RunEventChecks() override;
    bool SaveGameToSlot(const FString& SlotName, bool IsQuickSave) override;
    float OnDayCycle_Implementation() override { return DayCycleValue; }
};

// Bound to the clock's events by function name; logs "<Event> Y-M-D h".
UCLASS()
class UClockTestListener : public UObject
{
    GENERATED_BODY()

public:
    UFUNCTION()
    void HourChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);
    UFUNCTION()
    void DayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);
    UFUNCTION()
    void MonthChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);
    UFUNCTION()
    void YearChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);
    UFUNCTION()
    void TimeChanged(float TimeDelta);
    UFUNCTION()
    void TimeModeChanged(ECastrelTimeMode InNewTimeMode);

    void BindTo(ATessaron_GameState* State);

    TArray<float> TimeDeltas;
    // The game state's TotalDays at each new day.
    TArray<int32> DatesOfNewDays;

private:
    UPROPERTY()
    ATessaron_GameState* Watched = nullptr;
};

// A level actor following the time of day.
UCLASS()
class AClockTestDayCycleActor : public AActor, public IDayCycleInterface
{
    GENERATED_BODY()

public:
    TArray<float> Received;
    void OnDayCycle_Implementation(float DayCycle) override { Received.Add(DayCycle); }
};

// A widget that may hold the clock.
UCLASS()
class UClockTestWidget : public UUserWidget
{
    GENERATED_BODY()
};

// The first local player's controller; logs its autosave event.
UCLASS()
class AClockTestController : public AInputController
{
    GENERATED_BODY()

public:
    void OnAutoSave_Implementation() override { ClockTestLog().Add("OnAutoSave"); }
};
