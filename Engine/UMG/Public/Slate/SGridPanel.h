#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"
#include "Slate/SlateStyles.h"

// Children in cells of columns and rows. A column (row) is as wide (high) as its widest
// (highest) child spanning only it; columns and rows with a fill value share the space left
// over by their fill values. Higher layers paint on top.
class SGridPanel : public SPanel
{
public:
    class FSlot : public TPaddingAndAlignmentSlot<FSlot>
    {
    public:
        int32 ColumnParam = 0;
        int32 RowParam = 0;
        int32 ColumnSpanParam = 1;
        int32 RowSpanParam = 1;
        int32 LayerParam = 0;
        FVector2D NudgeParam = FVector2D(0.f, 0.f);

        FSlot& Column(int32 InColumn)
        {
            ColumnParam = FMath::Max(0, InColumn);
            return *this;
        }
        FSlot& Row(int32 InRow)
        {
            RowParam = FMath::Max(0, InRow);
            return *this;
        }
        FSlot& ColumnSpan(int32 InSpan)
        {
            ColumnSpanParam = FMath::Max(1, InSpan);
            return *this;
        }
        FSlot& RowSpan(int32 InSpan)
        {
            RowSpanParam = FMath::Max(1, InSpan);
            return *this;
        }
        FSlot& Layer(int32 InLayer)
        {
            LayerParam = InLayer;
            return *this;
        }
        FSlot& Nudge(const FVector2D& InNudge)
        {
            NudgeParam = InNudge;
            return *this;
        }
    };

    const char* GetTypeName() const override { return "SGridPanel"; }
    FSlot& AddSlot(int32 Column, int32 Row);
    int32 RemoveSlot(const TSharedRef<SWidget>& Child);
    void ClearChildren() { Children.Empty(); }
    void SetColumnFill(int32 Column, float Coefficient);
    void SetRowFill(int32 Row, float Coefficient);
    void ClearFill();
    FChildren* GetChildren() override { return &Children; }
    int32 NumSlots() const { return Children.Num(); }
    FSlot& GetSlot(int32 Index) { return Children[Index]; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
    // Desired sizes of every column and row.
    void ComputeDesiredCells(TArray<float>& OutColumns, TArray<float>& OutRows) const;
    static TArray<float> DistributeFill(const TArray<float>& Desired, const TArray<float>& Fill, float Available);

    TPanelChildren<FSlot> Children;
    TArray<float> ColumnFill;
    TArray<float> RowFill;
};
