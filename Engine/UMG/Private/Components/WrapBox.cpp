/*
 * Connects a wrapping panel and its slots to Slate's SWrapBox. Panel and slot values stay in the
 * UObjects and are written to the Slate side on building, on synchronizing and by setters. A built
 * slot keeps a pointer to the box and finds its Slate slot through it.
 */
#include "Components/WrapBox.h"

#include "PanelHelpers.h"

TESSARON_ALIGNED_SLOT_SETTERS(UWrapBoxSlot)

void UWrapBoxSlot::SetFillEmptySpace(bool InbFillEmptySpace)
{
    bFillEmptySpace = InbFillEmptySpace;
    SynchronizeProperties();
}

void UWrapBoxSlot::BuildSlot(const TSharedRef<SWrapBox>& InWrapBox)
{
    WrapBox = InWrapBox;
    InWrapBox->AddSlot()[TakeSlotContent(*this)];
    SynchronizeProperties();
}

void UWrapBoxSlot::SynchronizeProperties()
{
    if (SWrapBox::FSlot* SlateSlot = FindBuiltSlot(WrapBox, *this))
    {
        SlateSlot->Padding(Padding).HAlign(HorizontalAlignment).VAlign(VerticalAlignment).FillEmptySpace(bFillEmptySpace);
    }
}

void UWrapBoxSlot::ReleaseSlateResources(bool bReleaseChildren)
{
    UPanelSlot::ReleaseSlateResources(bReleaseChildren);
    WrapBox.Reset();
}

TESSARON_PANEL_SLOTS(UWrapBox, UWrapBoxSlot, MyWrapBox)

UWrapBoxSlot* UWrapBox::AddChildToWrapBox(UWidget* Content)
{
    // The cast also covers an AddChild that returns no slot: the caller then gets null.
    return Cast<UWrapBoxSlot>(AddChild(Content));
}

void UWrapBox::SetInnerSlotPadding(FVector2D InPadding)
{
    InnerSlotPadding = InPadding;
    if (MyWrapBox.IsValid())
    {
        MyWrapBox->SetInnerSlotPadding(InPadding);
    }
}

void UWrapBox::SynchronizeProperties()
{
    UPanelWidget::SynchronizeProperties();
    if (MyWrapBox.IsValid())
    {
        MyWrapBox->SetInnerSlotPadding(InnerSlotPadding);
        MyWrapBox->SetWrapSize(WrapWidth);
        // The flag is inverted on the way: with bExplicitWrapWidth set, lines wrap at WrapWidth;
        // without it, they wrap at the width the layout gives the box.
        MyWrapBox->SetUseAllottedSize(!bExplicitWrapWidth);
    }
}

TSharedRef<SWidget> UWrapBox::RebuildWidget()
{
    MyWrapBox = MakeShared<SWrapBox>();
    BuildAllSlots<UWrapBoxSlot>(Slots, MyWrapBox.ToSharedRef());
    return MyWrapBox.ToSharedRef();
}

void UWrapBox::ReleaseSlateResources(bool bReleaseChildren)
{
    UPanelWidget::ReleaseSlateResources(bReleaseChildren);
    MyWrapBox.Reset();
}
