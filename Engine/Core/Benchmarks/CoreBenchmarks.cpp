/*
 * Times name lookup and comparison, text formatting and random draws with Google Benchmark. Inputs
 * are mostly prepared before the timed loop, and results go through DoNotOptimize so the compiler
 * can't drop the work.
 */
#include "Internationalization/Text.h"
#include "Math/RandomNumbers.h"
#include "Name.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_NameLookupExisting(benchmark::State& State)
{
    // The strings are built and registered as names up front, so the loop times finding a known
    // name and not formatting or adding one.
    TArray<FString> Words;
    for (int32 i = 0; i < 1000; ++i)
    {
        Words.Add(FString::Printf("BenchName%d", i));
        FName Added(*Words.Last());
    }
    int32 Index = 0;
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(FName(*Words[Index]));
        // Cycling through all 1000 words keeps the loop from asking for the same name each time.
        Index = (Index + 1) % Words.Num();
    }
}
BENCHMARK(BM_NameLookupExisting);

void BM_NameLookupWithNumber(benchmark::State& State)
{
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(FName("Caravan_Family_ID_1234"));
    }
}
BENCHMARK(BM_NameLookupWithNumber);

void BM_NameCompare(benchmark::State& State)
{
    // The two spellings differ in letter case alone.
    const FName A("FamilyBase_ID12"), B("familybase_id12");
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(A == B);
    }
}
BENCHMARK(BM_NameCompare);

void BM_TextFormatNamed(benchmark::State& State)
{
    const FText Pattern = FText::FromString("{Name} of {Family} lost {Count} {Count}|plural(one=son,other=sons); "
                                            "{Name_Gender}|gender(his,her) heir is {Heir}.");
    FFormatNamedArguments Args;
    Args.Add("Name", FText::FromString("Rolf"));
    Args.Add("Family", FText::FromString("Harrow"));
    Args.Add("Count", 2);
    Args.Add("Name_Gender", ETextGender::Masculine);
    Args.Add("Heir", FText::FromString("Anna"));
    for (auto _ : State)
    {
        const FText Result = FText::Format(Pattern, Args);
        // Reading the string's length makes the finished text part of what is measured.
        benchmark::DoNotOptimize(Result.ToString().Len());
    }
}
BENCHMARK(BM_TextFormatNamed);

void BM_TextFormatOrderedNumber(benchmark::State& State)
{
    const FText Pattern = FText::FromString("{0}: {1} gold");
    for (auto _ : State)
    {
        // The "Treasury" text is created inside the loop, so its cost is included here, unlike in
        // the named case.
        const FText Result = FText::Format(Pattern, FText::FromString("Treasury"), 1234567.25);
        benchmark::DoNotOptimize(Result.ToString().Len());
    }
}
BENCHMARK(BM_TextFormatOrderedNumber);

void BM_RandDraws(benchmark::State& State)
{
    FMath::RandInit(1);
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(FMath::RandHelper(100));
        benchmark::DoNotOptimize(FMath::SRand());
    }
}
BENCHMARK(BM_RandDraws);
} // namespace
