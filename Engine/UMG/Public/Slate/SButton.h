/*
 * Provides widgets that turn pointer events into callbacks: a push button built on SBorder, a
 * check box and a hover reporter built directly on SCompoundWidget. The button and the check box
 * each keep a pressed flag, which lets state carry over from the mouse-down handler to the later
 * mouse-up. Both draw from a style they point to but do not own. Owners attach behaviour through
 * setters that hold one handler per event, so setting a handler again replaces the earlier one.
 */
#pragma once

#include "CoreMinimal.h"
#include "Slate/SBox.h"
#include "Slate/SlateStyles.h"

#include <functional>

using FOnClicked = std::function<FReply()>;

// A bordered child that reacts to the pointer: pressed by a left press on it, clicked by the
// release over it (with the default click method), drawn with the style's brush for its state.
class SButton : public SBorder
{
public:
    SButton();
    const char* GetTypeName() const override { return "SButton"; }

    void SetButtonStyle(const FButtonStyle* InStyle);
    // Style is dereferenced without a test, so it must never be null.
    const FButtonStyle& GetButtonStyle() const { return *Style; }
    void SetContentPadding(const FMargin& InPadding);
    // The qualifier is required: this method hides the base one of the same name, and an
    // unqualified call would recurse into itself.
    void SetColorAndOpacity(TAttribute<FLinearColor> InColor) { SCompoundWidget::SetColorAndOpacity(std::move(InColor)); }
    // Tints the inherited border background, which is a separate colour from the one
    // SetColorAndOpacity sets.
    void SetButtonColorAndOpacity(TAttribute<FSlateColor> InColor) { SetBorderBackgroundColor(std::move(InColor)); }
    // Only stores the method; a press already in progress keeps its bIsPressed state.
    void SetClickMethod(EButtonClickMethod InMethod) { ClickMethod = InMethod; }
    // Takes effect the next time SupportsKeyboardFocus is asked; the setter itself does not move
    // the focus.
    void SetIsFocusable(bool bInFocusable) { bIsFocusable = bInFocusable; }
    // An empty handler is accepted here. Calling an empty std::function throws, so code that runs
    // OnClicked has to test it first.
    void SetOnClicked(FOnClicked Handler) { OnClicked = std::move(Handler); }
    void SetOnPressed(FSimpleDelegate Handler) { OnPressed = std::move(Handler); }
    void SetOnReleased(FSimpleDelegate Handler) { OnReleased = std::move(Handler); }
    void SetOnHovered(FSimpleDelegate Handler) { OnHovered = std::move(Handler); }
    void SetOnUnhovered(FSimpleDelegate Handler) { OnUnhovered = std::move(Handler); }
    bool IsPressed() const { return bIsPressed; }

    // Runs the click as a press and release over the button would.
    FReply Click();

    // Mouse capture and focus are requested through the returned FReply, which the application
    // acts on after the handler returns.
    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void OnMouseLeave(const FPointerEvent& MouseEvent) override;
    // Arrives without geometry or an event, so whether the pointer is over the button cannot be
    // worked out from the arguments.
    void OnMouseCaptureLost() override;
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    bool SupportsKeyboardFocus() const override { return bIsFocusable; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    const FSlateBrush* GetStateBrush() const;
    void Release();

    // Not owned, so a style set here must outlive the button. Starting at the default style makes
    // GetButtonStyle usable before SetButtonStyle is called.
    const FButtonStyle* Style = &FButtonStyle::GetDefault();
    // 4 left and right, 2 top and bottom: 8 across and 4 down in total.
    FMargin ContentPadding = FMargin(4.f, 2.f);
    EButtonClickMethod ClickMethod = EButtonClickMethod::DownAndUp;
    bool bIsFocusable = true;
    bool bIsPressed = false;
    FOnClicked OnClicked;
    FSimpleDelegate OnPressed;
    FSimpleDelegate OnReleased;
    FSimpleDelegate OnHovered;
    FSimpleDelegate OnUnhovered;
};

// A box that toggles between checked and unchecked when clicked; its content is drawn after
// the box image.
class SCheckBox : public SCompoundWidget
{
public:
    using FOnCheckStateChanged = std::function<void(ECheckBoxState)>;

    SCheckBox();
    const char* GetTypeName() const override { return "SCheckBox"; }

    void SetContent(const TSharedRef<SWidget>& InContent);
    void SetIsChecked(TAttribute<ECheckBoxState> InState);
    ECheckBoxState GetCheckedState() const { return CheckedState.Get(); }
    // False covers each state other than Checked, so compare GetCheckedState when the exact state
    // matters.
    bool IsChecked() const { return GetCheckedState() == ECheckBoxState::Checked; }
    void SetStyle(const FCheckBoxStyle* InStyle);
    void SetOnCheckStateChanged(FOnCheckStateChanged Handler) { OnCheckStateChanged = std::move(Handler); }
    void ToggleCheckedState();

    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    // Constant, unlike SButton, where SetIsFocusable can turn focus off.
    bool SupportsKeyboardFocus() const override { return true; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    // The check box arranges its child itself because the content has to start after the box
    // image; SButton declares no such override and keeps the inherited arrangement.
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    const FSlateBrush* GetCheckImage() const;

    TAttribute<ECheckBoxState> CheckedState = ECheckBoxState::Unchecked;
    // Held by pointer like SButton's style, with the same lifetime rule.
    const FCheckBoxStyle* Style = &FCheckBoxStyle::GetDefault();
    FOnCheckStateChanged OnCheckStateChanged;
    bool bIsPressed = false;
};

// Reports the pointer entering and leaving its child through two delegates. Leaving calls the
// second only when the helper had been entered. Without content it wants no space.
class SHoverHelper : public SCompoundWidget
{
public:
    const char* GetTypeName() const override { return "SHoverHelper"; }

    void SetContent(const TSharedRef<SWidget>& InContent);
    // Takes the delegate over (the argument is left empty).
    void SetOnHovered(FSimpleDelegate& InDelegate);
    // The parameter is a non-const reference, so a temporary cannot be passed: the caller needs a
    // named delegate and should not rely on its contents afterwards.
    void SetOnUnhovered(FSimpleDelegate& InDelegate);

    void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void OnMouseLeave(const FPointerEvent& MouseEvent) override;

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

private:
    FSimpleDelegate OnHovered;
    FSimpleDelegate OnUnhovered;
};
