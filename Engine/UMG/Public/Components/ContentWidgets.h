/*
 * Arranges, decorates, scales or makes clickable a single child. Each widget inherits
 * UContentWidget's limit of one child, names the slot class for it through GetSlotClass, and hears
 * of the child coming and going through OnSlotAdded and OnSlotRemoved. Layout values exist on two
 * levels: as plain fields of the widget and slot, and in the layout widget held by shared pointer,
 * which is null until it is built. SynchronizeProperties carries the fields over to the built
 * side, so a field written directly shows on screen after that call.
 */
#pragma once

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "Slate/Margin.h"
#include "Slate/SBox.h"
#include "Slate/SButton.h"
#include "Slate/SlateBrush.h"
#include "Slate/SlateStyles.h"
#include "ContentWidgets.generated.h"

// Dynamic delegates bind by object and function name, so a C++ handler has to be a UFUNCTION. No
// parameters are passed: a handler shared by several buttons cannot tell from its arguments which
// one fired.
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonClickedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonPressedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonReleasedEvent);
// One type serves both OnHovered and OnUnhovered, so a handler bound to both gets no argument that
// tells entering from leaving.
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonHoverEvent);

// The slot of one-child widgets: padding and alignment of the child, written to the widget's
// own layout widget.
UCLASS()
class UContentSlot : public UPanelSlot
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FMargin Padding;

    // Fill stretches the child over the space left inside the padding. UScaleBoxSlot and
    // UButtonSlot replace this in their constructors, so a new default here does not reach them.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EHorizontalAlignment HorizontalAlignment = HAlign_Fill;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EVerticalAlignment VerticalAlignment = VAlign_Fill;

    void SetPadding(FMargin InPadding);
    void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
    void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);

    // Puts the content into a one-child layout widget and applies the values.
    void BuildSlot(const TSharedRef<SCompoundWidget>& Owner);
    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

private:
    // Weak, so that the slot does not keep a released layout widget alive; pin it and check the
    // result before use, since it is null before BuildSlot and after the widget is gone.
    TWeakPtr<SCompoundWidget> Owner;
};

UCLASS()
class USizeBoxSlot : public UContentSlot
{
    GENERATED_BODY()
};

UCLASS()
class UBorderSlot : public UContentSlot
{
    GENERATED_BODY()

public:
    // Runs after the base's field initialisers and so replaces the default padding: 4 on the left
    // and right, 2 at the top and bottom.
    UBorderSlot() { Padding = FMargin(4.f, 2.f); }
};

UCLASS()
class UScaleBoxSlot : public UContentSlot
{
    GENERATED_BODY()

public:
    UScaleBoxSlot()
    {
        HorizontalAlignment = HAlign_Center;
        VerticalAlignment = VAlign_Center;
    }
};

UCLASS()
class UButtonSlot : public UContentSlot
{
    GENERATED_BODY()

public:
    // Centred content keeps its desired size; with the padding, a child of 50 by 20 asks for 58 by
    // 24.
    UButtonSlot()
    {
        Padding = FMargin(4.f, 2.f);
        HorizontalAlignment = HAlign_Center;
        VerticalAlignment = VAlign_Center;
    }
};

// One child with optional fixed or bounded desired width and height.
UCLASS()
class USizeBox : public UContentWidget
{
    GENERATED_BODY()

public:
    // The flag is separate from the number so that an override of 0 can be told from no override;
    // the number alone means nothing while the flag is false.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bOverride_WidthOverride = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float WidthOverride = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bOverride_HeightOverride = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float HeightOverride = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bOverride_MinDesiredWidth = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float MinDesiredWidth = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bOverride_MinDesiredHeight = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float MinDesiredHeight = 0.f;

    // Switching this on while MaxDesiredWidth keeps its initial 0 asks for a maximum of 0, so set
    // the number along with the flag.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bOverride_MaxDesiredWidth = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float MaxDesiredWidth = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bOverride_MaxDesiredHeight = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float MaxDesiredHeight = 0.f;

    void SetWidthOverride(float InWidthOverride);
    void ClearWidthOverride();
    void SetHeightOverride(float InHeightOverride);
    void ClearHeightOverride();
    void SetMinDesiredWidth(float InMinDesiredWidth);
    void SetMinDesiredHeight(float InMinDesiredHeight);
    void SetMaxDesiredWidth(float InMaxDesiredWidth);
    void SetMaxDesiredHeight(float InMaxDesiredHeight);
    // The box's padding (that of its child's slot).
    void SetPadding(FMargin InPadding);

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    UClass* GetSlotClass() const override;
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;
    TSharedRef<SWidget> RebuildWidget() override;

private:
    // Null until the widget is built, so code reached from a setter has to check it before use;
    // the fields above keep the values until then.
    TSharedPtr<SBox> MySizeBox;
};

// One child on a brush, tinted by BrushColor; ContentColorAndOpacity tints the child.
UCLASS()
class UBorder : public UContentWidget
{
    GENERATED_BODY()

public:
    // UPanelWidget's constructor has already set SelfHitTestInvisible; this body runs later and
    // wins, so the border's own area takes hits as well as its child.
    UBorder() { Visibility = ESlateVisibility::Visible; }

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateBrush Background;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor BrushColor = FLinearColor(1.f, 1.f, 1.f, 1.f);

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor ContentColorAndOpacity = FLinearColor(1.f, 1.f, 1.f, 1.f);

    // UBorderSlot has its own padding and alignments that begin with the same values (4 and 2,
    // fill), so a default changed here needs the same change there.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FMargin Padding = FMargin(4.f, 2.f);

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EHorizontalAlignment HorizontalAlignment = HAlign_Fill;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EVerticalAlignment VerticalAlignment = VAlign_Fill;

    void SetBrush(const FSlateBrush& InBrush);
    void SetBrushFromTexture(class UTexture2D* Texture);
    void SetBrushFromMaterial(class UMaterialInterface* Material);
    void SetBrushColor(FLinearColor InBrushColor);
    void SetContentColorAndOpacity(FLinearColor InContentColorAndOpacity);
    void SetPadding(FMargin InPadding);
    void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
    void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    UClass* GetSlotClass() const override;
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;
    TSharedRef<SWidget> RebuildWidget() override;

private:
    TSharedPtr<SBorder> MyBorder;
};

// One child scaled to fit the space it gets.
UCLASS()
class UScaleBox : public UContentWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EStretch Stretch = EStretch::ScaleToFit;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EStretchDirection StretchDirection = EStretchDirection::Both;

    // A factor, not a percentage: 1 keeps the child's size, 2 doubles it. It counts when Stretch
    // selects user-specified scaling.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float UserSpecifiedScale = 1.f;

    void SetStretch(EStretch InStretch);
    void SetStretchDirection(EStretchDirection InStretchDirection);
    void SetUserSpecifiedScale(float InUserSpecifiedScale);

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    UClass* GetSlotClass() const override;
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;
    TSharedRef<SWidget> RebuildWidget() override;

private:
    TSharedPtr<SScaleBox> MyScaleBox;
};

// A clickable child; its events are broadcast to dynamic bindings.
UCLASS()
class UButton : public UContentWidget
{
    GENERATED_BODY()

public:
    UButton();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FButtonStyle WidgetStyle;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor ColorAndOpacity = FLinearColor(1.f, 1.f, 1.f, 1.f);

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor BackgroundColor = FLinearColor(1.f, 1.f, 1.f, 1.f);

    // A click needs both the press and the release on the button, so dragging off before letting
    // go cancels it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EButtonClickMethod ClickMethod = EButtonClickMethod::DownAndUp;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IsFocusable = true;

    UPROPERTY(BlueprintAssignable)
    FOnButtonClickedEvent OnClicked;

    UPROPERTY(BlueprintAssignable)
    FOnButtonPressedEvent OnPressed;

    UPROPERTY(BlueprintAssignable)
    FOnButtonReleasedEvent OnReleased;

    UPROPERTY(BlueprintAssignable)
    FOnButtonHoverEvent OnHovered;

    UPROPERTY(BlueprintAssignable)
    FOnButtonHoverEvent OnUnhovered;

    void SetStyle(const FButtonStyle& InStyle);
    void SetColorAndOpacity(FLinearColor InColorAndOpacity);
    void SetBackgroundColor(FLinearColor InBackgroundColor);
    void SetClickMethod(EButtonClickMethod InClickMethod);
    bool IsPressed() const;

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    UClass* GetSlotClass() const override;
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;
    TSharedRef<SWidget> RebuildWidget() override;

private:
    TSharedPtr<SButton> MyButton;
};
