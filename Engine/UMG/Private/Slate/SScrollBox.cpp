/*
 * Lays children end to end along one axis, shifts them by a scroll offset, and draws a track and
 * thumb over them. Arranging records the view length, which together with the children's desired
 * sizes gives the furthest offset. The stored offset may lie past that end, so drawing and wheel
 * input go through ShownOffset, which limits it or follows the end. OnPaint reads the recorded
 * length only after the base class has arranged the children.
 */
#include "Slate/SScrollBox.h"

#include "Slate/LayoutUtils.h"

SScrollBox::SScrollBox()
{
    // Children scrolled out of view are still arranged and painted, so clipping is what keeps them
    // inside the box.
    SetClipping(EWidgetClipping::ClipToBounds);
}

int32 SScrollBox::RemoveSlot(const TSharedRef<SWidget>& Child)
{
    const int32 Index = Children.Find(*Child);
    if (Index != INDEX_NONE)
    {
        Children.RemoveAt(Index);
        Invalidate(EInvalidateWidgetReason::ChildOrder);
    }
    return Index;
}

// Adds up desired length and padding along the scroll axis. Collapsed children count for nothing,
// padding included; OnArrangeChildren must skip the same ones, or the end would be off.
float SScrollBox::ContentLength() const
{
    float Length = 0.f;
    for (int32 i = 0; i < Children.Num(); ++i)
    {
        const FSlot& Slot = Children[i];
        if (!Slot.GetWidget()->GetVisibility().IsCollapsed())
        {
            const FVector2D Desired = Slot.GetWidget()->GetDesiredSize() + Slot.SlotPadding.GetDesiredSize();
            Length += Orientation == Orient_Vertical ? Desired.Y : Desired.X;
        }
    }
    return Length;
}

float SScrollBox::GetScrollOffsetOfEnd() const
{
    return FMath::Max(0.f, ContentLength() - LastViewLength);
}

float SScrollBox::ShownOffset() const
{
    // While the flag is set, the end is worked out afresh on each call, so the box stays at its
    // end as content grows. Otherwise an offset left beyond shrunken content is limited here
    // without being overwritten.
    return bScrollToEndPending ? GetScrollOffsetOfEnd() : FMath::Min(ScrollOffset, GetScrollOffsetOfEnd());
}

void SScrollBox::SetScrollOffset(float InOffset)
{
    // Only the lower bound is applied, because the end can still move with the next layout;
    // ShownOffset applies the upper one.
    ScrollOffset = FMath::Max(0.f, InOffset);
    bScrollToEndPending = false;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SScrollBox::ScrollToEnd()
{
    bScrollToEndPending = true;
    // This value rests on the last arranged view length; the flag is what makes the next layout
    // use the new end.
    ScrollOffset = GetScrollOffsetOfEnd();
    Invalidate(EInvalidateWidgetReason::Layout);
}

FReply SScrollBox::OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    const float End = GetScrollOffsetOfEnd();
    if (End <= 0.f)
    {
        return FReply::Unhandled();
    }
    // From what is shown: a box kept at its end scrolls back from there.
    const float Old = ShownOffset();
    // A positive wheel delta moves towards the start: from 100 with an end of 300, a delta of 1
    // gives 52.
    ScrollOffset = FMath::Clamp(Old - MouseEvent.GetWheelDelta() * 48.f, 0.f, End);
    bScrollToEndPending = false;
    if (ScrollOffset != Old && OnUserScrolled)
    {
        OnUserScrolled(End > 0.f ? ScrollOffset / End : 1.f);
    }
    // At either limit the offset doesn't change, and the unhandled reply lets a widget further up
    // take the wheel.
    return ScrollOffset != Old ? FReply::Handled() : FReply::Unhandled();
}

FVector2D SScrollBox::ComputeDesiredSize(float) const
{
    FVector2D Size(0.f, 0.f);
    for (int32 i = 0; i < Children.Num(); ++i)
    {
        const FSlot& Slot = Children[i];
        if (Slot.GetWidget()->GetVisibility().IsCollapsed())
        {
            continue;
        }
        const FVector2D Desired = Slot.GetWidget()->GetDesiredSize() + Slot.SlotPadding.GetDesiredSize();
        if (Orientation == Orient_Vertical)
        {
            Size = FVector2D(FMath::Max(Size.X, Desired.X), Size.Y + Desired.Y);
        }
        else
        {
            Size = FVector2D(Size.X + Desired.X, FMath::Max(Size.Y, Desired.Y));
        }
    }
    return Size;
}

void SScrollBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    const FVector2D Allotted = AllottedGeometry.GetLocalSize();
    const bool bVertical = Orientation == Orient_Vertical;
    // Must be stored before ShownOffset is called, which needs it to find the end.
    LastViewLength = bVertical ? Allotted.Y : Allotted.X;
    // Starting below zero moves everything back: at an offset of 30, a first child 20 long sits at
    // -30 and the next at -10.
    float Position = -ShownOffset();
    for (int32 i = 0; i < Children.Num(); ++i)
    {
        const FSlot& Slot = Children[i];
        const TSharedRef<SWidget>& Child = Slot.GetWidget();
        if (Child->GetVisibility().IsCollapsed())
        {
            continue;
        }
        const FVector2D Desired = Child->GetDesiredSize();
        const FMargin& Padding = Slot.SlotPadding;
        if (bVertical)
        {
            const float SlotLength = Desired.Y + Padding.Top + Padding.Bottom;
            const FAlignmentArrangeResult X = AlignChildHorizontal(Allotted.X, Desired.X, Padding, Slot.HAlignment);
            ArrangedChildren.AddWidget(Child, AllottedGeometry.MakeChild(FVector2D(X.Offset, Position + Padding.Top),
                                                                         FVector2D(X.Size, Desired.Y)));
            Position += SlotLength;
        }
        else
        {
            const float SlotLength = Desired.X + Padding.Left + Padding.Right;
            const FAlignmentArrangeResult Y = AlignChildVertical(Allotted.Y, Desired.Y, Padding, Slot.VAlignment);
            ArrangedChildren.AddWidget(Child, AllottedGeometry.MakeChild(FVector2D(Position + Padding.Left, Y.Offset),
                                                                         FVector2D(Desired.X, Y.Size)));
            Position += SlotLength;
        }
    }
}

int32 SScrollBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled) const
{
    // Runs first because it arranges the children, which updates LastViewLength for the lines
    // below.
    int32 Layer = SPanel::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
    const float End = GetScrollOffsetOfEnd();
    if (End <= 0.f && !bScrollBarAlwaysVisible)
    {
        return Layer;
    }
    const FScrollBarStyle& Style = ScrollBarStyle ? *ScrollBarStyle : FScrollBarStyle::GetDefault();
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    const float Total = ContentLength();
    const float View = LastViewLength;
    // A view of 200 over content of 800 gives a thumb a quarter of the track long. The lower limit
    // of 0.05 keeps it from vanishing with very long content, and with no content it fills the
    // track.
    const float Fraction = Total > 0.f ? FMath::Clamp(View / Total, 0.05f, 1.f) : 1.f;
    const float Offset = ShownOffset();
    // Scaling by what the thumb leaves free makes it touch the far edge exactly at the end: half
    // way, with a fraction of 0.25, it starts at 0.375.
    const float Start = End > 0.f ? (Offset / End) * (1.f - Fraction) : 0.f;
    const bool bVertical = Orientation == Orient_Vertical;
    // The bar lies over the content at the right or bottom edge, as arranging reserves no room for
    // it.
    const FVector2D TrackOffset = bVertical ? FVector2D(Size.X - ScrollBarThickness.X, 0.f) : FVector2D(0.f, Size.Y - ScrollBarThickness.Y);
    const FVector2D TrackSize = bVertical ? FVector2D(ScrollBarThickness.X, Size.Y) : FVector2D(Size.X, ScrollBarThickness.Y);
    const FSlateBrush& Track = bVertical ? Style.VerticalBackgroundImage : Style.HorizontalBackgroundImage;
    FSlateDrawElement::MakeBox(OutDrawElements, Layer + 1, FPaintGeometry::From(AllottedGeometry, TrackOffset, TrackSize), &Track,
                               ESlateDrawEffect::None, Track.TintColor.GetSpecifiedColor() * InWidgetStyle.GetColorAndOpacityTint());
    const FVector2D ThumbOffset = bVertical ? TrackOffset + FVector2D(0.f, Start * Size.Y) : TrackOffset + FVector2D(Start * Size.X, 0.f);
    const FVector2D ThumbSize = bVertical ? FVector2D(TrackSize.X, Fraction * Size.Y) : FVector2D(Fraction * Size.X, TrackSize.Y);
    FSlateDrawElement::MakeBox(OutDrawElements, Layer + 2, FPaintGeometry::From(AllottedGeometry, ThumbOffset, ThumbSize),
                               &Style.NormalThumbImage, ESlateDrawEffect::None,
                               Style.NormalThumbImage.TintColor.GetSpecifiedColor() * InWidgetStyle.GetColorAndOpacityTint());
    return Layer + 2;
}
