/*
 * Places children on a free canvas by anchors, offsets and alignment. ComputeChildLayout holds the
 * placement rule and serves both passes: the desired size pass runs it against an empty canvas to
 * find how far children reach, the arrange pass against the real size. Arranging goes by ZOrder
 * without reordering the slots themselves.
 */
#include "Slate/SConstraintCanvas.h"

int32 SConstraintCanvas::RemoveSlot(const TSharedRef<SWidget>& Child)
{
    const int32 Index = Children.Find(*Child);
    if (Index != INDEX_NONE)
    {
        Children.RemoveAt(Index);
        Invalidate(EInvalidateWidgetReason::ChildOrder);
    }
    return Index;
}

// Each axis is resolved on its own, so a child can stretch across the width and keep a fixed
// height.
void SConstraintCanvas::ComputeChildLayout(const FSlot& Slot, const FVector2D& ChildDesiredSize, const FVector2D& CanvasSize,
                                           FVector2D& OutPosition, FVector2D& OutSize)
{
    const FMargin& Offset = Slot.OffsetAttr;
    const FAnchors& Anchors = Slot.AnchorsAttr;
    const FVector2D AnchorMin = Anchors.Minimum * CanvasSize;
    const FVector2D AnchorMax = Anchors.Maximum * CanvasSize;
    // On a pinned axis Right and Bottom hold the size, unless bAutoSize takes the desired size. On
    // a stretched axis they are the distance from the far anchor instead.
    const FVector2D Size = Slot.bAutoSize ? ChildDesiredSize : FVector2D(Offset.Right, Offset.Bottom);
    const FVector2D AlignmentOffset = Size * Slot.AlignmentAttr;

    // Between anchors 0 and 1 on an 800 wide canvas, Left 20 and Right 30 give X 20 and width 750.
    // Alignment and bAutoSize play no part here.
    if (Anchors.IsStretchedHorizontal())
    {
        OutPosition.X = AnchorMin.X + Offset.Left;
        OutSize.X = AnchorMax.X - OutPosition.X - Offset.Right;
    }
    else
    {
        // Alignment picks the point of the child that sits on the anchor: with an anchor of 0.5 on
        // 800, Left 10, width 200 and alignment 0.5, X is 400 + 10 - 100 = 310.
        OutPosition.X = AnchorMin.X + Offset.Left - AlignmentOffset.X;
        OutSize.X = Size.X;
    }
    if (Anchors.IsStretchedVertical())
    {
        OutPosition.Y = AnchorMin.Y + Offset.Top;
        OutSize.Y = AnchorMax.Y - OutPosition.Y - Offset.Bottom;
    }
    else
    {
        OutPosition.Y = AnchorMin.Y + Offset.Top - AlignmentOffset.Y;
        OutSize.Y = Size.Y;
    }
}

FVector2D SConstraintCanvas::ComputeDesiredSize(float) const
{
    FVector2D Extent(0.f, 0.f);
    for (int32 i = 0; i < Children.Num(); ++i)
    {
        const FSlot& Slot = Children[i];
        const TSharedRef<SWidget>& Child = Slot.GetWidget();
        if (Child->GetVisibility().IsCollapsed())
        {
            continue;
        }
        // Pinned children count where they reach from the canvas origin; stretched ones by
        // what they need besides their offsets.
        FVector2D Position;
        FVector2D Size;
        // A zero canvas size drops the anchor positions, leaving offsets and alignment only.
        ComputeChildLayout(Slot, Child->GetDesiredSize(), FVector2D(0.f, 0.f), Position, Size);
        const FVector2D Desired = Child->GetDesiredSize();
        const float Right = Slot.AnchorsAttr.IsStretchedHorizontal()
                                ? Slot.OffsetAttr.Left + Slot.OffsetAttr.Right + Desired.X
                                : Position.X + Size.X;
        const float Bottom = Slot.AnchorsAttr.IsStretchedVertical()
                                 ? Slot.OffsetAttr.Top + Slot.OffsetAttr.Bottom + Desired.Y
                                 : Position.Y + Size.Y;
        Extent = FVector2D(FMath::Max(Extent.X, Right), FMath::Max(Extent.Y, Bottom));
    }
    return Extent;
}

void SConstraintCanvas::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    TArray<int32> Order;
    for (int32 i = 0; i < Children.Num(); ++i)
    {
        Order.Add(i);
    }
    // Sorts indices because slots keep their insertion order. The stable sort keeps that order
    // among equals: ZOrders 5, 0, 5 are visited as 1, 0, 2.
    Order.StableSort([this](int32 A, int32 B) { return Children[A].ZOrderAttr < Children[B].ZOrderAttr; });
    const FVector2D CanvasSize = AllottedGeometry.GetLocalSize();
    for (int32 Index : Order)
    {
        const FSlot& Slot = Children[Index];
        const TSharedRef<SWidget>& Child = Slot.GetWidget();
        if (!ArrangedChildren.Accepts(Child->GetVisibility()))
        {
            continue;
        }
        FVector2D Position;
        FVector2D Size;
        ComputeChildLayout(Slot, Child->GetDesiredSize(), CanvasSize, Position, Size);
        ArrangedChildren.AddWidget(Child, AllottedGeometry.MakeChild(Position, Size));
    }
}
