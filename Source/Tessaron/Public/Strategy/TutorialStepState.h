#pragma once

#include "CoreMinimal.h"
#include "Strategy/Tessaron_StateBase.h"
#include "TutorialStepState.generated.h"

class ATessaron_GameState;
class UTessaron_GameInstance;

// One step of the tutorial, pushed on top of the screen it explains. Closing it records it as
// finished, so the automatic search does not start it again until it is re-armed.
UCLASS()
class ATutorialStepState : public ATessaron_StateBase
{
    GENERATED_BODY()

public:
    ATutorialStepState();

    // Higher wins among startable steps; the automatic search needs more than 0.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 TutorialPriority = 1;

    // Starts only from its interface button, never by itself; and only such steps start there.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool OnlyFromPressingButton = false;

    // Must be finished first; the first one is where SwitchStateToPreviousTutorial goes back to.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<TSoftClassPtr<ATutorialStepState>> RequiredPreviousTutorials;

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<TSoftClassPtr<AStateBase>> DisallowedCurrentStates;

    // The step starts only over one of these; none listed means never.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<TSoftClassPtr<AStateBase>> AllowedCurrentStates;

    // Closing the step does not record it as finished.
    UPROPERTY(EditDefaultsOnly, BlueprintReadWrite)
    bool SkipFinishTutorial = false;

    // The step's own last word on whether it may start.
    UFUNCTION(BlueprintNativeEvent)
    bool CanTrigger(ATessaron_GameState* InGameState, UTessaron_GameInstance* InGameInstance) const;

    // Re-arms the first required step and this one, then closes this step so that the tutorial
    // check can start the previous one again.
    UFUNCTION(BlueprintCallable)
    bool SwitchStateToPreviousTutorial();

    bool GetIsTutorialState() const override { return true; }
    void Deactivate() override;

    // Whether this step (a class default object) may start now over the game state's current
    // state: asked with FromButton set by the interface button, unset by the automatic search.
    bool CanTutorialStart(ATessaron_GameState* InGameState, UTessaron_GameInstance* InGameInstance, bool FromButton) const;
};
