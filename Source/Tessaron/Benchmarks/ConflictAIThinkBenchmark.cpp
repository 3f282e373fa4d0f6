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
} // namespace
