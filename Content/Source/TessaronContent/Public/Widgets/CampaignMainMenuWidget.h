#pragma once

#include "CoreMinimal.h"
#include "MainMenuWidget.h"
#include "CampaignMainMenuWidget.generated.h"

class AStrategyPlayerController;

// The campaign's main menu. The layout names its buttons "ResumeButton" (closes the menu),
// "SaveButton" and "LoadButton" (the controller's save slot) and "QuitButton" (ends the game as
// closing the window does), and a "StatusText" that tells how the last save or load went.
UCLASS()
class UCampaignMainMenuWidget : public UMainMenuWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;

    // True when the slot was written.
    UFUNCTION(BlueprintCallable)
    bool SaveCampaign();
    // True when the slot was accepted: the menu closes and the saved campaign loads; a refused
    // slot leaves the menu open with the reason.
    UFUNCTION(BlueprintCallable)
    bool LoadCampaign();

    UFUNCTION()
    void OnResumeClicked();
    UFUNCTION()
    void OnSaveClicked();
    UFUNCTION()
    void OnLoadClicked();
    UFUNCTION()
    void OnQuitClicked();

private:
    AStrategyPlayerController* Controller() const;
    void SetStatus(const FString& Text);
};
