/*
 * Fuzz target that parses arbitrary bytes as rich-text markup and checks the result against the
 * parser's range rules. It then lays the same text out, where only a crash or a failed check
 * counts. Broken rules end in abort, which the fuzzer records as a failing input.
 */
#include "Slate/RichTextMarkupParser.h"
#include "Slate/FontServices.h"
#include "Slate/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
// Every run lies inside the markup, inside its line, in order, and its content decodes from
// its range; a layout of the parsed text never fails.
void CheckRuns(const FString& Markup, const TArray<FTextLineParseResults>& Lines)
{
    int32 LastLineEnd = 0;
    for (const FTextLineParseResults& Line : Lines)
    {
        // Lines may not overlap or run backwards; a gap between them is allowed, as for the line
        // break itself.
        if (Line.Range.BeginIndex < LastLineEnd || Line.Range.EndIndex > Markup.Len() || Line.Range.Len() < 0)
        {
            std::abort();
        }
        LastLineEnd = Line.Range.EndIndex;
        int32 LastContentEnd = Line.Range.BeginIndex;
        for (const FTextRunParseResults& Run : Line.Runs)
        {
            const FTextRange& Content = Run.ContentRange;
            if (Content.BeginIndex < LastContentEnd || Content.EndIndex > Line.Range.EndIndex || Content.Len() < 0)
            {
                std::abort();
            }
            LastContentEnd = Content.EndIndex;
            // The range covers the raw markup while Content holds the decoded text, so &amp; in
            // the range stands for a single & in Content and the lengths may differ.
            if (!Run.Content.Equals(FRichTextMarkupParser::UnescapeText(Markup, Content.BeginIndex, Content.EndIndex)))
            {
                std::abort();
            }
            for (const auto& Pair : Run.MetaData)
            {
                // Attribute values sit in the tag, outside the run's content, so they are held
                // only to the bounds of the line.
                if (Pair.Value.BeginIndex < Line.Range.BeginIndex || Pair.Value.EndIndex > Line.Range.EndIndex)
                {
                    std::abort();
                }
            }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // A static initialiser runs once per process, so the fake provider is installed before the
    // first input and kept for the later ones.
    static const bool bFakeFonts = [] {
        FSlateFontServices::Get().SetProvider(MakeShared<FFakeFontProvider>());
        return true;
    }();
    (void)bFakeFonts;
    // The data has no terminating zero, so the length is passed along.
    const FString Markup(reinterpret_cast<const char*>(Data), static_cast<int32>(Size));
    TArray<FTextLineParseResults> Lines;
    FRichTextMarkupParser::Create()->Process(Lines, Markup);
    CheckRuns(Markup, Lines);

    FTextStyleSet Styles;
    Styles.Set("b", FTextBlockStyle::GetDefault());
    FTextLayout Layout;
    // A narrow width makes longer text wrap, which brings the line-breaking code into play.
    Layout.SetWrappingWidth(120.f);
    FRichTextLayoutMarshaller Marshaller({}, &Styles, FTextBlockStyle::GetDefault());
    Marshaller.SetText(Markup, Layout);
    // The size itself is ignored; the call is there to exercise the layout.
    Layout.GetSize();
    return 0;
}
