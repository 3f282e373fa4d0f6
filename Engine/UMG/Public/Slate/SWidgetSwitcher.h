/*
 * Keeps its children in slots and an index that picks the one to show. There is no OnPaint
 * override, so SPanel does the painting and the choice of child is made in OnArrangeChildren.
 * GetChildren still reports all slots, the inactive ones included.
 */
#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"
#include "Slate/SlateStyles.h"

// Shows one of its children: the active one is arranged and painted, the others are not.
class SWidgetSwitcher : public SPanel
{
public:
    class FSlot : public TPaddingAndAlignmentSlot<FSlot>
    {
    };

    const char* GetTypeName() const override { return "SWidgetSwitcher"; }
    FSlot& AddSlot(int32 SlotIndex = INDEX_NONE);
    int32 RemoveSlot(const TSharedRef<SWidget>& Child);
    // ActiveIndex keeps its value: an index of 2 stays 2 with no slots left.
    void ClearChildren() { Children.Empty(); }
    void SetActiveWidgetIndex(int32 Index);
    int32 GetActiveWidgetIndex() const { return ActiveIndex; }
    TSharedPtr<SWidget> GetActiveWidget() const;
    int32 GetNumWidgets() const { return Children.Num(); }
    int32 NumSlots() const { return Children.Num(); }
    FSlot& GetSlot(int32 Index) { return Children[Index]; }
    FChildren* GetChildren() override { return &Children; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
    TPanelChildren<FSlot> Children;
    int32 ActiveIndex = 0;
};
