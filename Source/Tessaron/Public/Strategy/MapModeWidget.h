#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "MapModeWidget.generated.h"

class AFiefdom;
class AStrategyPlayerController;
class ATessaron_GameState;
class ATessaron_StateBase;
class UMapModeBase;
class UPanelWidget;

// The base of the widgets a map mode shows: on each fiefdom and as the mode's information panel.
// Content classes give them their look.
UCLASS(Blueprintable)
class UMapModeWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UMapModeBase> MapMode;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AFiefdom> Fiefdom;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_StateBase> CurrentState;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AStrategyPlayerController> PlayerController;

    // The panel of the map mode in InParent: Current again while it shows that mode, else a
    // new one from the pool (the fiefdom panel with a fiefdom, the information panel without).
    UFUNCTION(BlueprintCallable)
    static UMapModeWidget* CreateMapModeWidget(UMapModeBase* InMapMode, UMapModeWidget* Current, UPanelWidget* InParent, AFiefdom* InFiefdom);
    UFUNCTION(BlueprintCallable)
    void Update();

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();

private:
    void RefreshCurrentState();
};
