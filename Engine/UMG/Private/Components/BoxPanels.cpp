/*
 * Implements the horizontal and vertical box panels and their slots, which keep layout settings on
 * the object side and copy them to a Slate box when one exists. The two directions differ only in
 * class names, so one macro writes both slot classes and another writes both panels. RebuildWidget
 * creates the Slate box and builds the slots already present; a slot added later is built by
 * OnSlotAdded, which does nothing until that box exists. Releasing resources drops the references
 * to the box but leaves the settings, so a later rebuild can apply them again.
 */
#include "Components/BoxPanels.h"

#include "PanelHelpers.h"

namespace
{
// Copies one slot's settings to its Slate counterpart. It writes all of them each time, so a
// setter needs no code of its own to pass on a single changed value, and calling it twice with the
// same input gives the same result.
void ApplyBoxSlot(SBoxPanel::FSlot& Slot, const FMargin& Padding, const FSlateChildSize& Size, EHorizontalAlignment H,
                  EVerticalAlignment V)
{
    Slot.Padding(Padding).HAlign(H).VAlign(V);
    // Size.Value counts only when the rule is not Automatic. A size of Automatic with Value 2
    // calls Auto and ignores the 2, while a Fill size with Value 2 calls Fill(2), a share of the
    // leftover space relative to the other filling children.
    if (Size.SizeRule == ESlateSizeRule::Automatic)
    {
        Slot.Auto();
    }
    else
    {
        Slot.Fill(Size.Value);
    }
}
} // namespace

// Writes the slot half of a box panel. Each setter stores its value first and then calls
// SynchronizeProperties, which finds the Slate slot again through Box rather than keeping a
// pointer to it, and skips the copy when there is none. BuildSlot depends on its order: Box must
// be set and the Slate slot added with its content before SynchronizeProperties runs, or the
// lookup has nothing to find and the new slot keeps default layout. ReleaseSlateResources lets the
// base class release first, then forgets the box, so later setters only store.
#define TESSARON_BOX_SLOT(SlotClass)                                                                                   \
    TESSARON_ALIGNED_SLOT_SETTERS(SlotClass)                                                                           \
    void SlotClass::SetSize(FSlateChildSize InSize)                                                                    \
    {                                                                                                                  \
        Size = InSize;                                                                                                 \
        SynchronizeProperties();                                                                                       \
    }                                                                                                                  \
    void SlotClass::BuildSlot(const TSharedRef<SBoxPanel>& InBox)                                                      \
    {                                                                                                                  \
        Box = InBox;                                                                                                   \
        InBox->AddSlot()[TakeSlotContent(*this)];                                                                      \
        SynchronizeProperties();                                                                                       \
    }                                                                                                                  \
    void SlotClass::SynchronizeProperties()                                                                            \
    {                                                                                                                  \
        if (SBoxPanel::FSlot* SlateSlot = FindBuiltSlot(Box, *this))                                                   \
        {                                                                                                              \
            ApplyBoxSlot(*SlateSlot, Padding, Size, HorizontalAlignment, VerticalAlignment);                           \
        }                                                                                                              \
    }                                                                                                                  \
    void SlotClass::ReleaseSlateResources(bool bReleaseChildren)                                                       \
    {                                                                                                                  \
        UPanelSlot::ReleaseSlateResources(bReleaseChildren);                                                           \
        Box.Reset();                                                                                                   \
    }

// Both slot classes hold their box as the common base SBoxPanel, which is why one ApplyBoxSlot
// serves both and why the panels below name SBoxPanel explicitly when they call BuildAllSlots. A
// change to the macro changes both directions. The panels' add methods cast the result of
// AddChild, so a null slot comes back to the caller as null.
TESSARON_BOX_SLOT(UHorizontalBoxSlot)
TESSARON_BOX_SLOT(UVerticalBoxSlot)
#undef TESSARON_BOX_SLOT

#define TESSARON_BOX_PANEL(PanelClass, SlotClass, SlateClass, AddName)                                                 \
    SlotClass* PanelClass::AddName(UWidget* Content)                                                                   \
    {                                                                                                                  \
        return Cast<SlotClass>(AddChild(Content));                                                                     \
    }                                                                                                                  \
    UClass* PanelClass::GetSlotClass() const                                                                           \
    {                                                                                                                  \
        return SlotClass::StaticClass();                                                                               \
    }                                                                                                                  \
    void PanelClass::OnSlotAdded(UPanelSlot* InSlot)                                                                   \
    {                                                                                                                  \
        if (MyBox.IsValid())                                                                                           \
        {                                                                                                              \
            CastChecked<SlotClass>(InSlot)->BuildSlot(MyBox.ToSharedRef());                                            \
        }                                                                                                              \
    }                                                                                                                  \
    void PanelClass::OnSlotRemoved(UPanelSlot* InSlot)                                                                 \
    {                                                                                                                  \
        RemoveSlateChild(MyBox, InSlot);                                                                               \
    }                                                                                                                  \
    TSharedRef<SWidget> PanelClass::RebuildWidget()                                                                    \
    {                                                                                                                  \
        MyBox = MakeShared<SlateClass>();                                                                              \
        BuildAllSlots<SlotClass, SBoxPanel>(Slots, MyBox.ToSharedRef());                                               \
        return MyBox.ToSharedRef();                                                                                    \
    }                                                                                                                  \
    void PanelClass::ReleaseSlateResources(bool bReleaseChildren)                                                      \
    {                                                                                                                  \
        UPanelWidget::ReleaseSlateResources(bReleaseChildren);                                                         \
        MyBox.Reset();                                                                                                 \
    }

TESSARON_BOX_PANEL(UHorizontalBox, UHorizontalBoxSlot, SHorizontalBox, AddChildToHorizontalBox)
TESSARON_BOX_PANEL(UVerticalBox, UVerticalBoxSlot, SVerticalBox, AddChildToVerticalBox)
#undef TESSARON_BOX_PANEL
