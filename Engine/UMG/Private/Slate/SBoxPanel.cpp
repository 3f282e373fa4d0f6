/*
 * Arranges child widgets either end to end along one axis or stacked over each other in a shared
 * area. Each panel first reports a desired size built from its children's desired sizes, then
 * turns the size it is allotted into a position and size per child. Slot order carries meaning: it
 * is the sequence along the axis in the box panel and the stacking order, sorted by ZOrder, in the
 * overlay.
 */
#include "Slate/SBoxPanel.h"

#include "Slate/LayoutUtils.h"

namespace
{
// Along and Across let one set of arithmetic serve both orientations: for a 30 x 10 vector a
// horizontal panel reads 30 along and 10 across, a vertical one 10 and 30.
float Along(const FVector2D& V, EOrientation O)
{
    return O == Orient_Horizontal ? V.X : V.Y;
}

float Across(const FVector2D& V, EOrientation O)
{
    return O == Orient_Horizontal ? V.Y : V.X;
}

// Returns the index the child had before removal, or INDEX_NONE with the list untouched if it was
// not there.
template <typename ChildrenType> int32 RemoveChild(ChildrenType& Children, const TSharedRef<SWidget>& Child)
{
    const int32 Index = Children.Find(*Child);
    if (Index != INDEX_NONE)
    {
        Children.RemoveAt(Index);
    }
    return Index;
}
} // namespace

int32 SBoxPanel::RemoveSlot(const TSharedRef<SWidget>& Child)
{
    const int32 Index = RemoveChild(Children, Child);
    Invalidate(EInvalidateWidgetReason::ChildOrder);
    return Index;
}

// Sums the children along the axis and takes the largest across it. Fill slots count with their
// desired size here, just like the others.
FVector2D SBoxPanel::ComputeDesiredSize(float) const
{
    float AlongSize = 0.f;
    float AcrossSize = 0.f;
    for (int32 i = 0; i < Children.Num(); ++i)
    {
        const FSlot& Slot = Children[i];
        const TSharedRef<SWidget>& Child = Slot.GetWidget();
        if (Child->GetVisibility().IsCollapsed())
        {
            continue;
        }
        const FVector2D Desired = Child->GetDesiredSize() + Slot.SlotPadding.GetDesiredSize();
        float ChildAlong = Along(Desired, Orientation);
        // The cap covers the child without its padding; an unset or non-positive MaxSize means no
        // cap. A child wanting 120 plus 10 of padding under a MaxSize of 100 counts as min(130,
        // 110) = 110.
        if (Slot.MaxSize && *Slot.MaxSize > 0.f)
        {
            ChildAlong = FMath::Min(ChildAlong, *Slot.MaxSize + Slot.SlotPadding.GetTotalSpaceAlong(Orientation));
        }
        AlongSize += ChildAlong;
        AcrossSize = FMath::Max(AcrossSize, Across(Desired, Orientation));
    }
    return Orientation == Orient_Horizontal ? FVector2D(AlongSize, AcrossSize) : FVector2D(AcrossSize, AlongSize);
}

void SBoxPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    const FVector2D Allotted = AllottedGeometry.GetLocalSize();
    const float Length = Along(Allotted, Orientation);
    const float Thickness = Across(Allotted, Orientation);

    float FixedTotal = 0.f;
    float FillTotal = 0.f;
    for (int32 i = 0; i < Children.Num(); ++i)
    {
        const FSlot& Slot = Children[i];
        if (Slot.GetWidget()->GetVisibility().IsCollapsed())
        {
            continue;
        }
        // Padding is reserved for fill slots too, so the space they share later is net of it.
        FixedTotal += Slot.SlotPadding.GetTotalSpaceAlong(Orientation);
        if (Slot.SizeRule == ESlateSizeRule::Fill)
        {
            FillTotal += Slot.SizeValue;
        }
        else
        {
            float Size = Along(Slot.GetWidget()->GetDesiredSize(), Orientation);
            if (Slot.MaxSize && *Slot.MaxSize > 0.f)
            {
                Size = FMath::Min(Size, *Slot.MaxSize);
            }
            FixedTotal += Size;
        }
    }
    // With a Length of 270, a 60 wide child with 10 of padding and two unpadded fill slots of
    // weight 1 and 3, 200 is left and splits into 50 and 150. When the fixed part exceeds Length,
    // fill slots get zero rather than a negative length.
    const float FillSpace = FMath::Max(0.f, Length - FixedTotal);

    float Position = 0.f;
    for (int32 i = 0; i < Children.Num(); ++i)
    {
        const FSlot& Slot = Children[i];
        const TSharedRef<SWidget>& Child = Slot.GetWidget();
        // Must skip the same children as the first pass, or the shares would not match FillTotal.
        if (Child->GetVisibility().IsCollapsed())
        {
            continue;
        }
        const FVector2D Desired = Child->GetDesiredSize();
        float SlotLength = 0.f;
        if (Slot.SizeRule == ESlateSizeRule::Fill)
        {
            SlotLength = FillTotal > 0.f ? FillSpace * Slot.SizeValue / FillTotal : 0.f;
        }
        else
        {
            SlotLength = Along(Desired, Orientation);
        }
        // Space that a capped fill slot gives up is not handed to the other fill slots.
        if (Slot.MaxSize && *Slot.MaxSize > 0.f)
        {
            SlotLength = FMath::Min(SlotLength, *Slot.MaxSize);
        }
        const FMargin& Padding = Slot.SlotPadding;
        FVector2D Offset;
        FVector2D Size;
        if (Orientation == Orient_Horizontal)
        {
            // SlotLength excludes padding, so it is added back for the helper, which is given the
            // padding as well.
            const FAlignmentArrangeResult X = AlignChildHorizontal(SlotLength + Padding.Left + Padding.Right, Desired.X,
                                                                   Padding, Slot.HAlignment);
            const FAlignmentArrangeResult Y = AlignChildVertical(Thickness, Desired.Y, Padding, Slot.VAlignment);
            Offset = FVector2D(Position + X.Offset, Y.Offset);
            Size = FVector2D(X.Size, Y.Size);
            Position += SlotLength + Padding.Left + Padding.Right;
        }
        else
        {
            const FAlignmentArrangeResult X = AlignChildHorizontal(Thickness, Desired.X, Padding, Slot.HAlignment);
            const FAlignmentArrangeResult Y = AlignChildVertical(SlotLength + Padding.Top + Padding.Bottom, Desired.Y,
                                                                 Padding, Slot.VAlignment);
            Offset = FVector2D(X.Offset, Position + Y.Offset);
            Size = FVector2D(X.Size, Y.Size);
            Position += SlotLength + Padding.Top + Padding.Bottom;
        }
        ArrangedChildren.AddWidget(Child, AllottedGeometry.MakeChild(Offset, Size));
    }
}

SOverlay::FOverlaySlot& SOverlay::AddSlot(int32 ZOrder)
{
    // INDEX_NONE asks for the top: the last slot holds the highest ZOrder, and sharing it places
    // the new slot after it.
    if (ZOrder == INDEX_NONE)
    {
        ZOrder = Children.Num() > 0 ? Children[Children.Num() - 1].ZOrder : 0;
    }
    int32 Index = Children.Num();
    // Walks back past higher orders only, so equal ones keep insertion order. Adding 0 to slots
    // ordered 0, 0, 5 inserts at index 2. This relies on the list being sorted already.
    while (Index > 0 && Children[Index - 1].ZOrder > ZOrder)
    {
        --Index;
    }
    FOverlaySlot& Slot = Children.Insert(Index);
    Slot.ZOrder = ZOrder;
    Invalidate(EInvalidateWidgetReason::ChildOrder);
    return Slot;
}

int32 SOverlay::RemoveSlot(const TSharedRef<SWidget>& Child)
{
    const int32 Index = RemoveChild(Children, Child);
    Invalidate(EInvalidateWidgetReason::ChildOrder);
    return Index;
}

FVector2D SOverlay::ComputeDesiredSize(float) const
{
    // Children share the area, so the largest width and the largest height win, possibly from
    // different children.
    FVector2D Size(0.f, 0.f);
    for (int32 i = 0; i < Children.Num(); ++i)
    {
        const FOverlaySlot& Slot = Children[i];
        if (!Slot.GetWidget()->GetVisibility().IsCollapsed())
        {
            const FVector2D Desired = Slot.GetWidget()->GetDesiredSize() + Slot.SlotPadding.GetDesiredSize();
            Size = FVector2D(FMath::Max(Size.X, Desired.X), FMath::Max(Size.Y, Desired.Y));
        }
    }
    return Size;
}

void SOverlay::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    const FVector2D Allotted = AllottedGeometry.GetLocalSize();
    for (int32 i = 0; i < Children.Num(); ++i)
    {
        const FOverlaySlot& Slot = Children[i];
        const TSharedRef<SWidget>& Child = Slot.GetWidget();
        if (!ArrangedChildren.Accepts(Child->GetVisibility()))
        {
            continue;
        }
        const FVector2D Desired = Child->GetDesiredSize();
        const FAlignmentArrangeResult X = AlignChildHorizontal(Allotted.X, Desired.X, Slot.SlotPadding, Slot.HAlignment);
        const FAlignmentArrangeResult Y = AlignChildVertical(Allotted.Y, Desired.Y, Slot.SlotPadding, Slot.VAlignment);
        ArrangedChildren.AddWidget(Child, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size)));
    }
}
