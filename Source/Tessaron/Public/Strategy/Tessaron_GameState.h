#pragma once

#include "CoreMinimal.h"
#include "VerdanholmStates_GameState.h"
#include "Tessaron_GameState.generated.h"

class ATutorialStepState;
class UTessaron_GameInstance;

// The campaign's game state: the state stack of the campaign map, its clock and calendar, the
// daily family and rank work, and the records and queries every screen reads.
UCLASS()
class ATessaron_GameState : public AVerdanholmStates_GameState
{
    GENERATED_BODY()

public:
    // Tutorial steps: after every push or pop the startable step with the highest priority
    // starts, one step at a time; buttons of the interface start the steps made for them.
    UFUNCTION(BlueprintCallable)
    void CheckTutorials();
    // Whether the step may start from its button; with InTrigger it is pushed as well.
    UFUNCTION(BlueprintCallable)
    bool TriggerTutorialFromButton(TSoftClassPtr<ATutorialStepState> InTutorial, bool InTrigger);
    // The finished step that would start now if it were re-armed; empty when none.
    UFUNCTION(BlueprintCallable)
    TSoftClassPtr<ATutorialStepState> HasTriggeredTutorials();
    UFUNCTION(BlueprintPure)
    bool IsInTutorialState() const;
    UFUNCTION(BlueprintCallable)
    bool RetriggerTutorial(TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION(BlueprintCallable)
    bool RetriggerAllTutorialsInState();
    void OnStateAddedOrRemoved() override;
    // The startable step of the highest priority among the finished or the unfinished ones;
    // equal priorities go to the first in the asset manager's order.
    TSoftClassPtr<ATutorialStepState> FindTutorialToTrigger(UTessaron_GameInstance* InGameInstance, bool Finished);

private:
    UTessaron_GameInstance* GetTutorialGameInstance() const;

public:
};
