#include "ConflictBenchmarkBoard.h"
#include "Conflicts/PlaygroundMoraleModifier.h"

#include <benchmark/benchmark.h>

namespace
{
// The panic step of a crowded fight: seventy-five steady fighters listed, each carrying three
// timed morale modifiers still running, so every one is scanned for expiry and tested for panic
// and nobody flees.
void BM_PanicStepSeventyFiveListedUnits(benchmark::State& Run)
{
    FConflictBenchmarkBoard Board("PanicStepBench", true);
    AConflictResolutionState* Conflict = Board.Conflict;
    Conflict->State = EConflictResolutionState::Conflict;
    UMilitaryUnitData* Kind = Board.Units[0]->MilitaryUnitData;
    while (Conflict->Participants.Num() < 75)
    {
        UMilitaryUnitBase* Unit = Board.GameInstance->CreateMilitaryUnit(Kind, Board.Families[Conflict->Participants.Num() % 2]);
        Unit->Health = 100.f;
        Unit->SocialStamina = 100.f;
        Unit->UnitState = EUnitState::Attacking;
        Conflict->Participants.Add(Unit);
    }
    for (UUnitBase* Unit : Conflict->Participants)
    {
        for (int32 Index = 0; Index < 3; ++Index)
        {
            auto* Modifier = NewObject<UPlaygroundMoraleModifier>(Board.GameInstance);
            Modifier->Length = 1000.f;
            Unit->PlaygroundMoraleModifiers.Add(Modifier);
        }
    }
    for (auto _ : Run)
    {
        for (UUnitBase* Unit : Conflict->Participants)
        {
            Conflict->CheckPanic.Add(Unit);
        }
        Conflict->UpdatePanickingUnits(1.f);
    }
    if (!Conflict->HumiliatedParticipants.IsEmpty() || Conflict->Participants[0]->PlaygroundMoraleModifiers.Num() != 3)
    {
        Run.SkipWithError("the steady fighters were moved or lost their modifiers");
    }
}
BENCHMARK(BM_PanicStepSeventyFiveListedUnits)->Unit(benchmark::kMicrosecond);
} // namespace
