#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"

#include <optional>

// Children in a row (horizontal) or column (vertical). An auto slot takes its child's desired
// size along the box; fill slots share what is left by their fill values (never below 0).
// Across the box every child is aligned in the full thickness, less its padding.
class SBoxPanel : public SPanel
{
public:
    class FSlot : public TPaddingAndAlignmentSlot<FSlot>
    {
    public:
        ESlateSizeRule SizeRule = ESlateSizeRule::Fill;
        float SizeValue = 1.f;
        std::optional<float> MaxSize;

        FSlot& AutoWidth() { return Auto(); }
        FSlot& AutoHeight() { return Auto(); }
        FSlot& FillWidth(float Value) { return Fill(Value); }
        FSlot& FillHeight(float Value) { return Fill(Value); }
        FSlot& MaxWidth(float Value)
        {
            MaxSize = Value;
            return *this;
        }
        FSlot& MaxHeight(float Value)
        {
            MaxSize = Value;
            return *this;
        }
        FSlot& Auto()
        {
            SizeRule = ESlateSizeRule::Automatic;
            return *this;
        }
        FSlot& Fill(float Value)
        {
            SizeRule = ESlateSizeRule::Fill;
            SizeValue = Value;
            return *this;
        }
    };

    explicit SBoxPanel(EOrientation InOrientation) : Orientation(InOrientation) {}

    FSlot& AddSlot() { return Children.Add(); }
    FSlot& InsertSlot(int32 Index) { return Children.Insert(FMath::Clamp(Index, 0, Children.Num())); }
    // Removes the slot holding Child; returns its former index or INDEX_NONE.
    int32 RemoveSlot(const TSharedRef<SWidget>& Child);
    void ClearChildren() { Children.Empty(); }
    int32 NumSlots() const { return Children.Num(); }
    FSlot& GetSlot(int32 Index) { return Children[Index]; }
    FChildren* GetChildren() override { return &Children; }
    EOrientation GetOrientation() const { return Orientation; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
    EOrientation Orientation;
    TPanelChildren<FSlot> Children;
};

class SHorizontalBox : public SBoxPanel
{
public:
    using FSlot = SBoxPanel::FSlot;
    SHorizontalBox() : SBoxPanel(Orient_Horizontal) {}
    const char* GetTypeName() const override { return "SHorizontalBox"; }
};

class SVerticalBox : public SBoxPanel
{
public:
    using FSlot = SBoxPanel::FSlot;
    SVerticalBox() : SBoxPanel(Orient_Vertical) {}
    const char* GetTypeName() const override { return "SVerticalBox"; }
};

// Children stacked on each other, each filling the overlay (less padding) or aligned in it;
// painted in slot order, higher z-orders last (on top). Slots of equal z-order keep the order
// they were added in.
class SOverlay : public SPanel
{
public:
    class FOverlaySlot : public TPaddingAndAlignmentSlot<FOverlaySlot>
    {
    public:
        int32 ZOrder = 0;
    };

    const char* GetTypeName() const override { return "SOverlay"; }
    // A slot at a z-order, placed after every slot of that z-order or below it.
    FOverlaySlot& AddSlot(int32 ZOrder = INDEX_NONE);
    int32 RemoveSlot(const TSharedRef<SWidget>& Child);
    void ClearChildren() { Children.Empty(); }
    int32 GetNumWidgets() const { return Children.Num(); }
    int32 NumSlots() const { return Children.Num(); }
    FOverlaySlot& GetSlot(int32 Index) { return Children[Index]; }
    FChildren* GetChildren() override { return &Children; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
    TPanelChildren<FOverlaySlot> Children;
};
