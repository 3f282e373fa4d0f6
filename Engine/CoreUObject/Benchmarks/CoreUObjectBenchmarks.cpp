// Costs of name lookup, property text export and import, and calls by name.
#include "CoreUObject.h"
#include "UObject/GeneratedCodeHelpers.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace TessaronReflection;

// The parameter block of "Add". The thunk casts raw memory to it, and the properties take their
// places from its members, so both sides must agree on this one layout.
struct FAddParms
{
    int32 A;
    int32 B;
    int32 ReturnValue;
};

void AddThunk(UObject*, void* RawParms)
{
    FAddParms& Parms = *static_cast<FAddParms*>(RawParms);
    Parms.ReturnValue = Parms.A + Parms.B;
}

// A class with one UFUNCTION "Add(int32 A, int32 B) -> int32", made at run time.
UObject* MakeCallTarget()
{
    // Built on the first call and shared by both call benchmarks. The root reference keeps the
    // object from being garbage collected between runs.
    static UObject* Target = [] {
        UClass* Class = UClass::CreateDerivedClass(UObject::StaticClass(), GetTransientPackage(), "BenchmarkTarget");
        UFunction* Function = AddFunction(Class, "Add", &AddThunk, FUNC_Native | FUNC_BlueprintCallable, sizeof(FAddParms), alignof(FAddParms), {});
        AddParam<int32>(Function, "A", &FAddParms::A);
        AddParam<int32>(Function, "B", &FAddParms::B);
        AddReturn(Function, &FAddParms::ReturnValue);
        FinishFunction(Function);
        UObject* Made = NewObject<UObject>(nullptr, Class);
        Made->AddToRoot();
        return Made;
    }();
    return Target;
}

using FStock = TMap<FName, FTransform>;

const FProperty* StockProperty()
{
    // Created on the first call and then reused, so the timed loops don't build a property on each
    // pass.
    static const FProperty* Property = CreateProperty<FStock>(FPropertyParams{FName("Stock"), CPF_None, 0, 1});
    return Property;
}

FStock MakeStock(int32 Count)
{
    FStock Stock;
    for (int32 i = 0; i < Count; ++i)
    {
        // Numbers from 1 up keep the keys distinct, so the map really holds Count entries: a Count
        // of 3 gives numbers 1, 2 and 3 with X at 0, 1 and 2.
        Stock.Add(FName("Resource", i + 1), FTransform(FQuat::Identity, FVector(static_cast<float>(i), 0.5f, -2.f)));
    }
    return Stock;
}

void NameFromExistingText(benchmark::State& State)
{
    // Puts the text into the name table before timing, so the loop measures finding a name and not
    // adding one.
    const FName Made("Family_ID1234");
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(FName("Family_ID1234"));
    }
}
BENCHMARK(NameFromExistingText);

void NameCompare(benchmark::State& State)
{
    const FName A("Family_ID1234");
    const FName B("family_id1234");
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(A == B);
    }
}
BENCHMARK(NameCompare);

void FindObjectByPath(benchmark::State& State)
{
    // The library may run this function several times to settle on an iteration count; the static
    // makes the objects just once.
    static const bool bMade = [] {
        UObject* Asset = NewObject<UObject>(CreatePackage("/Game/Benchmark/Asset"), "Asset");
        NewObject<UObject>(Asset, "Sub");
        return true;
    }();
    benchmark::DoNotOptimize(bMade);
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(StaticFindObject(UObject::StaticClass(), nullptr, "/Game/Benchmark/Asset.Asset:Sub"));
    }
}
BENCHMARK(FindObjectByPath);

void ExportMapOfStructs(benchmark::State& State)
{
    const FStock Stock = MakeStock(static_cast<int32>(State.range(0)));
    for (auto _ : State)
    {
        // Starts empty on each pass, so no export adds to the text of the one before.
        FString Text;
        StockProperty()->ExportTextItem(Text, &Stock);
        benchmark::DoNotOptimize(Text);
    }
    // Counts map entries, not passes, so the rates for 1 and 50 entries can be compared.
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(ExportMapOfStructs)->Arg(1)->Arg(50);

void ImportMapOfStructs(benchmark::State& State)
{
    const FStock Stock = MakeStock(static_cast<int32>(State.range(0)));
    FString Text;
    StockProperty()->ExportTextItem(Text, &Stock);
    for (auto _ : State)
    {
        FStock Read;
        benchmark::DoNotOptimize(StockProperty()->ImportText(*Text, &Read));
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(ImportMapOfStructs)->Arg(1)->Arg(50);

void CallByName(benchmark::State& State)
{
    UObject* Target = MakeCallTarget();
    int32 Result = 0;
    for (auto _ : State)
    {
        // Resolves "Add" and passes the arguments 2 and 3 on every pass. ProcessEventWithBlock
        // looks the function up once and reuses a filled block, so the difference between the two
        // is the cost of calling by name.
        CallFunctionByNameWithResult(Target, "Add", Result, nullptr, 2, 3);
        benchmark::DoNotOptimize(Result);
    }
}
BENCHMARK(CallByName);

void ProcessEventWithBlock(benchmark::State& State)
{
    UObject* Target = MakeCallTarget();
    UFunction* Function = Target->FindFunctionChecked("Add");
    FAddParms Parms{2, 3, 0};
    for (auto _ : State)
    {
        Target->ProcessEvent(Function, &Parms);
        benchmark::DoNotOptimize(Parms.ReturnValue);
    }
}
BENCHMARK(ProcessEventWithBlock);
} // namespace
