/*
 * Times the two halves of loading a level: parsing JSON text into an FLevelData, and spawning that
 * data's actors into a world. MakeLevelText builds the input in memory before the timed loops
 * start, so neither string building nor disk access is measured. The spawning benchmark parses
 * once and reuses the same FLevelData for each iteration.
 */
#include "LevelLoader.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// A level of Count plain actors, each named when bNamed.
std::string MakeLevelText(int32 Count, bool bNamed)
{
    std::string Text = "{\"Actors\": [";
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // The comma goes before each entry except the first, because JSON allows none after the
        // last.
        Text += Index == 0 ? "\n" : ",\n";
        Text += "{\"Class\": \"/Script/Engine.Actor\"";
        if (bNamed)
        {
            Text += ", \"Name\": \"Keep_" + std::to_string(Index) + "\"";
        }
        Text += "}";
    }
    return Text + "\n]}";
}
} // namespace

// Reading a level file with many actors; the second argument names them (1) or not (0).
static void BM_LevelParse(benchmark::State& State)
{
    const int32 Count = static_cast<int32>(State.range(0));
    const std::string Text = MakeLevelText(Count, State.range(1) != 0);
    for (auto _ : State)
    {
        // Level is new in each pass, so building and freeing its contents is part of the measured
        // time.
        FLevelData Level;
        FString Error;
        if (!FLevelLoader::ParseText(Text, "Bench.json", Level, Error))
        {
            State.SkipWithError(*Error);
            break;
        }
        benchmark::DoNotOptimize(Level.Actors.Num());
    }
    State.SetItemsProcessed(State.iterations() * Count);
}
BENCHMARK(BM_LevelParse)->Args({10000, 1})->Args({100000, 1})->Args({100000, 0})->Unit(benchmark::kMillisecond);

// Spawning a read level of many named actors into a fresh world.
static void BM_LevelSpawnNamed(benchmark::State& State)
{
    const int32 Count = static_cast<int32>(State.range(0));
    FLevelData Level;
    FString Error;
    if (!FLevelLoader::ParseText(MakeLevelText(Count, true), "Bench.json", Level, Error))
    {
        State.SkipWithError(*Error);
        return;
    }
    for (auto _ : State)
    {
        UWorld* World = UWorld::CreateWorld(nullptr, "/Game/Maps/Bench");
        if (!FLevelLoader::SpawnActors(World, Level, Error))
        {
            State.SkipWithError(*Error);
            break;
        }
        // Teardown runs off the clock, which leaves world creation and spawning as the measured
        // work.
        State.PauseTiming();
        World->CleanupWorld();
        CollectGarbage();
        State.ResumeTiming();
    }
    State.SetItemsProcessed(State.iterations() * Count);
}
BENCHMARK(BM_LevelSpawnNamed)->Arg(10000)->Unit(benchmark::kMillisecond);
