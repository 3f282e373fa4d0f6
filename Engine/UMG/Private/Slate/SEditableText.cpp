/*
 * Implements a single line text editor, a bordered box around it and a search variant. EditedText
 * is the working copy and Caret a byte offset into its UTF-8 data, so caret moves and deletions
 * step by whole characters. User changes go through Edit, which tells the owner and then reads a
 * bound text back; Commit does the same when editing ends. Between focus and commit bEditing keeps
 * the layout pass from replacing the working copy with the bound value.
 */
#include "Slate/SEditableText.h"

#include "Slate/FontServices.h"
#include "Slate/SlateApplication.h"
#include "Slate/Utf8.h"

namespace
{
// Steps back one byte, then over continuation bytes (10xxxxxx) to the lead byte. With a one byte
// letter followed by a two byte one, index 3 gives 1. Index 0 stays 0.
int32 PreviousCharStart(const FString& Text, int32 Index)
{
    int32 i = FMath::Max(0, Index - 1);
    while (i > 0 && (static_cast<uint8>(Text[i]) & 0xC0) == 0x80)
    {
        --i;
    }
    return i;
}
} // namespace

SEditableText::SEditableText() : Style(FTextBlockStyle::GetDefault())
{
    // Style is the editor's own copy, so the shared default keeps its font size.
    Style.Font.Size = 9;
}

void SEditableText::SetText(TAttribute<FText> InText)
{
    BoundText = std::move(InText);
    EditedText = BoundText.Get().ToString();
    // The new text may be shorter than the old caret position.
    Caret = FMath::Clamp(Caret, 0, EditedText.Len());
    Invalidate(EInvalidateWidgetReason::Layout);
}

FText SEditableText::GetText() const
{
    return FText::FromString(EditedText);
}

void SEditableText::SetTextStyle(const FTextBlockStyle& InStyle)
{
    Style = InStyle;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SEditableText::SetFont(const FSlateFontInfo& InFont)
{
    Style.Font = InFont;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SEditableText::SetCaretPosition(int32 InCaret)
{
    Caret = FMath::Clamp(InCaret, 0, EditedText.Len());
}

FString SEditableText::GetDisplayString() const
{
    if (!bIsPassword)
    {
        return EditedText;
    }
    TArray<uint32> CodePoints;
    // One asterisk per code point, not per byte, so a two byte letter shows as one. Offsets into
    // the displayed string therefore need not match offsets into EditedText.
    FUtf8::Decode(EditedText, 0, EditedText.Len(), CodePoints);
    return FString(CodePoints.Num(), '*');
}

// Callers pass the complete new text and the caret that belongs to it. The steps are ordered: the
// owner is told before the bound text is read back, otherwise its old value would wipe out the
// edit.
void SEditableText::Edit(const FString& NewText, int32 NewCaret)
{
    EditedText = NewText;
    Caret = FMath::Clamp(NewCaret, 0, EditedText.Len());
    Invalidate(EInvalidateWidgetReason::Layout);
    if (OnTextChanged)
    {
        OnTextChanged(FText::FromString(EditedText));
    }
    // A bound text follows its owner: take whatever the owner made of the change.
    if (BoundText.IsBound())
    {
        EditedText = BoundText.Get().ToString();
        // The owner may have shortened the text: if it cuts four typed letters back to three, a
        // caret at 4 moves to 3.
        Caret = FMath::Clamp(Caret, 0, EditedText.Len());
    }
}

void SEditableText::Commit(ETextCommit CommitType)
{
    if (OnTextCommitted)
    {
        OnTextCommitted(FText::FromString(EditedText), CommitType);
    }
    // Read back after the delegate, so a value the owner corrected or refused is what the editor
    // shows.
    if (BoundText.IsBound())
    {
        EditedText = BoundText.Get().ToString();
        Caret = FMath::Clamp(Caret, 0, EditedText.Len());
    }
}

FReply SEditableText::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
    {
        return SLeafWidget::OnMouseButtonDown(MyGeometry, MouseEvent);
    }
    const float LocalX = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition()).X;
    Caret = FSlateFontMeasure::Get().FindCharacterIndexAtOffset(GetDisplayString(), Style.Font, LocalX);
    // The hit test ran on the asterisks, whose offsets do not fit EditedText, so a click in a
    // password goes to the end.
    if (bIsPassword)
    {
        Caret = EditedText.Len();
    }
    return FReply::Handled().SetUserFocus(AsShared());
}

FReply SEditableText::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    if (Key == EKeys::Enter)
    {
        Commit(ETextCommit::OnEnter);
        if (!bClearKeyboardFocusOnCommit)
        {
            return FReply::Handled();
        }
        // The text is committed: losing the focus for it commits nothing more.
        bEditing = false;
        return FReply::Handled().ClearUserFocus();
    }
    // The owner hears of a text change first and then of a commit. With a bound text, the commit
    // carries whatever Edit read back, which need not be empty.
    if (Key == EKeys::Escape && bEscapeClears && !bIsReadOnly)
    {
        Edit(FString(), 0);
        Commit(ETextCommit::OnCleared);
        return FReply::Handled();
    }
    if (Key == EKeys::Left)
    {
        Caret = PreviousCharStart(EditedText, Caret);
        return FReply::Handled();
    }
    if (Key == EKeys::Right)
    {
        // Advances by the byte length of the character at the caret; the minimum holds it at the
        // end of the text.
        Caret = FMath::Min(EditedText.Len(), Caret + FUtf8::CharLength(EditedText, Caret));
        return FReply::Handled();
    }
    if (Key == EKeys::Home)
    {
        Caret = 0;
        return FReply::Handled();
    }
    if (Key == EKeys::End)
    {
        Caret = EditedText.Len();
        return FReply::Handled();
    }
    // Keys above this point move the caret or commit and work in read-only text; those below
    // change it.
    if (bIsReadOnly)
    {
        return FReply::Unhandled();
    }
    if (Key == EKeys::BackSpace)
    {
        // At the start there is nothing to remove, but the key still counts as handled.
        if (Caret > 0)
        {
            const int32 Start = PreviousCharStart(EditedText, Caret);
            // Removes the bytes from Start up to the caret: a two byte letter before caret 3 goes
            // from 1 to 3, and the caret lands on 1.
            Edit(EditedText.Left(Start) + EditedText.Mid(Caret), Start);
        }
        return FReply::Handled();
    }
    if (Key == EKeys::Delete)
    {
        if (Caret < EditedText.Len())
        {
            // The removed character lies after the caret, so the caret stays where it is.
            Edit(EditedText.Left(Caret) + EditedText.Mid(Caret + FUtf8::CharLength(EditedText, Caret)), Caret);
        }
        return FReply::Handled();
    }
    return FReply::Unhandled();
}

FReply SEditableText::OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent)
{
    const FString& Typed = InCharacterEvent.GetCharacter();
    // Control characters such as backspace and 0x7F must not be inserted as text; the editing keys
    // are dealt with in OnKeyDown. The cast to uint8 matters: where char is signed, the lead byte
    // of a multi-byte character would be negative and be rejected as below 0x20.
    if (bIsReadOnly || Typed.IsEmpty() || static_cast<uint8>(Typed[0]) < 0x20 || Typed[0] == 0x7F)
    {
        return FReply::Unhandled();
    }
    Edit(EditedText.Left(Caret) + Typed + EditedText.Mid(Caret), Caret + Typed.Len());
    return FReply::Handled();
}

FReply SEditableText::OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent)
{
    bEditing = true;
    return FReply::Handled();
}

void SEditableText::OnFocusLost(const FFocusEvent& InFocusEvent)
{
    // After an Enter that gives up the focus the flag is already clear, so the text is not
    // committed twice.
    if (bEditing)
    {
        bEditing = false;
        Commit(ETextCommit::OnUserMovedFocus);
    }
}

FVector2D SEditableText::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    // A bound text is polled here, which is how changes at its source reach the editor while the
    // user is not editing.
    if (BoundText.IsBound() && !bEditing)
    {
        EditedText = BoundText.Get().ToString();
    }
    const FString Shown = EditedText.IsEmpty() ? HintText.Get().ToString() : GetDisplayString();
    const FSlateFontMeasure& Measure = FSlateFontMeasure::Get();
    // Text is measured at the scaled size and divided back into local units. The lower bound keeps
    // a zero scale from dividing by zero.
    const float Scale = FMath::Max(LayoutScaleMultiplier, 0.01f);
    const float Width = Measure.MeasureRange(Shown, 0, Shown.Len(), Style.Font, Scale) / Scale;
    const float Height = Measure.GetMaxCharacterHeightExact(Style.Font, Scale) / Scale;
    // Room for the caret at the end.
    return FVector2D(FMath::Max(Width + 2.f, MinDesiredWidth), Height);
}

int32 SEditableText::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                             FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                             bool bParentEnabled) const
{
    const bool bShowHint = EditedText.IsEmpty();
    const FString Shown = bShowHint ? HintText.Get().ToString() : GetDisplayString();
    const FSlateColor Color = bColorOverride || ColorAndOpacity.IsBound() ? ColorAndOpacity.Get() : Style.ColorAndOpacity;
    FLinearColor Tint = Color.GetColor(InWidgetStyle.GetForegroundColor()) * InWidgetStyle.GetColorAndOpacityTint();
    if (bShowHint)
    {
        Tint.A *= 0.5f;
    }
    const ESlateDrawEffect Effect = ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
    const FSlateFontMeasure& Measure = FSlateFontMeasure::Get();
    const float TextWidth = Measure.MeasureRange(Shown, 0, Shown.Len(), Style.Font);
    const float Available = AllottedGeometry.GetLocalSize().X;
    // With 200 available and text 120 wide, centring shifts by 40 and right justification by 80.
    const float Shift = Justification == ETextJustify::Center ? (Available - TextWidth) * 0.5f
                        : Justification == ETextJustify::Right ? Available - TextWidth
                                                                : 0.f;
    const float Height = Measure.GetMaxCharacterHeightExact(Style.Font);
    FSlateDrawElement::MakeText(OutDrawElements, LayerId,
                                FPaintGeometry::From(AllottedGeometry, FVector2D(Shift, 0.f), FVector2D(TextWidth, Height)), Shown,
                                Style.Font, Effect, Tint);
    if (HasKeyboardFocus() && !bIsReadOnly)
    {
        // The draw element is handed a pointer to this brush, and a static one outlives the call.
        static const FSlateBrush CaretBrush = FSlateBrush::Solid(FLinearColor(1.f, 1.f, 1.f, 1.f));
        const FString BeforeCaret = GetDisplayString().Left(bIsPassword ? 0 : Caret);
        const float CaretX = Shift + Measure.MeasureRange(BeforeCaret, 0, BeforeCaret.Len(), Style.Font);
        // The colour is worked out again instead of using Tint, so the caret is not faded along
        // with the hint.
        FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1,
                                   FPaintGeometry::From(AllottedGeometry, FVector2D(CaretX, 0.f), FVector2D(1.f, Height)),
                                   &CaretBrush, Effect, Color.GetColor(InWidgetStyle.GetForegroundColor()) * InWidgetStyle.GetColorAndOpacityTint());
    }
    return LayerId + 1;
}

SEditableTextBox::SEditableTextBox() : EditableText(MakeShared<SEditableText>())
{
    // These bindings read Style and state when evaluated, so SetStyle has to push only the padding
    // and the font.
    SetBorderImage(TAttribute<const FSlateBrush*>::Create([this] { return GetBackground(); }));
    SetBorderBackgroundColor(TAttribute<FSlateColor>::Create([this] { return Style->BackgroundColor; }));
    SetPadding(Style->Padding);
    SetContent(EditableText);
    EditableText->SetColorAndOpacity(TAttribute<FSlateColor>::Create([this] { return Style->ForegroundColor; }));
    EditableText->SetFont(Style->Font);
}

void SEditableTextBox::SetStyle(const FEditableTextBoxStyle* InStyle)
{
    Style = InStyle ? InStyle : &FEditableTextBoxStyle::GetDefault();
    SetPadding(Style->Padding);
    EditableText->SetFont(Style->Font);
}

void SEditableTextBox::SetIsReadOnly(bool bInReadOnly)
{
    // The box keeps its own flag to choose a background, while the inner editor needs it to refuse
    // edits.
    bIsReadOnly = bInReadOnly;
    EditableText->SetIsReadOnly(bInReadOnly);
}

// Read-only wins over focused, and focused over hovered.
const FSlateBrush* SEditableTextBox::GetBackground() const
{
    if (bIsReadOnly)
    {
        return &Style->BackgroundImageReadOnly;
    }
    if (EditableText->HasKeyboardFocus())
    {
        return &Style->BackgroundImageFocused;
    }
    return IsHovered() ? &Style->BackgroundImageHovered : &Style->BackgroundImageNormal;
}

// The box takes no input itself: focus given to it moves on to the inner editor, which handles the
// keys.
FReply SEditableTextBox::OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent)
{
    return FReply::Handled().SetUserFocus(EditableText);
}

// Escape empties the search, and Enter commits it but leaves the focus in place for further
// typing.
SSearchBox::SSearchBox()
{
    EditableText->SetEscapeClears(true);
    EditableText->SetClearKeyboardFocusOnCommit(false);
}
