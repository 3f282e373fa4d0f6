/*
 * Arranges children in columns and rows that they may span. ComputeDesiredCells derives the size
 * of each track from the children, and the desired size is the sum of those tracks. When
 * arranging, DistributeFill resizes tracks that have a fill coefficient to share the remaining
 * space, and running sums of the results give the cell edges.
 */
#include "Slate/SGridPanel.h"

#include "Slate/LayoutUtils.h"

SGridPanel::FSlot& SGridPanel::AddSlot(int32 Column, int32 Row)
{
    FSlot& Slot = Children.Add();
    Slot.Column(Column).Row(Row);
    Invalidate(EInvalidateWidgetReason::ChildOrder);
    return Slot;
}

int32 SGridPanel::RemoveSlot(const TSharedRef<SWidget>& Child)
{
    const int32 Index = Children.Find(*Child);
    if (Index != INDEX_NONE)
    {
        Children.RemoveAt(Index);
        Invalidate(EInvalidateWidgetReason::ChildOrder);
    }
    return Index;
}

void SGridPanel::SetColumnFill(int32 Column, float Coefficient)
{
    if (Column < 0)
    {
        return;
    }
    // Skipped columns are padded with 0, which means sized by content: setting column 2 to 1 on an
    // empty list gives 0, 0, 1.
    while (ColumnFill.Num() <= Column)
    {
        ColumnFill.Add(0.f);
    }
    ColumnFill[Column] = Coefficient;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SGridPanel::SetRowFill(int32 Row, float Coefficient)
{
    if (Row < 0)
    {
        return;
    }
    while (RowFill.Num() <= Row)
    {
        RowFill.Add(0.f);
    }
    RowFill[Row] = Coefficient;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SGridPanel::ClearFill()
{
    ColumnFill.Empty();
    RowFill.Empty();
    Invalidate(EInvalidateWidgetReason::Layout);
}

// Sizes each track to its largest visible child, padding included. Children that span several
// tracks reserve those tracks but do not add to their size.
void SGridPanel::ComputeDesiredCells(TArray<float>& OutColumns, TArray<float>& OutRows) const
{
    OutColumns.Empty();
    OutRows.Empty();
    for (int32 i = 0; i < Children.Num(); ++i)
    {
        const FSlot& Slot = Children[i];
        const int32 LastColumn = Slot.ColumnParam + Slot.ColumnSpanParam;
        const int32 LastRow = Slot.RowParam + Slot.RowSpanParam;
        // Done before the collapsed test, so tracks exist for collapsed children too and the
        // arrange pass can index the edges of any slot it visits.
        while (OutColumns.Num() < LastColumn)
        {
            OutColumns.Add(0.f);
        }
        while (OutRows.Num() < LastRow)
        {
            OutRows.Add(0.f);
        }
        if (Slot.GetWidget()->GetVisibility().IsCollapsed())
        {
            continue;
        }
        const FVector2D Desired = Slot.GetWidget()->GetDesiredSize() + Slot.SlotPadding.GetDesiredSize();
        if (Slot.ColumnSpanParam == 1)
        {
            OutColumns[Slot.ColumnParam] = FMath::Max(OutColumns[Slot.ColumnParam], Desired.X);
        }
        if (Slot.RowSpanParam == 1)
        {
            OutRows[Slot.RowParam] = FMath::Max(OutRows[Slot.RowParam], Desired.Y);
        }
    }
}

// Tracks without a positive coefficient keep their desired size; the others drop theirs and split
// the rest by weight. Desired 50, 80, 30 with coefficients 0, 1, 3 in 250 leaves 200 to share and
// gives 50, 50, 150.
TArray<float> SGridPanel::DistributeFill(const TArray<float>& Desired, const TArray<float>& Fill, float Available)
{
    TArray<float> Sizes = Desired;
    float FixedTotal = 0.f;
    float FillTotal = 0.f;
    for (int32 i = 0; i < Sizes.Num(); ++i)
    {
        // The fill list can be shorter than the track list, and a missing entry counts as 0.
        const float Coefficient = Fill.IsValidIndex(i) ? Fill[i] : 0.f;
        if (Coefficient > 0.f)
        {
            FillTotal += Coefficient;
        }
        else
        {
            FixedTotal += Sizes[i];
        }
    }
    if (FillTotal > 0.f)
    {
        // If the fixed tracks already exceed the available space, fill tracks shrink to zero
        // rather than going negative.
        const float Space = FMath::Max(0.f, Available - FixedTotal);
        for (int32 i = 0; i < Sizes.Num(); ++i)
        {
            const float Coefficient = Fill.IsValidIndex(i) ? Fill[i] : 0.f;
            if (Coefficient > 0.f)
            {
                Sizes[i] = Space * Coefficient / FillTotal;
            }
        }
    }
    return Sizes;
}

FVector2D SGridPanel::ComputeDesiredSize(float) const
{
    TArray<float> Columns;
    TArray<float> Rows;
    ComputeDesiredCells(Columns, Rows);
    FVector2D Size(0.f, 0.f);
    for (float C : Columns)
    {
        Size.X += C;
    }
    for (float R : Rows)
    {
        Size.Y += R;
    }
    return Size;
}

void SGridPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    TArray<float> Columns;
    TArray<float> Rows;
    ComputeDesiredCells(Columns, Rows);
    const FVector2D Allotted = AllottedGeometry.GetLocalSize();
    Columns = DistributeFill(Columns, ColumnFill, Allotted.X);
    Rows = DistributeFill(Rows, RowFill, Allotted.Y);
    TArray<float> ColumnStart;
    TArray<float> RowStart;
    float Sum = 0.f;
    for (float C : Columns)
    {
        ColumnStart.Add(Sum);
        Sum += C;
    }
    // The extra entry is the far edge of the last column, which a slot ending there needs. Widths
    // 50, 50, 150 give edges 0, 50, 100, 250.
    ColumnStart.Add(Sum);
    Sum = 0.f;
    for (float R : Rows)
    {
        RowStart.Add(Sum);
        Sum += R;
    }
    RowStart.Add(Sum);

    TArray<int32> Order;
    for (int32 i = 0; i < Children.Num(); ++i)
    {
        Order.Add(i);
    }
    // Lower layers are arranged first, and equal layers keep the order in which they were added.
    // Sorting indices leaves the slots themselves in place.
    Order.StableSort([this](int32 A, int32 B) { return Children[A].LayerParam < Children[B].LayerParam; });
    for (int32 Index : Order)
    {
        const FSlot& Slot = Children[Index];
        const TSharedRef<SWidget>& Child = Slot.GetWidget();
        if (!ArrangedChildren.Accepts(Child->GetVisibility()))
        {
            continue;
        }
        const float Left = ColumnStart[Slot.ColumnParam];
        const float Top = RowStart[Slot.RowParam];
        // Subtracting edges covers any span: with edges 0, 50, 100, 250 a slot at column 1
        // spanning 2 is 250 - 50 = 200 wide.
        const float Width = ColumnStart[Slot.ColumnParam + Slot.ColumnSpanParam] - Left;
        const float Height = RowStart[Slot.RowParam + Slot.RowSpanParam] - Top;
        const FVector2D Desired = Child->GetDesiredSize();
        const FAlignmentArrangeResult X = AlignChildHorizontal(Width, Desired.X, Slot.SlotPadding, Slot.HAlignment);
        const FAlignmentArrangeResult Y = AlignChildVertical(Height, Desired.Y, Slot.SlotPadding, Slot.VAlignment);
        // The nudge moves the child after alignment, without changing its size or the tracks, so
        // it may reach outside its cell.
        ArrangedChildren.AddWidget(Child, AllottedGeometry.MakeChild(FVector2D(Left + X.Offset, Top + Y.Offset) + Slot.NudgeParam,
                                                                     FVector2D(X.Size, Y.Size)));
    }
}
