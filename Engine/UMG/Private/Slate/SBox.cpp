/*
 * Implements single-child containers that constrain, scale or frame their content, plus a spacer
 * with a size of its own. Setters store a value and then invalidate with the reason that fits the
 * change: child order for new content, layout for sizes and alignment, paint for the border's
 * look. Desired size is reported first without knowledge of the space available; arranging then
 * places the child in the space actually given. The scale box does its fitting in that second
 * step, and the border draws its box beneath the content.
 */
#include "Slate/SBox.h"

#include "Slate/LayoutUtils.h"
#include "Slate/SlateStyles.h"

void SBox::SetContent(const TSharedRef<SWidget>& InContent)
{
    ChildSlot[InContent];
    Invalidate(EInvalidateWidgetReason::ChildOrder);
}

void SBox::SetPadding(const FMargin& InPadding)
{
    ChildSlot.Padding(InPadding);
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SBox::SetHAlign(EHorizontalAlignment InAlignment)
{
    ChildSlot.HAlign(InAlignment);
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SBox::SetVAlign(EVerticalAlignment InAlignment)
{
    ChildSlot.VAlign(InAlignment);
    Invalidate(EInvalidateWidgetReason::Layout);
}

// Generates one setter per optional size limit. Passing an empty optional removes the limit again,
// which differs from passing 0.
#define TESSARON_SBOX_SETTER(Name, Member)                                                                             \
    void SBox::Set##Name(std::optional<float> InValue)                                                                 \
    {                                                                                                                  \
        Member = InValue;                                                                                              \
        Invalidate(EInvalidateWidgetReason::Layout);                                                                   \
    }
TESSARON_SBOX_SETTER(WidthOverride, WidthOverride)
TESSARON_SBOX_SETTER(HeightOverride, HeightOverride)
TESSARON_SBOX_SETTER(MinDesiredWidth, MinDesiredWidth)
TESSARON_SBOX_SETTER(MinDesiredHeight, MinDesiredHeight)
TESSARON_SBOX_SETTER(MaxDesiredWidth, MaxDesiredWidth)
TESSARON_SBOX_SETTER(MaxDesiredHeight, MaxDesiredHeight)
#undef TESSARON_SBOX_SETTER

float SBox::ComputeAxis(float ChildDesired, float Padding, const std::optional<float>& Override,
                        const std::optional<float>& Min, const std::optional<float>& Max) const
{
    // An override is the full size of the box: the child, the padding and both limits are ignored.
    if (Override)
    {
        return *Override;
    }
    float Size = ChildDesired + Padding;
    if (Min)
    {
        Size = FMath::Max(Size, *Min);
    }
    // The maximum is applied last and so wins over a larger minimum. A child of 50 with padding
    // 10, minimum 100 and maximum 80 goes 60, 100, 80.
    if (Max)
    {
        Size = FMath::Min(Size, *Max);
    }
    return Size;
}

FVector2D SBox::ComputeDesiredSize(float) const
{
    const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
    // A collapsed child counts as zero, but the padding is still added, so the box does not vanish
    // with its content.
    const FVector2D ChildDesired = Child->GetVisibility().IsCollapsed() ? FVector2D(0.f, 0.f) : Child->GetDesiredSize();
    const FMargin& Padding = ChildSlot.SlotPadding;
    return FVector2D(ComputeAxis(ChildDesired.X, Padding.Left + Padding.Right, WidthOverride, MinDesiredWidth, MaxDesiredWidth),
                     ComputeAxis(ChildDesired.Y, Padding.Top + Padding.Bottom, HeightOverride, MinDesiredHeight,
                                 MaxDesiredHeight));
}

void SBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    // The override and the limits shape only the desired size above; none of them is handed on for
    // arranging.
    SCompoundWidget::OnArrangeChildren(AllottedGeometry, ArrangedChildren);
}

void SSpacer::SetSize(const FVector2D& InSize)
{
    Size = InSize;
    Invalidate(EInvalidateWidgetReason::Layout);
}

SScaleBox::SScaleBox()
{
    // Centred by default, so space left over by a scaled child is split between both sides until
    // an alignment is set.
    ChildSlot.HAlign(HAlign_Center).VAlign(VAlign_Center);
}

void SScaleBox::SetContent(const TSharedRef<SWidget>& InContent)
{
    ChildSlot[InContent];
    Invalidate(EInvalidateWidgetReason::ChildOrder);
}

void SScaleBox::SetStretch(EStretch InStretch)
{
    Stretch = InStretch;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SScaleBox::SetStretchDirection(EStretchDirection InDirection)
{
    StretchDirection = InDirection;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SScaleBox::SetUserSpecifiedScale(float InScale)
{
    UserSpecifiedScale = InScale;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SScaleBox::SetHAlign(EHorizontalAlignment InAlignment)
{
    ChildSlot.HAlign(InAlignment);
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SScaleBox::SetVAlign(EVerticalAlignment InAlignment)
{
    ChildSlot.VAlign(InAlignment);
    Invalidate(EInvalidateWidgetReason::Layout);
}

// Returns one factor for both axes, which keeps the child's proportions. Content of 200 by 100 in
// a space of 100 by 100 has ratios 0.5 and 1, so ScaleToFit gives 0.5 and ScaleToFill gives 1.
float SScaleBox::ComputeScale(const FVector2D& ContentSize, const FVector2D& AllottedSize) const
{
    // An axis without content cannot be divided by. Its ratio becomes 1, which still takes part in
    // the minimum or maximum below.
    const float ScaleX = ContentSize.X > 0.f ? AllottedSize.X / ContentSize.X : 1.f;
    const float ScaleY = ContentSize.Y > 0.f ? AllottedSize.Y / ContentSize.Y : 1.f;
    float Scale = 1.f;
    switch (Stretch)
    {
    case EStretch::None:
    case EStretch::Fill:
    case EStretch::ScaleBySafeZone:
        Scale = 1.f;
        break;
    case EStretch::ScaleToFit:
        Scale = FMath::Min(ScaleX, ScaleY);
        break;
    case EStretch::ScaleToFitX:
        Scale = ScaleX;
        break;
    case EStretch::ScaleToFitY:
        Scale = ScaleY;
        break;
    case EStretch::ScaleToFill:
        Scale = FMath::Max(ScaleX, ScaleY);
        break;
    case EStretch::UserSpecified:
        Scale = UserSpecifiedScale;
        break;
    }
    // The direction limit comes after the switch, so it also holds for a user-specified scale: 2
    // with DownOnly becomes 1.
    if (StretchDirection == EStretchDirection::DownOnly)
    {
        Scale = FMath::Min(Scale, 1.f);
    }
    else if (StretchDirection == EStretchDirection::UpOnly)
    {
        Scale = FMath::Max(Scale, 1.f);
    }
    return Scale;
}

FVector2D SScaleBox::ComputeDesiredSize(float) const
{
    const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
    if (Child->GetVisibility().IsCollapsed())
    {
        return FVector2D(0.f, 0.f);
    }
    // The fitting modes depend on the allotted size, which is not known yet, so they report the
    // child's unscaled size. Only the user-specified factor can be applied at this point.
    const float Scale = Stretch == EStretch::UserSpecified ? UserSpecifiedScale : 1.f;
    return Child->GetDesiredSize() * Scale;
}

void SScaleBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
    // Returning here leaves LastScale at the value from the previous arrangement.
    if (!ArrangedChildren.Accepts(Child->GetVisibility()))
    {
        return;
    }
    const FVector2D Allotted = AllottedGeometry.GetLocalSize();
    const FVector2D Desired = Child->GetDesiredSize();
    // Fill resizes the child to the whole space instead of scaling it, so the slot alignment is
    // not used.
    if (Stretch == EStretch::Fill)
    {
        LastScale = 1.f;
        ArrangedChildren.AddWidget(Child, AllottedGeometry.MakeChild(FVector2D(0.f, 0.f), Allotted));
        return;
    }
    const float Scale = ComputeScale(Desired, Allotted);
    LastScale = Scale;
    // Alignment works in this box's units, so the child has to be measured at its scaled size.
    const FVector2D Scaled = Desired * Scale;
    const FAlignmentArrangeResult X = AlignChildHorizontal(Allotted.X, Scaled.X, FMargin(), ChildSlot.HAlignment);
    const FAlignmentArrangeResult Y = AlignChildVertical(Allotted.Y, Scaled.Y, FMargin(), ChildSlot.VAlignment);
    // Filled axes keep their allotted length; the child is laid out in unscaled units.
    const FVector2D Size(ChildSlot.HAlignment == HAlign_Fill ? X.Size : Scaled.X, ChildSlot.VAlignment == VAlign_Fill ? Y.Size : Scaled.Y);
    // A scale of 0, as when a fitted axis is allotted nothing, would divide by zero below. Only
    // the divisor is replaced; the child still receives the computed scale.
    const float SafeScale = Scale > 0.f ? Scale : 1.f;
    // MakeChild takes the size in the child's own units and applies the scale on top. A desired
    // 200 by 100 at scale 0.5 covers 100 by 50 here and is passed on as 200 by 100. A filled axis
    // of 100 is passed as 200, so it covers 100 again once scaled.
    ArrangedChildren.AddWidget(Child, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), Size / SafeScale, Scale));
}

SBorder::SBorder() : BorderImage(FCoreStyle::Get().GetBrush("Border"))
{
    ChildSlot.Padding(FMargin(4.f, 2.f));
}

void SBorder::SetContent(const TSharedRef<SWidget>& InContent)
{
    ChildSlot[InContent];
    Invalidate(EInvalidateWidgetReason::ChildOrder);
}

void SBorder::SetBorderImage(TAttribute<const FSlateBrush*> InBrush)
{
    BorderImage = std::move(InBrush);
    // The brush is read in OnPaint, so a repaint is requested here, while the padding and
    // alignment setters ask for layout.
    Invalidate(EInvalidateWidgetReason::Paint);
}

void SBorder::SetBorderBackgroundColor(TAttribute<FSlateColor> InColor)
{
    BorderBackgroundColor = std::move(InColor);
    Invalidate(EInvalidateWidgetReason::Paint);
}

void SBorder::SetPadding(const FMargin& InPadding)
{
    ChildSlot.Padding(InPadding);
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SBorder::SetHAlign(EHorizontalAlignment InAlignment)
{
    ChildSlot.HAlign(InAlignment);
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SBorder::SetVAlign(EVerticalAlignment InAlignment)
{
    ChildSlot.VAlign(InAlignment);
    Invalidate(EInvalidateWidgetReason::Layout);
}

int32 SBorder::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       bool bParentEnabled) const
{
    const FSlateBrush* Brush = BorderImage.Get();
    const bool bEnabled = ShouldBeEnabled(bParentEnabled);
    // A null brush or one that draws nothing skips only the box; the content is still painted
    // below.
    if (Brush && Brush->DrawAs != ESlateBrushDrawType::NoDrawType)
    {
        // The three colours multiply, so each can only be seen through the others: brush 0.5,
        // border 0.5 and style 1 give 0.25, and a zero alpha in one of them hides the box.
        const FLinearColor Tint = Brush->TintColor.GetColor(InWidgetStyle.GetForegroundColor()) *
                                  BorderBackgroundColor.Get().GetColor(InWidgetStyle.GetForegroundColor()) *
                                  InWidgetStyle.GetColorAndOpacityTint();
        FSlateDrawElement::MakeBox(OutDrawElements, LayerId, FPaintGeometry::From(AllottedGeometry), Brush,
                                   bEnabled || !bShowEffectWhenDisabled ? ESlateDrawEffect::None
                                                                        : ESlateDrawEffect::DisabledEffect,
                                   Tint);
    }
    // Content goes one layer above the box so that it is not covered. The step is taken even when
    // no box was drawn, which keeps the content's layer independent of the brush.
    return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle,
                                    bParentEnabled);
}
