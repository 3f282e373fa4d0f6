/*
 * Shows one child at a time by passing an index to a Slate switcher. The index is kept in the
 * UObject, so it can be set before the Slate widget is built; SynchronizeProperties then applies
 * it after RebuildWidget has added the slots.
 */
#include "Components/WidgetSwitcher.h"

#include "PanelHelpers.h"

TESSARON_ALIGNED_SLOT_SETTERS(UWidgetSwitcherSlot)

void UWidgetSwitcherSlot::BuildSlot(const TSharedRef<SWidgetSwitcher>& InSwitcher)
{
    // SynchronizeProperties looks the slot up through this pointer, so it has to be set first.
    Switcher = InSwitcher;
    InSwitcher->AddSlot()[TakeSlotContent(*this)];
    SynchronizeProperties();
}

void UWidgetSwitcherSlot::SynchronizeProperties()
{
    if (SWidgetSwitcher::FSlot* SlateSlot = FindBuiltSlot(Switcher, *this))
    {
        SlateSlot->Padding(Padding).HAlign(HorizontalAlignment).VAlign(VerticalAlignment);
    }
}

void UWidgetSwitcherSlot::ReleaseSlateResources(bool bReleaseChildren)
{
    UPanelSlot::ReleaseSlateResources(bReleaseChildren);
    Switcher.Reset();
}

TESSARON_PANEL_SLOTS(UWidgetSwitcher, UWidgetSwitcherSlot, MyWidgetSwitcher)

void UWidgetSwitcher::SetActiveWidgetIndex(int32 Index)
{
    ActiveWidgetIndex = Index;
    if (MyWidgetSwitcher.IsValid())
    {
        MyWidgetSwitcher->SetActiveWidgetIndex(Index);
    }
}

UWidget* UWidgetSwitcher::GetActiveWidget() const
{
    // Answered from the panel's own children and the stored index, so no Slate widget is needed.
    return GetChildAt(ActiveWidgetIndex);
}

void UWidgetSwitcher::SetActiveWidget(UWidget* Widget)
{
    const int32 Index = GetChildIndex(Widget);
    // A widget that is not a child of this panel leaves the current choice unchanged.
    if (Index != INDEX_NONE)
    {
        SetActiveWidgetIndex(Index);
    }
}

void UWidgetSwitcher::SynchronizeProperties()
{
    UPanelWidget::SynchronizeProperties();
    if (MyWidgetSwitcher.IsValid())
    {
        MyWidgetSwitcher->SetActiveWidgetIndex(ActiveWidgetIndex);
    }
}

TSharedRef<SWidget> UWidgetSwitcher::RebuildWidget()
{
    MyWidgetSwitcher = MakeShared<SWidgetSwitcher>();
    BuildAllSlots<UWidgetSwitcherSlot>(Slots, MyWidgetSwitcher.ToSharedRef());
    return MyWidgetSwitcher.ToSharedRef();
}

void UWidgetSwitcher::ReleaseSlateResources(bool bReleaseChildren)
{
    UPanelWidget::ReleaseSlateResources(bReleaseChildren);
    MyWidgetSwitcher.Reset();
}
