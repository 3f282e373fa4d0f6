#pragma once

#include "CoreMinimal.h"
#include "Slate/SEditableText.h"
#include "Slate/SlateStyles.h"
#include "Slate/TextLayout.h"

#include <functional>

// Several lines of editable text with a cursor (line, byte offset in the line). Typing inserts
// at the cursor and Enter starts a new line there; Backspace, Delete and the arrow, Home and End
// keys edit and move. Every move of the cursor is reported, and GoTo puts it anywhere. A new
// text keeps the cursor where it was, as far as the text reaches. Losing the keyboard focus
// commits (OnUserMovedFocus). A read-only text takes focus and moves its cursor but ignores
// edits. Lines wrap at spaces at WrapTextAt or, with AutoWrapText, at the width last painted;
// text taller than the widget scrolls vertically just far enough to keep the cursor's row shown.
class SMultiLineEditableText : public SLeafWidget
{
public:
    using FOnCursorMoved = std::function<void(const FTextLocation& NewLocation)>;

    SMultiLineEditableText();
    const char* GetTypeName() const override { return "SMultiLineEditableText"; }

    void SetText(const FText& InText);
    FText GetText() const { return FText::FromString(Text); }
    void SetTextStyle(const FTextBlockStyle& InStyle);
    const FTextBlockStyle& GetTextStyle() const { return Style; }
    void SetIsReadOnly(bool bInReadOnly) { bIsReadOnly = bInReadOnly; }
    bool IsReadOnly() const { return bIsReadOnly; }
    void SetOnTextChanged(FOnTextChanged Handler) { OnTextChanged = std::move(Handler); }
    void SetOnTextCommitted(FOnTextCommitted Handler) { OnTextCommitted = std::move(Handler); }
    void SetOnCursorMoved(FOnCursorMoved Handler) { OnCursorMoved = std::move(Handler); }
    void SetAutoWrapText(bool bInAutoWrap);
    void SetWrapTextAt(float InWrapTextAt);
    // How far the rows are scrolled up, in layout units.
    float GetScrollOffset() const { return ScrollOffset; }
    // The rows as last laid out.
    FTextLayout& GetTextLayout() const;

    const FTextLocation& GetCursorLocation() const { return Cursor; }
    // Moves the cursor to the location, clamped to the text's lines and to its line's length.
    void GoTo(const FTextLocation& Location);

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
    TArray<FString> GetLines() const;
    // Byte index in the whole text of a (clamped) location, and back.
    int32 ToIndex(const FTextLocation& Location) const;
    FTextLocation ToLocation(int32 Index) const;
    FTextLocation Clamped(const FTextLocation& Location) const;
    void MoveCursor(const FTextLocation& Location);
    void Edit(const FString& NewText, int32 NewCursorIndex);
    void RefreshLayout() const;
    // The row that shows the location: a location at a wrap point starts the next row.
    const FTextLayout::FLineView* FindRow(const FTextLocation& Location) const;
    void ScrollToCursor() const;

    FString Text;
    FTextLocation Cursor;
    FTextBlockStyle Style;
    bool bIsReadOnly = false;
    bool bEditing = false;
    FOnTextChanged OnTextChanged;
    FOnTextCommitted OnTextCommitted;
    FOnCursorMoved OnCursorMoved;
    bool bAutoWrapText = false;
    float WrapTextAt = 0.f;
    TSharedRef<FTextLayout> Layout;
    mutable bool bLayoutDirty = true;
    mutable float LastViewWidth = 0.f;
    mutable float LastViewHeight = 0.f;
    mutable float ScrollOffset = 0.f;
    mutable float LastScale = 1.f;
};
