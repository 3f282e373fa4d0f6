/*
 * Places other widgets on the canvas at the root of its own widget tree, or just changes their
 * depth if they are there already.
 */
#include "Widgets/CampaignHostWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Components/CanvasPanel.h"

void UCampaignHostWidget::AddWidget_Implementation(UUserWidget* Widget, int32 zOrder)
{
    UCanvasPanel* Canvas = GetCanvas();
    if (!IsValid(Widget) || !Canvas || Widget == this)
    {
        return;
    }
    // A widget already on this canvas keeps its slot, so the anchors, size and position it chose
    // for itself survive a repeated call.
    UCanvasPanelSlot* CanvasSlot = Widget->GetParent() == Canvas ? Cast<UCanvasPanelSlot>(Widget->Slot) : nullptr;
    if (!CanvasSlot)
    {
        Widget->RemoveFromParent();
        CanvasSlot = Canvas->AddChildToCanvas(Widget);
        if (!CanvasSlot)
        {
            return;
        }
        // World-anchored widgets set their slot's position as their top left corner.
        CanvasSlot->SetAnchors(FAnchors(0.f, 0.f));
        CanvasSlot->SetAlignment(FVector2D(0.f, 0.f));
        CanvasSlot->SetAutoSize(true);
    }
    CanvasSlot->SetZOrder(zOrder);
}

UWidget* UCampaignHostWidget::GetChildParent_Implementation()
{
    if (UCanvasPanel* Canvas = GetCanvas())
    {
        return Canvas;
    }
    // Without a canvas root, the host itself serves as the parent.
    return this;
}

UCanvasPanel* UCampaignHostWidget::GetCanvas() const
{
    return WidgetTree ? Cast<UCanvasPanel>(WidgetTree->RootWidget) : nullptr;
}
