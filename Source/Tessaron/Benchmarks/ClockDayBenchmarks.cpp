/*
 * Times one in-game day of the campaign clock with 0, 100 or 1000 objects listening to its events.
 * The setup writes a short calendar to the config, creates the world and a game state with its
 * clock running, and binds the listeners. The benchmark then ticks that state directly, one hour a
 * frame, and time runs on from one iteration to the next. Settings and config are global, so the
 * destructor clears them as well as the world.
 */
#include "ClockBenchmarkTypes.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Misc/ConfigCacheIni.h"
#include "Strategy/DaySettings.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
// A campaign game state running at normal speed on a 31/28/31 calendar, with Listeners
// objects bound by name to its hour, day and frame events.
struct FClockSetup
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* State = nullptr;
    TArray<UClockBenchmarkListener*> Listeners;

    explicit FClockSetup(int32 NumListeners)
    {
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        // Set before GetInstance is called, so that the settings can find these months when they
        // are created. The year has 31 + 28 + 31 = 90 days.
        GConfig->SetArray("/Script/Tessaron.DaySettings", "Months", {"31", "28", "31"}, GGameIni);
        UDaySettings::GetInstance(GameInstance);
        World = UWorld::CreateWorld(GameInstance, FString("/Game/Maps/ClockDay"));
        World->AddToRoot();
        State = World->SpawnActor<ATessaron_GameState>();
        State->InDefaultState = true;
        State->TimeMode = ECastrelTimeMode::Normal;
        for (int32 Index = 0; Index < NumListeners; ++Index)
        {
            // Each listener binds to all three events, so with 100 listeners one broadcast of any
            // of them makes 100 calls.
            UClockBenchmarkListener* Listener = NewObject<UClockBenchmarkListener>(State);
            State->OnHourChanged.AddDynamic(Listener, &UClockBenchmarkListener::HourChanged);
            State->OnDayChanged.AddDynamic(Listener, &UClockBenchmarkListener::DayChanged);
            State->OnTimeChanged.AddDynamic(Listener, &UClockBenchmarkListener::TimeChanged);
            Listeners.Add(Listener);
        }
    }
    ~FClockSetup()
    {
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        UDaySettings::ClearInstance();
        GConfig->Clear();
        CollectGarbage();
    }
};

// One in-game day: HoursPerDay frames of one hour each.
void BM_ClockOneDay(benchmark::State& BenchmarkState)
{
    FClockSetup Setup(static_cast<int32>(BenchmarkState.range(0)));
    ATessaron_GameState* State = Setup.State;
    // The frame length that normal speed stretches to exactly one TimerDelay, the time of one
    // hour. With a delay of 3 and a multiplier of 2, for example, it would be 1.5 seconds. The
    // multiplier must not be zero.
    const float FrameSeconds = State->TimerDelay / State->NormalMultiplier;
    for (auto _ : BenchmarkState)
    {
        for (int32 Hour = 0; Hour < State->HoursPerDay; ++Hour)
        {
            State->Tick(FrameSeconds);
        }
    }
    benchmark::DoNotOptimize(State->TotalDays.DateInDays);
    BenchmarkState.counters["days"] = static_cast<double>(State->TotalDays.DateInDays);
}
// The run without listeners is the baseline: what the other two take beyond it is the cost of
// calling the listeners.
BENCHMARK(BM_ClockOneDay)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace
