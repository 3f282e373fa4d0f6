#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "MainMenuWidget.generated.h"

class AInputController;
class UBasicSettings_GameInstance;

// The main menu. The controller makes it, places it in the screen host widget and tells it
// when to close. It can hold one override widget that the next Back press closes first.
UCLASS()
class UMainMenuWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AInputController> InputController;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UBasicSettings_GameInstance> GameInstance;

    TWeakObjectPtr<UUserWidget> OverrideWidget;

    UFUNCTION(BlueprintCallable)
    void SetOverrideBackButtonWidget(UUserWidget* InWidget) { OverrideWidget = InWidget; }
    // True when the override widget was shown and has been closed (the Back press is used).
    UFUNCTION(BlueprintCallable)
    bool OverrideBackButton();

    // Raised by the controller once the menu is set up.
    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    // The controller closes the menu; the native part removes it from its parent.
    UFUNCTION(BlueprintNativeEvent)
    void OnClose();
};
