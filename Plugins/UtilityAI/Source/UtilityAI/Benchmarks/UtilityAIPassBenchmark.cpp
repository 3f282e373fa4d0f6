/*
 * Times one selection pass over a tree of action nodes with ten children to a group. The tree is
 * built once, before the timed loop, so only the two resets and the selection are measured. Tree,
 * controller and data asset are rooted for the run, because local raw pointers do not keep them
 * from garbage collection, and unrooted at the end.
 */
#include "UtilityAIBenchTypes.h"
#include "UtilityAITree.h"

#include <benchmark/benchmark.h>

namespace
{
FAIModifier MakeModifier(const char* Name, EModifierType Type, bool bNode, UDataAsset* Data = nullptr)
{
    FAIModifier Modifier;
    Modifier.Name = Name ? FName(Name) : FName();
    Modifier.Type = Type;
    Modifier.NodeFunction = bNode;
    Modifier.Score = 10;
    Modifier.Min = 0.f;
    Modifier.Max = 10.f;
    Modifier.Curve = EAICurve::SmoothStep;
    Modifier.DataAsset = Data;
    return Modifier;
}

// A tree of NodeCount action nodes, ten children to a group, each node scored by modifiers of
// every call shape; leaves perform, groups pass on to their children.
UUtilityAITree* BuildTree(int32 NodeCount, UDataAsset* Data)
{
    UUtilityAITree* Tree = NewObject<UUtilityAITree>(GetTransientPackage());
    Tree->AddToRoot();
    Tree->TreeRoot = NewObject<UUtilityAIBaseNode>(Tree);
    TArray<UUtilityAIBaseNode*> Parents{Tree->TreeRoot};
    TArray<UUtilityAIBenchActionNode*> Made;
    // Parents doubles as a breadth-first queue, and each pass adds at least one node, so
    // Parents[Next] exists. With 100 nodes the root gets 10 and the first nine of those get 10
    // each, which leaves 9 groups and 91 leaves.
    for (int32 Next = 0; Made.Num() < NodeCount; ++Next)
    {
        UUtilityAIBaseNode* Parent = Parents[Next];
        for (int32 i = 0; i < 10 && Made.Num() < NodeCount; ++i)
        {
            UUtilityAIBenchActionNode* Node = NewObject<UUtilityAIBenchActionNode>(Tree);
            Node->Modifiers = {MakeModifier(nullptr, EModifierType::Base, false),
                               MakeModifier("GetFloat", EModifierType::ScaledValue, false),
                               MakeModifier("FloatForNode", EModifierType::Base, false),
                               MakeModifier("NodeFloat", EModifierType::ScaledValue, true),
                               MakeModifier("NodeFloatWithData", EModifierType::ScaledValue, true, Data)};
            // Apart from FloatForNode, the modifiers above give 10, 6, 3 and 8 and this pair gives
            // 1 and 10, so a node scores at least 38 and stays in the draw.
            Node->ModifiersRequiredToBePositiveForValidity = {MakeModifier("GetBoolOut", EModifierType::SingleValue, false),
                                                              MakeModifier("NodeBoolFor", EModifierType::SingleValue, true)};
            Node->PostActionVariableChanges.Add({FName("Gold"), EUtilityAI_ValueChange::Increase, 1});
            Parent->ChildNodes.Add(Node);
            Node->ParentNodes.Add(Parent);
            // The cast fails for the root, which is a plain base node with no bCanPerform to
            // clear.
            if (UUtilityAIBenchActionNode* Group = Cast<UUtilityAIBenchActionNode>(Parent))
            {
                Group->bCanPerform = false;
            }
            Made.Add(Node);
            Parents.Add(Node);
        }
    }
    return Tree;
}

void BM_UtilityAIPass(benchmark::State& State)
{
    UUtilityAIBenchData* Data = NewObject<UUtilityAIBenchData>(GetTransientPackage());
    Data->AddToRoot();
    UUtilityAIBenchController* Controller = NewObject<UUtilityAIBenchController>(GetTransientPackage());
    Controller->AddToRoot();
    UUtilityAITree* Tree = BuildTree(static_cast<int32>(State.range(0)), Data);
    // A fixed seed makes repeated runs draw the same random sequence.
    FMath::RandInit(1);
    int32 Chosen = 0;
    for (auto _ : State)
    {
        Tree->ResetSelectionState(Controller);
        UUtilityAIBaseNode* Action = Tree->DoSelectAction(Controller);
        Chosen += Action != nullptr;
        Tree->ResetSelectionCache(Controller);
        benchmark::DoNotOptimize(Action);
    }
    // kAvgIterations divides by the iteration count, so 1 means that every pass found an action.
    State.counters["chosen"] = benchmark::Counter(static_cast<double>(Chosen), benchmark::Counter::kAvgIterations);
    Tree->RemoveFromRoot();
    Controller->RemoveFromRoot();
    Data->RemoveFromRoot();
}
} // namespace

BENCHMARK(BM_UtilityAIPass)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
