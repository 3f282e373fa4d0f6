/*
 * Supplies the widget and object classes that tests use in place of real ones. Their hook
 * overrides count calls or store arguments in public fields, so a test can drive a widget and then
 * compare counts and sequences. Nothing here clears those fields, so the numbers keep rising when
 * a widget is set up again, as after pooling. The canvas-based types instead hold the panels and
 * images that other widgets are laid out in or point at.
 */
#pragma once

#include "ArrowWidget.h"
#include "BaseWidget.h"
#include "Blueprint/DragDropOperation.h"
#include "Blueprint/UserWidget.h"
#include "ButtonBaseWidget.h"
#include "Components/CanvasPanel.h"
#include "Components/Image.h"
#include "Components/WidgetSwitcher.h"
#include "CoreMinimal.h"
#include "DirectionalArrowWidget.h"
#include "HostWidget.h"
#include "KeyHintBase.h"
#include "MainMenuWidget.h"
#include "WidgetTestTypes.generated.h"

// A pooled widget with state of its own; counts its constructs.
UCLASS()
class UPoolTestWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    int32 State = 0;

    int32 Constructs = 0;

    void NativeConstruct() override
    {
        Super::NativeConstruct();
        // Counted per construct, not per object: an instance constructed a second time after
        // pooling reads 2.
        ++Constructs;
    }
};

// Derives from the other pool widget, so a cast to that base succeeds here too; only a comparison
// of the exact class tells the two apart.
UCLASS()
class UPoolTestOtherWidget : public UPoolTestWidget
{
    GENERATED_BODY()
};

UCLASS()
class UPoolTestObject : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    int32 Value = 0;
};

// As with the widgets, this is also a UPoolTestObject, so a lookup that accepts subclasses would
// confuse the two.
UCLASS()
class UPoolTestOtherObject : public UPoolTestObject
{
    GENERATED_BODY()
};

// A world widget 40 x 20 units large that records what it is told.
UCLASS()
class UWorldTestWidget : public UBaseWidget
{
    GENERATED_BODY()

public:
    // The answer given by ShouldBeVisible. Changing it has no effect until the base class asks
    // again, for example in a refresh.
    bool Wanted = true;
    bool Interactive = true;
    int32 Setups = 0;
    int32 Updates = 0;
    // One entry per call, in order, so {false} means the widget was told once that it is hidden
    // and never that it is shown.
    TArray<bool> VisibleChanges;

    void NativeOnInitialized() override;
    bool IsInteractive() override { return Interactive; }
    bool ShouldBeVisible_Implementation() const override { return Wanted; }
    void OnSetup_Implementation() override { ++Setups; }
    void OnUpdate_Implementation() override { ++Updates; }
    void OnIsVisibleChanged_Implementation(bool IsVisible) override { VisibleChanges.Add(IsVisible); }
};

// A host widget that lays its children out on a canvas.
UCLASS()
class UCanvasTestHostWidget : public UHostWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UCanvasPanel* Canvas = nullptr;

    void NativeOnInitialized() override;
    void AddWidget_Implementation(UUserWidget* Widget, int32 zOrder) override;
    UWidget* GetChildParent_Implementation() override { return Canvas; }
};

// Targets for arrows: boxes on a canvas, and a switcher with two pages of one box each.
UCLASS()
class UArrowTargetsWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UCanvasPanel* Canvas = nullptr;

    UPROPERTY()
    UWidgetSwitcher* Pages = nullptr;

    UPROPERTY()
    UImage* FirstPage = nullptr;

    UPROPERTY()
    UImage* SecondPage = nullptr;

    void NativeOnInitialized() override;
    // A box of Size at Position (layout units) on the canvas.
    UImage* AddBox(FVector2D Position, FVector2D Size);
};

// An arrow 60 x 30 units large, its head 10 units deep.
UCLASS()
class UArrowTestWidget : public UArrowWidget
{
    GENERATED_BODY()

public:
    TArray<EArrowWidgetPosition> Changes;
    int32 Setups = 0;

    UArrowTestWidget() { ArrowSize = FVector2D(10.f, 10.f); }
    void NativeOnInitialized() override;
    void OnSetup_Implementation() override { ++Setups; }
    // Stores the position as it stands during the call; a second call with the same position would
    // add a second entry.
    void OnArrowPositionChanged_Implementation() override { Changes.Add(ArrowPosition); }
};

UCLASS()
class UDirectionalArrowTestWidget : public UDirectionalArrowWidget
{
    GENERATED_BODY()

public:
    int32 Changes = 0;

    void NativeOnInitialized() override;
    void OnArrowPositionChanged_Implementation() override { ++Changes; }
};

UCLASS()
class UKeyHintTestWidget : public UKeyHintBase
{
    GENERATED_BODY()

public:
    FKey ShownKey;
    // Starts true, so a true value does not prove that OnAction ran; Actions does.
    bool ShownBound = true;
    int32 Actions = 0;
    TArray<float> Sizes;

    void OnAction_Implementation(FKey Key, bool IsBound) override
    {
        ShownKey = Key;
        ShownBound = IsBound;
        ++Actions;
    }
    void OnSize_Implementation(float InSize) override { Sizes.Add(InSize); }
};

UCLASS()
class UButtonTestWidget : public UButtonBaseWidget
{
    GENERATED_BODY()

public:
    TArray<FString> Shown;
    int32 Clicks = 0;
    TArray<int32> Broadcasts;

    void OnSetText_Implementation(FText Text) override { Shown.Add(Text.ToString()); }
    void OnClicked_Implementation() override { ++Clicks; }
    // A dynamic delegate finds its handler by name through reflection, so the handler has to be a
    // UFUNCTION.
    UFUNCTION()
    void HearClick(int32 InIndex) { Broadcasts.Add(InIndex); }
};

UCLASS()
class UMainMenuTestWidget : public UMainMenuWidget
{
    GENERATED_BODY()

public:
    int32 Setups = 0;
    int32 Closes = 0;

    void OnSetup_Implementation() override { ++Setups; }
    void OnClose_Implementation() override
    {
        // Counted before the base class closes the menu, so the number is already up for whatever
        // that call sets off.
        ++Closes;
        Super::OnClose_Implementation();
    }
};

// Hears drag operations: "<Event>:<operation tag>" in order.
UCLASS()
class UDragTestListener : public UObject
{
    GENERATED_BODY()

public:
    // The three handlers share this list, which keeps the order across kinds of event: a drag and
    // then a drop of an operation tagged A gives "Drag:A", "Drop:A".
    TArray<FString> Events;

    UFUNCTION()
    void HearDrop(UDragDropOperation* Operation) { Events.Add("Drop:" + Operation->Tag); }
    UFUNCTION()
    void HearCancel(UDragDropOperation* Operation) { Events.Add("Cancel:" + Operation->Tag); }
    UFUNCTION()
    void HearDrag(UDragDropOperation* Operation) { Events.Add("Drag:" + Operation->Tag); }

    // An operation that reports to this listener, with a 40 x 20 drag visual.
    UDragDropOperation* MakeOperation(AInputController* Controller, const char* Tag);
};
