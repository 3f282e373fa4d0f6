// Cost of saving a graph of runtime objects the way the save game does: the root record, then
// one record per sub-object, all sharing one object list. Each node refers to the root list's
// next node, so every record looks objects up in a list that already holds all of them.
#include "SaveUtils.h"
#include "UObject/GarbageCollection.h"
#include "UObject/GeneratedCodeHelpers.h"

#include <benchmark/benchmark.h>

// Benchmarks have no reflection step, so the node type is registered by hand the way the
// generator would register it.
class UBenchmarkSaveNode : public UObject
{
public:
    using ThisClass = UBenchmarkSaveNode;
    using Super = UObject;
    static UClass* StaticClass();

    int32 Value = 0;
    UBenchmarkSaveNode* Next = nullptr;
    TArray<UBenchmarkSaveNode*> Children;
};

namespace
{
using namespace TessaronReflection;

void BuildNode(UClass* Owner)
{
    using T = UBenchmarkSaveNode;
    AddProperty(Owner, "Value", &T::Value, CPF_SaveGame);
    AddProperty(Owner, "Next", &T::Next, CPF_SaveGame);
    AddProperty(Owner, "Children", &T::Children, CPF_SaveGame);
}

void ConstructNode(void* Memory)
{
    new (Memory) UBenchmarkSaveNode();
}

void SaveGraph(benchmark::State& State)
{
    const int32 Count = static_cast<int32>(State.range(0));
    UBenchmarkSaveNode* Root = NewObject<UBenchmarkSaveNode>();
    Root->AddToRoot();
    for (int32 i = 0; i < Count; ++i)
    {
        UBenchmarkSaveNode* Node = NewObject<UBenchmarkSaveNode>(Root);
        Node->Value = i;
        Root->Children.Add(Node);
    }
    for (int32 i = 0; i + 1 < Count; ++i)
    {
        Root->Children[i]->Next = Root->Children[i + 1];
    }
    for (auto _ : State)
    {
        TArray<UObject*> Saved;
        FSaveData RootRecord;
        USaveUtils::SaveData(Root, RootRecord, Saved, true, false);
        TArray<FSaveData> Records;
        Records.SetNum(Saved.Num());
        for (int32 i = 0; i < Saved.Num(); ++i)
        {
            USaveUtils::SaveData(Saved[i], Records[i], Saved, true, false);
        }
        benchmark::DoNotOptimize(Records.GetData());
    }
    State.SetItemsProcessed(State.iterations() * Count);
    Root->RemoveFromRoot();
    CollectGarbage();
}
BENCHMARK(SaveGraph)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
} // namespace

UClass* UBenchmarkSaveNode::StaticClass()
{
    static constinit TClassRegistrant<UBenchmarkSaveNode> Registrant("BasicSettingsSaveBenchmarks", "BenchmarkSaveNode", &BuildNode, &ConstructNode,
                                                                     CLASS_Native);
    return Registrant.Get();
}
