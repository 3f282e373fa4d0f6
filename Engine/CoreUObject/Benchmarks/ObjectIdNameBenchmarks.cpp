// The cost of a name unique among all objects does not grow with the number of objects.
#include "CoreUObject.h"
#include "UObject/ObjectIdNames.h"

#include <benchmark/benchmark.h>

namespace
{
void MakeIdNameAmongLiveObjects(benchmark::State& State)
{
    TArray<UObject*> Live;
    for (int64 Index = 0; Index < State.range(0); ++Index)
    {
        UObject* Object = NewObject<UObject>();
        RenameToUniqueIdName(Object, "Unit");
        Object->AddToRoot();
        Live.Add(Object);
    }
    // One object whose own number is taken elsewhere, so the search steps past it.
    UObject* Probe = NewObject<UObject>();
    Probe->AddToRoot();
    NewObject<UObject>(nullptr, UObject::StaticClass(), FName(*FString::Printf("Unit_ID%d", Probe->GetUniqueID())))->AddToRoot();
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(MakeUniqueIdObjectName(Probe, "Unit"));
    }
    for (UObject* Object : Live)
    {
        Object->RemoveFromRoot();
    }
}
} // namespace

BENCHMARK(MakeIdNameAmongLiveObjects)->Arg(1000)->Arg(100000);
