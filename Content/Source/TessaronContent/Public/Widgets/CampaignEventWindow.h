#pragma once

#include "CoreMinimal.h"
#include "Widgets/EventWidget.h"
#include "CampaignEventWindow.generated.h"

class UCampaignEventWindow;
class UEENM_Event;

// Hears one choice button's click and hands the choice to its window.
UCLASS()
class UCampaignEventChoiceClick : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(Transient)
    TWeakObjectPtr<UCampaignEventWindow> Window;
    UPROPERTY(Transient)
    int32 Choice = 0;

    UFUNCTION()
    void Clicked();
};

// The window of the player's events: the first event that waits for the player, its title in
// "EventTitle", its text in "EventText" and one button per choice the player may take in the
// "Choices" box. A click answers the event as the AI families' answer does: the choice's outcomes
// run and the event goes; the next waiting event then shows. It sits at the bottom middle of the
// screen and is hidden while none waits or the main menu is open.
UCLASS()
class UCampaignEventWindow : public UEventWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor TextColor = FSlateColor(FLinearColor(0.93f, 0.87f, 0.74f, 1.f));

    // The event shown, and the choice each "Choices" button stands for, in their order.
    UPROPERTY(BlueprintReadOnly, Transient)
    UEENM_Event* ShownEvent = nullptr;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<int32> ShownChoices;

    // The index of the first active event that waits for the player; none when none waits.
    int32 FindPlayerEvent() const;
    // Answers the shown event with the choice; false when the event is gone or the choice is not
    // one it offers.
    UFUNCTION(BlueprintCallable)
    bool Choose(int32 Choice);

    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
    bool ShouldBeVisible_Implementation() override;

private:
    UPROPERTY(Transient)
    TArray<UCampaignEventChoiceClick*> Clicks;

    void ShowEvent(int32 Index);
};
