/*
 * Builds the panels' widget trees in code during initialization, so the canvases and the switcher
 * exist before a test places anything on them. The map host keeps z-orders on its canvas slots,
 * where they can be read back after a widget was added.
 */
#include "MapWidgetTestTypes.h"

#include "Blueprint/WidgetTree.h"

void UWidgetTestMapHost::NativeOnInitialized()
{
    Canvas = WidgetTree->ConstructWidget<UCanvasPanel>();
    WidgetTree->RootWidget = Canvas;
}

void UWidgetTestMapHost::AddWidget_Implementation(UUserWidget* Widget, int32 zOrder)
{
    if (!Widget)
    {
        return;
    }
    UCanvasPanelSlot* Slot = Cast<UCanvasPanelSlot>(Widget->Slot);
    // A widget already on this canvas keeps its slot and only takes the new z-order.
    if (!Slot || Widget->GetParent() != Canvas)
    {
        Slot = Canvas->AddChildToCanvas(Widget);
    }
    Slot->SetZOrder(zOrder);
}

int32 UWidgetTestMapHost::ZOrderOf(const UWidget* Widget) const
{
    const UCanvasPanelSlot* Slot = Widget && Widget->GetParent() == Canvas ? Cast<UCanvasPanelSlot>(Widget->Slot) : nullptr;
    return Slot ? Slot->GetZOrder() : -1;
}

UWidgetTestLocationWidget::UWidgetTestLocationWidget()
{
    ZOrder = 4;
    ZoomLevelToShow = 3;
    UpdateOnDayChange = true;
}

void UWidgetTestSwitcherHost::NativeOnInitialized()
{
    Switcher = WidgetTree->ConstructWidget<UWidgetSwitcher>();
    ActivePage = WidgetTree->ConstructWidget<UCanvasPanel>();
    InactivePage = WidgetTree->ConstructWidget<UCanvasPanel>();
    Switcher->AddChild(ActivePage);
    Switcher->AddChild(InactivePage);
    Switcher->SetActiveWidgetIndex(0);
    WidgetTree->RootWidget = Switcher;
}
