/*
 * Lays children out in wrapping lines, with a panel object for the shared settings and a slot
 * object for each child's own. RebuildWidget supplies the Slate wrap box that the panel owns,
 * while slots refer to it only weakly. Releasing it therefore leaves the settings in place for the
 * next build.
 */
#pragma once

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "Slate/Margin.h"
#include "Slate/SWrapBox.h"
#include "WrapBox.generated.h"

UCLASS()
class UWrapBoxSlot : public UPanelSlot
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FMargin Padding;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bFillEmptySpace = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EHorizontalAlignment HorizontalAlignment = HAlign_Fill;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EVerticalAlignment VerticalAlignment = VAlign_Fill;

    void SetPadding(FMargin InPadding);
    void SetFillEmptySpace(bool InbFillEmptySpace);
    void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
    void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);

    void BuildSlot(const TSharedRef<SWrapBox>& WrapBox);
    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

private:
    TWeakPtr<SWrapBox> WrapBox;
};

// Children in lines that wrap at the box's width (or at WrapWidth when it is explicit).
UCLASS()
class UWrapBox : public UPanelWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector2D InnerSlotPadding = FVector2D(0.f, 0.f);

    // Counts only with bExplicitWrapWidth set: a box 800 wide wraps at 800 by default, and at 500
    // once the flag is on. Neither property has a setter, so later changes need
    // SynchronizeProperties.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float WrapWidth = 500.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bExplicitWrapWidth = false;

    UWrapBoxSlot* AddChildToWrapBox(UWidget* Content);
    void SetInnerSlotPadding(FVector2D InPadding);
    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    UClass* GetSlotClass() const override;
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;
    TSharedRef<SWidget> RebuildWidget() override;

private:
    // The owning reference, since the inherited MyWidget is weak. Null until the first build, so
    // test it before use.
    TSharedPtr<SWrapBox> MyWrapBox;
};
