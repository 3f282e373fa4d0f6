#include "AI/BattleAINodes.h"
#include "ConflictBenchmarkBoard.h"
#include "UtilityAITree.h"

#include <benchmark/benchmark.h>

namespace
{
FAIModifier Modifier(const char* Name, EModifierType Type, int32 Score, float Max = 1.f)
{
    FAIModifier Out;
    Out.Name = Name ? FName(Name) : FName();
    Out.Type = Type;
    Out.Score = Score;
    Out.Max = Max;
    Out.NodeFunction = Name != nullptr;
    return Out;
}

// The two families' units on the board for a fight, and the battle tree's shape with the
// bundled node classes; the first family thinks.
struct FThinkSetup : FConflictBenchmarkBoard
{
    UFamilyBase* Thinking = nullptr;

    FThinkSetup() : FConflictBenchmarkBoard("ConflictAIBench", true)
    {
        Thinking = Families[0];
        // Placed while setting up, so every unit stands where it was put; then the fight.
        Conflict->State = EConflictResolutionState::Conflict;
        Conflict->AITree = MakeTree();
    }

    UUtilityAITree* MakeTree() const
    {
        auto* Tree = NewObject<UUtilityAITree>(GameInstance);
        Tree->TreeRoot = NewObject<UUtilityAIBaseNode>(Tree);
        auto* Reserves = NewObject<UBattleHasReservesCondition>(Tree);
        auto* BringOn = NewObject<UBattleBringReserveOnAction>(Tree);
        auto* Advance = NewObject<UBattleAdvanceAction>(Tree);
        auto* Objective = NewObject<UBattleTakeObjectiveAction>(Tree);
        Tree->TreeRoot->ChildNodes = {Reserves, Objective, Advance};
        Reserves->ChildNodes = {BringOn, Advance};
        Reserves->NegativeConnections.Add(Advance);
        BringOn->Modifiers = {Modifier(nullptr, EModifierType::Base, 10), Modifier("Unit_Health", EModifierType::ScaledValue, 20, 100.f),
                              Modifier("Unit_IsGoodAgainstCurrentEnemy", EModifierType::SingleValue, 0)};
        Advance->Modifiers = {Modifier(nullptr, EModifierType::Base, 10), Modifier("CanSelectedUnitDoAction", EModifierType::SingleValue, 0),
                              Modifier("Unit_Health", EModifierType::ScaledValue, 10, 100.f),
                              Modifier("Unit_IsBadAgainstCurrentEnemy", EModifierType::SingleValue, 0)};
        Objective->Modifiers = {Modifier(nullptr, EModifierType::Base, 20), Modifier("Unit_Health", EModifierType::ScaledValue, 20, 100.f)};
        return Tree;
    }
};

// The same two families with ten more units each, five on each of two more boards of the same
// shape: the thinking family has twenty units on three playgrounds.
struct FThreeBoardThinkSetup : FThinkSetup
{
    FThreeBoardThinkSetup()
    {
        auto* Kind = NewObject<UMilitaryUnitData>(GameInstance, FName("DA_ConflictAIBenchMoreInfantry"));
        Kind->PlaygroundHealth = 100;
        UPlaygroundTemplate* First = Template;
        for (int32 Board = 0; Board < 2; ++Board)
        {
            auto* Playground = NewObject<UPlaygroundBase>(GameInstance);
            Playground->ConflictResolution = Conflict;
            Template = NewObject<UPlaygroundTemplate>(Playground);
            Template->ConflictResolution = Conflict;
            Playground->Playground = Template;
            Conflict->Playgrounds.Add(Playground);
            for (const UPlaygroundSlot* Shape : First->Slots)
            {
                auto* Slot = NewObject<UPlaygroundSlot>(Template);
                Slot->Type = Shape->Type;
                Slot->CurrentChangeType = Shape->Type;
                Slot->StartSlotType = Shape->Type;
                Slot->Position = Shape->Position;
                Template->Slots.Add(Slot);
            }
            LinkNeighbours();
            for (int32 Side = 0; Side < 2; ++Side)
            {
                for (int32 Index = 0; Index < UnitsPerFamily / 2; ++Index)
                {
                    UMilitaryUnitBase* Unit = GameInstance->CreateMilitaryUnit(Kind, Families[Side]);
                    Unit->Health = 100.f - static_cast<float>(Index * 5);
                    Unit->SocialStamina = 100.f;
                    Conflict->Participants.Add(Unit);
                    Units.Add(Unit);
                    const int32 Column = Side == 0 ? Index % 2 : Columns - 1 - Index % 2;
                    Template->Slots[(Index / 2) * Columns + Column]->SetUnit(Unit, false);
                }
            }
        }
        Template = First;
    }
};

// One think of a family of ten units: the tree tested, scored and acted on.
void BM_ConflictAIThink(benchmark::State& Run)
{
    FThinkSetup Setup;
    for (auto _ : Run)
    {
        Setup.Conflict->RunAITree(Setup.Thinking);
    }
}
BENCHMARK(BM_ConflictAIThink)->Unit(benchmark::kMicrosecond);

// One think of a family of twenty units on three playgrounds.
void BM_ConflictAIThinkThreeBoards(benchmark::State& Run)
{
    FThreeBoardThinkSetup Setup;
    for (auto _ : Run)
    {
        Setup.Conflict->RunAITree(Setup.Thinking);
    }
}
BENCHMARK(BM_ConflictAIThinkThreeBoards)->Unit(benchmark::kMicrosecond);
} // namespace
