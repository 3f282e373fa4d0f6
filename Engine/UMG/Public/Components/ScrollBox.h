/*
 * Puts an editable object face on Slate's scroll box, with a panel object for the box and one slot
 * object for each child. RebuildWidget supplies the Slate widget, and BuildSlot ties a slot to it
 * so that padding and alignment have somewhere to go. The settings live on the objects, not on the
 * Slate widget, so they outlast it and SynchronizeProperties can push them to the next one.
 */
#pragma once

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "Slate/Margin.h"
#include "Slate/SScrollBox.h"
#include "Slate/SlateStyles.h"
#include "ScrollBox.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnUserScrolledEvent, float, CurrentOffset);

UCLASS()
class UScrollBoxSlot : public UPanelSlot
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

    void BuildSlot(const TSharedRef<SScrollBox>& ScrollBox);
    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

private:
    // Weak, so a slot does not keep a released scroll box alive; pin it and test for null before
    // use.
    TWeakPtr<SScrollBox> ScrollBox;
};

// Children stacked along one axis, scrolled inside the box.
UCLASS()
class UScrollBox : public UPanelWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EOrientation Orientation = Orient_Vertical;

    // Has no setter here, so a change after the build needs SynchronizeProperties to reach the
    // scroll box.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FScrollBarStyle WidgetBarStyle;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector2D ScrollbarThickness = FVector2D(9.f, 9.f);

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bAlwaysShowScrollbar = false;

    UPROPERTY(BlueprintAssignable)
    FOnUserScrolledEvent OnUserScrolled;

    UScrollBox();

    void SetOrientation(EOrientation InOrientation);
    void SetScrollOffset(float NewScrollOffset);
    float GetScrollOffset() const;
    float GetScrollOffsetOfEnd() const;
    void ScrollToStart();
    void ScrollToEnd();
    void SetScrollbarThickness(const FVector2D& NewScrollbarThickness);
    void SetAlwaysShowScrollbar(bool NewAlwaysShowScrollbar);

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    UClass* GetSlotClass() const override;
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;
    TSharedRef<SWidget> RebuildWidget() override;

private:
    TSharedPtr<SScrollBox> MyScrollBox;
    // Kept on the object and outside the property system: it survives a rebuild of the layout
    // widget but is not saved with the asset.
    float PendingOffset = 0.f;
    bool bPendingScrollToEnd = false;
};
