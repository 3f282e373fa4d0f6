#pragma once

#include "Components/PanelSlot.h"
#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "PanelWidget.generated.h"

// A widget with children, each in a slot of the panel's slot class. Adding a child that has
// a parent moves it; adding to a built panel builds the child at once (a user widget
// constructs); removing a child releases its layout widgets (a user widget destructs).
UCLASS(Abstract)
class UPanelWidget : public UWidget
{
    GENERATED_BODY()

public:
    // Panels only arrange: they are not hit themselves, their children are.
    UPanelWidget() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

    UPROPERTY()
    TArray<UPanelSlot*> Slots;

    // Null when the widget is null, is this panel, or the panel takes one child and has it.
    UPanelSlot* AddChild(UWidget* Content);
    // Puts Content at Index (moving it when already a child).
    UPanelSlot* InsertChildAt(int32 Index, UWidget* Content);
    bool RemoveChild(UWidget* Content);
    bool RemoveChildAt(int32 Index);
    bool ReplaceChildAt(int32 Index, UWidget* Content);
    virtual void ClearChildren();
    int32 GetChildrenCount() const { return Slots.Num(); }
    UWidget* GetChildAt(int32 Index) const;
    TArray<UWidget*> GetAllChildren() const;
    int32 GetChildIndex(const UWidget* Content) const;
    bool HasChild(const UWidget* Content) const { return GetChildIndex(Content) != INDEX_NONE; }
    bool HasAnyChildren() const { return !Slots.IsEmpty(); }
    bool CanHaveMultipleChildren() const { return bCanHaveMultipleChildren; }
    bool CanAddMoreChildren() const { return bCanHaveMultipleChildren || Slots.IsEmpty(); }

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    virtual UClass* GetSlotClass() const;
    // The slot joined the panel; build it into the layout widget when that exists.
    virtual void OnSlotAdded(UPanelSlot* InSlot) {}
    // The slot left; take its child out of the layout widget.
    virtual void OnSlotRemoved(UPanelSlot* InSlot) {}

    bool bCanHaveMultipleChildren = true;
};

// A panel of one child.
UCLASS(Abstract)
class UContentWidget : public UPanelWidget
{
    GENERATED_BODY()

public:
    UContentWidget() { bCanHaveMultipleChildren = false; }

    UWidget* GetContent() const { return GetChildAt(0); }
    // Replaces the content; returns the new slot.
    UPanelSlot* SetContent(UWidget* Content);
    UPanelSlot* GetContentSlot() const { return Slots.IsEmpty() ? nullptr : Slots[0]; }
};
