#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "Strategy/MapModeWidget.h"
#include "CampaignMapModeWidgets.generated.h"

class ATessaron_GameState;
class UCampaignMapModeList;
class UMapModeData;

// The active mode's panel on the map screen: its "ModeTitle", its "ModeDescription" and, in the
// "Legend" box, a row per colour it gives (a swatch in the province's colour and its meaning).
UCLASS()
class UCampaignMapModeInfoPanel : public UMapModeWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
};

// On a fiefdom's map widget while a mode is active: what the mode says of the fiefdom, in
// "FiefdomText".
UCLASS()
class UCampaignMapModeFiefdomPanel : public UMapModeWidget
{
    GENERATED_BODY()

public:
    void OnUpdate_Implementation() override;
};

// Hears one mode button's click and switches that mode on its list.
UCLASS()
class UCampaignMapModeClick : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(Transient)
    TWeakObjectPtr<UCampaignMapModeList> List;
    UPROPERTY(Transient)
    int32 Index = 0;

    UFUNCTION()
    void Clicked();
};

// The map screen's row of map modes, highest priority first, a button each in the "ModeButtons"
// box: a click turns its mode on, or off when it is the active one; the active mode's title
// shows in SelectedColor.
UCLASS()
class UCampaignMapModeList : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor TextColor = FSlateColor(FLinearColor(0.93f, 0.87f, 0.74f, 1.f));
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor SelectedColor = FSlateColor(FLinearColor(1.f, 0.8f, 0.3f, 1.f));

    // The modes the buttons switch, in the buttons' order.
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UMapModeData*> ShownModes;

    // Lists the loaded modes once there are any, then shows which one is active.
    void Refresh(ATessaron_GameState* InGameState);
    // The mode at Index on, or off when it is already active; false when there is none there or
    // the mode could not be turned on.
    UFUNCTION(BlueprintCallable)
    bool ToggleMode(int32 Index);

protected:
    // The modes load in a stage of their own, maybe after the screen's last update.
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
    UPROPERTY(Transient)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(Transient)
    TArray<UCampaignMapModeClick*> ModeClicks;

    void BuildButtons();
    void UpdateLook();
};
