/*
 * Mirrors a scroll panel's settings between a UObject, which keeps them across rebuilds, and the
 * Slate scroll box that does the scrolling. Setters store the value first and forward it if the
 * Slate widget is there, so a value set earlier still takes effect once one is built.
 * RebuildWidget creates the Slate widget, builds the slots and restores the scroll position;
 * ReleaseSlateResources saves that position before letting go.
 */
#include "Components/ScrollBox.h"

#include "PanelHelpers.h"

TESSARON_ALIGNED_SLOT_SETTERS(UScrollBoxSlot)

void UScrollBoxSlot::BuildSlot(const TSharedRef<SScrollBox>& InScrollBox)
{
    // Stored before SynchronizeProperties runs, since that finds the Slate slot through this
    // pointer.
    ScrollBox = InScrollBox;
    InScrollBox->AddSlot()[TakeSlotContent(*this)];
    SynchronizeProperties();
}

void UScrollBoxSlot::SynchronizeProperties()
{
    if (SScrollBox::FSlot* SlateSlot = FindBuiltSlot(ScrollBox, *this))
    {
        SlateSlot->Padding(Padding).HAlign(HorizontalAlignment).VAlign(VerticalAlignment);
    }
}

void UScrollBoxSlot::ReleaseSlateResources(bool bReleaseChildren)
{
    UPanelSlot::ReleaseSlateResources(bReleaseChildren);
    ScrollBox.Reset();
}

UScrollBox::UScrollBox() : WidgetBarStyle(FScrollBarStyle::GetDefault())
{
    Clipping = EWidgetClipping::ClipToBounds;
    // The wheel has to reach it.
    Visibility = ESlateVisibility::Visible;
}

TESSARON_PANEL_SLOTS(UScrollBox, UScrollBoxSlot, MyScrollBox)

void UScrollBox::SetOrientation(EOrientation InOrientation)
{
    Orientation = InOrientation;
    if (MyScrollBox.IsValid())
    {
        MyScrollBox->SetOrientation(InOrientation);
    }
}

void UScrollBox::SetScrollOffset(float NewScrollOffset)
{
    PendingOffset = NewScrollOffset;
    // The latest request wins: clearing the flag makes RebuildWidget use PendingOffset instead of
    // going to the end.
    bPendingScrollToEnd = false;
    if (MyScrollBox.IsValid())
    {
        MyScrollBox->SetScrollOffset(NewScrollOffset);
    }
}

float UScrollBox::GetScrollOffset() const
{
    return MyScrollBox.IsValid() ? MyScrollBox->GetScrollOffset() : PendingOffset;
}

float UScrollBox::GetScrollOffsetOfEnd() const
{
    return MyScrollBox.IsValid() ? MyScrollBox->GetScrollOffsetOfEnd() : 0.f;
}

void UScrollBox::ScrollToStart()
{
    SetScrollOffset(0.f);
}

void UScrollBox::ScrollToEnd()
{
    bPendingScrollToEnd = true;
    if (MyScrollBox.IsValid())
    {
        MyScrollBox->ScrollToEnd();
    }
}

void UScrollBox::SetScrollbarThickness(const FVector2D& NewScrollbarThickness)
{
    ScrollbarThickness = NewScrollbarThickness;
    if (MyScrollBox.IsValid())
    {
        MyScrollBox->SetScrollBarThickness(NewScrollbarThickness);
    }
}

void UScrollBox::SetAlwaysShowScrollbar(bool NewAlwaysShowScrollbar)
{
    bAlwaysShowScrollbar = NewAlwaysShowScrollbar;
    if (MyScrollBox.IsValid())
    {
        MyScrollBox->SetScrollBarAlwaysVisible(NewAlwaysShowScrollbar);
    }
}

void UScrollBox::SynchronizeProperties()
{
    UPanelWidget::SynchronizeProperties();
    if (MyScrollBox.IsValid())
    {
        // The scroll offset is not pushed here, so synchronizing again does not reapply
        // PendingOffset; RebuildWidget does that once.
        MyScrollBox->SetOrientation(Orientation);
        MyScrollBox->SetScrollBarStyle(&WidgetBarStyle);
        MyScrollBox->SetScrollBarThickness(ScrollbarThickness);
        MyScrollBox->SetScrollBarAlwaysVisible(bAlwaysShowScrollbar);
    }
}

TSharedRef<SWidget> UScrollBox::RebuildWidget()
{
    MyScrollBox = MakeShared<SScrollBox>();
    // The weak pointer allows for a scroll event that arrives after this object is gone: Get()
    // then gives null and nothing is broadcast.
    MyScrollBox->SetOnUserScrolled([Self = TWeakObjectPtr<UScrollBox>(this)](float Offset) {
        if (UScrollBox* Box = Self.Get())
        {
            Box->OnUserScrolled.Broadcast(Offset);
        }
    });
    BuildAllSlots<UScrollBoxSlot>(Slots, MyScrollBox.ToSharedRef());
    if (bPendingScrollToEnd)
    {
        MyScrollBox->ScrollToEnd();
    }
    else
    {
        MyScrollBox->SetScrollOffset(PendingOffset);
    }
    return MyScrollBox.ToSharedRef();
}

void UScrollBox::ReleaseSlateResources(bool bReleaseChildren)
{
    if (MyScrollBox.IsValid())
    {
        // Read while the Slate widget is still held, so the next rebuild can start from the same
        // place unless the end flag is set.
        PendingOffset = MyScrollBox->GetScrollOffset();
    }
    UPanelWidget::ReleaseSlateResources(bReleaseChildren);
    MyScrollBox.Reset();
}
