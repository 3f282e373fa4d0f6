#pragma once

#include "CoreMinimal.h"
#include "SettingsWidget.h"
#include "UObject/WeakObjectPtr.h"
#include "MainMenuWidget.generated.h"

// The main menu. The controller makes it and puts it in the screen host widget. One widget
// opened from the menu may be its override widget: the next Back press closes that first.
UCLASS()
class UMainMenuWidget : public USettingsWidget
{
    GENERATED_BODY()

public:
    TWeakObjectPtr<UUserWidget> OverrideWidget;

    UFUNCTION(BlueprintCallable)
    void SetOverrideBackButtonWidget(UUserWidget* InWidget) { OverrideWidget = InWidget; }
    // True when the Back press was used: a live, visible override widget was closed. A
    // collapsed or hidden one stays.
    UFUNCTION(BlueprintCallable)
    bool OverrideBackButton();

    // Raised by the controller once the menu is made.
    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    // Raised by the controller when the menu closes with the HUD shown; the native part takes
    // the menu out of its parent.
    UFUNCTION(BlueprintNativeEvent)
    void OnClose();
};
