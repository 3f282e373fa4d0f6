#pragma once

#include "BaseWidget.h"
#include "Components/CanvasPanel.h"
#include "CoreMinimal.h"
#include "Locations/LocationBase.h"
#include "Math/Vector.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "LocationWidget.generated.h"

class AStrategyPlayerController;
class ATessaron_GameState;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FLocationWidgetEvent, int32, Index, UCanvasPanelSlot*, CanvasPanelSlot);

// The map widget of a location, made once per location and kept by the controller.
UCLASS(Blueprintable)
class ULocationWidget : public UBaseWidget
{
    GENERATED_BODY()

public:
    ULocationWidget();

    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AStrategyPlayerController> StrategyController;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ALocationBase> Location;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ZOrder = 0;
    // Shown only while the camera's zoom step is below this: 0 never shows.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ZoomLevelToShow = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool UpdateOnDayChange = false;
    UPROPERTY(BlueprintReadWrite, Transient)
    UCanvasPanelSlot* MapHostPanelSlot = nullptr;
    UPROPERTY(BlueprintAssignable)
    FLocationWidgetEvent ZOrderChanged;

    // A widget of WidgetClass on the map host panel over the location, or over AnchorActor when
    // that is given.
    UFUNCTION(BlueprintCallable)
    static ULocationWidget* CreateLocationWidget(TSoftClassPtr<ULocationWidget> WidgetClass, ALocationBase* InLocation, FVector InOffset,
                                                 AActor* AnchorActor);
    UFUNCTION(BlueprintCallable)
    void SetupLocationWidget(ALocationBase* InLocation, FVector InOffset, AActor* AnchorActor);

    UFUNCTION(BlueprintCallable)
    void OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);
    // Raises ZOrderChanged even when the order is unchanged; content moves the widget.
    UFUNCTION(BlueprintCallable)
    void SetZOrder(int32 NewIndex);

    UFUNCTION(BlueprintNativeEvent)
    void OnFamilyChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnLocationMenuOpened(ALocationBase* InLocation);

    bool ShouldBeVisible_Implementation() const override;
    void NativeDestruct() override;
};
