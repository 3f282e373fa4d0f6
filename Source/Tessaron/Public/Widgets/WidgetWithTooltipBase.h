#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "WidgetWithTooltipBase.generated.h"

class AStrategyPlayerController;

// A game widget that owns one tooltip and closes it when it is destroyed.
UCLASS(Blueprintable)
class UWidgetWithTooltipBase : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AStrategyPlayerController> StrategyController;
    // The ID of the tooltip this widget opened; none when it opened none.
    FName TooltipID;

    // Takes the first local player controller when it is a live strategy controller.
    UFUNCTION(BlueprintCallable)
    void SetupStrategyController();

    void NativeDestruct() override;
};
