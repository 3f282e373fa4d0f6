#include "ConflictBenchmarkBoard.h"
#include "Conflicts/CampaignBoardActors.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundUnit.h"

#include <benchmark/benchmark.h>

namespace
{
// The two families' units on the board, with the bundled background and the board's actor classes.
struct FSpawnSetup : FConflictBenchmarkBoard
{
    FSpawnSetup() : FConflictBenchmarkBoard("BoardSpawnBench", false)
    {
        Conflict->BackgroundBlueprint = ACampaignBoardBackground::StaticClass();
        Conflict->PlaygroundBlueprint = APlaygroundBaseActor::StaticClass();
        Conflict->SlotBlueprint = APlaygroundSlotActor::StaticClass();
        Conflict->UnitBlueprint = APlaygroundUnit::StaticClass();
    }

    ~FSpawnSetup() { Conflict->DestroyConflictActors(); }
};

// The board rebuilt: the old actors destroyed, then background, board, 30 slots and 20 units.
void BM_SpawnConflictBoard(benchmark::State& Run)
{
    FSpawnSetup Setup;
    for (auto _ : Run)
    {
        Setup.Conflict->SpawnConflictActors();
    }
    Run.counters["actors"] = static_cast<double>(Setup.Conflict->SlotActors.Num() + Setup.Conflict->UnitActors.Num());
}
BENCHMARK(BM_SpawnConflictBoard)->Unit(benchmark::kMicrosecond);
} // namespace
