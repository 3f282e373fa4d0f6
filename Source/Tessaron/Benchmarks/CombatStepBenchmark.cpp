#include "ConflictBenchmarkBoard.h"
#include "Conflicts/CampaignPlaygroundActions.h"
#include "Conflicts/PlaygroundUnit.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace
{
// The families' units on the boards, each shown by a unit actor and moving by the bundled step
// action.
struct FCombatSetup : FConflictBenchmarkBoard
{
    explicit FCombatSetup(const FShape& Shape = FShape()) : FConflictBenchmarkBoard("CombatStepBench", true, Shape)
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

    int32 CountLiving() const
    {
        int32 Living = 0;
        for (const UMilitaryUnitBase* Unit : Units)
        {
            Living += Unit->Health > 0.f ? 1 : 0;
        }
        return Living;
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

// A battle in full swing: the sides have met and most of their units still stand. A fight is
// timed from its first hit until a quarter of its units have fallen, then set up again.
constexpr int32 MostStepsToTheFirstHit = 2000;

bool InFullSwing(const FCombatSetup& Setup)
{
    return Setup.Conflict->IsInConflictState() && Setup.CountLiving() * 4 >= Setup.Units.Num() * 3;
}

std::unique_ptr<FCombatSetup> MidFight(const FConflictBenchmarkBoard::FShape& Shape)
{
    auto Setup = std::make_unique<FCombatSetup>(Shape);
    Setup->Conflict->Type = EPlaygroundType::Military;
    for (int32 Step = 0; Step < MostStepsToTheFirstHit && Setup->Conflict->HitsStruck == 0; ++Step)
    {
        Setup->Conflict->Tick(0.05f);
    }
    return Setup;
}

// One fixed step of a battle mid-fight with Families x UnitsPerFamily units dealt out over the
// playgrounds.
void BM_ConflictCombatStepMidFight(benchmark::State& Run)
{
    const FConflictBenchmarkBoard::FShape Shape{static_cast<int32>(Run.range(0)), static_cast<int32>(Run.range(1)),
                                                static_cast<int32>(Run.range(2))};
    auto Setup = MidFight(Shape);
    int64 Living = 0;
    int64 Steps = 0;
    for (auto _ : Run)
    {
        Setup->Conflict->Tick(0.05f);
        Run.PauseTiming();
        Living += Setup->CountLiving();
        ++Steps;
        if (!InFullSwing(*Setup))
        {
            Setup.reset();
            Setup = MidFight(Shape);
        }
        Run.ResumeTiming();
    }
    Run.counters["units"] = static_cast<double>(Shape.Families * Shape.UnitsPerFamily);
    Run.counters["living"] = Steps > 0 ? static_cast<double>(Living) / static_cast<double>(Steps) : 0.0;
}
BENCHMARK(BM_ConflictCombatStepMidFight)
    ->ArgNames({"families", "per_family", "playgrounds"})
    ->Args({2, 15, 3})
    ->Args({2, 15, 5})
    ->Args({3, 25, 3})
    ->Args({3, 25, 5})
    ->Unit(benchmark::kMicrosecond);

// One frame of a 60 fps window at battle speed 4, mid-fight with 75 units on five playgrounds:
// the world's dilation has eased to 4, so the frame carries 4 / 60 battle seconds times the
// conflict's speed multiplier (1: one or two fixed steps; 3: four, the most a frame runs).
void BM_ConflictTickAtSpeedFour(benchmark::State& Run)
{
    const FConflictBenchmarkBoard::FShape Shape{3, 25, 5};
    const float Multiplier = static_cast<float>(Run.range(0));
    auto Prepare = [&Shape, Multiplier]
    {
        auto Setup = MidFight(Shape);
        Setup->Conflict->MilitaryConflictSpeedMultiplier = Multiplier;
        Setup->Conflict->OnTimeControls_Implementation(ECastrelTimeMode::FourTimes);
        // Where the easing ends after a few seconds at this speed.
        Setup->World->SetTimeDilation(4.f);
        return Setup;
    };
    auto Setup = Prepare();
    int64 Steps = 0;
    int64 Frames = 0;
    for (auto _ : Run)
    {
        const float Before = Setup->Conflict->CurrentPlaygroundTime;
        Setup->Conflict->Tick(Setup->World->GetTimeDilation() / 60.f);
        Run.PauseTiming();
        if (InFullSwing(*Setup))
        {
            Steps += FMath::RoundToInt((Setup->Conflict->CurrentPlaygroundTime - Before) / 0.05f);
            ++Frames;
        }
        else
        {
            Setup.reset();
            Setup = Prepare();
        }
        Run.ResumeTiming();
    }
    Run.counters["steps_per_frame"] = Frames > 0 ? static_cast<double>(Steps) / static_cast<double>(Frames) : 0.0;
    Run.counters["dilation"] = Setup->World->GetTimeDilation();
}
BENCHMARK(BM_ConflictTickAtSpeedFour)->ArgName("speed_multiplier")->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
} // namespace
