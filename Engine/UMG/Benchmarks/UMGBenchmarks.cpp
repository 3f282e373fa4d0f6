/*
 * Times the text and widget code at separate stages: parsing markup, ticking a screen of widgets,
 * ticking unchanged rich text, and drawing finished elements into pixels. The frame and paint
 * benchmarks share one pattern: choose the font provider, create the application, fill its window,
 * run the timed loop, then shut down. The application is global state, so each of them must take
 * down what it set up before the next one starts.
 */
#include "Slate/FontServices.h"
#include "Slate/RichTextMarkupParser.h"
#include "Slate/SBoxPanel.h"
#include "Slate/SConstraintCanvas.h"
#include "Slate/SImage.h"
#include "Slate/SRichTextBlock.h"
#include "Slate/STextBlock.h"
#include "Slate/SlateApplication.h"
#include "Slate/SoftwareRenderer.h"

#include <benchmark/benchmark.h>

namespace
{
// Builds the same text for the same count. Every eighth run ends a line, so 16 runs give 2 line
// breaks and 256 give 32.
FString MakeMarkup(int32 Runs)
{
    FString Markup;
    for (int32 i = 0; i < Runs; ++i)
    {
        Markup += FString::Printf("Run %d of <character object=\"Char_ID%d\">Aldo</> with <resource name=\"Gold\"/> &amp; more ", i, i);
        if (i % 8 == 7)
        {
            Markup += "\n";
        }
    }
    return Markup;
}

void BM_ParseMarkup(benchmark::State& State)
{
    const FString Markup = MakeMarkup(static_cast<int32>(State.range(0)));
    TSharedRef<FRichTextMarkupParser> Parser = FRichTextMarkupParser::Create();
    for (auto _ : State)
    {
        // A new array for each pass, so results do not pile up and its allocations are part of the
        // measured cost.
        TArray<FTextLineParseResults> Lines;
        Parser->Process(Lines, Markup);
        // Uses the result, so the compiler cannot drop the parse as dead code.
        benchmark::DoNotOptimize(Lines.Num());
    }
    // Lets the library report throughput, which makes the 16-run and 256-run results comparable.
    State.SetBytesProcessed(State.iterations() * Markup.Len());
}
BENCHMARK(BM_ParseMarkup)->Arg(16)->Arg(256);

// A screen of rows of text and images, the kind of list the game's panels show.
TSharedRef<SWidget> MakeScreen(int32 Rows)
{
    // Static, so the address given to the images stays valid after this function returns.
    static const FSlateBrush Brush = FSlateBrush::Solid(FLinearColor(0.5f, 0.6f, 0.7f, 1.f));
    TSharedRef<SVerticalBox> Column = MakeShared<SVerticalBox>();
    for (int32 i = 0; i < Rows; ++i)
    {
        TSharedRef<SHorizontalBox> Row = MakeShared<SHorizontalBox>();
        TSharedRef<SImage> Icon = MakeShared<SImage>();
        Icon->SetImage(&Brush);
        Row->AddSlot().AutoWidth().Padding(2)[Icon];
        TSharedRef<STextBlock> Label = MakeShared<STextBlock>();
        Label->SetText(FString::Printf("Row %d: granary, smithy and the old keep", i));
        Row->AddSlot().FillWidth(1.f).Padding(2)[Label];
        Column->AddSlot().AutoHeight()[Row];
    }
    TSharedRef<SConstraintCanvas> Canvas = MakeShared<SConstraintCanvas>();
    // Anchors from 0 to 1 without offsets stretch the column over the whole canvas.
    Canvas->AddSlot().Anchors(FAnchors(0.f, 0.f, 1.f, 1.f)).Offset(FMargin(0.f))[Column];
    return Canvas;
}

// Uses the fake font provider, so the cost of a real font stays out of the result. The widgets are
// built before the loop and are not timed.
void BM_FrameWithoutPixels(benchmark::State& State)
{
    FSlateFontServices::Get().SetProvider(MakeShared<FFakeFontProvider>());
    FSlateApplication::Create();
    FSlateApplication::Get().GetWindow()->SetSizeInPixels(FIntPoint(1920, 1080));
    FSlateApplication::Get().GetWindow()->SetContent(MakeScreen(static_cast<int32>(State.range(0))));
    for (auto _ : State)
    {
        FSlateApplication::Get().Tick(1.f / 30.f, false);
    }
    // The library may call this function several times while it settles on an iteration count, so
    // each call has to leave no application and no fake font behind.
    FSlateApplication::Shutdown();
    FSlateFontServices::Get().SetProvider(nullptr);
}
BENCHMARK(BM_FrameWithoutPixels)->Arg(20)->Arg(200);

// A frame over a column of rich-text rows that do not change, as the campaign's notification
// list stands between two notifications; the real font measures the text.
void BM_FrameOverRichTextRows(benchmark::State& State)
{
    FSlateFontServices::Get().SetProvider(nullptr);
    FSlateApplication::Create();
    FSlateApplication::Get().GetWindow()->SetSizeInPixels(FIntPoint(1280, 720));
    TSharedRef<SVerticalBox> Column = MakeShared<SVerticalBox>();
    for (int32 i = 0; i < State.range(0); ++i)
    {
        TSharedRef<SRichTextBlock> Row = MakeShared<SRichTextBlock>();
        // The <War> tag makes each row a mix of plain and tagged runs.
        Row->SetText(FText::FromString(FString::Printf("%d Thawmonth 1210: <War>Gorse</> joined the war of Dravensholt.", i)));
        Column->AddSlot().AutoHeight()[Row];
    }
    FSlateApplication::Get().GetWindow()->SetContent(Column);
    for (auto _ : State)
    {
        FSlateApplication::Get().Tick(1.f / 30.f, false);
    }
    FSlateApplication::Shutdown();
}
BENCHMARK(BM_FrameOverRichTextRows)->Arg(50);

// Measures only the renderer: one tick before the loop produces the draw elements, and each pass
// paints that same list again.
void BM_PaintPixels(benchmark::State& State)
{
    FSlateFontServices::Get().SetProvider(nullptr);
    FSlateApplication::Create();
    FSlateApplication::Get().GetWindow()->SetSizeInPixels(FIntPoint(1280, 720));
    FSlateApplication::Get().GetWindow()->SetContent(MakeScreen(30));
    FSlateApplication::Get().Tick(0.f, true);
    // Kept outside the loop so that its pixel buffer can be reused between passes.
    FSlateImagePixels Image;
    for (auto _ : State)
    {
        // The size repeats the window size set above; change both together.
        FSlateSoftwareRenderer::Render(FSlateApplication::Get().GetDrawElements(), 1280, 720, Image);
        benchmark::DoNotOptimize(Image.Pixels.GetData());
    }
    FSlateApplication::Shutdown();
}
BENCHMARK(BM_PaintPixels);
} // namespace
