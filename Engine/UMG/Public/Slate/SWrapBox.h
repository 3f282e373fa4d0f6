#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"
#include "Slate/SlateStyles.h"

// Children left to right, wrapping to a new line when the next one would pass the wrap width
// (the preferred width when set, else the width it was last arranged in).
class SWrapBox : public SPanel
{
public:
    class FSlot : public TPaddingAndAlignmentSlot<FSlot>
    {
    public:
        bool bFillEmptySpace = false;
        bool bForceNewLine = false;

        FSlot& FillEmptySpace(bool bInFill)
        {
            bFillEmptySpace = bInFill;
            return *this;
        }
        FSlot& ForceNewLine(bool bInForce)
        {
            bForceNewLine = bInForce;
            return *this;
        }
    };

    const char* GetTypeName() const override { return "SWrapBox"; }
    FSlot& AddSlot() { return Children.Add(); }
    int32 RemoveSlot(const TSharedRef<SWidget>& Child);
    void ClearChildren() { Children.Empty(); }
    void SetInnerSlotPadding(const FVector2D& InPadding);
    void SetWrapSize(float InWrapSize);
    void SetUseAllottedSize(bool bInUseAllottedSize);
    void SetOrientation(EOrientation InOrientation) { Orientation = InOrientation; }
    FChildren* GetChildren() override { return &Children; }
    int32 NumSlots() const { return Children.Num(); }
    FSlot& GetSlot(int32 Index) { return Children[Index]; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
    struct FPlaced
    {
        int32 SlotIndex;
        FVector2D Position;
        FVector2D Size;
    };
    // Places the children in lines no longer than WrapWidth; returns the extent.
    FVector2D Place(float WrapWidth, TArray<FPlaced>* OutPlaced) const;
    float GetEffectiveWrapWidth() const;

    TPanelChildren<FSlot> Children;
    FVector2D InnerSlotPadding = FVector2D(0.f, 0.f);
    float WrapSize = 500.f;
    bool bUseAllottedSize = true;
    EOrientation Orientation = Orient_Horizontal;
    mutable float LastAllottedWidth = 0.f;
};
