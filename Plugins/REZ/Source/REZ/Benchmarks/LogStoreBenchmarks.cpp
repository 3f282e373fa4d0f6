/*
 * Measures the log store when it is full, once for appending lines and once for changing the
 * search text. Both cases fill a store with MaxMessages lines and attach it to a text box, so
 * layout work is part of the timing.
 */
#include "Slate/SMultiLineEditableTextBox.h"
#include "Widgets/EDC_LogMarshaller.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
TSharedRef<FEDC_LogMarshaller> FilledStore(int32 Lines)
{
    auto Store = MakeShared<FEDC_LogMarshaller>();
    // Lines of unselected categories are filtered out, so both categories used below must be
    // listed.
    Store->SelectedCategories = {FName("LogTemp"), FName("LogAI")};
    for (int32 i = 0; i < Lines; ++i)
    {
        Store->AppendMessage(*FString::Printf("line %d of the benchmark, with some words to search", i),
                             i % 3 == 0 ? ELogVerbosity::Warning : ELogVerbosity::Log, FName(i % 2 ? "LogTemp" : "LogAI"));
    }
    return Store;
}

// The store is kept between three quarters of its cap and the cap: every cut is in the figure.
void BM_AppendLineToFullStoreWithLayout(benchmark::State& State)
{
    auto Store = FilledStore(FEDC_LogMarshaller::MaxMessages);
    auto Box = MakeShared<SMultiLineEditableTextBox>();
    Box->SetMarshaller(Store);
    const std::string Line(200, 'x');
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(Store->AppendMessage(Line.c_str(), ELogVerbosity::Log, FName("LogTemp")));
    }
}
BENCHMARK(BM_AppendLineToFullStoreWithLayout);

void BM_FilterChangeOverFullStore(benchmark::State& State)
{
    auto Store = FilledStore(FEDC_LogMarshaller::MaxMessages);
    auto Box = MakeShared<SMultiLineEditableTextBox>();
    Box->SetMarshaller(Store);
    int32 Round = 0;
    for (auto _ : State)
    {
        // The rounds alternate between no filter and a word found in each line, so both rebuild
        // the full layout and only the second pays for the search.
        Store->FilterText = FText::FromString(Round++ % 2 ? "words" : "");
        Store->Refresh();
        benchmark::DoNotOptimize(Store->GetNumFilteredMessages());
    }
}
BENCHMARK(BM_FilterChangeOverFullStore)->Unit(benchmark::kMillisecond);
} // namespace
