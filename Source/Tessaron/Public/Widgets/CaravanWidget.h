#pragma once

#include "BaseWidget.h"
#include "CoreMinimal.h"
#include "Map/CaravanVisualizer.h"
#include "Math/Vector.h"
#include "UObject/WeakObjectPtr.h"
#include "CaravanWidget.generated.h"

class AStrategyPlayerController;
class UCaravanBase;

// The map widget over a caravan's visualizer. Pooled by the controller: a reused widget is bound
// afresh to its new visualizer.
UCLASS(Blueprintable)
class UCaravanWidget : public UBaseWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AStrategyPlayerController> StrategyController;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ACaravanVisualizer> CaravanVisualizer;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UCaravanBase> Caravan;
    UPROPERTY(BlueprintReadWrite, Transient)
    FName TooltipID;

    // A widget of WidgetClass on the map host panel, over the visualizer.
    UFUNCTION(BlueprintCallable)
    static UCaravanWidget* CreateCaravanWidget(TSubclassOf<UCaravanWidget> WidgetClass, ACaravanVisualizer* Visualizer, FVector InOffset);
    // Map host z-order of a caravan's widget: armies above other caravans, the player's above
    // the others of their kind.
    static int32 GetCaravanZOrder(const UCaravanBase& InCaravan);

    UFUNCTION(BlueprintCallable)
    void SetCaravanVisualizer(ACaravanVisualizer* Visualizer, FVector InOffset);

    bool ShouldBeVisible_Implementation() const override;
    void NativeDestruct() override;
};
