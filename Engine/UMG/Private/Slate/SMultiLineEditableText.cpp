/*
 * Implements a multi-line text editor whose model is one string, Text, with a cursor held as a
 * line index and a byte offset in that line. Keyboard edits build a whole new string and pass it
 * to Edit, which replaces Text, marks the layout dirty, moves the cursor and then raises the
 * callbacks. The layout is a cache that RefreshLayout rebuilds on demand, one model line per text
 * line, wrapped into rows. Cursor changes go through Clamped, so other code may index lines with
 * the cursor directly. Painting records the view size and scale, which later wrapping and
 * scrolling read.
 */
#include "Slate/SMultiLineEditableText.h"

#include "Slate/FontServices.h"
#include "Slate/SlateApplication.h"
#include "Slate/Utf8.h"

namespace
{
// Steps back one byte, then on past UTF-8 continuation bytes (10xxxxxx) to the lead byte. In a
// string of a one-byte and a two-byte character, index 3 goes to 2, a continuation byte, and ends
// at 1. Index 0 stays 0.
int32 PreviousCharStart(const FString& Line, int32 Index)
{
    int32 i = FMath::Max(0, Index - 1);
    while (i > 0 && (static_cast<uint8>(Line[i]) & 0xC0) == 0x80)
    {
        --i;
    }
    return i;
}

// The start of the character that holds the byte, so that a cursor never splits one.
int32 CharStartAtOrBefore(const FString& Line, int32 Index)
{
    // Len() itself is a valid cursor position, after the last character, so the loop must test the
    // bound before it reads a byte.
    int32 i = FMath::Clamp(Index, 0, Line.Len());
    while (i > 0 && i < Line.Len() && (static_cast<uint8>(Line[i]) & 0xC0) == 0x80)
    {
        --i;
    }
    return i;
}
} // namespace

SMultiLineEditableText::SMultiLineEditableText() : Style(FTextBlockStyle::GetDefault()), Layout(MakeShared<FTextLayout>())
{
    Style.Font.Size = 9;
}

void SMultiLineEditableText::SetText(const FText& InText)
{
    Text = InText.ToString();
    // The old cursor may lie past the end of the new text or inside one of its characters, so it's
    // brought back in range before anything uses it. Neither callback is raised here.
    Cursor = Clamped(Cursor);
    bLayoutDirty = true;
    ScrollToCursor();
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SMultiLineEditableText::SetTextStyle(const FTextBlockStyle& InStyle)
{
    Style = InStyle;
    bLayoutDirty = true;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SMultiLineEditableText::SetAutoWrapText(bool bInAutoWrap)
{
    bAutoWrapText = bInAutoWrap;
    // The dirty flag isn't needed for this: RefreshLayout passes the wrapping width on at each
    // call, and the lines themselves stay the same.
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SMultiLineEditableText::SetWrapTextAt(float InWrapTextAt)
{
    WrapTextAt = InWrapTextAt;
    Invalidate(EInvalidateWidgetReason::Layout);
}

FTextLayout& SMultiLineEditableText::GetTextLayout() const
{
    RefreshLayout();
    return *Layout;
}

// Rebuilds the model lines if they are dirty, then applies scale and wrapping width in either
// case. It's const and works on cached state, so that sizing and painting can call it.
void SMultiLineEditableText::RefreshLayout() const
{
    if (bLayoutDirty)
    {
        // One model line per text line, so that layout offsets are the cursor's offsets.
        Layout->ClearLines();
        for (const FString& Line : GetLines())
        {
            TSharedRef<FString> LineText = MakeShared<FString>(Line);
            TArray<TSharedRef<IRun>> Runs;
            Runs.Add(FSlateTextRun::Create(FRunInfo(), LineText, Style));
            Layout->AddLine(FTextLayout::FNewLineData(LineText, Runs));
        }
        bLayoutDirty = false;
    }
    Layout->SetScale(LastScale);
    // An explicit WrapTextAt wins over automatic wrapping, which uses the width recorded by the
    // last paint; 0 stands for no wrapping.
    Layout->SetWrappingWidth(WrapTextAt > 0.f ? WrapTextAt : bAutoWrapText ? LastViewWidth : 0.f);
}

// Finds the wrapped row that holds a location: the last row of its line that begins at or before
// the offset. If a line's rows begin at 0 and 10, offset 9 gives the first and offset 10 the
// second. The result points into the layout's rows, so use it before the layout changes.
const FTextLayout::FLineView* SMultiLineEditableText::FindRow(const FTextLocation& Location) const
{
    const FTextLayout::FLineView* Found = nullptr;
    for (const FTextLayout::FLineView& View : Layout->GetLineViews())
    {
        if (View.ModelIndex != Location.LineIndex)
        {
            continue;
        }
        if (Found && View.Range.BeginIndex > Location.Offset)
        {
            break;
        }
        Found = &View;
    }
    return Found;
}

// Scrolls just far enough to show the cursor's whole row. With a view of 100 at offset 0, a row at
// 110 that is 20 high moves the offset to 110 + 20 - 100 = 30. Without a known view height it
// leaves the offset alone.
void SMultiLineEditableText::ScrollToCursor() const
{
    RefreshLayout();
    const FTextLayout::FLineView* Row = FindRow(Cursor);
    if (!Row || LastViewHeight <= 0.f)
    {
        return;
    }
    if (Row->Top < ScrollOffset)
    {
        ScrollOffset = Row->Top;
    }
    else if (Row->Top + Row->Height > ScrollOffset + LastViewHeight)
    {
        ScrollOffset = Row->Top + Row->Height - LastViewHeight;
    }
    // Deleting text can leave the offset beyond the content, so it's limited even when the row was
    // already visible.
    ScrollOffset = FMath::Clamp(ScrollOffset, 0.f, FMath::Max(0.f, Layout->GetSize().Y - LastViewHeight));
}

TArray<FString> SMultiLineEditableText::GetLines() const
{
    TArray<FString> Lines;
    int32 Start = 0;
    // The loop runs one step past the last byte so that the final line is added too. Empty text
    // therefore gives one empty line, and a trailing newline gives an empty last line; the result
    // has at least one element, which Clamped relies on.
    for (int32 i = 0; i <= Text.Len(); ++i)
    {
        if (i == Text.Len() || Text[i] == '\n')
        {
            Lines.Add(Text.Mid(Start, i - Start));
            Start = i + 1;
        }
    }
    return Lines;
}

FTextLocation SMultiLineEditableText::Clamped(const FTextLocation& Location) const
{
    const TArray<FString> Lines = GetLines();
    const int32 Line = FMath::Clamp(Location.LineIndex, 0, Lines.Num() - 1);
    return FTextLocation(Line, CharStartAtOrBefore(Lines[Line], Location.Offset));
}

int32 SMultiLineEditableText::ToIndex(const FTextLocation& Location) const
{
    const TArray<FString> Lines = GetLines();
    const FTextLocation Safe = Clamped(Location);
    int32 Index = 0;
    for (int32 Line = 0; Line < Safe.LineIndex; ++Line)
    {
        Index += Lines[Line].Len() + 1;
    }
    return Index + Safe.Offset;
}

FTextLocation SMultiLineEditableText::ToLocation(int32 Index) const
{
    const TArray<FString> Lines = GetLines();
    int32 Rest = FMath::Clamp(Index, 0, Text.Len());
    for (int32 Line = 0; Line < Lines.Num(); ++Line)
    {
        if (Rest <= Lines[Line].Len())
        {
            return FTextLocation(Line, Rest);
        }
        Rest -= Lines[Line].Len() + 1;
    }
    return FTextLocation(Lines.Num() - 1, Lines.Last().Len());
}

// Clamps the target first and compares afterwards, so a move beyond the text's edge that ends
// where the cursor already is raises no callback.
void SMultiLineEditableText::MoveCursor(const FTextLocation& Location)
{
    const FTextLocation Target = Clamped(Location);
    if (Target == Cursor)
    {
        return;
    }
    Cursor = Target;
    ScrollToCursor();
    if (OnCursorMoved)
    {
        OnCursorMoved(Cursor);
    }
}

void SMultiLineEditableText::GoTo(const FTextLocation& Location)
{
    MoveCursor(Location);
}

void SMultiLineEditableText::Edit(const FString& NewText, int32 NewCursorIndex)
{
    Text = NewText;
    bLayoutDirty = true;
    Invalidate(EInvalidateWidgetReason::Layout);
    // Text must already be replaced and the layout marked dirty, since ToLocation reads the new
    // text and MoveCursor scrolls by the rebuilt layout.
    MoveCursor(ToLocation(NewCursorIndex));
    // MoveCursor returns early when the cursor stays put, as it does after Delete, yet the content
    // height may have changed, so the scroll offset is updated here as well.
    ScrollToCursor();
    if (OnTextChanged)
    {
        OnTextChanged(FText::FromString(Text));
    }
}

FReply SMultiLineEditableText::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
    {
        return SLeafWidget::OnMouseButtonDown(MyGeometry, MouseEvent);
    }
    const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
    RefreshLayout();
    const TArray<FTextLayout::FLineView>& Rows = Layout->GetLineViews();
    const TArray<FString> Lines = GetLines();
    const float Y = Local.Y + ScrollOffset;
    // Starts with the last row, so a click below the text lands there; a click above the text
    // matches the first row in the loop.
    const FTextLayout::FLineView* Row = Rows.IsEmpty() ? nullptr : &Rows.Last();
    for (const FTextLayout::FLineView& View : Rows)
    {
        if (Y < View.Top + View.Height)
        {
            Row = &View;
            break;
        }
    }
    if (Row)
    {
        const FString& Line = Lines[FMath::Clamp(Row->ModelIndex, 0, Lines.Num() - 1)];
        const FString Shown = Line.Mid(Row->Range.BeginIndex, Row->Range.Len());
        const int32 InRow = FSlateFontMeasure::Get().FindCharacterIndexAtOffset(Shown, Style.Font, Local.X);
        // The measured index counts from the start of the row, so the row's begin index is added
        // to get an offset in the line.
        MoveCursor(FTextLocation(Row->ModelIndex, Row->Range.BeginIndex + InRow));
    }
    return FReply::Handled().SetUserFocus(AsShared());
}

FReply SMultiLineEditableText::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    const TArray<FString> Lines = GetLines();
    const FString& Line = Lines[Cursor.LineIndex];
    if (Key == EKeys::Left)
    {
        // At the start of a line, one index back is the end of the line before. At the start of
        // the text the index becomes -1, which ToLocation clamps to 0, so nothing moves.
        MoveCursor(Cursor.Offset > 0 ? FTextLocation(Cursor.LineIndex, PreviousCharStart(Line, Cursor.Offset)) : ToLocation(ToIndex(Cursor) - 1));
        return FReply::Handled();
    }
    if (Key == EKeys::Right)
    {
        MoveCursor(Cursor.Offset < Line.Len() ? FTextLocation(Cursor.LineIndex, Cursor.Offset + FUtf8::CharLength(Line, Cursor.Offset))
                                              : ToLocation(ToIndex(Cursor) + 1));
        return FReply::Handled();
    }
    if (Key == EKeys::Up || Key == EKeys::Down)
    {
        // Steps by text line and keeps the byte offset; Clamped shortens it on a shorter line and
        // moves it to the start of a character.
        MoveCursor(FTextLocation(Cursor.LineIndex + (Key == EKeys::Up ? -1 : 1), Cursor.Offset));
        return FReply::Handled();
    }
    if (Key == EKeys::Home || Key == EKeys::End)
    {
        MoveCursor(FTextLocation(Cursor.LineIndex, Key == EKeys::Home ? 0 : Line.Len()));
        return FReply::Handled();
    }
    // Cursor movement is handled above, so it works in read-only text; what follows changes the
    // text.
    if (bIsReadOnly)
    {
        return FReply::Unhandled();
    }
    const int32 Index = ToIndex(Cursor);
    if (Key == EKeys::Enter)
    {
        Edit(Text.Left(Index) + "\n" + Text.Mid(Index), Index + 1);
        return FReply::Handled();
    }
    if (Key == EKeys::BackSpace)
    {
        if (Index > 0)
        {
            // Searches the whole text instead of the line, so at the start of a line it finds the
            // newline and joins the two lines.
            const int32 Start = PreviousCharStart(Text, Index);
            Edit(Text.Left(Start) + Text.Mid(Index), Start);
        }
        return FReply::Handled();
    }
    if (Key == EKeys::Delete)
    {
        if (Index < Text.Len())
        {
            Edit(Text.Left(Index) + Text.Mid(Index + FUtf8::CharLength(Text, Index)), Index);
        }
        return FReply::Handled();
    }
    return FReply::Unhandled();
}

FReply SMultiLineEditableText::OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent)
{
    const FString& Typed = InCharacterEvent.GetCharacter();
    // The cast to uint8 matters where char is signed: the lead byte of a multi-byte character
    // would be negative and pass for a control character.
    if (bIsReadOnly || Typed.IsEmpty() || static_cast<uint8>(Typed[0]) < 0x20 || Typed[0] == 0x7F)
    {
        return FReply::Unhandled();
    }
    const int32 Index = ToIndex(Cursor);
    Edit(Text.Left(Index) + Typed + Text.Mid(Index), Index + Typed.Len());
    return FReply::Handled();
}

FReply SMultiLineEditableText::OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent)
{
    bEditing = true;
    return FReply::Handled();
}

void SMultiLineEditableText::OnFocusLost(const FFocusEvent& InFocusEvent)
{
    if (bEditing)
    {
        // Cleared before the callback, so one period of focus commits once, even if the handler
        // causes another focus change. The commit happens whether or not the text was changed.
        bEditing = false;
        if (OnTextCommitted)
        {
            OnTextCommitted(FText::FromString(Text), ETextCommit::OnUserMovedFocus);
        }
    }
}

FVector2D SMultiLineEditableText::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    // The floor keeps the scale above zero.
    LastScale = FMath::Max(LayoutScaleMultiplier, 0.01f);
    RefreshLayout();
    // Room for the cursor at the end of the longest row.
    return Layout->GetSize() + FVector2D(2.f, 0.f);
}

int32 SMultiLineEditableText::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                                      bool bParentEnabled) const
{
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    // The cursor's room stays free of text.
    LastViewWidth = FMath::Max(0.f, Size.X - 2.f);
    LastViewHeight = Size.Y;
    LastScale = FMath::Max(AllottedGeometry.GetAccumulatedLayoutScale(), 0.01f);
    // Must follow the three assignments above: it wraps the text to the new width and scrolls by
    // the new height.
    ScrollToCursor();

    FWidgetStyle TextStyle = InWidgetStyle;
    TextStyle.SetForegroundColor(Style.ColorAndOpacity.GetColor(InWidgetStyle.GetForegroundColor()));
    OutDrawElements.PushClip(MyCullingRect.IntersectionWith(AllottedGeometry.GetRenderBoundingRect()));
    const bool bEnabled = ShouldBeEnabled(bParentEnabled);
    const int32 TextLayer = Layout->Paint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, TextStyle, bEnabled, ScrollOffset);
    const FTextLayout::FLineView* Row = FindRow(Cursor);
    if (HasKeyboardFocus() && !bIsReadOnly && Row)
    {
        static const FSlateBrush CursorBrush = FSlateBrush::Solid(FLinearColor(1.f, 1.f, 1.f, 1.f));
        const FLinearColor Tint = Style.ColorAndOpacity.GetColor(InWidgetStyle.GetForegroundColor()) * InWidgetStyle.GetColorAndOpacityTint();
        // Copied, because GetLines returns a temporary array that is gone after this statement.
        const FString Line = GetLines()[Cursor.LineIndex];
        // Measures from the start of the wrapped row instead of the line, since X counts from the
        // row's left edge.
        const float CursorX = FSlateFontMeasure::Get().MeasureRange(Line, Row->Range.BeginIndex, Cursor.Offset, Style.Font);
        FSlateDrawElement::MakeBox(OutDrawElements, TextLayer + 1,
                                   FPaintGeometry::From(AllottedGeometry, FVector2D(CursorX, Row->Top - ScrollOffset), FVector2D(1.f, Row->Height)),
                                   &CursorBrush, bEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect, Tint);
    }
    OutDrawElements.PopClip();
    return TextLayer + 1;
}
