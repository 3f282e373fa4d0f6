#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "NotificationsWidget.generated.h"

class ATessaron_GameState;
class UNotificationsSystem;

// Shows the game state's notifications; content lays them out in OnUpdate. However many
// notifications arrive in a frame, the widget refreshes once, at its next tick.
UCLASS(Blueprintable)
class UNotificationsWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    bool ShouldUpdate = false;

    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UNotificationsSystem> NotificationsSystem;

    UFUNCTION(BlueprintCallable)
    void Setup(ATessaron_GameState* InTessaron_GameState);
    UFUNCTION(BlueprintCallable)
    void MarkDirtyForUpdate() { ShouldUpdate = true; }
    // Bound to the system's OnNotificationAdded.
    UFUNCTION()
    void NewNotification();

    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnSetup() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnUpdate() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnNewNotification() {}

protected:
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void NativeDestruct() override;
};
