/*
 * Implements a grid panel whose slots carry a cell, spans, layer, nudge, padding and alignment,
 * and whose columns and rows carry fill coefficients. Slot setters store a value and resend the
 * slot's full settings; fill setters store into arrays and forward the one changed entry. The
 * Slate grid exists only between RebuildWidget and ReleaseSlateResources, and the stored settings
 * outlast it. RebuildWidget builds the slots but not the fills, which arrive through
 * SynchronizeProperties.
 */
#include "Components/GridPanel.h"

#include "PanelHelpers.h"

TESSARON_ALIGNED_SLOT_SETTERS(UGridSlot)

#define TESSARON_GRID_SETTER(Name, Type)                                                                               \
    void UGridSlot::Set##Name(Type In##Name)                                                                           \
    {                                                                                                                  \
        Name = In##Name;                                                                                               \
        SynchronizeProperties();                                                                                       \
    }
TESSARON_GRID_SETTER(Row, int32)
TESSARON_GRID_SETTER(RowSpan, int32)
TESSARON_GRID_SETTER(Column, int32)
TESSARON_GRID_SETTER(ColumnSpan, int32)
TESSARON_GRID_SETTER(Layer, int32)
TESSARON_GRID_SETTER(Nudge, FVector2D)
#undef TESSARON_GRID_SETTER

void UGridSlot::BuildSlot(const TSharedRef<SGridPanel>& InGrid)
{
    Grid = InGrid;
    // AddSlot takes the column first, while AddChildToGrid takes the row first; both pairs are
    // int32, so the compiler won't notice a swap.
    InGrid->AddSlot(Column, Row)[TakeSlotContent(*this)];
    SynchronizeProperties();
}

void UGridSlot::SynchronizeProperties()
{
    if (SGridPanel::FSlot* SlateSlot = FindBuiltSlot(Grid, *this))
    {
        SlateSlot->Column(Column)
            .Row(Row)
            .ColumnSpan(ColumnSpan)
            .RowSpan(RowSpan)
            .Layer(Layer)
            .Nudge(Nudge)
            .Padding(Padding)
            .HAlign(HorizontalAlignment)
            .VAlign(VerticalAlignment);
    }
}

void UGridSlot::ReleaseSlateResources(bool bReleaseChildren)
{
    UPanelSlot::ReleaseSlateResources(bReleaseChildren);
    Grid.Reset();
}

TESSARON_PANEL_SLOTS(UGridPanel, UGridSlot, MyGridPanel)

UGridSlot* UGridPanel::AddChildToGrid(UWidget* Content, int32 InRow, int32 InColumn)
{
    UGridSlot* GridSlot = Cast<UGridSlot>(AddChild(Content));
    if (GridSlot)
    {
        // The slot may already have been built at its default cell by AddChild. The setters move
        // it, and if there is no Slate grid yet they just store the cell for the later build.
        GridSlot->SetRow(InRow);
        GridSlot->SetColumn(InColumn);
    }
    return GridSlot;
}

void UGridPanel::SetColumnFill(int32 ColumnIndex, float Coefficient)
{
    if (ColumnIndex < 0)
    {
        return;
    }
    // Grows the array with zeros up to the index. On an empty array SetColumnFill(2, 1.5) gives 0,
    // 0, 1.5. Growth is by index, so a very large one costs that many entries.
    while (ColumnFill.Num() <= ColumnIndex)
    {
        ColumnFill.Add(0.f);
    }
    ColumnFill[ColumnIndex] = Coefficient;
    if (MyGridPanel.IsValid())
    {
        MyGridPanel->SetColumnFill(ColumnIndex, Coefficient);
    }
}

void UGridPanel::SetRowFill(int32 RowIndex, float Coefficient)
{
    if (RowIndex < 0)
    {
        return;
    }
    while (RowFill.Num() <= RowIndex)
    {
        RowFill.Add(0.f);
    }
    // Follows the same rules as columns: a negative index is ignored, gaps read as 0, and an
    // existing entry is overwritten.
    RowFill[RowIndex] = Coefficient;
    if (MyGridPanel.IsValid())
    {
        MyGridPanel->SetRowFill(RowIndex, Coefficient);
    }
}

void UGridPanel::SynchronizeProperties()
{
    UPanelWidget::SynchronizeProperties();
    if (MyGridPanel.IsValid())
    {
        // Cleared first so that coefficients for columns or rows no longer in the arrays do not
        // linger in the Slate grid.
        MyGridPanel->ClearFill();
        for (int32 i = 0; i < ColumnFill.Num(); ++i)
        {
            MyGridPanel->SetColumnFill(i, ColumnFill[i]);
        }
        for (int32 i = 0; i < RowFill.Num(); ++i)
        {
            MyGridPanel->SetRowFill(i, RowFill[i]);
        }
    }
}

TSharedRef<SWidget> UGridPanel::RebuildWidget()
{
    MyGridPanel = MakeShared<SGridPanel>();
    BuildAllSlots<UGridSlot>(Slots, MyGridPanel.ToSharedRef());
    return MyGridPanel.ToSharedRef();
}

void UGridPanel::ReleaseSlateResources(bool bReleaseChildren)
{
    UPanelWidget::ReleaseSlateResources(bReleaseChildren);
    MyGridPanel.Reset();
}
