#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "EventWidget.generated.h"

class AStrategyPlayerController;
class ATessaron_EventManager;
class ATessaron_GameState;
class UTessaron_GameInstance;

// The window of the player's events. It stays on the host widget for the whole game, collapsed
// until the event manager refreshes it.
UCLASS(Blueprintable)
class UEventWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_EventManager> EventManager;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AStrategyPlayerController> StrategyPlayerController;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;

    UFUNCTION(BlueprintCallable)
    static UEventWidget* CreateEventWidget(AStrategyPlayerController* InController, TSoftClassPtr<UEventWidget> WidgetClass,
                                           ATessaron_EventManager* InManager);
    // Asks the manager for a refresh when its flag is set or a player event is active.
    UFUNCTION(BlueprintCallable)
    void MarkDirtyForUpdate();
    UFUNCTION(BlueprintCallable)
    void OnMainMenuChanged(bool InMainMenu);
    UFUNCTION(BlueprintCallable)
    void OnNewActiveEvent(int32 Index);

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate(bool BecameVisible);
    UFUNCTION(BlueprintNativeEvent)
    bool ShouldBeVisible();

    void NativeDestruct() override;
};
