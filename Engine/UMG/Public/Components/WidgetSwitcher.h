/*
 * Keeps several children in one panel and selects the visible one by index. The selection is
 * stored on the panel object as ActiveWidgetIndex, so it outlasts the Slate switcher and can be
 * pushed to a new one. Slots carry each child's padding and alignment, and BuildSlot links them to
 * the current switcher.
 */
#pragma once

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "Slate/Margin.h"
#include "Slate/SWidgetSwitcher.h"
#include "WidgetSwitcher.generated.h"

UCLASS()
class UWidgetSwitcherSlot : public UPanelSlot
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FMargin Padding;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EHorizontalAlignment HorizontalAlignment = HAlign_Fill;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EVerticalAlignment VerticalAlignment = VAlign_Fill;

    void SetPadding(FMargin InPadding);
    void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
    void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);

    // Takes a shared reference, which cannot be null, so the Slate switcher must exist before a
    // slot is built.
    void BuildSlot(const TSharedRef<SWidgetSwitcher>& Switcher);
    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

private:
    TWeakPtr<SWidgetSwitcher> Switcher;
};

// Shows one child at a time, the active one.
UCLASS()
class UWidgetSwitcher : public UPanelWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ActiveWidgetIndex = 0;

    int32 GetNumWidgets() const { return GetChildrenCount(); }
    // Returns the stored number without checking it against the child count: a new, empty switcher
    // reports 0 although it has no child 0. Compare with GetNumWidgets before using it as an
    // index.
    int32 GetActiveWidgetIndex() const { return ActiveWidgetIndex; }
    void SetActiveWidgetIndex(int32 Index);
    UWidget* GetActiveWidget() const;
    // Activates a child; nothing for a widget that is not a child.
    void SetActiveWidget(UWidget* Widget);
    UWidget* GetWidgetAtIndex(int32 Index) const { return GetChildAt(Index); }

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    UClass* GetSlotClass() const override;
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;
    TSharedRef<SWidget> RebuildWidget() override;

private:
    TSharedPtr<SWidgetSwitcher> MyWidgetSwitcher;
};
