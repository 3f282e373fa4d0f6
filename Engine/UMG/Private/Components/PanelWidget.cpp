/*
 * Manages a panel's children through slot objects that link parent and child in both directions.
 * Adding goes through InsertChildAt and removal through RemoveChildAt, which keep the slot array
 * and the links in step and call the OnSlotAdded and OnSlotRemoved hooks for the layout side.
 * Synchronizing and releasing pass down through the slots.
 */
#include "Components/PanelWidget.h"

#include "Blueprint/UserWidget.h"

void UPanelSlot::ReleaseSlateResources(bool bReleaseChildren)
{
    if (bReleaseChildren && Content)
    {
        Content->ReleaseSlateResources(true);
    }
}

UClass* UPanelWidget::GetSlotClass() const
{
    return UPanelSlot::StaticClass();
}

UPanelSlot* UPanelWidget::AddChild(UWidget* Content)
{
    return InsertChildAt(Slots.Num(), Content);
}

UPanelSlot* UPanelWidget::InsertChildAt(int32 Index, UWidget* Content)
{
    if (!Content || Content == this)
    {
        return nullptr;
    }
    // A child already here is removed first, so its place is free for the capacity check below and
    // re-adding it to a full panel can work.
    if (Content->GetParent() == this)
    {
        RemoveChild(Content);
    }
    if (!CanAddMoreChildren())
    {
        return nullptr;
    }
    // A widget has one parent: adding it here takes it out of its old panel or the viewport.
    Content->RemoveFromParent();
    UClass* SlotClass = GetSlotClass();
    // An abstract slot class can't be instantiated.
    if (!SlotClass || SlotClass->HasAnyClassFlags(CLASS_Abstract))
    {
        return nullptr;
    }
    UPanelSlot* NewSlot = NewObject<UPanelSlot>(this, SlotClass);
    NewSlot->Parent = this;
    NewSlot->Content = Content;
    Content->Slot = NewSlot;
    // Clamped against the current count, which may have shrunk above. With A, B, C, adding A again
    // asks for index 3; removing A leaves two slots, so 3 becomes 2 and the order is B, C, A.
    Slots.Insert(NewSlot, FMath::Clamp(Index, 0, Slots.Num()));
    // Called last because the hook builds from the slot's Content.
    OnSlotAdded(NewSlot);
    return NewSlot;
}

bool UPanelWidget::RemoveChild(UWidget* Content)
{
    const int32 Index = GetChildIndex(Content);
    return Index != INDEX_NONE && RemoveChildAt(Index);
}

bool UPanelWidget::RemoveChildAt(int32 Index)
{
    if (!Slots.IsValidIndex(Index))
    {
        return false;
    }
    UPanelSlot* OldSlot = Slots[Index];
    Slots.RemoveAt(Index);
    // The hook must run while Content is still set and its layout widget still cached, since
    // RemoveSlateChild finds the child by them. Releasing and unlinking come after.
    OnSlotRemoved(OldSlot);
    if (UWidget* Content = OldSlot->Content)
    {
        Content->Slot = nullptr;
        Content->ReleaseSlateResources(true);
    }
    OldSlot->Parent = nullptr;
    OldSlot->Content = nullptr;
    return true;
}

bool UPanelWidget::ReplaceChildAt(int32 Index, UWidget* Content)
{
    if (!Slots.IsValidIndex(Index) || !Content)
    {
        return false;
    }
    RemoveChildAt(Index);
    return InsertChildAt(Index, Content) != nullptr;
}

void UPanelWidget::ClearChildren()
{
    // Going from the back avoids shifting the remaining slots; each pass removes one, so the loop
    // ends.
    while (!Slots.IsEmpty())
    {
        RemoveChildAt(Slots.Num() - 1);
    }
}

UWidget* UPanelWidget::GetChildAt(int32 Index) const
{
    return Slots.IsValidIndex(Index) && Slots[Index] ? Slots[Index]->Content : nullptr;
}

TArray<UWidget*> UPanelWidget::GetAllChildren() const
{
    TArray<UWidget*> Children;
    for (UPanelSlot* Slot : Slots)
    {
        if (Slot && Slot->Content)
        {
            Children.Add(Slot->Content);
        }
    }
    return Children;
}

int32 UPanelWidget::GetChildIndex(const UWidget* Content) const
{
    if (!Content)
    {
        return INDEX_NONE;
    }
    return Slots.IndexOfByPredicate([Content](const UPanelSlot* Slot) { return Slot && Slot->Content == Content; });
}

void UPanelWidget::SynchronizeProperties()
{
    UWidget::SynchronizeProperties();
    for (UPanelSlot* Slot : Slots)
    {
        if (Slot)
        {
            Slot->SynchronizeProperties();
        }
    }
}

void UPanelWidget::ReleaseSlateResources(bool bReleaseChildren)
{
    UWidget::ReleaseSlateResources(bReleaseChildren);
    for (UPanelSlot* Slot : Slots)
    {
        if (Slot)
        {
            Slot->ReleaseSlateResources(bReleaseChildren);
        }
    }
}

UPanelSlot* UContentWidget::SetContent(UWidget* Content)
{
    // Clearing first frees the place for the new child. Null content just empties the widget and
    // returns null.
    ClearChildren();
    return Content ? AddChild(Content) : nullptr;
}
