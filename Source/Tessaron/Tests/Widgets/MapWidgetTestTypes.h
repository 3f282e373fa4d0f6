#pragma once

#include "Components/CanvasPanel.h"
#include "Components/WidgetSwitcher.h"
#include "CoreMinimal.h"
#include "HostWidget.h"
#include "Widgets/DelegationConfirmWidget.h"
#include "Widgets/LocationWidget.h"
#include "MapWidgetTestTypes.generated.h"

// A map host panel: a canvas that keeps each widget's z-order on its slot.
UCLASS()
class UWidgetTestMapHost : public UHostWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UCanvasPanel* Canvas = nullptr;

    void NativeOnInitialized() override;
    void AddWidget_Implementation(UUserWidget* Widget, int32 zOrder) override;
    // The z-order the widget was added with, or -1 when it is not on the panel.
    int32 ZOrderOf(const UWidget* Widget) const;
};

// A location widget shown below zoom step 3 and refreshed every day; counts how often it was
// asked whether to show.
UCLASS()
class UWidgetTestLocationWidget : public ULocationWidget
{
    GENERATED_BODY()

public:
    UWidgetTestLocationWidget();

    mutable int32 VisibilityAsked = 0;
    TArray<int32> RaisedOrders;
    UCanvasPanelSlot* RaisedSlot = nullptr;

    bool ShouldBeVisible_Implementation() const override
    {
        ++VisibilityAsked;
        return ULocationWidget::ShouldBeVisible_Implementation();
    }
    UFUNCTION()
    void RecordZOrder(int32 Index, UCanvasPanelSlot* CanvasPanelSlot)
    {
        RaisedOrders.Add(Index);
        RaisedSlot = CanvasPanelSlot;
    }
};

// A switcher of two canvas pages; the first is active.
UCLASS()
class UWidgetTestSwitcherHost : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UWidgetSwitcher* Switcher = nullptr;
    UPROPERTY()
    UCanvasPanel* ActivePage = nullptr;
    UPROPERTY()
    UCanvasPanel* InactivePage = nullptr;

    void NativeOnInitialized() override;
};

// Logs its set-up, refreshes and closings.
UCLASS()
class UWidgetTestDelegationConfirm : public UDelegationConfirmWidget
{
    GENERATED_BODY()

public:
    TArray<FString> Log;

    void OnSetup_Implementation() override { Log.Add("Setup"); }
    void OnUpdate_Implementation() override { Log.Add("Update"); }
    UFUNCTION()
    void RecordClose(bool Confirmed) { Log.Add(Confirmed ? "Close 1" : "Close 0"); }
};
