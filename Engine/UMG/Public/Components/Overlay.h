/*
 * Lays its children over one another in the same area. Each UOverlaySlot holds a child's padding
 * and alignment and reaches the layout widget through a weak pointer, while UOverlay owns that
 * widget through MyOverlay.
 */
#pragma once

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "Slate/Margin.h"
#include "Slate/SBoxPanel.h"
#include "Overlay.generated.h"

UCLASS()
class UOverlaySlot : public UPanelSlot
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FMargin Padding;

    // Left and top by default, not fill as in UGridSlot, so a new child keeps its desired size in
    // the corner until told otherwise.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EHorizontalAlignment HorizontalAlignment = HAlign_Left;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EVerticalAlignment VerticalAlignment = VAlign_Top;

    void SetPadding(FMargin InPadding);
    void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
    void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);

    void BuildSlot(const TSharedRef<SOverlay>& Overlay);
    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

private:
    // Null once the overlay is gone, so pin and check it.
    TWeakPtr<SOverlay> Overlay;
};

// Children stacked in order, later ones on top.
UCLASS()
class UOverlay : public UPanelWidget
{
    GENERATED_BODY()

public:
    UOverlaySlot* AddChildToOverlay(UWidget* Content);
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    UClass* GetSlotClass() const override;
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;
    TSharedRef<SWidget> RebuildWidget() override;

private:
    TSharedPtr<SOverlay> MyOverlay;
};
