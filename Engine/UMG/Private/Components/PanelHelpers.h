/*
 * Shared building blocks that connect panel slots to their layout panels. A panel builds its slots
 * with BuildAllSlots, and each slot uses TakeSlotContent to get its child's layout widget.
 * Afterwards the child's cached widget is the key: FindBuiltSlot uses it to update a layout slot
 * and RemoveSlateChild to remove one. The macros generate the slot setters and the panel's slot
 * hooks, so the slot class must supply BuildSlot and SynchronizeProperties, and the hooks act only
 * on a panel that is already built.
 */
#pragma once

#include "Components/PanelWidget.h"
#include "Components/SlateWrapperTypes.h"
#include "CoreMinimal.h"

// The layout widget of a slot's content, built if needed (the null widget without content).
inline TSharedRef<SWidget> TakeSlotContent(UPanelSlot& Slot)
{
    // The result is a shared reference, which can't be null, so an empty slot gets the null widget
    // and callers need no check.
    return Slot.Content ? Slot.Content->TakeWidget() : SNullWidget::NullWidget();
}

// Builds every slot of a panel into its new layout panel.
template <typename SlotType, typename SlatePanelType>
void BuildAllSlots(const TArray<UPanelSlot*>& Slots, const TSharedRef<SlatePanelType>& Panel)
{
    // Slots are built in array order, so the layout children are added in the same order as the
    // panel's children.
    for (UPanelSlot* Slot : Slots)
    {
        // Null entries and slots of another type fail the cast and are skipped without an error.
        if (SlotType* Typed = Cast<SlotType>(Slot))
        {
            Typed->BuildSlot(Panel);
        }
    }
}

// Takes a removed slot's content out of the layout panel.
template <typename SlatePanelType> void RemoveSlateChild(const TSharedPtr<SlatePanelType>& Panel, UPanelSlot* Slot)
{
    // The slot must still hold its content here, so a panel has to call this before it clears the
    // slot's Content. An unbuilt panel has nothing to take out.
    if (!Panel.IsValid() || !Slot || !Slot->Content)
    {
        return;
    }
    // Asks for the cached widget instead of TakeWidget, which would build one just to remove it.
    // No cached widget means nothing of this child is looked up in the panel.
    if (TSharedPtr<SWidget> Content = Slot->Content->GetCachedWidget())
    {
        Panel->RemoveSlot(Content.ToSharedRef());
    }
}

// The layout slot holding a slot's content in a built panel, or null.
template <typename SlatePanelType> auto* FindBuiltSlot(const TWeakPtr<SlatePanelType>& Panel, const UPanelSlot& Slot)
{
    // Pinning keeps the panel alive during the lookup. The slot type is read from GetSlot inside
    // decltype, which is never evaluated, so the alias is fine even when Pinned is null.
    TSharedPtr<SlatePanelType> Pinned = Panel.Pin();
    using SlateSlotType = std::remove_reference_t<decltype(Pinned->GetSlot(0))>;
    // A setter called before the panel is built or after its release ends here. The null result
    // tells the slot to skip the layout update; its stored values are applied when it is next
    // built.
    if (!Pinned.IsValid() || !Slot.Content)
    {
        // The cast is needed because the return type is deduced: each return must yield the same
        // pointer type, and a bare nullptr would not.
        return static_cast<SlateSlotType*>(nullptr);
    }
    TSharedPtr<SWidget> Content = Slot.Content->GetCachedWidget();
    // Searches by widget identity and not by index, so the lookup does not depend on the slot's
    // position in the panel. The raw pointer found belongs to the panel and should not be kept, as
    // this function's own hold on the panel ends on return.
    return Content.IsValid() ? FindSlateSlotOf(*Pinned, Content.Get()) : static_cast<SlateSlotType*>(nullptr);
}

// Setters of slots with padding and alignment; each pushes the value to the built slot.
#define TESSARON_ALIGNED_SLOT_SETTERS(SlotClass)                                                                       \
    void SlotClass::SetPadding(FMargin InPadding)                                                                      \
    {                                                                                                                  \
        Padding = InPadding;                                                                                           \
        SynchronizeProperties();                                                                                       \
    }                                                                                                                  \
    void SlotClass::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)                                 \
    {                                                                                                                  \
        HorizontalAlignment = InHorizontalAlignment;                                                                   \
        SynchronizeProperties();                                                                                       \
    }                                                                                                                  \
    void SlotClass::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)                                       \
    {                                                                                                                  \
        VerticalAlignment = InVerticalAlignment;                                                                       \
        SynchronizeProperties();                                                                                       \
    }

// The slot class and the building of added slots into a panel's layout widget.
#define TESSARON_PANEL_SLOTS(PanelClass, SlotClass, SlateMember)                                                       \
    UClass* PanelClass::GetSlotClass() const                                                                           \
    {                                                                                                                  \
        return SlotClass::StaticClass();                                                                               \
    }                                                                                                                  \
    void PanelClass::OnSlotAdded(UPanelSlot* InSlot)                                                                   \
    {                                                                                                                  \
        if (SlateMember.IsValid())                                                                                     \
        {                                                                                                              \
            CastChecked<SlotClass>(InSlot)->BuildSlot(SlateMember.ToSharedRef());                                      \
        }                                                                                                              \
    }                                                                                                                  \
    void PanelClass::OnSlotRemoved(UPanelSlot* InSlot)                                                                 \
    {                                                                                                                  \
        RemoveSlateChild(SlateMember, InSlot);                                                                         \
    }
