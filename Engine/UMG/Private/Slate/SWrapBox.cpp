/*
 * Lays children out in lines that break when the wrap size is reached, along either orientation.
 * Place is the one layout routine: ComputeDesiredSize runs it without an output array to get the
 * total size, and OnArrangeChildren runs it again to collect positions. Both take their limit from
 * GetEffectiveWrapWidth, so arranging, which stores the allotted width, also influences later
 * desired sizes.
 */
#include "Slate/SWrapBox.h"

#include "Slate/LayoutUtils.h"

int32 SWrapBox::RemoveSlot(const TSharedRef<SWidget>& Child)
{
    const int32 Index = Children.Find(*Child);
    if (Index != INDEX_NONE)
    {
        Children.RemoveAt(Index);
        Invalidate(EInvalidateWidgetReason::ChildOrder);
    }
    return Index;
}

void SWrapBox::SetInnerSlotPadding(const FVector2D& InPadding)
{
    InnerSlotPadding = InPadding;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SWrapBox::SetWrapSize(float InWrapSize)
{
    WrapSize = InWrapSize;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SWrapBox::SetUseAllottedSize(bool bInUseAllottedSize)
{
    bUseAllottedSize = bInUseAllottedSize;
    Invalidate(EInvalidateWidgetReason::Layout);
}

// Until a positive allotted width has been stored, the fixed WrapSize is used even when
// bUseAllottedSize is set.
float SWrapBox::GetEffectiveWrapWidth() const
{
    return bUseAllottedSize && LastAllottedWidth > 0.f ? LastAllottedWidth : WrapSize;
}

// Walks the children once with a cursor along the line, and returns the longest line by the summed
// line thicknesses. A WrapWidth of zero or less turns off both width wrapping and filling.
FVector2D SWrapBox::Place(float WrapWidth, TArray<FPlaced>* OutPlaced) const
{
    const bool bHorizontal = Orientation == Orient_Horizontal;
    float LineStart = 0.f;
    float LineThickness = 0.f;
    float Cursor = 0.f;
    float Extent = 0.f;
    bool bLineEmpty = true;
    for (int32 i = 0; i < Children.Num(); ++i)
    {
        const FSlot& Slot = Children[i];
        const TSharedRef<SWidget>& Child = Slot.GetWidget();
        if (Child->GetVisibility().IsCollapsed())
        {
            continue;
        }
        const FVector2D Size = Child->GetDesiredSize() + Slot.SlotPadding.GetDesiredSize();
        const float Along = bHorizontal ? Size.X : Size.Y;
        const float Across = bHorizontal ? Size.Y : Size.X;
        const float Gap = bLineEmpty ? 0.f : (bHorizontal ? InnerSlotPadding.X : InnerSlotPadding.Y);
        // With a wrap width of 100, a gap of 10 and children 40 long, the second starts at 50 and
        // ends at 90; the third would reach 140, so it wraps. The first child of a line never
        // wraps, even if it is too long or forces a new line.
        if (!bLineEmpty && (Slot.bForceNewLine || (WrapWidth > 0.f && Cursor + Gap + Along > WrapWidth)))
        {
            LineStart += LineThickness + (bHorizontal ? InnerSlotPadding.Y : InnerSlotPadding.X);
            LineThickness = 0.f;
            Cursor = 0.f;
            bLineEmpty = true;
        }
        const float Start = bLineEmpty ? 0.f : Cursor + (bHorizontal ? InnerSlotPadding.X : InnerSlotPadding.Y);
        float Length = Along;
        if (Slot.bFillEmptySpace && WrapWidth > 0.f)
        {
            // A filling child takes the rest of the line but keeps at least its own length.
            Length = FMath::Max(Along, WrapWidth - Start);
        }
        if (OutPlaced)
        {
            OutPlaced->Add({i, bHorizontal ? FVector2D(Start, LineStart) : FVector2D(LineStart, Start),
                            bHorizontal ? FVector2D(Length, Across) : FVector2D(Across, Length)});
        }
        Cursor = Start + Length;
        Extent = FMath::Max(Extent, Cursor);
        LineThickness = FMath::Max(LineThickness, Across);
        bLineEmpty = false;
    }
    const float Thickness = LineStart + LineThickness;
    return bHorizontal ? FVector2D(Extent, Thickness) : FVector2D(Thickness, Extent);
}

FVector2D SWrapBox::ComputeDesiredSize(float) const
{
    return Place(GetEffectiveWrapWidth(), nullptr);
}

void SWrapBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    const FVector2D Allotted = AllottedGeometry.GetLocalSize();
    // Stored before Place runs, because GetEffectiveWrapWidth reads it.
    LastAllottedWidth = Orientation == Orient_Horizontal ? Allotted.X : Allotted.Y;
    TArray<FPlaced> Placed;
    Place(GetEffectiveWrapWidth(), &Placed);
    for (const FPlaced& Item : Placed)
    {
        // SlotIndex is the index into Children, which differs from the position in Placed once a
        // collapsed child has been skipped.
        const FSlot& Slot = Children[Item.SlotIndex];
        const TSharedRef<SWidget>& Child = Slot.GetWidget();
        if (!ArrangedChildren.Accepts(Child->GetVisibility()))
        {
            continue;
        }
        const FVector2D Desired = Child->GetDesiredSize();
        const FAlignmentArrangeResult X = AlignChildHorizontal(Item.Size.X, Desired.X, Slot.SlotPadding, Slot.HAlignment);
        const FAlignmentArrangeResult Y = AlignChildVertical(Item.Size.Y, Desired.Y, Slot.SlotPadding, Slot.VAlignment);
        ArrangedChildren.AddWidget(Child, AllottedGeometry.MakeChild(Item.Position + FVector2D(X.Offset, Y.Offset),
                                                                     FVector2D(X.Size, Y.Size)));
    }
}
