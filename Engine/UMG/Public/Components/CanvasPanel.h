#pragma once

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "Slate/Margin.h"
#include "Slate/SConstraintCanvas.h"
#include "Slate/WidgetTransform.h"
#include "CanvasPanel.generated.h"

// Where a canvas child goes: offsets from its anchors (position and size for pinned anchors,
// margins for stretched ones) and the fraction of its size its position refers to.
USTRUCT(BlueprintType)
struct FAnchorData
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FMargin Offsets = FMargin(0.f, 0.f, 100.f, 30.f);

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FAnchors Anchors;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D Alignment = FVector2D(0.f, 0.f);
};

UCLASS()
class UCanvasPanelSlot : public UPanelSlot
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAnchorData LayoutData;

    // Take the child's desired size instead of the offsets' size.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bAutoSize = false;

    // Higher z-orders draw above lower ones.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ZOrder = 0;

    void SetLayout(const FAnchorData& InLayoutData);
    const FAnchorData& GetLayout() const { return LayoutData; }
    void SetPosition(FVector2D InPosition);
    FVector2D GetPosition() const { return FVector2D(LayoutData.Offsets.Left, LayoutData.Offsets.Top); }
    void SetSize(FVector2D InSize);
    FVector2D GetSize() const { return FVector2D(LayoutData.Offsets.Right, LayoutData.Offsets.Bottom); }
    void SetOffsets(FMargin InOffset);
    FMargin GetOffsets() const { return LayoutData.Offsets; }
    void SetAnchors(FAnchors InAnchors);
    FAnchors GetAnchors() const { return LayoutData.Anchors; }
    void SetMinimum(FVector2D InMinimumAnchors);
    void SetMaximum(FVector2D InMaximumAnchors);
    void SetAlignment(FVector2D InAlignment);
    FVector2D GetAlignment() const { return LayoutData.Alignment; }
    void SetAutoSize(bool InbAutoSize);
    bool GetAutoSize() const { return bAutoSize; }
    void SetZOrder(int32 InZOrder);
    int32 GetZOrder() const { return ZOrder; }

    void BuildSlot(const TSharedRef<SConstraintCanvas>& Canvas);
    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

private:
    SConstraintCanvas::FSlot* FindSlateSlot() const;
    TWeakPtr<SConstraintCanvas> Canvas;
};

// Children placed freely by anchors, offsets, alignment and z-order.
UCLASS()
class UCanvasPanel : public UPanelWidget
{
    GENERATED_BODY()

public:
    UCanvasPanelSlot* AddChildToCanvas(UWidget* Content);
    TSharedPtr<SConstraintCanvas> GetCanvasWidget() const { return MyCanvas; }
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    UClass* GetSlotClass() const override;
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;
    TSharedRef<SWidget> RebuildWidget() override;

private:
    TSharedPtr<SConstraintCanvas> MyCanvas;
};
