/*
 * Times the daily objective step of 200 families that all work on one shared 60-node objective
 * tree. The setup wires game state, controller and event manager together, builds the tree with an
 * event and two conditions per objective, and then creates the families that point at it. The tree
 * is common to all, while progress is kept per family in CompletedObjectives. The benchmark calls
 * TriggerObjectiveEvents on each family once per iteration, so an iteration is one day and each
 * day continues from the state the previous one left.
 */
#include "CampaignBenchmarkWorld.h"
#include "EENM_LogicNodes.h"
#include "EENM_MathNodes.h"
#include "EventLayerBenchmarkTypes.h"
#include "Events/Tessaron_Event.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Misc/ConfigCacheIni.h"
#include "ObjectiveBenchmarkTypes.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 FamilyCount = 200;
constexpr int32 NodeCount = 60;

// 200 AI families with a fiefdom and a head on one 60-node objective tree: a root and 59
// objectives in a binary tree, each with two conditions that hold for part of the families.
struct FObjectiveSetup
{
    // Must stay declared before GameInstance and World: members are initialised in declaration
    // order, and both copy their pointers from it.
    FCampaignBenchmarkWorld Campaign{"/Game/Maps/ObjectiveDay"};
    UTessaron_GameInstance* GameInstance = Campaign.GameInstance;
    UWorld* World = Campaign.World;
    TArray<UFamilyBase*> Families;

    FObjectiveSetup()
    {
        auto* State = World->SpawnActor<ATessaron_GameState>();
        auto* Controller = World->SpawnActor<AStrategyPlayerController>();
        auto* Manager = World->SpawnActor<AEventLayerBenchmarkManager>();
        // The type name registered here is the one each objective's target uses below, so the two
        // strings must stay equal. The entry is filled in before Manager->Initialize() runs.
        FEENM_TargetType& CharacterType = Manager->TargetTypes.AddDefaulted_GetRef();
        CharacterType.TargetType = "Character";
        CharacterType.Class = UCharacterBase::StaticClass();
        Controller->EventManager = Manager;
        State->CastrelGameInstance = GameInstance;
        State->EventManager = Manager;
        State->StrategyPlayerController = Controller;
        Manager->Initialize();
        Manager->GameInstance = GameInstance;
        Manager->GameState = State;
        Manager->StrategyPlayerController = Controller;

        auto* Tree = NewObject<UTechTree>(GameInstance, FName("Objectives"));
        Tree->TreeRoot = NewObject<UTechBaseNode>(Tree);
        Tree->Nodes.Add(Tree->TreeRoot);
        for (int32 Index = 1; Index < NodeCount; ++Index)
        {
            auto* Node = NewObject<UObjectiveTechNode>(Tree);
            // Links the node to its parent by position in Tree->Nodes: nodes 1 and 2 point to the
            // root at 0, nodes 3 and 4 to node 1, node 59 to node 29. This holds only because the
            // root is added first and the nodes follow in index order.
            Node->ConnectedNodes = {(Index - 1) / 2};
            auto* Event = NewObject<UTessaron_Event>(GameInstance, FName(*FString::Printf("Objective%d", Index)));
            auto* Weight = NewObject<UEENM_Scalar>(Event);
            Weight->Value = 1.f;
            Event->Weight = Weight;
            auto* Triggers = NewObject<UEENM_Boolean>(Event);
            Triggers->Value = true;
            Event->Triggers = Triggers;
            FEENM_Target& Target = Event->Targets.AddDefaulted_GetRef();
            Target.TargetType = "Character";
            Target.TargetName = "Head";
            FEENM_Choice& Choice = Event->Choices.AddDefaulted_GetRef();
            auto* Zero = NewObject<UEENM_Scalar>(Event);
            Choice.X = Zero;
            Choice.Y = Zero;
            Choice.WeightForAI = Weight;
            Choice.Requirement = Triggers;
            Node->Objective = Event;
            for (int32 Condition = 0; Condition < 2; ++Condition)
            {
                auto* Made = NewObject<UObjectiveBenchmarkCondition>(Node);
                // Thresholds run from 2 to 9. Node 1 gets 3 and 4, node 7 gets 9 and then wraps to
                // 2. The condition compares the last digit of the family's name, and each digit
                // ends 20 of the 200 names, so threshold 3 holds for digits 0 to 2, which is 60
                // families.
                Made->Threshold = 2 + (Index + Condition) % 8;
                Made->KeepCompleted = Condition == 0;
                Node->Conditions.Add(Made);
            }
            Node->NextConditionValidatesCondition = Index % 2 == 0;
            Tree->Nodes.Add(Node);
        }
        for (int32 FamilyIndex = 0; FamilyIndex < FamilyCount; ++FamilyIndex)
        {
            auto* Data = NewObject<UFamilyData>(GameInstance, FName(*FString::Printf("Family%d_Data", FamilyIndex)));
            // The trailing number is needed, not decoration: the conditions read its last digit to
            // decide whether they hold for this family.
            auto* Family = NewObject<UFamilyBase>(GameInstance, FName(*FString::Printf("Family%d", FamilyIndex)));
            Family->FamilyData = Data;
            Family->GameInstance = GameInstance;
            Family->GameState = State;
            Family->Controller = Controller;
            Family->EventManager = Manager;
            Family->Fiefdom = World->SpawnActor<AFiefdom>();
            auto* Head = NewObject<UEventLayerBenchmarkCharacter>(GameInstance);
            Head->Families.Add(Family);
            Family->Members.Add(Head);
            Family->HeadOfFamily = Head;
            GameInstance->Characters.Add(Head);
            Family->LoadedObjectives = Tree;
            GameInstance->Families.Add(Family);
            Families.Add(Family);
        }
    }

    int32 Completed() const
    {
        int32 Count = 0;
        for (const UFamilyBase* Family : Families)
        {
            Count += Family->CompletedObjectives.Num();
        }
        return Count;
    }
};

// One day's objective step of every family; the first days fire events and open neighbours,
// later ones walk what is left reachable.
void BM_ObjectiveStepOneDay(benchmark::State& BenchmarkState)
{
    // Built anew for each call of the benchmark function, so a run starts with no day played.
    // Within the run the days add up, so the mean time blends early days with later ones and
    // depends on the number of iterations.
    FObjectiveSetup Setup;
    // A fixed seed, so that random draws start from the same point in each run.
    FMath::RandInit(5);
    for (auto _ : BenchmarkState)
    {
        for (UFamilyBase* Family : Setup.Families)
        {
            Family->TriggerObjectiveEvents();
        }
    }
    // Summed over all families after the last day, so it reflects every iteration of the run and
    // not a single day.
    BenchmarkState.counters["objectives completed"] = static_cast<double>(Setup.Completed());
}
BENCHMARK(BM_ObjectiveStepOneDay)->Unit(benchmark::kMillisecond);
} // namespace
