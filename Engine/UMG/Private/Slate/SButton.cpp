/*
 * Turns mouse, keyboard and hover events into clicks, toggles and delegate calls for a button, a
 * check box and a hover wrapper. A left press on the first two sets bIsPressed and captures the
 * mouse, and the matching release decides by the cursor position whether the action fires; a
 * button can also be set to click on the press or on any release over it. Appearance is looked up
 * from the style and the current state whenever it is asked for, so state changes need not push a
 * new brush.
 */
#include "Slate/SButton.h"

#include "Slate/LayoutUtils.h"

SButton::SButton()
{
    // Bound rather than set once, so the border image follows enabled, pressed and hovered state
    // by itself.
    SetBorderImage(TAttribute<const FSlateBrush*>::Create([this] { return GetStateBrush(); }));
    ChildSlot.Padding(ContentPadding + Style->NormalPadding);
}

void SButton::SetButtonStyle(const FButtonStyle* InStyle)
{
    // The pointer is kept, not a copy, so the caller's style must live as long as the button uses
    // it. Null selects the default style, which keeps the later dereferences valid.
    Style = InStyle ? InStyle : &FButtonStyle::GetDefault();
    // Chosen by press state so that a style change in the middle of a press keeps the pressed
    // padding.
    ChildSlot.Padding(ContentPadding + (bIsPressed ? Style->PressedPadding : Style->NormalPadding));
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SButton::SetContentPadding(const FMargin& InPadding)
{
    ContentPadding = InPadding;
    ChildSlot.Padding(ContentPadding + (bIsPressed ? Style->PressedPadding : Style->NormalPadding));
    Invalidate(EInvalidateWidgetReason::Layout);
}

// Disabled wins over pressed, and pressed over hovered.
const FSlateBrush* SButton::GetStateBrush() const
{
    if (!IsEnabled())
    {
        return &Style->Disabled;
    }
    if (bIsPressed)
    {
        return &Style->Pressed;
    }
    return IsHovered() ? &Style->Hovered : &Style->Normal;
}

// Uses NormalPadding even while pressed, so a press moves the content without changing the size
// the button asks for. A collapsed child adds nothing, but the padding still counts.
FVector2D SButton::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
    const FVector2D ChildSize = Child->GetVisibility().IsCollapsed() ? FVector2D(0.f, 0.f) : Child->GetDesiredSize();
    return ChildSize + (ContentPadding + Style->NormalPadding).GetDesiredSize();
}

int32 SButton::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       bool bParentEnabled) const
{
    return SBorder::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

// A button without a handler still consumes the click. With one, its reply is passed on as it is,
// so callers must expect an unhandled reply.
FReply SButton::Click()
{
    if (!IsEnabled())
    {
        return FReply::Unhandled();
    }
    return OnClicked ? OnClicked() : FReply::Handled();
}

// Ends a press from either a mouse release or a lost capture. The bIsPressed test makes a second
// call harmless, so OnReleased fires once per press even if both arrive. The flag is cleared
// first, so the delegate already sees the button as released.
void SButton::Release()
{
    if (bIsPressed)
    {
        bIsPressed = false;
        ChildSlot.Padding(ContentPadding + Style->NormalPadding);
        if (OnReleased)
        {
            OnReleased();
        }
    }
}

FReply SButton::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !IsEnabled())
    {
        return SBorder::OnMouseButtonDown(MyGeometry, MouseEvent);
    }
    // Clicks at once without entering the pressed state or capturing the mouse, so OnPressed and
    // OnReleased do not fire for this method.
    if (ClickMethod == EButtonClickMethod::MouseDown)
    {
        FReply Reply = Click();
        return Reply.IsEventHandled() ? Reply : FReply::Handled();
    }
    bIsPressed = true;
    ChildSlot.Padding(ContentPadding + Style->PressedPadding);
    if (OnPressed)
    {
        OnPressed();
    }
    // Capture brings the release here even if the cursor has left the button by then.
    return FReply::Handled().CaptureMouse(AsShared());
}

// The second press of a quick pair arrives as a double click; treating it as an ordinary press
// keeps fast clicking from losing every other click.
FReply SButton::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    return OnMouseButtonDown(MyGeometry, MouseEvent);
}

FReply SButton::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !IsEnabled())
    {
        return SBorder::OnMouseButtonUp(MyGeometry, MouseEvent);
    }
    // Saved before Release() clears it, since the click test below needs it.
    const bool bWasPressed = bIsPressed;
    Release();
    FReply Reply = FReply::Handled();
    const bool bOver = MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition());
    // DownAndUp needs the press to have begun on this button, MouseUp does not. Pressing
    // elsewhere, dragging in and releasing clicks a MouseUp button but not a DownAndUp one.
    if (bOver && ((ClickMethod == EButtonClickMethod::DownAndUp && bWasPressed) || ClickMethod == EButtonClickMethod::MouseUp))
    {
        Reply = Click();
        // The button has used the event even if the click handler declined it, so it does not
        // travel on to a parent.
        if (!Reply.IsEventHandled())
        {
            Reply = FReply::Handled();
        }
    }
    return Reply.ReleaseMouseCapture();
}

void SButton::OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    SBorder::OnMouseEnter(MyGeometry, MouseEvent);
    if (OnHovered)
    {
        OnHovered();
    }
}

void SButton::OnMouseLeave(const FPointerEvent& MouseEvent)
{
    SBorder::OnMouseLeave(MouseEvent);
    if (OnUnhovered)
    {
        OnUnhovered();
    }
}

// The press ends without a click, because no release over the button was seen.
void SButton::OnMouseCaptureLost()
{
    Release();
}

// Keys click on the way down whatever the ClickMethod, and do not touch bIsPressed. Unlike the
// mouse paths, an unhandled reply from the click handler is returned unchanged.
FReply SButton::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    if (InKeyEvent.GetKey() == EKeys::Enter || InKeyEvent.GetKey() == EKeys::SpaceBar)
    {
        return Click();
    }
    return FReply::Unhandled();
}

SCheckBox::SCheckBox()
{
    ChildSlot.Padding(Style->Padding);
}

void SCheckBox::SetContent(const TSharedRef<SWidget>& InContent)
{
    ChildSlot[InContent];
    Invalidate(EInvalidateWidgetReason::ChildOrder);
}

void SCheckBox::SetIsChecked(TAttribute<ECheckBoxState> InState)
{
    CheckedState = std::move(InState);
    Invalidate(EInvalidateWidgetReason::Paint);
}

void SCheckBox::SetStyle(const FCheckBoxStyle* InStyle)
{
    Style = InStyle ? InStyle : &FCheckBoxStyle::GetDefault();
    ChildSlot.Padding(Style->Padding);
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SCheckBox::ToggleCheckedState()
{
    // Any state that IsChecked() does not report as checked turns into Checked.
    const ECheckBoxState NewState = IsChecked() ? ECheckBoxState::Unchecked : ECheckBoxState::Checked;
    // A bound state belongs to its owner and is not overwritten. The owner must update its source
    // in OnCheckStateChanged, or the box goes on showing the old state.
    if (!CheckedState.IsBound())
    {
        CheckedState.Set(NewState);
    }
    if (OnCheckStateChanged)
    {
        OnCheckStateChanged(NewState);
    }
}

const FSlateBrush* SCheckBox::GetCheckImage() const
{
    switch (GetCheckedState())
    {
    case ECheckBoxState::Checked:
        return IsHovered() ? &Style->CheckedHoveredImage : &Style->CheckedImage;
    case ECheckBoxState::Undetermined:
        return &Style->UndeterminedImage;
    default:
        return IsHovered() ? &Style->UncheckedHoveredImage : &Style->UncheckedImage;
    }
}

FReply SCheckBox::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !IsEnabled())
    {
        return SCompoundWidget::OnMouseButtonDown(MyGeometry, MouseEvent);
    }
    bIsPressed = true;
    return FReply::Handled().CaptureMouse(AsShared());
}

FReply SCheckBox::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    // A release counts only if the press began on this check box.
    if (!bIsPressed || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
    {
        return SCompoundWidget::OnMouseButtonUp(MyGeometry, MouseEvent);
    }
    bIsPressed = false;
    if (MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()))
    {
        ToggleCheckedState();
    }
    return FReply::Handled().ReleaseMouseCapture();
}

// Box and content sit side by side: widths add up and the larger height wins. A 16 x 16 box with
// 80 x 20 content and 4 of padding on each side gives 104 x 28. Null or collapsed content drops
// its padding too.
FVector2D SCheckBox::ComputeDesiredSize(float) const
{
    const FVector2D Box = GetCheckImage()->ImageSize;
    const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
    const FVector2D Content = Child->GetVisibility().IsCollapsed() || SNullWidget::IsNull(*Child)
                                  ? FVector2D(0.f, 0.f)
                                  : Child->GetDesiredSize() + ChildSlot.SlotPadding.GetDesiredSize();
    return FVector2D(Box.X + Content.X, FMath::Max(Box.Y, Content.Y));
}

void SCheckBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
    if (!ArrangedChildren.Accepts(Child->GetVisibility()))
    {
        return;
    }
    // The box is painted, not a child widget, so its width is cut off the left here. In 100 of
    // width a 16 wide box leaves 84 for the content.
    const float BoxWidth = GetCheckImage()->ImageSize.X;
    const FVector2D Allotted = AllottedGeometry.GetLocalSize();
    const FVector2D Desired = Child->GetDesiredSize();
    const FAlignmentArrangeResult X =
        AlignChildHorizontal(FMath::Max(0.f, Allotted.X - BoxWidth), Desired.X, ChildSlot.SlotPadding, ChildSlot.HAlignment);
    const FAlignmentArrangeResult Y = AlignChildVertical(Allotted.Y, Desired.Y, ChildSlot.SlotPadding, ChildSlot.VAlignment);
    ArrangedChildren.AddWidget(Child, AllottedGeometry.MakeChild(FVector2D(BoxWidth + X.Offset, Y.Offset), FVector2D(X.Size, Y.Size)));
}

int32 SCheckBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                         FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                         bool bParentEnabled) const
{
    const FSlateBrush* Image = GetCheckImage();
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    // Centres the box vertically: in a height of 30 a 16 high box starts at 7.
    const FVector2D BoxOffset(0.f, (Size.Y - Image->ImageSize.Y) * 0.5f);
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, FPaintGeometry::From(AllottedGeometry, BoxOffset, Image->ImageSize), Image,
                               ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect,
                               Image->TintColor.GetColor(InWidgetStyle.GetForegroundColor()) * InWidgetStyle.GetColorAndOpacityTint());
    // One layer up, so the content is drawn above the box image.
    return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle,
                                    bParentEnabled);
}

void SHoverHelper::SetContent(const TSharedRef<SWidget>& InContent)
{
    ChildSlot[InContent];
    Invalidate(EInvalidateWidgetReason::ChildOrder);
}

void SHoverHelper::SetOnHovered(FSimpleDelegate& InDelegate)
{
    OnHovered = std::move(InDelegate);
    // A moved-from delegate is not guaranteed to be empty, so the caller's one is cleared
    // explicitly.
    InDelegate = nullptr;
}

void SHoverHelper::SetOnUnhovered(FSimpleDelegate& InDelegate)
{
    OnUnhovered = std::move(InDelegate);
    InDelegate = nullptr;
}

void SHoverHelper::OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    SCompoundWidget::OnMouseEnter(MyGeometry, MouseEvent);
    if (OnHovered)
    {
        OnHovered();
    }
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SHoverHelper::OnMouseLeave(const FPointerEvent& MouseEvent)
{
    // Read before the base call, which may update the hover state. A leave without a preceding
    // hover then does not fire OnUnhovered.
    const bool bWasHovered = IsHovered();
    SCompoundWidget::OnMouseLeave(MouseEvent);
    if (OnUnhovered && bWasHovered)
    {
        OnUnhovered();
    }
    Invalidate(EInvalidateWidgetReason::Layout);
}

FVector2D SHoverHelper::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    // Without content the widget takes no room at all, not even for slot padding.
    if (SNullWidget::IsNull(*ChildSlot.GetWidget()))
    {
        return FVector2D(0.f, 0.f);
    }
    return SCompoundWidget::ComputeDesiredSize(LayoutScaleMultiplier);
}
