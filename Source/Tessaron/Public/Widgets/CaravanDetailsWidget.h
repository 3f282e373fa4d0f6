#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/WidgetWithTooltipBase.h"
#include "CaravanDetailsWidget.generated.h"

class ALocationBase;
class ATessaron_GameState;
class UCaravanBase;
class UPanelWidget;

// One caravan in a location's caravan list.
UCLASS(Blueprintable)
class UCaravanDetailsWidget : public UWidgetWithTooltipBase
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UCaravanBase> Caravan;

    // A new widget in Parent, kept by the local strategy controller.
    UFUNCTION(BlueprintCallable)
    static UCaravanDetailsWidget* CreateCaravanDetailsWidget(UPanelWidget* Parent, TSoftClassPtr<UCaravanDetailsWidget> WidgetClass,
                                                             UCaravanBase* InCaravan);
    UFUNCTION(BlueprintCallable)
    void Update();

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();

    void NativeDestruct() override;
};

// The caravans of a location; any number of changes in a frame refresh it once, next tick.
UCLASS(Blueprintable)
class UCaravanDetailsList : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ALocationBase> Location;
    // A dropped widget's place goes to the last one: the order is not kept.
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UCaravanDetailsWidget*> CaravanWidgets;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool ShouldUpdate = false;

    UFUNCTION(BlueprintCallable)
    bool CreateList(UPanelWidget* Parent, TSoftClassPtr<UCaravanDetailsWidget> WidgetClass, TArray<UCaravanBase*> InCaravans);
    UFUNCTION(BlueprintCallable)
    void DestroyList();
    UFUNCTION(BlueprintCallable)
    void MarkUpdate();
    UFUNCTION(BlueprintCallable)
    void OnStartedTravelling(UCaravanBase* Caravan);
    UFUNCTION(BlueprintCallable)
    void SetLocation(ALocationBase* InLocation);
    UFUNCTION(BlueprintCallable)
    void SetupPointers();

    UFUNCTION(BlueprintNativeEvent)
    void Update();

    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void NativeDestruct() override;
};
