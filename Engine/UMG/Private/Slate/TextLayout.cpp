/*
 * Turns lines of styled text and embedded widgets into positioned rows, then measures and paints
 * them. A marshaller cuts a source string into lines of runs and adds them to the layout, where
 * they are kept as line models. Setters that change a layout input mark the layout dirty, and the
 * next size, view or paint request rebuilds the rows from the models. Layout breaks runs into
 * pieces, fills rows up to the wrapping width and merges neighbouring pieces into blocks, which
 * painting hands back to their runs. Runs of one line share one string and address it by index
 * ranges.
 */
#include "Slate/TextLayout.h"

#include "Slate/FontServices.h"
#include "Slate/SWidget.h"
#include "Slate/Utf8.h"

#include <algorithm>

namespace
{
bool IsSpace(char C)
{
    return C == ' ' || C == '\t';
}

FFontFaceMetrics MetricsOf(const FSlateFontInfo& Font, float Scale)
{
    FFontFaceMetrics Metrics;
    FSlateFontServices::Get().GetProvider().GetMetrics(Font, FSlateFontServices::GetPixelSize(Font, Scale), Metrics);
    return Metrics;
}

// A breakable stretch of a run: a word and the white space after it.
struct FPiece
{
    TSharedRef<IRun> Run;
    // Begin and End form a half-open range of string indexes into the line's text, not a count of
    // characters, since a UTF-8 character can take several indexes.
    int32 Begin = 0;
    int32 End = 0;
    float Width = 0.f;
    // Decides whether the piece still fits in a row, so that white space at the end of a row may
    // hang past the wrapping width without pushing its word down.
    float WidthWithoutTrailingSpace = 0.f;
};

// Cuts a run after each stretch of white space, so "ab  cd" gives the ranges 0-4 and 4-6. Runs are
// cut one by one, so the border between two runs is also a place where a row can break.
void AddPieces(const FString& Text, const TSharedRef<IRun>& Run, float Scale, TArray<FPiece>& OutPieces)
{
    // A run made by outside code may claim more than its line holds.
    FTextRange Range = Run->GetTextRange();
    Range.BeginIndex = FMath::Clamp(Range.BeginIndex, 0, Text.Len());
    // Needs the clamped BeginIndex as its lower bound, so it has to come second; a reversed range
    // then becomes empty.
    Range.EndIndex = FMath::Clamp(Range.EndIndex, Range.BeginIndex, Text.Len());
    // An atomic run stays whole, and an empty one still yields a piece, so that its ascent and
    // descent count towards the row height. Neither has trailing space to leave out, hence the
    // same width twice.
    if (Run->IsAtomic() || Range.IsEmpty())
    {
        const float Width = Run->Measure(Range.BeginIndex, Range.EndIndex, Scale).X;
        OutPieces.Add({Run, Range.BeginIndex, Range.EndIndex, Width, Width});
        return;
    }
    int32 Start = Range.BeginIndex;
    int32 i = Start;
    while (i < Range.EndIndex)
    {
        while (i < Range.EndIndex && !IsSpace(Text[i]))
        {
            ++i;
        }
        // For white space at the start of a run WordEnd equals Start, which gives a piece whose
        // word part is empty.
        const int32 WordEnd = i;
        while (i < Range.EndIndex && IsSpace(Text[i]))
        {
            ++i;
        }
        OutPieces.Add({Run, Start, i, Run->Measure(Start, i, Scale).X, Run->Measure(Start, WordEnd, Scale).X});
        Start = i;
    }
}

// Splits a piece wider than Wrap between characters into pieces that fit (at least one
// character each).
void SplitPiece(const FString& Text, const FPiece& Piece, float Wrap, float Scale, TArray<FPiece>& OutPieces)
{
    // With a wrap of 25 and characters 10 wide, "abcde" becomes "ab", "cd" and "e": a third
    // character would reach 30. The stretch is measured again from Start for every added
    // character, as a whole instead of by summing character widths.
    int32 Start = Piece.Begin;
    while (Start < Piece.End)
    {
        // The first character is taken without measuring, so the loop moves on even when that
        // character alone is wider than Wrap. Stepping by CharLength keeps multi-byte characters
        // in one part.
        int32 End = Start + FUtf8::CharLength(Text, Start);
        while (End < Piece.End)
        {
            const int32 Next = End + FUtf8::CharLength(Text, End);
            // White space never starts a new part; it stays with the part before it, even past
            // Wrap.
            if (Piece.Run->Measure(Start, Next, Scale).X > Wrap && !IsSpace(Text[End]))
            {
                break;
            }
            End = Next;
        }
        // A character length can reach beyond the piece when its bytes are cut off there, so End
        // is pulled back to the piece's own range.
        End = FMath::Min(End, Piece.End);
        int32 WordEnd = End;
        while (WordEnd > Start && IsSpace(Text[WordEnd - 1]))
        {
            --WordEnd;
        }
        OutPieces.Add({Piece.Run, Start, End, Piece.Run->Measure(Start, End, Scale).X, Piece.Run->Measure(Start, WordEnd, Scale).X});
        Start = End;
    }
}
} // namespace

FSlateTextRun::FSlateTextRun(const FRunInfo& InRunInfo, const TSharedRef<const FString>& InText,
                             const FTextBlockStyle& InStyle, const FTextRange& InRange)
    : RunInfo(InRunInfo), Text(InText), Style(InStyle), Range(InRange)
{
}

// The range is fixed to the text's length at this moment. For a string that is still being
// appended to, use the overload with an explicit range.
TSharedRef<FSlateTextRun> FSlateTextRun::Create(const FRunInfo& InRunInfo, const TSharedRef<const FString>& InText,
                                                const FTextBlockStyle& InStyle)
{
    return MakeShared<FSlateTextRun>(InRunInfo, InText, InStyle, FTextRange(0, InText->Len()));
}

TSharedRef<FSlateTextRun> FSlateTextRun::Create(const FRunInfo& InRunInfo, const TSharedRef<const FString>& InText,
                                                const FTextBlockStyle& InStyle, const FTextRange& InRange)
{
    return MakeShared<FSlateTextRun>(InRunInfo, InText, InStyle, InRange);
}

// The font is measured at the scaled pixel size and the result divided by Scale, so callers get
// unscaled layout units. The height comes from the font alone and does not depend on the range.
FVector2D FSlateTextRun::Measure(int32 Begin, int32 End, float Scale) const
{
    const FSlateFontMeasure& FontMeasure = FSlateFontMeasure::Get();
    return FVector2D(FontMeasure.MeasureRange(*Text, Begin, End, Style.Font, Scale) / Scale,
                     FontMeasure.GetMaxCharacterHeightExact(Style.Font, Scale) / Scale);
}

float FSlateTextRun::GetAscent(float Scale) const
{
    return MetricsOf(Style.Font, Scale).Ascender / Scale;
}

float FSlateTextRun::GetDescent(float Scale) const
{
    // The font reports the descender as negative below the baseline; the sign is flipped so that
    // ascent plus descent gives the height.
    return -MetricsOf(Style.Font, Scale).Descender / Scale;
}

int32 FSlateTextRun::OnPaint(const FPaintArgs& Args, const FTextRange& PaintRange, const FVector2D& BlockOffset,
                             const FVector2D& BlockSize, const FGeometry& LayoutGeometry, const FSlateRect& CullingRect,
                             FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                             bool bParentEnabled) const
{
    // The part Mid would cut out, clamped alike; an unrecorded paint (hit testing only, as every
    // headless frame) draws nothing, so the part is not copied for it.
    const int64 First = std::clamp<int64>(PaintRange.BeginIndex, 0, Text->Len());
    const int64 Last = std::clamp<int64>(static_cast<int64>(PaintRange.BeginIndex) + std::max(0, PaintRange.Len()), First, Text->Len());
    if (Last == First)
    {
        return LayerId;
    }
    if (!OutDrawElements.IsRecording())
    {
        // Reports the same layer as a recorded paint, so layer numbers do not depend on whether
        // drawing is recorded.
        return LayerId + 1;
    }
    const FString Part = Text->Mid(PaintRange.BeginIndex, PaintRange.Len());
    const ESlateDrawEffect Effect = bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
    const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
    if (!Style.ShadowOffset.IsZero() && Style.ShadowColorAndOpacity.A > 0.f)
    {
        // The shadow goes on LayerId and the text on LayerId + 1, so the text covers its shadow.
        // LayerId + 1 is returned even when there is no shadow.
        FSlateDrawElement::MakeText(OutDrawElements, LayerId,
                                    FPaintGeometry::From(LayoutGeometry, BlockOffset + Style.ShadowOffset, BlockSize), Part,
                                    Style.Font, Effect, Style.ShadowColorAndOpacity * Tint);
    }
    const FLinearColor Color = Style.ColorAndOpacity.GetColor(InWidgetStyle.GetForegroundColor()) * Tint;
    FSlateDrawElement::MakeText(OutDrawElements, LayerId + 1, FPaintGeometry::From(LayoutGeometry, BlockOffset, BlockSize),
                                Part, Style.Font, Effect, Color);
    return LayerId + 1;
}

FSlateWidgetRun::FSlateWidgetRun(const FRunInfo& InRunInfo, const TSharedRef<const FString>& InText,
                                 const FWidgetRunInfo& InWidgetInfo, const FTextRange& InRange)
    : RunInfo(InRunInfo), Text(InText), WidgetInfo(InWidgetInfo), Range(InRange)
{
}

TSharedRef<FSlateWidgetRun> FSlateWidgetRun::Create(const FRunInfo& InRunInfo, const TSharedRef<const FString>& InText,
                                                    const FWidgetRunInfo& InWidgetInfo, const FTextRange& InRange)
{
    return MakeShared<FSlateWidgetRun>(InRunInfo, InText, InWidgetInfo, InRange);
}

FVector2D FSlateWidgetRun::GetWidgetSize() const
{
    // An explicit size in the run info takes precedence over the widget's desired size.
    return WidgetInfo.Size ? *WidgetInfo.Size : WidgetInfo.Widget->GetDesiredSize();
}

FVector2D FSlateWidgetRun::Measure(int32 Begin, int32 End, float Scale) const
{
    // Any non-empty range has the full widget width, so measuring parts of the run and adding them
    // up would count the widget more than once. An empty range has no width but keeps the height.
    return End > Begin ? GetWidgetSize() : FVector2D(0.f, GetWidgetSize().Y);
}

float FSlateWidgetRun::GetAscent(float Scale) const
{
    // A negative baseline moves the widget below the text baseline: height 20 with baseline -5
    // gives ascent 15 and descent 5. A positive baseline counts as 0.
    return FMath::Max(0.f, GetWidgetSize().Y + FMath::Min(0.f, WidgetInfo.Baseline));
}

float FSlateWidgetRun::GetDescent(float Scale) const
{
    return FMath::Max(0.f, -WidgetInfo.Baseline);
}

int32 FSlateWidgetRun::OnPaint(const FPaintArgs& Args, const FTextRange& PaintRange, const FVector2D& BlockOffset,
                               const FVector2D& BlockSize, const FGeometry& LayoutGeometry, const FSlateRect& CullingRect,
                               FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                               bool bParentEnabled) const
{
    return WidgetInfo.Widget->Paint(Args, LayoutGeometry.MakeChild(BlockOffset, BlockSize), CullingRect, OutDrawElements,
                                    LayerId, InWidgetStyle, bParentEnabled);
}

void FTextLayout::AddLine(const FNewLineData& Line)
{
    LineModels.Add({Line.Text, Line.Runs});
    bDirty = true;
}

// Appends to the lines already present; call ClearLines first to replace them.
void FTextLayout::AddLines(const TArray<FNewLineData>& Lines)
{
    for (const FNewLineData& Line : Lines)
    {
        LineModels.Add({Line.Text, Line.Runs});
    }
    bDirty = true;
}

void FTextLayout::ClearLines()
{
    LineModels.Empty();
    // Views refer to models by index, so they are dropped together with the models.
    LineViews.Empty();
    bDirty = true;
}

void FTextLayout::GetAsText(FString& OutText) const
{
    OutText.Empty();
    for (int32 i = 0; i < LineModels.Num(); ++i)
    {
        if (i > 0)
        {
            OutText += "\n";
        }
        OutText += *LineModels[i].Text;
    }
}

FString FTextLayout::GetAsText() const
{
    FString Text;
    GetAsText(Text);
    return Text;
}

void FTextLayout::SetWrappingWidth(float InWidth)
{
    if (InWidth != WrappingWidth)
    {
        WrappingWidth = InWidth;
        bDirty = true;
    }
}

void FTextLayout::SetScale(float InScale)
{
    // Runs divide by the scale, so it is kept above zero. The clamped value is compared, so
    // setting 0 and then 0.005 causes one new layout at most.
    const float Clamped = FMath::Max(InScale, 0.01f);
    if (Clamped != Scale)
    {
        Scale = Clamped;
        bDirty = true;
    }
}

void FTextLayout::SetMargin(const FMargin& InMargin)
{
    if (InMargin != Margin)
    {
        Margin = InMargin;
        bDirty = true;
    }
}

void FTextLayout::SetLineHeightPercentage(float InPercentage)
{
    if (InPercentage != LineHeightPercentage)
    {
        LineHeightPercentage = InPercentage;
        bDirty = true;
    }
}

// Everything that reads views or size goes through here first. Several changes in a row therefore
// cost a single layout.
void FTextLayout::UpdateIfNeeded()
{
    if (bDirty)
    {
        Layout();
        bDirty = false;
    }
}

FVector2D FTextLayout::GetSize()
{
    UpdateIfNeeded();
    return Size;
}

const TArray<FTextLayout::FLineView>& FTextLayout::GetLineViews()
{
    UpdateIfNeeded();
    return LineViews;
}

// A wrapped line has several consecutive views, of which the first is returned. Layout makes at
// least one view per line, so INDEX_NONE means that no such line exists.
int32 FTextLayout::GetFirstViewOfLine(int32 LineIndex)
{
    UpdateIfNeeded();
    for (int32 i = 0; i < LineViews.Num(); ++i)
    {
        if (LineViews[i].ModelIndex == LineIndex)
        {
            return i;
        }
    }
    return INDEX_NONE;
}

void FTextLayout::Layout()
{
    LineViews.Empty();
    // Zero or less turns wrapping off. Margins larger than the width leave 1 and not 0, so a very
    // narrow layout still wraps: width 20 with margins of 15 on both sides gives 1.
    const float Wrap = WrappingWidth > 0.f ? FMath::Max(1.f, WrappingWidth - Margin.Left - Margin.Right) : 0.f;
    float Top = Margin.Top;
    float MaxWidth = 0.f;

    for (int32 LineIndex = 0; LineIndex < LineModels.Num(); ++LineIndex)
    {
        const FLineModel& Model = LineModels[LineIndex];
        TArray<FPiece> Pieces;
        for (const TSharedRef<IRun>& Run : Model.Runs)
        {
            AddPieces(*Model.Text, Run, Scale, Pieces);
        }

        TArray<FPiece> Row;
        float X = 0.f;
        // Turns the collected pieces into one view, moves Top below it and resets Row and X. It
        // works on the captured locals, so the caller can go on filling at once.
        auto FinishRow = [&]() {
            FLineView View;
            View.ModelIndex = LineIndex;
            float Ascent = 0.f;
            float Descent = 0.f;
            if (Row.IsEmpty() && !Model.Runs.IsEmpty())
            {
                Ascent = Model.Runs[0]->GetAscent(Scale);
                Descent = Model.Runs[0]->GetDescent(Scale);
            }
            for (const FPiece& Piece : Row)
            {
                Ascent = FMath::Max(Ascent, Piece.Run->GetAscent(Scale));
                Descent = FMath::Max(Descent, Piece.Run->GetDescent(Scale));
            }
            View.Top = Top;
            // The percentage changes the row height but not the baseline, so extra space falls
            // below the text: ascent 12, descent 4 and 1.5 give a height of 24, with the 8 extra
            // units underneath.
            View.Height = (Ascent + Descent) * LineHeightPercentage;
            View.Range = Row.IsEmpty() ? FTextRange(0, 0) : FTextRange(Row[0].Begin, Row.Last().End);
            float BlockX = Margin.Left;
            for (int32 i = 0; i < Row.Num();)
            {
                int32 j = i;
                // Neighbouring pieces of the same run are joined, so the run measures and paints
                // them as one block.
                while (j + 1 < Row.Num() && Row[j + 1].Run.Get() == Row[i].Run.Get() && Row[j + 1].Begin == Row[j].End)
                {
                    ++j;
                }
                const TSharedRef<IRun>& Run = Row[i].Run;
                const FVector2D Measured = Run->Measure(Row[i].Begin, Row[j].End, Scale);
                const float RunAscent = Run->GetAscent(Scale);
                const float BlockHeight = Run->IsAtomic() ? Measured.Y : RunAscent + Run->GetDescent(Scale);
                // Runs share a baseline: in a row with ascent 12, a run with ascent 8 starts 4
                // units lower.
                View.Blocks.Add({Run, FTextRange(Row[i].Begin, Row[j].End), FVector2D(BlockX, Top + Ascent - RunAscent),
                                 FVector2D(Measured.X, BlockHeight)});
                BlockX += Measured.X;
                i = j + 1;
            }
            View.Width = BlockX - Margin.Left;
            if (!Row.IsEmpty())
            {
                // Trailing white space stays in the block but not in the row width, so it does not
                // affect centring, right alignment or the total size.
                View.Width -= Row.Last().Width - Row.Last().WidthWithoutTrailingSpace;
            }
            MaxWidth = FMath::Max(MaxWidth, View.Width);
            Top += View.Height;
            LineViews.Add(std::move(View));
            Row.Empty();
            X = 0.f;
        };

        for (const FPiece& Piece : Pieces)
        {
            // With Wrap 100 and X at 60, a word 38 wide (42 with its space) still fits, as 98 is
            // within 100. X then becomes 102 and the next word opens a new row.
            if (Wrap > 0.f && !Row.IsEmpty() && X + Piece.WidthWithoutTrailingSpace > Wrap)
            {
                FinishRow();
            }
            // Must follow the check above, which may just have emptied the row: a word is split
            // only when it does not fit in a row of its own. Atomic runs are left to overflow.
            if (Wrap > 0.f && Row.IsEmpty() && Piece.WidthWithoutTrailingSpace > Wrap && !Piece.Run->IsAtomic())
            {
                TArray<FPiece> Parts;
                SplitPiece(*Model.Text, Piece, Wrap, Scale, Parts);
                for (int32 p = 0; p < Parts.Num(); ++p)
                {
                    Row.Add(Parts[p]);
                    X += Parts[p].Width;
                    // The last part stays in the open row, so the pieces after it can continue
                    // beside it.
                    if (p + 1 < Parts.Num())
                    {
                        FinishRow();
                    }
                }
                continue;
            }
            Row.Add(Piece);
            X += Piece.Width;
        }
        // Closes the last row, and also gives a line without runs its view, with zero height.
        FinishRow();
    }
    Size = FVector2D(MaxWidth + Margin.Left + Margin.Right, Top + Margin.Bottom);
}

int32 FTextLayout::Paint(const FPaintArgs& Args, const FGeometry& Geometry, const FSlateRect& CullingRect,
                         FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                         bool bParentEnabled, float VerticalScrollOffset)
{
    UpdateIfNeeded();
    // Alignment uses the painted geometry, not the wrapping width. With 200 available and a row 80
    // wide, centring shifts by 60 and right alignment by 120; a row wider than the space gets a
    // negative shift.
    const float Available = Geometry.GetLocalSize().X - Margin.Left - Margin.Right;
    int32 MaxLayer = LayerId;
    for (const FLineView& View : LineViews)
    {
        float Shift = 0.f;
        if (Justification == ETextJustify::Center)
        {
            Shift = (Available - View.Width) * 0.5f;
        }
        else if (Justification == ETextJustify::Right)
        {
            Shift = Available - View.Width;
        }
        for (const FLayoutBlock& Block : View.Blocks)
        {
            const FVector2D Offset(Block.Offset.X + Shift, Block.Offset.Y - VerticalScrollOffset);
            // Every block starts from the same LayerId, and the highest layer reached is returned
            // so that the caller can draw above all of them.
            const int32 Layer = Block.Run->OnPaint(Args, Block.Range, Offset, Block.Size, Geometry, CullingRect,
                                                   OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
            MaxLayer = FMath::Max(MaxLayer, Layer);
        }
    }
    return MaxLayer;
}

TArray<TSharedRef<SWidget>> FTextLayout::GetWidgets() const
{
    TArray<TSharedRef<SWidget>> Widgets;
    // Reads the models and not the views, so it needs no layout pass and lists widgets in line
    // order.
    for (const FLineModel& Model : LineModels)
    {
        for (const TSharedRef<IRun>& Run : Model.Runs)
        {
            if (TSharedPtr<SWidget> Widget = Run->GetWidget())
            {
                Widgets.Add(Widget.ToSharedRef());
            }
        }
    }
    return Widgets;
}

// Each line gets its own string and one run covering it. An empty source still produces one empty
// line.
void FPlainTextLayoutMarshaller::SetText(const FString& SourceString, FTextLayout& TargetTextLayout)
{
    TArray<FTextLayout::FNewLineData> Lines;
    int32 Start = 0;
    for (;;)
    {
        int32 End = SourceString.Find("\n", ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
        const bool bLast = End == INDEX_NONE;
        // Taken before End is moved back over a carriage return. In "a\r\nb" End is 2 and Next is
        // 3; End then drops to 1, which gives the line "a", and the next one starts at "b".
        const int32 Next = bLast ? SourceString.Len() : End + 1;
        if (bLast)
        {
            End = SourceString.Len();
        }
        if (End > Start && SourceString[End - 1] == '\r')
        {
            --End;
        }
        TSharedRef<FString> LineText = MakeShared<FString>(SourceString.Mid(Start, End - Start));
        TArray<TSharedRef<IRun>> Runs;
        Runs.Add(FSlateTextRun::Create(FRunInfo(), LineText, Style));
        Lines.Add(FTextLayout::FNewLineData(LineText, Runs));
        if (bLast)
        {
            break;
        }
        Start = Next;
    }
    TargetTextLayout.AddLines(Lines);
}

FRichTextLayoutMarshaller::FRichTextLayoutMarshaller(TArray<TSharedRef<ITextDecorator>> InDecorators,
                                                     const FTextStyleSet* InStyleSet, const FTextBlockStyle& InDefaultStyle)
    : Decorators(std::move(InDecorators)), StyleSet(InStyleSet), DefaultStyle(InDefaultStyle)
{
}

void FRichTextLayoutMarshaller::SetText(const FString& SourceString, FTextLayout& TargetTextLayout)
{
    TArray<FTextLineParseResults> ParsedLines;
    Parser->Process(ParsedLines, SourceString);
    TArray<FTextLayout::FNewLineData> Lines;
    for (const FTextLineParseResults& Parsed : ParsedLines)
    {
        // One string per line, shared by its runs and still growing while they are created, so
        // each run needs its own range.
        TSharedRef<FString> ModelText = MakeShared<FString>();
        TArray<TSharedRef<IRun>> Runs;
        for (const FTextRunParseResults& RunResult : Parsed.Runs)
        {
            TSharedPtr<ITextDecorator> Taker;
            for (const TSharedRef<ITextDecorator>& Decorator : Decorators)
            {
                // The first decorator in the list that supports the run wins, so their order
                // matters. Runs without a name are plain text and are not offered to decorators.
                if (!RunResult.Name.IsEmpty() && Decorator->Supports(RunResult, SourceString))
                {
                    Taker = Decorator;
                    break;
                }
            }
            if (Taker.IsValid())
            {
                Runs.Add(Taker->Create(RunResult, SourceString, ModelText, DefaultStyle));
                continue;
            }
            // The default style stays in use when the run has no name, there is no style set, or
            // the set has no style of that name.
            const FTextBlockStyle* Style = &DefaultStyle;
            FRunInfo Info;
            if (!RunResult.Name.IsEmpty())
            {
                Info.Name = RunResult.Name;
                for (const auto& Pair : RunResult.MetaData)
                {
                    Info.MetaData.Add(Pair.Key, FRichTextMarkupParser::UnescapeText(SourceString, Pair.Value.BeginIndex,
                                                                                   Pair.Value.EndIndex));
                }
                // Never intern names read from outside text.
                const FName StyleName = FName::Find(*RunResult.Name);
                if (StyleSet && !StyleName.IsNone())
                {
                    if (const FTextBlockStyle* Named = StyleSet->Find(StyleName))
                    {
                        Style = Named;
                    }
                }
            }
            // Has to be read before the content is appended: with 5 characters already present and
            // 3 added, the run covers 5 to 8.
            const int32 Begin = ModelText->Len();
            *ModelText += RunResult.Content;
            Runs.Add(FSlateTextRun::Create(Info, ModelText, *Style, FTextRange(Begin, ModelText->Len())));
        }
        if (Runs.IsEmpty())
        {
            // An empty line gets an empty run in the default style, which gives it the height of a
            // normal text row.
            Runs.Add(FSlateTextRun::Create(FRunInfo(), ModelText, DefaultStyle, FTextRange(0, 0)));
        }
        Lines.Add(FTextLayout::FNewLineData(ModelText, Runs));
    }
    TargetTextLayout.AddLines(Lines);
}
