/*
 * Places children in rows and columns, where they may overlap or span several cells. UGridSlot
 * holds one child's cell, span, layer and alignment, while UGridPanel holds the fill values for
 * whole columns and rows; each keeps its own reference to the layout grid and passes its values on
 * through SynchronizeProperties.
 */
#pragma once

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "Slate/Margin.h"
#include "Slate/SGridPanel.h"
#include "GridPanel.generated.h"

UCLASS()
class UGridSlot : public UPanelSlot
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FMargin Padding;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EHorizontalAlignment HorizontalAlignment = HAlign_Fill;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EVerticalAlignment VerticalAlignment = VAlign_Fill;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Row = 0;

    // Counts cells from Row onwards: Row 1 with RowSpan 2 covers rows 1 and 2.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RowSpan = 1;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Column = 0;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ColumnSpan = 1;

    // Higher layers draw above lower ones in the same cell.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Layer = 0;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector2D Nudge = FVector2D(0.f, 0.f);

    void SetPadding(FMargin InPadding);
    void SetRow(int32 InRow);
    void SetRowSpan(int32 InRowSpan);
    void SetColumn(int32 InColumn);
    void SetColumnSpan(int32 InColumnSpan);
    void SetLayer(int32 InLayer);
    void SetNudge(FVector2D InNudge);
    void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
    void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);

    void BuildSlot(const TSharedRef<SGridPanel>& Grid);
    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

private:
    // Weak, so the slot does not extend the grid's life; UGridPanel's MyGridPanel is the owning
    // pointer.
    TWeakPtr<SGridPanel> Grid;
};

// Children in cells; columns and rows with a fill value share the space left over.
UCLASS()
class UGridPanel : public UPanelWidget
{
    GENERATED_BODY()

public:
    // Indexed by column, with values as weights: 1 and 3 split 200 leftover units into 50 and 150.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<float> ColumnFill;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<float> RowFill;

    // Omitting the indices puts each child in cell (0, 0), where several of them overlap.
    UGridSlot* AddChildToGrid(UWidget* Content, int32 InRow = 0, int32 InColumn = 0);
    void SetColumnFill(int32 ColumnIndex, float Coefficient);
    void SetRowFill(int32 RowIndex, float Coefficient);
    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    UClass* GetSlotClass() const override;
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;
    TSharedRef<SWidget> RebuildWidget() override;

private:
    TSharedPtr<SGridPanel> MyGridPanel;
};
