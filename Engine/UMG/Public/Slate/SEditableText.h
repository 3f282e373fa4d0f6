/*
 * Takes in one line of text through a leaf widget that holds the text, caret and key handling, a
 * bordered box around it, and a search variant of that box. The text comes from an attribute,
 * while a separate string and an editing flag support changes made by the user. Changes and
 * commits leave through two handlers, the second also saying what kind of commit it was. The box
 * shares ownership of its inner text and forwards most setters to it, so the inner text holds
 * those settings and the box keeps no copy of them.
 */
#pragma once

#include "CoreMinimal.h"
#include "Slate/SBox.h"
#include "Slate/SlateStyles.h"

#include <functional>

using FOnTextChanged = std::function<void(const FText&)>;
using FOnTextCommitted = std::function<void(const FText&, ETextCommit)>;

// One line of editable text with a caret. Typing inserts at the caret; Backspace, Delete,
// Left, Right, Home and End edit and move; Enter commits (OnEnter) and losing the keyboard
// focus commits (OnUserMovedFocus). A read-only text takes focus but ignores edits. The hint
// shows while the text is empty.
class SEditableText : public SLeafWidget
{
public:
    SEditableText();
    const char* GetTypeName() const override { return "SEditableText"; }

    void SetText(TAttribute<FText> InText);
    FText GetText() const;
    void SetHintText(TAttribute<FText> InHint) { HintText = std::move(InHint); }
    FText GetHintText() const { return HintText.Get(); }
    void SetTextStyle(const FTextBlockStyle& InStyle);
    void SetFont(const FSlateFontInfo& InFont);
    // The flag tells a colour set here from the member's initial value, which could not be
    // recognised from the attribute alone.
    void SetColorAndOpacity(TAttribute<FSlateColor> InColor)
    {
        ColorAndOpacity = std::move(InColor);
        bColorOverride = true;
    }
    // Only the flag changes; the text, the caret and the focus stay as they are.
    void SetIsReadOnly(bool bInReadOnly) { bIsReadOnly = bInReadOnly; }
    bool IsReadOnly() const { return bIsReadOnly; }
    void SetIsPassword(bool bInPassword) { bIsPassword = bInPassword; }
    void SetJustification(ETextJustify InJustification) { Justification = InJustification; }
    void SetMinDesiredWidth(float InWidth) { MinDesiredWidth = InWidth; }
    // There is one handler, so a second call replaces the first. An empty std::function can be
    // stored, but calling it throws, so it has to be tested before use.
    void SetOnTextChanged(FOnTextChanged Handler) { OnTextChanged = std::move(Handler); }
    void SetOnTextCommitted(FOnTextCommitted Handler) { OnTextCommitted = std::move(Handler); }
    void SetClearKeyboardFocusOnCommit(bool bClear) { bClearKeyboardFocusOnCommit = bClear; }
    // Escape empties the text and commits it as OnCleared (search boxes).
    void SetEscapeClears(bool bInEscapeClears) { bEscapeClears = bInEscapeClears; }
    // The caret's byte offset.
    int32 GetCaretPosition() const { return Caret; }
    // Counted in bytes, as in GetCaretPosition: stepping over a character stored in two bytes adds
    // 2, not 1.
    void SetCaretPosition(int32 InCaret);

    bool SupportsKeyboardFocus() const override { return true; }
    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) override;
    FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
    void OnFocusLost(const FFocusEvent& InFocusEvent) override;
    std::optional<EMouseCursor::Type> GetCursor() const override { return EMouseCursor::TextEditBeam; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    // Returns a new string, so what is shown can differ from the stored text without altering it.
    FString GetDisplayString() const;
    // Text and caret are passed together because an offset into the old text may not fit the new
    // one. Inserting a one-byte letter at caret 2 of "abcd" gives five bytes and a caret of 3.
    void Edit(const FString& NewText, int32 NewCaret);
    void Commit(ETextCommit CommitType);

    TAttribute<FText> BoundText;
    // Mutable so that const methods, such as GetText and OnPaint, are able to write it.
    mutable FString EditedText;
    bool bEditing = false;
    TAttribute<FText> HintText;
    FTextBlockStyle Style;
    TAttribute<FSlateColor> ColorAndOpacity;
    bool bColorOverride = false;
    bool bIsReadOnly = false;
    bool bIsPassword = false;
    bool bClearKeyboardFocusOnCommit = true;
    bool bEscapeClears = false;
    ETextJustify Justification = ETextJustify::Left;
    float MinDesiredWidth = 0.f;
    // Must lie between 0 and the byte length of the text. If five bytes shrink to two, an offset
    // of 4 no longer points into the text.
    int32 Caret = 0;
    FOnTextChanged OnTextChanged;
    FOnTextCommitted OnTextCommitted;
};

// An editable text on a background from its style.
class SEditableTextBox : public SBorder
{
public:
    SEditableTextBox();
    const char* GetTypeName() const override { return "SEditableTextBox"; }

    void SetStyle(const FEditableTextBoxStyle* InStyle);
    const FEditableTextBoxStyle& GetStyle() const { return *Style; }
    void SetText(TAttribute<FText> InText) { EditableText->SetText(std::move(InText)); }
    FText GetText() const { return EditableText->GetText(); }
    void SetHintText(TAttribute<FText> InHint) { EditableText->SetHintText(std::move(InHint)); }
    // Change the state here rather than through GetEditableText: the box has a bIsReadOnly of its
    // own, and the inner text has no link back to update it.
    void SetIsReadOnly(bool bInReadOnly);
    void SetFont(const FSlateFontInfo& InFont) { EditableText->SetFont(InFont); }
    // Goes through the inner setter that also raises bColorOverride, so the colour counts as an
    // explicit choice.
    void SetForegroundColor(TAttribute<FSlateColor> InColor) { EditableText->SetColorAndOpacity(std::move(InColor)); }
    void SetIsPassword(bool bInPassword) { EditableText->SetIsPassword(bInPassword); }
    void SetJustification(ETextJustify InJustification) { EditableText->SetJustification(InJustification); }
    void SetMinDesiredWidth(float InWidth) { EditableText->SetMinDesiredWidth(InWidth); }
    void SetOnTextChanged(FOnTextChanged Handler) { EditableText->SetOnTextChanged(std::move(Handler)); }
    void SetOnTextCommitted(FOnTextCommitted Handler) { EditableText->SetOnTextCommitted(std::move(Handler)); }
    const TSharedRef<SEditableText>& GetEditableText() const { return EditableText; }

    bool SupportsKeyboardFocus() const override { return true; }
    // The box and the inner text both accept focus, but the caret and the typing handlers belong
    // to the inner text.
    FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;

protected:
    // A shared reference cannot be null, which is why the forwarding setters use it unchecked; it
    // has to be initialised when the box is constructed.
    TSharedRef<SEditableText> EditableText;

private:
    const FSlateBrush* GetBackground() const;

    // Not owned: a style passed in must outlive the box. GetStyle dereferences this pointer, so it
    // must not become null.
    const FEditableTextBoxStyle* Style = &FEditableTextBoxStyle::GetDefault();
    bool bIsReadOnly = false;
};

// A text box for search words: every change is reported at once, and Escape clears it.
class SSearchBox : public SEditableTextBox
{
public:
    // The class adds no state, so its behaviour comes from settings on the inherited inner text.
    // SetEscapeClears has no forwarder on the box and is reached through EditableText.
    SSearchBox();
    const char* GetTypeName() const override { return "SSearchBox"; }
};
