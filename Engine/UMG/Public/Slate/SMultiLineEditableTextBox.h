#pragma once

#include "CoreMinimal.h"
#include "Slate/SBox.h"
#include "Slate/SlateStyles.h"
#include "Slate/TextLayout.h"

#include <functional>

// Several lines of text from a text layout that a marshaller fills. The marshaller is asked
// for the layout when the box is made and whenever it reports itself dirty (it may also add
// lines to the layout directly); an emptied layout always keeps one empty line. The box
// scrolls vertically (mouse wheel, ScrollTo), reporting the user's scrolling as a fraction of
// the way to the end (1 is the end). Unless read-only, typed text is added at the end.
class SMultiLineEditableTextBox : public SCompoundWidget
{
public:
    using FOnUserScrolled = std::function<void(float ScrollOffset)>;

    SMultiLineEditableTextBox();
    const char* GetTypeName() const override { return "SMultiLineEditableTextBox"; }

    // Sets the marshaller (plain text in the text style when null) and builds the layout.
    void SetMarshaller(TSharedPtr<ITextLayoutMarshaller> InMarshaller);
    const TSharedRef<ITextLayoutMarshaller>& GetMarshaller() const { return Marshaller; }
    void SetText(TAttribute<FText> InText);
    FText GetText() const;
    void SetTextStyle(const FTextBlockStyle& InStyle);
    void SetStyle(const FEditableTextBoxStyle* InStyle) { Style = InStyle ? InStyle : &FEditableTextBoxStyle::GetDefault(); }
    void SetForegroundColor(TAttribute<FSlateColor> InColor) { TextForeground = std::move(InColor); }
    void SetIsReadOnly(bool bInReadOnly) { bIsReadOnly = bInReadOnly; }
    bool IsReadOnly() const { return bIsReadOnly; }
    void SetAlwaysShowScrollbars(bool bInAlways) { bAlwaysShowScrollbars = bInAlways; }
    void SetAutoWrapText(bool bInAutoWrap) { bAutoWrapText = bInAutoWrap; }
    void SetOnVerticalScrollBarUserScrolled(FOnUserScrolled Handler) { OnUserScrolled = std::move(Handler); }
    void SetOnTextChanged(std::function<void(const FText&)> Handler) { OnTextChanged = std::move(Handler); }

    // Scrolls just far enough to show the location's line (or its row when wrapped).
    void ScrollTo(const FTextLocation& Location);
    float GetScrollOffset() const { return ScrollOffset; }
    float GetMaxScrollOffset() const;
    // Rebuilds the layout from the marshaller now.
    void Refresh();
    FTextLayout& GetTextLayout() const { return *Layout; }

    bool SupportsKeyboardFocus() const override { return true; }
    FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) override;

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    void RefreshIfDirty() const;
    void AppendTyped(const FString& Typed);
    FVector2D GetViewSize() const;

    TSharedRef<FTextLayout> Layout;
    TSharedRef<ITextLayoutMarshaller> Marshaller;
    TAttribute<FText> BoundText;
    FTextBlockStyle TextStyle;
    const FEditableTextBoxStyle* Style = &FEditableTextBoxStyle::GetDefault();
    TAttribute<FSlateColor> TextForeground = FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f));
    bool bIsReadOnly = false;
    bool bAlwaysShowScrollbars = false;
    bool bAutoWrapText = false;
    float ScrollOffset = 0.f;
    mutable float LastViewHeight = 0.f;
    mutable float LastViewWidth = 0.f;
    FOnUserScrolled OnUserScrolled;
    std::function<void(const FText&)> OnTextChanged;
};

// A button showing the selected option; clicking it opens the list of options above
// everything, and clicking an option selects it and closes the list.
class SComboBox : public SCompoundWidget
{
public:
    using FOnSelectionChanged = std::function<void(const FString& Option, bool bByUser)>;

    SComboBox();
    ~SComboBox() override;
    const char* GetTypeName() const override { return "SComboBox"; }

    void SetOptions(const TArray<FString>& InOptions);
    const TArray<FString>& GetOptions() const { return Options; }
    // An option that is not in the list selects nothing.
    void SetSelectedOption(const FString& Option, bool bByUser = false);
    const FString& GetSelectedOption() const { return Selected; }
    void SetStyle(const FComboBoxStyle* InStyle);
    void SetFont(const FSlateFontInfo& InFont);
    void SetOnSelectionChanged(FOnSelectionChanged Handler) { OnSelectionChanged = std::move(Handler); }
    void SetOnOpening(FSimpleDelegate Handler) { OnOpening = std::move(Handler); }
    bool IsOpen() const;
    void SetIsOpen(bool bOpen);

private:
    void RebuildMenu();

    TArray<FString> Options;
    FString Selected;
    const FComboBoxStyle* Style = &FComboBoxStyle::GetDefault();
    FSlateFontInfo Font;
    TSharedRef<class SButton> Button;
    TSharedRef<class STextBlock> Label;
    TSharedRef<SBorder> Menu;
    FOnSelectionChanged OnSelectionChanged;
    FSimpleDelegate OnOpening;
};
