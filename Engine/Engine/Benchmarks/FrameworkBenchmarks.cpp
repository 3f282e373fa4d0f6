#include "TimerManager.h"

#include <benchmark/benchmark.h>

// One frame of a timer manager holding many looping timers, a few of which fall due.
static void BM_TimerManagerTick(benchmark::State& State)
{
    FTimerManager Timers;
    const int32 Count = static_cast<int32>(State.range(0));
    int64 Calls = 0;
    TArray<FTimerHandle> Handles;
    Handles.SetNum(Count);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Timers.SetTimer(
            Handles[Index], [&Calls]() { ++Calls; }, 0.5f + 0.01f * static_cast<float>(Index % 100), true);
    }
    for (auto _ : State)
    {
        ++GFrameCounter;
        Timers.Tick(1.f / 60.f);
    }
    benchmark::DoNotOptimize(Calls);
    State.SetItemsProcessed(State.iterations() * Count);
}
BENCHMARK(BM_TimerManagerTick)->Arg(10)->Arg(100)->Arg(1000);
