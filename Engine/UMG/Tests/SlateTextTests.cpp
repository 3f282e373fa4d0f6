/*
 * Checks how text is measured, wrapped, justified and painted, then how rich text turns markup
 * into runs, and last how a multi-line box works with a store that feeds it lines. A fake font
 * with fixed character and line sizes lets widths and positions be worked out by counting. The
 * rich text tests plug in small decorators that count or record what the text block asks of them.
 * Results are read after a frame, and tests that look at draw elements must have that frame
 * recorded.
 */
#include "SlateTestUtils.h"

#include "Slate/SBox.h"
#include "Slate/SConstraintCanvas.h"
#include "Slate/SMultiLineEditableTextBox.h"
#include "Slate/SRichTextBlock.h"
#include "Slate/STextBlock.h"
#include "Slate/Utf8.h"

using namespace SlateTest;

namespace
{
// The fake font at size 15 is 20 pixels: characters 10 wide, lines 20 high, baseline 16 down.
FTextBlockStyle Style15()
{
    FTextBlockStyle Style;
    Style.Font.Size = 15;
    return Style;
}

// The block gets the 20 pixel style, so its width is 10 times the characters in its longest row.
TSharedRef<STextBlock> Text(const FString& String)
{
    TSharedRef<STextBlock> Block = SNew(STextBlock);
    Block->SetTextStyle(Style15());
    Block->SetText(String);
    return Block;
}

// Fixes the area the block is given, which justification and automatic wrapping depend on. The
// last two offsets act as width and height because the slot keeps its default anchors.
TSharedRef<SWidget> Allot(float W, float H, const TSharedRef<SWidget>& Content)
{
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    Canvas->AddSlot().Offset(FMargin(0.f, 0.f, W, H))[Content];
    return Canvas;
}

class SlateText : public FSlateFixture
{
protected:
    // The recorded text elements' strings and left edges.
    TArray<std::pair<FString, float>> TextElements()
    {
        // Reads the list of the last recorded frame, in list order, so call it after Show or Tick
        // with recording on. The left edge is the element's horizontal translation.
        TArray<std::pair<FString, float>> Out;
        for (const FSlateDrawElement& E : App().GetDrawElements().GetElements())
        {
            if (E.Type == ESlateDrawElementType::Text)
            {
                Out.Add({E.Text, E.Geometry.Transform.Translation.X});
            }
        }
        return Out;
    }
};

// One measuring case. A WrapAt of 0 means no wrapping, and Rows counts the rows after wrapping,
// not the lines in the string.
struct FTextCase
{
    const char* Name;
    const char* String;
    float WrapAt;
    FVector2D Desired;
    int32 Rows;
};

class TextCases : public SlateText, public ::testing::WithParamInterface<FTextCase>
{
};

TEST_P(TextCases, MeasureAndWrap)
{
    const FTextCase& Case = GetParam();
    TSharedRef<STextBlock> Block = Text(Case.String);
    Block->SetWrapTextAt(Case.WrapAt);
    // The area is wider than every case needs, so only WrapAt can cause a wrap.
    Show(Allot(400, 400, Block));
    EXPECT_EQ(Block->GetDesiredSize(), Case.Desired);
    EXPECT_EQ(Block->GetTextLayout().GetLineViews().Num(), Case.Rows);
}

// With WrapAt 45, "aaa bbb" would need 70, so each word gets its own row; the width is 30, without
// the trailing spaces. At 55, "aa bb" takes 50 and fits. Ten letters with no space break after
// four, giving rows of 4, 4 and 2. An empty string still has one row of 20, and the last string is
// five bytes but three characters.
INSTANTIATE_TEST_SUITE_P(Slate, TextCases,
                         ::testing::Values(FTextCase{"OneLine", "Hello", 0.f, FVector2D(50, 20), 1},
                                           FTextCase{"Empty", "", 0.f, FVector2D(0, 20), 1},
                                           FTextCase{"LineFeeds", "ab\ncde", 0.f, FVector2D(30, 40), 2},
                                           FTextCase{"WrapsAtSpaces", "aaa bbb ccc", 45.f, FVector2D(30, 60), 3},
                                           FTextCase{"TwoWordsFit", "aa bb cc", 55.f, FVector2D(50, 40), 2},
                                           FTextCase{"LongWordBreaksBetweenCharacters", "abcdefghij", 45.f, FVector2D(40, 60), 3},
                                           FTextCase{"Utf8CountsCharactersNotBytes", "\xC3\xA9t\xC3\xA9", 0.f, FVector2D(30, 20), 1}),
                         [](const ::testing::TestParamInfo<FTextCase>& Info) { return std::string(Info.param.Name); });

TEST_F(SlateText, JustificationPlacesEachRowInTheAllottedWidth)
{
    // The rows are 50 and 20 wide in an area of 200. Centred they start at 75 and 90, and on the
    // right the second starts at 200 - 20 = 180.
    TSharedRef<STextBlock> Block = Text("abcde\nab");
    Block->SetJustification(ETextJustify::Center);
    Show(Allot(200, 100, Block), true);
    const auto Elements = TextElements();
    ASSERT_EQ(Elements.Num(), 2);
    EXPECT_EQ(Elements[0], std::make_pair(FString("abcde"), 75.f));
    EXPECT_EQ(Elements[1], std::make_pair(FString("ab"), 90.f));
    Block->SetJustification(ETextJustify::Right);
    // The new justification shows up only in a newly recorded frame.
    App().Tick(0.f, true);
    EXPECT_EQ(TextElements()[1].second, 180.f);
}

TEST_F(SlateText, AutoWrapUsesTheWidthOfTheLastPaint)
{
    TSharedRef<STextBlock> Block = Text("aaa bbb ccc");
    Block->SetAutoWrapText(true);
    // Sizes are measured before painting, so the first frame sees eleven characters on one row.
    // The second knows the painted width of 75 and wraps after "aaa bbb", which is 70 wide.
    Show(Allot(75, 100, Block));
    // The first measure knows no width yet.
    EXPECT_EQ(Block->GetDesiredSize(), FVector2D(110, 20));
    App().Tick(0.f);
    EXPECT_EQ(Block->GetDesiredSize(), FVector2D(70, 40));
}

TEST_F(SlateText, ShadowIsDrawnBelowTheText)
{
    TSharedRef<STextBlock> Block = Text("ab");
    Block->SetShadowOffset(FVector2D(2, 2));
    Block->SetShadowColorAndOpacity(FLinearColor(0, 0, 0, 1));
    Show(Allot(100, 100, Block), true);
    const auto Elements = TextElements();
    ASSERT_EQ(Elements.Num(), 2);
    // The earlier element is painted first, so the one moved by 2 is the shadow and the one at 0
    // the text on top of it.
    EXPECT_EQ(Elements[0].second, 2.f);
    EXPECT_EQ(Elements[1].second, 0.f);
}

// A colour set again each frame paints as set; a new one paints at once, also through a bound
// attribute.
TEST_F(SlateText, TextPaintsInTheColourSetLast)
{
    TSharedRef<STextBlock> Block = Text("ab");
    // Records a new frame on each call and returns the tint of its first text element. With no
    // text it returns transparent black, which matches neither colour used here.
    auto PaintedTint = [this]()
    {
        App().Tick(0.f, true);
        for (const FSlateDrawElement& E : App().GetDrawElements().GetElements())
        {
            if (E.Type == ESlateDrawElementType::Text)
            {
                return E.Tint;
            }
        }
        return FLinearColor(0.f, 0.f, 0.f, 0.f);
    };
    const FLinearColor Red(1.f, 0.f, 0.f, 1.f);
    const FLinearColor Blue(0.f, 0.f, 1.f, 1.f);
    Block->SetColorAndOpacity(FSlateColor(Red));
    Show(Allot(100, 100, Block));
    EXPECT_EQ(PaintedTint(), Red);
    Block->SetColorAndOpacity(FSlateColor(Red));
    EXPECT_EQ(PaintedTint(), Red);
    Block->SetColorAndOpacity(FSlateColor(Blue));
    EXPECT_EQ(PaintedTint(), Blue);
    FLinearColor Bound = Red;
    // The attribute reads Bound by reference. The later change to Bound makes no call on the
    // block, so the new colour can only show if painting asks the attribute again.
    Block->SetColorAndOpacity(TAttribute<FSlateColor>::Create([&Bound]() { return FSlateColor(Bound); }));
    EXPECT_EQ(PaintedTint(), Red);
    Bound = Blue;
    EXPECT_EQ(PaintedTint(), Blue);
}

// Makes a fixed-size inline box for runs named Tag that carry the attribute Required.
class FBoxDecorator : public ITextDecorator
{
public:
    FBoxDecorator(FString InTag, FString InRequired, FVector2D InSize) : Tag(InTag), Required(InRequired), Size(InSize) {}

    // The attribute is looked up with the help of the source text. A missing attribute and an
    // empty one are treated alike: both refuse the run.
    bool Supports(const FTextRunParseResults& Run, const FString& Text) const override
    {
        return Run.Name.Equals(Tag, ESearchCase::IgnoreCase) && !Run.GetMetaData(Text, Required).IsEmpty();
    }
    // Adds one zero-width space to the model text to stand for the widget, and returns a run that
    // covers just that character.
    TSharedRef<IRun> Create(const FTextRunParseResults& Run, const FString& OriginalText, const TSharedRef<FString>& InOutModelText,
                            const FTextBlockStyle& DefaultStyle) override
    {
        ++Created;
        TSharedRef<SSpacer> Widget = SNew(SSpacer);
        Widget->SetSize(Size);
        LastWidget = Widget;
        // Taken before the append, so the range starts where the new character does. The end is
        // read from Len() because the character takes three bytes in UTF-8: after "ab" the range
        // is 2 to 5.
        const int32 Begin = InOutModelText->Len();
        FUtf8::AppendCodePoint(*InOutModelText, FUtf8::ZeroWidthSpace);
        // The baseline is that of the surrounding text's font, so the widget lines up with the
        // text. At size 15 the box reaches 4 below the baseline.
        FSlateWidgetRun::FWidgetRunInfo Info(Widget, FSlateFontMeasure::Get().GetBaseline(DefaultStyle.Font));
        return FSlateWidgetRun::Create(FRunInfo(Run.Name), InOutModelText, Info, FTextRange(Begin, InOutModelText->Len()));
    }

    FString Tag;
    FString Required;
    FVector2D Size;
    // The number of runs made so far, which tells the tests whether the text was parsed into runs
    // again.
    int32 Created = 0;
    // Only the newest widget is kept; one run per test is enough where its geometry is checked.
    TSharedPtr<SSpacer> LastWidget;
};

class SlateRichText : public SlateText
{
protected:
    // Builds a block with everything that parsing needs in place before the text goes in. Styles
    // may be null when the markup names no styles, and is passed on as a pointer, so the caller
    // must keep the set alive.
    TSharedRef<SRichTextBlock> Rich(const FString& Markup, TArray<TSharedRef<ITextDecorator>> Decorators,
                                    const FTextStyleSet* Styles = nullptr)
    {
        TSharedRef<SRichTextBlock> Block = SNew(SRichTextBlock);
        Block->SetTextStyle(Style15());
        Block->SetDecorators(std::move(Decorators));
        Block->SetDecoratorStyleSet(Styles);
        Block->SetText(FText::FromString(Markup));
        return Block;
    }
};

TEST_F(SlateRichText, AWidgetRunStandsOnTheBaselineAndAddsAZeroWidthSpace)
{
    TSharedRef<FBoxDecorator> Images = MakeShared<FBoxDecorator>("img", "src", FVector2D(20, 20));
    TSharedRef<SRichTextBlock> Block = Rich("ab<img src=\"x\"/>cd", {Images});
    Show(Allot(400, 100, Block));
    ASSERT_EQ(Images->Created, 1);
    // Two letters, the box and two letters make 20 + 20 + 20; the zero-width space adds nothing.
    // The box reaches 16 above the baseline, as the text does, so its top is at 0.
    EXPECT_EQ(Block->GetDesiredSize(), FVector2D(60, 20));
    // The literal is split because c and d are hex digits and would otherwise be read as part of
    // the \x8B escape.
    EXPECT_EQ(Block->GetTextLayout().GetAsText(), FString("ab\xE2\x80\x8B" "cd"));
    const FGeometry& G = Images->LastWidget->GetCachedGeometry();
    EXPECT_EQ(G.GetAbsolutePosition(), FVector2D(20, 0));
    EXPECT_EQ(G.GetLocalSize(), FVector2D(20, 20));
    EXPECT_EQ(Images->LastWidget->GetParentWidget().Get(), Block.Get());
}

TEST_F(SlateRichText, ATallWidgetRaisesTheRowAboveTheBaseline)
{
    TSharedRef<FBoxDecorator> Images = MakeShared<FBoxDecorator>("img", "src", FVector2D(10, 40));
    TSharedRef<SRichTextBlock> Block = Rich("a<img src=\"x\"/>", {Images});
    Show(Allot(400, 100, Block));
    // 40 high with 4 below the baseline: 36 above it, the text's 4 below.
    EXPECT_EQ(Block->GetDesiredSize(), FVector2D(20, 40));
    // The box sets the top of the row, so the baseline moves down from 16 to 36.
    EXPECT_EQ(Images->LastWidget->GetCachedGeometry().GetAbsolutePosition(), FVector2D(10, 0));
}

struct FDecoratorChoiceCase
{
    const char* Name;
    const char* Markup;
    // Runs created by the first and the second decorator.
    int32 First;
    int32 Second;
    // What the layout should hold after parsing. A run taken by a decorator shows up as one
    // zero-width space.
    const char* ModelText;
};

class DecoratorChoice : public SlateRichText, public ::testing::WithParamInterface<FDecoratorChoiceCase>
{
};

TEST_P(DecoratorChoice, TheFirstDecoratorThatSupportsTheRunTakesIt)
{
    const FDecoratorChoiceCase& Case = GetParam();
    // The two ask for different attributes, so a tag can suit one, both or neither. When it suits
    // both, their order in the array decides.
    TSharedRef<FBoxDecorator> First = MakeShared<FBoxDecorator>("img", "src", FVector2D(5, 5));
    TSharedRef<FBoxDecorator> Second = MakeShared<FBoxDecorator>("IMG", "alt", FVector2D(5, 5));
    TSharedRef<SRichTextBlock> Block = Rich(Case.Markup, {First, Second});
    Show(Allot(400, 100, Block));
    EXPECT_EQ(First->Created, Case.First);
    EXPECT_EQ(Second->Created, Case.Second);
    EXPECT_EQ(Block->GetTextLayout().GetAsText(), FString(Case.ModelText));
}

// An empty src is refused by both decorators, and the tag has no content, so nothing is left.
// Attribute names match in any case too, as SRC shows. An unknown tag loses its marks but keeps
// its text, while a tag that is not closed stays as typed.
INSTANTIATE_TEST_SUITE_P(
    Slate, DecoratorChoice,
    ::testing::Values(FDecoratorChoiceCase{"BothSupportTheFirstWins", "<img src=\"a\" alt=\"b\"/>", 1, 0, "\xE2\x80\x8B"},
                      FDecoratorChoiceCase{"RequiredAttributeMissing", "<img alt=\"b\"/>", 0, 1, "\xE2\x80\x8B"},
                      FDecoratorChoiceCase{"RequiredAttributeEmpty", "<IMG src=\"\"/>", 0, 0, ""},
                      FDecoratorChoiceCase{"CaseOfTheTagIsIgnored", "x<Img SRC=\"a\"/>y", 1, 0, "x\xE2\x80\x8By"},
                      FDecoratorChoiceCase{"UnknownTagShowsItsContent", "<shout>hey</> you", 0, 0, "hey you"},
                      FDecoratorChoiceCase{"BrokenTagShowsAsText", "<img src=\"a\">", 0, 0, "<img src=\"a\">"}),
    [](const ::testing::TestParamInfo<FDecoratorChoiceCase>& Info) { return std::string(Info.param.Name); });

// A text run that remembers where it was last painted, as a hoverable link does.
class FRecordingRun : public FSlateTextRun
{
public:
    using FSlateTextRun::FSlateTextRun;
    // Notes the absolute rectangle of the block and then paints as usual. BlockSize is stored as
    // given, which equals pixels at the fixture's DPI scale of 1.
    int32 OnPaint(const FPaintArgs& Args, const FTextRange& PaintRange, const FVector2D& BlockOffset, const FVector2D& BlockSize,
                  const FGeometry& LayoutGeometry, const FSlateRect& CullingRect, FSlateWindowElementList& OutDrawElements,
                  int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override
    {
        Painted.Add(FSlateRect::FromPointAndExtent(LayoutGeometry.LocalToAbsolute(BlockOffset), BlockSize));
        return FSlateTextRun::OnPaint(Args, PaintRange, BlockOffset, BlockSize, LayoutGeometry, CullingRect, OutDrawElements, LayerId,
                                      InWidgetStyle, bParentEnabled);
    }
    // Counts the calls, so a test can tell whether the text was measured again.
    FVector2D Measure(int32 Begin, int32 End, float Scale) const override
    {
        ++Measures;
        return FSlateTextRun::Measure(Begin, End, Scale);
    }
    // Mutable because the const methods above write to it. It is not cleared between frames, so
    // each painted frame adds its rectangles at the end.
    mutable TArray<FSlateRect> Painted;
    mutable int32 Measures = 0;
};

class FRecordingDecorator : public ITextDecorator
{
public:
    bool Supports(const FTextRunParseResults& Run, const FString& Text) const override { return Run.Name == "tip"; }
    TSharedRef<IRun> Create(const FTextRunParseResults& Run, const FString& OriginalText, const TSharedRef<FString>& InOutModelText,
                            const FTextBlockStyle& DefaultStyle) override
    {
        // Read before the content is appended, so the range covers exactly this run's part of the
        // shared model text.
        const int32 Begin = InOutModelText->Len();
        *InOutModelText += Run.Content;
        Last = MakeShared<FRecordingRun>(FRunInfo(Run.Name), InOutModelText, DefaultStyle, FTextRange(Begin, InOutModelText->Len()));
        return Last.ToSharedRef();
    }
    // Keeps the newest run in reach after it has been handed to the layout.
    TSharedPtr<FRecordingRun> Last;
};

struct FPaintedRunCase
{
    const char* Name;
    const char* Markup;
    float WrapAt;
    // Expected rectangles in the order of painting, one for each row the run touches.
    TArray<FSlateRect> Painted;
};

class PaintedRuns : public SlateRichText, public ::testing::WithParamInterface<FPaintedRunCase>
{
};

TEST_P(PaintedRuns, ARunIsPaintedInOneBlockPerRowItReaches)
{
    const FPaintedRunCase& Case = GetParam();
    TSharedRef<FRecordingDecorator> Tips = MakeShared<FRecordingDecorator>();
    TSharedRef<SRichTextBlock> Block = Rich(Case.Markup, {Tips});
    Block->SetWrapTextAt(Case.WrapAt);
    // Exactly one frame: a second would add the same rectangles again.
    Show(Allot(400, 100, Block));
    ASSERT_TRUE(Tips->Last.IsValid());
    EXPECT_EQ(Tips->Last->Painted, Case.Painted);
}

// In the second case seven characters need 70 of the 60 allowed, so the whole of "cdef" moves to
// the next row. In the third the run splits at the space, and its first block is 30 wide because
// the trailing space belongs to it.
INSTANTIATE_TEST_SUITE_P(
    Slate, PaintedRuns,
    ::testing::Values(FPaintedRunCase{"AfterText", "ab<tip>cd</>", 0.f, {FSlateRect(20, 0, 40, 20)}},
                      FPaintedRunCase{"WrappedToTheNextRow", "ab <tip>cdef</>", 60.f, {FSlateRect(0, 20, 40, 40)}},
                      FPaintedRunCase{"SpanningTwoRows", "<tip>ab cd</>", 30.f, {FSlateRect(0, 0, 30, 20), FSlateRect(0, 20, 20, 40)}}),
    [](const ::testing::TestParamInfo<FPaintedRunCase>& Info) { return std::string(Info.param.Name); });

TEST_F(SlateRichText, TheTextIsLaidOutAgainOnlyWhenAWidgetRunResizes)
{
    TSharedRef<FBoxDecorator> Images = MakeShared<FBoxDecorator>("img", "src", FVector2D(20, 20));
    TSharedRef<FRecordingDecorator> Tips = MakeShared<FRecordingDecorator>();
    TSharedRef<SRichTextBlock> Block = Rich("<img src=\"x\"/><tip>ab</>", {Images, Tips});
    Show(Allot(400, 100, Block));
    ASSERT_TRUE(Tips->Last.IsValid());
    EXPECT_EQ(Block->GetDesiredSize(), FVector2D(40, 20));

    // The first frame has to measure; later counts are compared with this one.
    const int32 MeasuredOnShow = Tips->Last->Measures;
    App().Tick(0.f);
    App().Tick(0.f);
    EXPECT_EQ(Tips->Last->Measures, MeasuredOnShow) << "frames that change nothing measure no text";

    // The size is changed on the widget itself, with no call on the text block, so the block has
    // to notice it.
    Images->LastWidget->SetSize(FVector2D(50, 30));
    App().Tick(0.f);
    App().Tick(0.f);
    // 50 + 20 wide. The box reaches 26 above the baseline and 4 below, so the row is 30 high.
    EXPECT_EQ(Block->GetDesiredSize(), FVector2D(70, 30));
    EXPECT_GT(Tips->Last->Measures, MeasuredOnShow);
    // The text reaches 16 above the baseline at 26, so it starts at 10. Last() is used because
    // earlier frames are still in the list.
    EXPECT_EQ(Tips->Last->Painted.Last(), FSlateRect(50, 10, 70, 30)) << "the text moved beside the grown box";
}

TEST_F(SlateRichText, NamedStylesComeFromTheStyleSet)
{
    // Rich receives the address of this set, so it is declared before the block and outlives the
    // frame below.
    FTextStyleSet Styles;
    // A copy of the default style that differs only in its size, so the changed measurements come
    // from that alone.
    FTextBlockStyle Big = Style15();
    Big.Font.Size = 30;
    Styles.Set("Big", Big);
    TSharedRef<SRichTextBlock> Block = Rich("a<Big>b</>", {}, &Styles);
    Show(Allot(400, 100, Block));
    // "a" is 10 wide at 20 pixels, "b" 20 wide at 40.
    EXPECT_EQ(Block->GetDesiredSize(), FVector2D(30, 40));
}

TEST_F(SlateRichText, NewTextRebuildsTheRunsButTheSameTextDoesNot)
{
    TSharedRef<FBoxDecorator> Images = MakeShared<FBoxDecorator>("img", "src", FVector2D(5, 5));
    TSharedRef<SRichTextBlock> Block = Rich("<img src=\"a\"/>", {Images});
    Show(Allot(400, 100, Block));
    // A further frame with the same text must not make the run again.
    App().Tick(0.f);
    EXPECT_EQ(Images->Created, 1);
    Block->SetText(FText::FromString("<img src=\"b\"/><img src=\"c\"/>"));
    App().Tick(0.f);
    // One run from the first text and two from the second.
    EXPECT_EQ(Images->Created, 3);
}
} // namespace


namespace
{
// A store that feeds lines to the layout it was given, as a log view does.
class FLineStore : public FBaseTextLayoutMarshaller
{
public:
    // Remembers the layout and replays every stored line into it. It clears nothing, so it relies
    // on the caller to hand over a layout that has been emptied.
    void SetText(const FString& SourceString, FTextLayout& TargetTextLayout) override
    {
        ++SetTextCalls;
        Layout = &TargetTextLayout;
        for (const FString& Line : Lines)
        {
            AddToLayout(Line);
        }
    }
    // Stores the line and, once a layout is known, adds it there at once without a full rebuild.
    // Lines added earlier wait for SetText to replay them.
    void Append(const FString& Line)
    {
        Lines.Add(Line);
        if (Layout)
        {
            AddToLayout(Line);
        }
    }

    TArray<FString> Lines;
    // Not owned. It is null until SetText first runs and is usable only while the box that owns
    // the layout lives.
    FTextLayout* Layout = nullptr;
    int32 SetTextCalls = 0;

private:
    // Needs Layout to be set, which both callers make sure of. Each line gets its own string and a
    // single run over it.
    void AddToLayout(const FString& Line)
    {
        TSharedRef<FString> Text = MakeShared<FString>(Line);
        TArray<TSharedRef<IRun>> Runs;
        Runs.Add(FSlateTextRun::Create(FRunInfo(), Text, Style15()));
        Layout->AddLine(FTextLayout::FNewLineData(Text, Runs));
    }
};

TEST_F(SlateText, AMultiLineBoxTakesItsLayoutFromItsMarshallerAndScrollsToALine)
{
    TSharedRef<FLineStore> Store = MakeShared<FLineStore>();
    TSharedRef<SMultiLineEditableTextBox> Box = SNew(SMultiLineEditableTextBox);
    FEditableTextBoxStyle Style = FEditableTextBoxStyle::GetDefault();
    // Without padding the view is the full 100 high, which the scroll numbers below depend on.
    Style.Padding = FMargin(0.f);
    Box->SetStyle(&Style);
    Box->SetTextStyle(Style15());
    Box->SetIsReadOnly(true);
    Box->SetMarshaller(Store);
    // Starts at a value no scroll position has, so the checks below cannot pass unless the
    // callback ran.
    float LastScroll = -1.f;
    Box->SetOnVerticalScrollBarUserScrolled([&](float Offset) { LastScroll = Offset; });
    // An empty store leaves the one empty line every layout keeps.
    EXPECT_EQ(Box->GetTextLayout().GetLineCount(), 1);
    EXPECT_EQ(Store->SetTextCalls, 1);

    for (int32 i = 0; i < 30; ++i)
    {
        Store->Append(FString::Printf("line %d", i));
    }
    Show(Allot(300, 100, Box));
    EXPECT_EQ(Box->GetTextLayout().GetLineCount(), 31);
    // The last row ends at 31 * 20 = 620, so showing it at the bottom of the view takes 620 - 100
    // = 520.
    Box->ScrollTo(FTextLocation(30, 0));
    // 31 rows of 20 in a view of 100.
    EXPECT_EQ(Box->GetScrollOffset(), 520.f);
    // Row 2 lies above the view, so it is brought to the top edge: 2 * 20 = 40.
    Box->ScrollTo(FTextLocation(2, 0));
    EXPECT_EQ(Box->GetScrollOffset(), 40.f);

    // A dirty store is asked for the layout again, from scratch.
    Store->MakeDirty();
    App().Tick(0.f);
    EXPECT_EQ(Store->SetTextCalls, 2);
    EXPECT_FALSE(Store->IsDirty());
    // The rebuild fills the layout from the stored lines alone, so the first empty line is gone.
    EXPECT_EQ(Box->GetTextLayout().GetLineCount(), 30);

    // The fixture parks the pointer outside the window, and the wheel goes to what is under the
    // pointer, so it has to be over the box first.
    App().ProcessMouseMove(FVector2D(50, 50));
    // Far more than the text is long. The position stops at the end, which the callback reports as
    // 1.
    App().ProcessMouseWheel(-100.f);
    EXPECT_EQ(LastScroll, 1.f);
    App().ProcessMouseWheel(1.f);
    EXPECT_LT(LastScroll, 1.f);

    // Read-only: typing changes nothing.
    App().SetKeyboardFocus(Box);
    App().ProcessKeyChar("x");
    EXPECT_EQ(Box->GetTextLayout().GetLineCount(), 30);
}
} // namespace
