#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"
#include "Slate/WidgetTransform.h"

// Children placed by anchors and offsets. On an axis whose anchors are equal the child stands
// at anchor + Offset.Left (Top) minus Alignment times its size, and Offset.Right (Bottom) is its
// size, or its desired size with AutoSize. On a stretched axis it spans from the minimum anchor
// plus Offset.Left to the maximum anchor minus Offset.Right. Higher z-orders paint on top.
class SConstraintCanvas : public SPanel
{
public:
    class FSlot : public TSlotBase<FSlot>
    {
    public:
        FMargin OffsetAttr = FMargin(0.f, 0.f, 1.f, 1.f);
        FAnchors AnchorsAttr;
        FVector2D AlignmentAttr = FVector2D(0.f, 0.f);
        bool bAutoSize = false;
        int32 ZOrderAttr = 0;

        FSlot& Offset(const FMargin& InOffset)
        {
            OffsetAttr = InOffset;
            return *this;
        }
        FSlot& Anchors(const FAnchors& InAnchors)
        {
            AnchorsAttr = InAnchors;
            return *this;
        }
        FSlot& Alignment(const FVector2D& InAlignment)
        {
            AlignmentAttr = InAlignment;
            return *this;
        }
        FSlot& AutoSize(bool bInAutoSize)
        {
            bAutoSize = bInAutoSize;
            return *this;
        }
        FSlot& ZOrder(int32 InZOrder)
        {
            ZOrderAttr = InZOrder;
            return *this;
        }
    };

    const char* GetTypeName() const override { return "SConstraintCanvas"; }
    FSlot& AddSlot() { return Children.Add(); }
    int32 RemoveSlot(const TSharedRef<SWidget>& Child);
    void ClearChildren() { Children.Empty(); }
    int32 NumSlots() const { return Children.Num(); }
    FSlot& GetSlot(int32 Index) { return Children[Index]; }
    FChildren* GetChildren() override { return &Children; }

    // Where a slot's child goes in a canvas of CanvasSize: offset and size.
    static void ComputeChildLayout(const FSlot& Slot, const FVector2D& ChildDesiredSize, const FVector2D& CanvasSize,
                                   FVector2D& OutPosition, FVector2D& OutSize);

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
    TPanelChildren<FSlot> Children;
};
