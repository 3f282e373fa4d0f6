/*
 * Times path finding and the combat step on a board of 30 slots. FBoardSetup builds the board,
 * links the slots, creates two families of units, places some of them and puts the first unit in a
 * reserve slot. The path benchmark uses that layout as it stands and repeats one search from the
 * reserve to the last slot. The combat benchmark asks for more units, clears the layout and sets
 * up two facing blocks before it ticks the conflict. Both check after the loop that the measured
 * work really took place.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "ConflictBenchmarkBoard.h"
#include "Conflicts/PlaygroundSlotActor.h"

#include <benchmark/benchmark.h>

namespace
{
// A board of five rows of six slots, joined along rows, columns and one diagonal, with slot
// actors, two families' units on it and an ally's saved path to pay for.
struct FBoardSetup : FConflictBenchmarkWorld
{
    UPlaygroundTemplate* Template = nullptr;
    UUnitBase* Mover = nullptr;
    UPlaygroundSlot* Reserve = nullptr;
    TArray<UUnitBase*> AllUnits;

    static constexpr int32 Columns = 6;
    static constexpr int32 Rows = 5;

    // UnitsPerFamily must be at least 6, since the placement below takes units 1 to 5 of each
    // family by index.
    explicit FBoardSetup(int32 UnitsPerFamily = 6) : FConflictBenchmarkWorld("PathBench")
    {
        Conflict->State = EConflictResolutionState::Conflict;

        auto* Playground = NewObject<UPlaygroundBase>(GameInstance);
        Playground->ConflictResolution = Conflict;
        Template = NewObject<UPlaygroundTemplate>(Playground);
        Template->ConflictResolution = Conflict;
        Playground->Playground = Template;
        Conflict->Playgrounds.Add(Playground);
        for (int32 Node = 0; Node < Columns * Rows; ++Node)
        {
            auto* Slot = NewObject<UPlaygroundSlot>(Template);
            const int32 Row = Node / Columns;
            // Slots 0 to 11 are of type A, the middle row 12 to 17 is N, and 18 to 29 are B.
            Slot->Type = Row < 2 ? EPlaygroundSlotType::A : Row > 2 ? EPlaygroundSlotType::B : EPlaygroundSlotType::N;
            Slot->CurrentChangeType = Slot->Type;
            Slot->StartSlotType = Slot->Type;
            Template->Slots.Add(Slot);
            // Columns are 50 apart and rows 90, so slot 8, in column 2 of row 1, stands at (100,
            // 90).
            auto* Actor = World->SpawnActor<APlaygroundSlotActor>(FVector(50.f * (Node % Columns), 90.f * Row, 0.f), FRotator());
            Slot->SlotActor = Actor;
        }
        for (int32 Node = 0; Node < Columns * Rows; ++Node)
        {
            // Records the link at both ends. The calls below only go to higher indices, so each
            // pair is linked once and no neighbour is listed twice.
            auto Link = [this, Node](int32 To)
            {
                Template->Slots[Node]->ConnectedNodes.Add(To);
                Template->Slots[To]->ConnectedNodes.Add(Node);
            };
            // The column test keeps the last slot of a row from being joined to the first slot of
            // the next, such as 5 to 6.
            if (Node % Columns + 1 < Columns)
            {
                Link(Node + 1);
            }
            if (Node + Columns < Columns * Rows)
            {
                Link(Node + Columns);
            }
            // The diagonal needs both a column to the right and a row below. An inner slot ends up
            // with six neighbours: slot 7 has 0, 1, 6, 8, 13 and 14.
            if (Node % Columns + 1 < Columns && Node + Columns + 1 < Columns * Rows)
            {
                Link(Node + Columns + 1);
            }
        }

        TArray<UUnitBase*> Units;
        for (int32 Family = 0; Family < 2; ++Family)
        {
            auto* FamilyData = NewObject<UFamilyData>(GameInstance, FName(*FString::Printf("DA_PathBench%d_Family", Family)));
            FamilyData->GameplayClass = UFamilyBase::StaticClass();
            UFamilyBase* Side = GameInstance->CreateFamily(Controller, FamilyData);
            Conflict->GetOrCreateTeam(Side);
            for (int32 Unit = 0; Unit < UnitsPerFamily; ++Unit)
            {
                auto* CharacterData = NewObject<UCharacterData>(GameInstance);
                CharacterData->PlaygroundHealth = 100;
                UCharacterBase* Character = GameInstance->CreateCharacter(CharacterData, Controller, FString::Printf("PathBench%d_%d", Family, Unit),
                                                                          Side, 0, ETextGender::Masculine, false);
                Character->Health = 100.f;
                Character->SocialStamina = 100.f;
                Conflict->Participants.Add(Character);
                Units.Add(Character);
            }
        }
        // Units of the first family in rows 0-1, of the second in rows 3-4; one ally plans through
        // the middle row.
        for (int32 Unit = 1; Unit < 6; ++Unit)
        {
            // The first family takes slots 2, 4, 6, 8 and 10, the second 27, 25, 23, 21 and 19.
            // Slot 29 stays empty, which leaves the path benchmark's destination free. Unit 0 of
            // each family is not placed here; the first family's becomes the mover.
            Template->Slots[Unit * 2]->Unit = Units[Unit];
            Template->Slots[Columns * Rows - 1 - Unit * 2]->Unit = Units[UnitsPerFamily + Unit];
        }
        Units[1]->SavedPath = {Template->Slots[13], Template->Slots[14], Template->Slots[15]};
        Mover = Units[0];
        AllUnits = Units;
        // The reserve slot belongs to the conflict and not to Template->Slots, and it gets no
        // connected nodes, so the board's links do not lead out of it.
        Reserve = NewObject<UPlaygroundSlot>(Conflict);
        Reserve->IsReserve = true;
        Reserve->Type = EPlaygroundSlotType::A;
        Reserve->Unit = Mover;
        Conflict->ReserveSlots.Add(Reserve);
    }
};

// From the reserve into the far corner of a 30-slot board: every usable start slot searched.
void BM_PathIntoThirtySlotBoard(benchmark::State& Run)
{
    FBoardSetup Setup;
    TArray<UPlaygroundSlot*> Path;
    int32 Cost = 0;
    for (auto _ : Run)
    {
        Setup.Conflict->PerformPathFinding(Setup.Mover, Setup.Reserve, Setup.Template->Slots.Last(), Path, Cost, false);
        benchmark::DoNotOptimize(Path.GetData());
    }
    // An empty path means the loop timed searches that failed, so the run is reported as an error
    // instead of a result.
    if (Path.IsEmpty())
    {
        Run.SkipWithError("no route found");
    }
}
BENCHMARK(BM_PathIntoThirtySlotBoard)->Unit(benchmark::kMicrosecond);

// One frame of 0.05 battle seconds (one fixed combat step) mid-fight: ten units a side stand in
// two blocks that touch along the middle row, attacking, conquering and retaliating.
void BM_CombatStepThirtySlotsTwentyUnits(benchmark::State& Run)
{
    FBoardSetup Setup(10);
    AConflictResolutionState* Conflict = Setup.Conflict;
    Conflict->IsCurrent = true;
    // The constructor's placement is wiped first; otherwise a unit could stand in its old slot and
    // its new one at once.
    Setup.Reserve->Unit = nullptr;
    for (UPlaygroundSlot* Slot : Setup.Template->Slots)
    {
        Slot->Unit = nullptr;
    }
    for (int32 Index = 0; Index < Setup.AllUnits.Num(); ++Index)
    {
        UUnitBase* Unit = Setup.AllUnits[Index];
        // The first ten units fill slots 4 to 13 and the other ten 16 to 25, so 14 and 15 stay
        // empty between them. The blocks meet through the board's links, for example 11 to 17 and
        // 13 to 19.
        UPlaygroundSlot* Slot = Setup.Template->Slots[Index < 10 ? 4 + Index : 6 + Index];
        Slot->Unit = Unit;
        // Drops the path the constructor saved for unit 1, which belonged to the old layout.
        Unit->SavedPath.Empty();
        Unit->StartUnitState(0.f, EUnitState::Attacking, nullptr, Slot);
    }
    for (auto _ : Run)
    {
        for (UUnitBase* Unit : Setup.AllUnits)
        {
            // Health is refilled before each step so that damage does not pile up over the
            // iterations and wear the fight down. The refill is inside the timed loop, so its
            // small cost is part of the result.
            Unit->Health = 100.f;
        }
        Conflict->Tick(0.05f);
    }
    // Catches a Tick that returned without reaching the combat step, which would otherwise show up
    // as a very fast time.
    if (!Conflict->HasRunAttack)
    {
        Run.SkipWithError("no combat step ran");
    }
}
BENCHMARK(BM_CombatStepThirtySlotsTwentyUnits)->Unit(benchmark::kMicrosecond);
} // namespace
