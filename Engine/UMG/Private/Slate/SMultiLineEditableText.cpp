#include "Slate/SMultiLineEditableText.h"

#include "Slate/FontServices.h"
#include "Slate/SlateApplication.h"
#include "Slate/Utf8.h"

namespace
{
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
    int32 i = FMath::Clamp(Index, 0, Line.Len());
    while (i > 0 && i < Line.Len() && (static_cast<uint8>(Line[i]) & 0xC0) == 0x80)
    {
        --i;
    }
    return i;
}
} // namespace

SMultiLineEditableText::SMultiLineEditableText() : Style(FTextBlockStyle::GetDefault())
{
    Style.Font.Size = 9;
}

void SMultiLineEditableText::SetText(const FText& InText)
{
    Text = InText.ToString();
    Cursor = Clamped(Cursor);
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SMultiLineEditableText::SetTextStyle(const FTextBlockStyle& InStyle)
{
    Style = InStyle;
    Invalidate(EInvalidateWidgetReason::Layout);
}

TArray<FString> SMultiLineEditableText::GetLines() const
{
    TArray<FString> Lines;
    int32 Start = 0;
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

void SMultiLineEditableText::MoveCursor(const FTextLocation& Location)
{
    const FTextLocation Target = Clamped(Location);
    if (Target == Cursor)
    {
        return;
    }
    Cursor = Target;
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
    Invalidate(EInvalidateWidgetReason::Layout);
    MoveCursor(ToLocation(NewCursorIndex));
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
    const FSlateFontMeasure& Measure = FSlateFontMeasure::Get();
    const float LineHeight = FMath::Max(Measure.GetMaxCharacterHeightExact(Style.Font), 1.f);
    const TArray<FString> Lines = GetLines();
    const int32 Line = FMath::Clamp(static_cast<int32>(Local.Y / LineHeight), 0, Lines.Num() - 1);
    MoveCursor(FTextLocation(Line, Measure.FindCharacterIndexAtOffset(Lines[Line], Style.Font, Local.X)));
    return FReply::Handled().SetUserFocus(AsShared());
}

FReply SMultiLineEditableText::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    const TArray<FString> Lines = GetLines();
    const FString& Line = Lines[Cursor.LineIndex];
    if (Key == EKeys::Left)
    {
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
        MoveCursor(FTextLocation(Cursor.LineIndex + (Key == EKeys::Up ? -1 : 1), Cursor.Offset));
        return FReply::Handled();
    }
    if (Key == EKeys::Home || Key == EKeys::End)
    {
        MoveCursor(FTextLocation(Cursor.LineIndex, Key == EKeys::Home ? 0 : Line.Len()));
        return FReply::Handled();
    }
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
        bEditing = false;
        if (OnTextCommitted)
        {
            OnTextCommitted(FText::FromString(Text), ETextCommit::OnUserMovedFocus);
        }
    }
}

FVector2D SMultiLineEditableText::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    const FSlateFontMeasure& Measure = FSlateFontMeasure::Get();
    const float Scale = FMath::Max(LayoutScaleMultiplier, 0.01f);
    float Width = 0.f;
    const TArray<FString> Lines = GetLines();
    for (const FString& Line : Lines)
    {
        Width = FMath::Max(Width, Measure.MeasureRange(Line, 0, Line.Len(), Style.Font, Scale) / Scale);
    }
    const float LineHeight = Measure.GetMaxCharacterHeightExact(Style.Font, Scale) / Scale;
    // Room for the cursor at the end of the longest line.
    return FVector2D(Width + 2.f, LineHeight * Lines.Num());
}

int32 SMultiLineEditableText::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                                      bool bParentEnabled) const
{
    const FLinearColor Tint = Style.ColorAndOpacity.GetColor(InWidgetStyle.GetForegroundColor()) * InWidgetStyle.GetColorAndOpacityTint();
    const ESlateDrawEffect Effect = ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
    const FSlateFontMeasure& Measure = FSlateFontMeasure::Get();
    const float LineHeight = Measure.GetMaxCharacterHeightExact(Style.Font);
    const TArray<FString> Lines = GetLines();
    for (int32 Line = 0; Line < Lines.Num(); ++Line)
    {
        const float Width = Measure.MeasureRange(Lines[Line], 0, Lines[Line].Len(), Style.Font);
        FSlateDrawElement::MakeText(OutDrawElements, LayerId,
                                    FPaintGeometry::From(AllottedGeometry, FVector2D(0.f, LineHeight * Line), FVector2D(Width, LineHeight)),
                                    Lines[Line], Style.Font, Effect, Tint);
    }
    if (HasKeyboardFocus() && !bIsReadOnly)
    {
        static const FSlateBrush CursorBrush = FSlateBrush::Solid(FLinearColor(1.f, 1.f, 1.f, 1.f));
        const FString& Line = Lines[Cursor.LineIndex];
        const float CursorX = Measure.MeasureRange(Line, 0, Cursor.Offset, Style.Font);
        FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1,
                                   FPaintGeometry::From(AllottedGeometry, FVector2D(CursorX, LineHeight * Cursor.LineIndex), FVector2D(1.f, LineHeight)),
                                   &CursorBrush, Effect, Tint);
    }
    return LayerId + 1;
}
