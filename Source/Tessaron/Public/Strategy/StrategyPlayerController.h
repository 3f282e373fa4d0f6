#pragma once

#include "CoreMinimal.h"
#include "VerdanholmStates_PlayerController.h"
#include "UObject/WeakObjectPtr.h"
#include "StrategyPlayerController.generated.h"

class UTooltipWidget;
class UWidget;

// The player controller of the campaign map: it runs the loading stages, starts or restores the
// campaign, and turns the player's mouse and keys into selections and state hooks.
UCLASS()
class AStrategyPlayerController : public AVerdanholmStates_PlayerController
{
    GENERATED_BODY()

public:
    // ---- Tooltip registry (the tooltip subsystem opens and closes them) ----

    // The open tooltips by identifier, and the widgets they were opened from.
    UPROPERTY(Transient, Instanced)
    TMap<FName, UTooltipWidget*> TooltipWidgets;
    UPROPERTY(Transient)
    TMap<FName, TWeakObjectPtr<UWidget>> TooltipSources;

    // Closes every open tooltip: state changes, end of play, the main menu.
    UFUNCTION(BlueprintCallable)
    virtual void DestroyAllTooltips() {}
    // Closes the tooltip with that identifier and forgets it.
    UFUNCTION(BlueprintCallable)
    virtual void DestroyTooltip(FName ID, bool RemoveFromParent) {}
};
