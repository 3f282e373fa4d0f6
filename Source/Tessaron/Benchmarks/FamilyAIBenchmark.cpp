/*
 * Times the family AI on a small decision tree built by hand and shared by all families. The setup
 * spawns the state, controller and event manager, builds the tree from its root downwards and
 * hands it to each family, which may also get a plan. One benchmark runs a single AI turn per
 * family, the other adds the daily plan step. Families and tree live on across iterations, so a
 * turn works on whatever state earlier turns left.
 */
#include "AI/AIPlan.h"
#include "AI/FamilyAIActionNode.h"
#include "AI/FamilyAIConditionNode.h"
#include "CampaignBenchmarkWorld.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "UtilityAITree.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
// Families running one tree: two conditions over two scored actions each and an idle action;
// with WithPlan each family holds a plan.
struct FFamilyAISetup
{
    FCampaignBenchmarkWorld Campaign{"/Game/Maps/FamilyAI"};
    UTessaron_GameInstance* GameInstance = Campaign.GameInstance;
    UWorld* World = Campaign.World;
    UUtilityAITree* Tree = nullptr;
    TArray<UFamilyBase*> Families;

    // Creates a node inside the tree and links it with its parent in both directions, so Tree and
    // the parent must exist before the call. A positive score becomes one fixed modifier; zero or
    // less leaves the node without any.
    template <typename T> T* Node(const char* Name, UUtilityAIBaseNode* Parent, int32 Score)
    {
        auto* Made = NewObject<T>(Tree, FName(Name));
        if (Score > 0)
        {
            FAIModifier Fixed;
            Fixed.Score = Score;
            Made->Modifiers.Add(Fixed);
        }
        Made->ParentNodes.Add(Parent);
        Parent->ChildNodes.Add(Made);
        return Made;
    }

    FFamilyAISetup(int32 FamilyCount, bool WithPlan)
    {
        auto* State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        auto* Controller = World->SpawnActor<AStrategyPlayerController>();
        auto* Manager = World->SpawnActor<ATessaron_EventManager>();
        Controller->EventManager = Manager;
        State->EventManager = Manager;
        Tree = NewObject<UUtilityAITree>(GameInstance, "T_Bench");
        // Made directly and not through Node, which needs a parent to link to.
        Tree->TreeRoot = NewObject<UUtilityAIBaseNode>(Tree, "Root");
        // Below the root the scores are 20 for this branch, 10 for Economy and 1 for Idle. Visit
        // beats Marry by 10 to 5, while Build and Trade tie at 10.
        auto* Condition = Node<UFamilyAIConditionNode>("Condition", Tree->TreeRoot, 20);
        Node<UFamilyAIActionNode>("Visit", Condition, 10);
        Node<UFamilyAIActionNode>("Marry", Condition, 5);
        auto* Group = Node<UFamilyAIConditionNode>("Economy", Tree->TreeRoot, 10);
        Node<UFamilyAIActionNode>("Build", Group, 10);
        Node<UFamilyAIActionNode>("Trade", Group, 10);
        Node<UFamilyAIActionNode>("Idle", Tree->TreeRoot, 1)->OnlySelectIfOnlyValid = true;
        for (int32 Index = 0; Index < FamilyCount; ++Index)
        {
            auto* Data = NewObject<UFamilyData>(GameInstance, FName(*FString::Printf("DA_AI%d_Family", Index)));
            auto* Family = NewObject<UFamilyBase>(GameInstance, FName(*FString::Printf("AIFamily%d", Index)));
            Family->FamilyData = Data;
            Family->GameInstance = GameInstance;
            Family->GameState = State;
            Family->Controller = Controller;
            Family->EventManager = Manager;
            Family->LoadedAITree = Tree;
            GameInstance->Families.Add(Family);
            Families.Add(Family);
            // Comes last, when the family already has its data, state, controller and tree.
            if (WithPlan)
            {
                Family->CreatePlanNull(UAIPlan::StaticClass(), nullptr);
            }
        }
    }
};

// One AI turn of each of 12 families over the tree.
void BM_FamilyAITurn12(benchmark::State& BenchmarkState)
{
    FFamilyAISetup Setup(12, false);
    for (auto _ : BenchmarkState)
    {
        for (UFamilyBase* Family : Setup.Families)
        {
            Family->RunAI();
        }
    }
    // An item is one family's turn, so 100 iterations count as 1200 items. The 12 repeats the
    // number given to the setup, and the two must change together.
    BenchmarkState.SetItemsProcessed(BenchmarkState.iterations() * 12);
}
BENCHMARK(BM_FamilyAITurn12)->Unit(benchmark::kMicrosecond);

// A day of AI for 200 families: each AI turn once and the daily plan step.
void BM_FamilyAIDay200(benchmark::State& BenchmarkState)
{
    FFamilyAISetup Setup(200, true);
    for (auto _ : BenchmarkState)
    {
        // No item count is set here, so the reported time is for the whole pass over 200 families.
        for (UFamilyBase* Family : Setup.Families)
        {
            Family->RunAI();
            Family->UpdatePlans();
        }
    }
}
BENCHMARK(BM_FamilyAIDay200)->Unit(benchmark::kMicrosecond);
} // namespace
