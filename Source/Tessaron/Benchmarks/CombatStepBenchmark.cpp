#include "ConflictBenchmarkBoard.h"
#include "Conflicts/CampaignPlaygroundActions.h"
#include "Conflicts/PlaygroundUnit.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace
{
// The two families' units on the board, each shown by a unit actor and moving by the bundled
// step action.
struct FCombatSetup : FConflictBenchmarkBoard
{
    FCombatSetup() : FConflictBenchmarkBoard("CombatStepBench", true)
    {
        for (UMilitaryUnitBase* Unit : Units)
        {
            Unit->AutoMove = true;
            Unit->PlaygroundActor = World->SpawnActor<APlaygroundUnit>();
        }
        auto* Step = NewObject<UMoveSlotAction>(Conflict);
        Step->ConflictResolutionState = Conflict;
        Conflict->Actions.Add(Step);
        // Placed while setting up, so every unit stands where it was put; then the fight.
        Conflict->State = EConflictResolutionState::Conflict;
        Conflict->IsCurrent = true;
    }
};

// One fixed step of the fight with twenty units acting: conquest, paths, attacks, the advance
// and the actions it sets off. A decided battle is set up again outside the timing.
void BM_ConflictCombatStep(benchmark::State& Run)
{
    auto Setup = std::make_unique<FCombatSetup>();
    for (auto _ : Run)
    {
        Setup->Conflict->Tick(0.05f);
        if (!Setup->Conflict->IsInConflictState())
        {
            Run.PauseTiming();
            Setup.reset();
            Setup = std::make_unique<FCombatSetup>();
            Run.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ConflictCombatStep)->Unit(benchmark::kMicrosecond);
} // namespace
