/*
 * Stacks child widgets in a layout overlay and keeps each child's padding and alignment in its
 * slot object. Building the panel builds each slot, which adds the child's layout widget and then
 * applies its properties. Later property changes look the layout slot up again through the child.
 */
#include "Components/Overlay.h"

#include "PanelHelpers.h"

TESSARON_ALIGNED_SLOT_SETTERS(UOverlaySlot)

void UOverlaySlot::BuildSlot(const TSharedRef<SOverlay>& InOverlay)
{
    Overlay = InOverlay;
    // The content must be taken and added before SynchronizeProperties runs, because that finds
    // the layout slot by the content's cached widget.
    InOverlay->AddSlot()[TakeSlotContent(*this)];
    SynchronizeProperties();
}

void UOverlaySlot::SynchronizeProperties()
{
    if (SOverlay::FOverlaySlot* SlateSlot = FindBuiltSlot(Overlay, *this))
    {
        SlateSlot->Padding(Padding).HAlign(HorizontalAlignment).VAlign(VerticalAlignment);
    }
}

void UOverlaySlot::ReleaseSlateResources(bool bReleaseChildren)
{
    UPanelSlot::ReleaseSlateResources(bReleaseChildren);
    // Drops the slot's link to the overlay; setters then just store their values until BuildSlot
    // runs again.
    Overlay.Reset();
}

TESSARON_PANEL_SLOTS(UOverlay, UOverlaySlot, MyOverlay)

UOverlaySlot* UOverlay::AddChildToOverlay(UWidget* Content)
{
    return Cast<UOverlaySlot>(AddChild(Content));
}

TSharedRef<SWidget> UOverlay::RebuildWidget()
{
    MyOverlay = MakeShared<SOverlay>();
    BuildAllSlots<UOverlaySlot>(Slots, MyOverlay.ToSharedRef());
    return MyOverlay.ToSharedRef();
}

void UOverlay::ReleaseSlateResources(bool bReleaseChildren)
{
    UPanelWidget::ReleaseSlateResources(bReleaseChildren);
    MyOverlay.Reset();
}
