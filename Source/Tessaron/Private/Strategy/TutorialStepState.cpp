/*
 * Decides whether a tutorial step may start, and reports it finished when it closes.
 * CanTutorialStart applies the fixed conditions before asking the overridable CanTrigger. Stepping
 * back goes through SwitchStateToPreviousTutorial, which sets SkipFinishTutorial so that
 * Deactivate does not record the abandoned step as finished.
 */
#include "Strategy/TutorialStepState.h"

#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/Tessaron_GameState.h"
#include "VerdanholmStates_PlayerController.h"

namespace
{
// Matches the exact class only: a subclass of a listed state does not count, and a null class is
// in no list.
bool ListsClass(const TArray<TSoftClassPtr<AStateBase>>& Classes, const UClass* Class)
{
    return Class && Classes.Contains(TSoftClassPtr<AStateBase>(Class));
}
} // namespace

ATutorialStepState::ATutorialStepState()
{
    DisallowBackButton = true;
}

bool ATutorialStepState::CanTrigger_Implementation(ATessaron_GameState* InGameState, UTessaron_GameInstance* InGameInstance) const
{
    return true;
}

bool ATutorialStepState::CanTutorialStart(ATessaron_GameState* InGameState, UTessaron_GameInstance* InGameInstance, bool FromButton) const
{
    // The two flags must agree, so a button-only tutorial refuses an automatic start and an
    // automatic one refuses the button.
    if (FromButton != OnlyFromPressingButton)
    {
        return false;
    }
    for (const TSoftClassPtr<ATutorialStepState>& Required : RequiredPreviousTutorials)
    {
        if (!InGameInstance || !InGameInstance->HasFinishedTutorial(Required))
        {
            return false;
        }
    }
    const AStateBase* Top = InGameState && !InGameState->ActiveStates.IsEmpty() ? AVerdanholmStates_GameState::LiveState(InGameState->ActiveStates.Last()) : nullptr;
    const UClass* Current = Top ? Top->GetClass() : nullptr;
    // With no live top state Current is null and the allowed list cannot match, so the tutorial
    // does not start. An empty allowed list has the same effect, and a class in both lists is
    // refused.
    if (ListsClass(DisallowedCurrentStates, Current) || !ListsClass(AllowedCurrentStates, Current))
    {
        return false;
    }
    return CanTrigger(InGameState, InGameInstance);
}

bool ATutorialStepState::SwitchStateToPreviousTutorial()
{
    if (AVerdanholmStates_PlayerController* Controller = StatesController.Get())
    {
        Controller->RemoveArrowWidgets();
    }
    if (RequiredPreviousTutorials.IsEmpty())
    {
        return false;
    }
    if (UTessaron_GameInstance* Instance = Cast<UTessaron_GameInstance>(GameInstance.Get()))
    {
        Instance->RetriggerTutorial(TSoftClassPtr<ATutorialStepState>(RequiredPreviousTutorials[0].Get()));
        Instance->RetriggerTutorial(TSoftClassPtr<ATutorialStepState>(GetClass()));
    }
    // Must be set before RemoveState, because Deactivate reads it when deciding whether to report
    // the step as finished.
    SkipFinishTutorial = true;
    RemoveState();
    return true;
}

void ATutorialStepState::Deactivate()
{
    // A step that never ran or already closed is not finished again.
    if (IsActive)
    {
        if (AVerdanholmStates_PlayerController* Controller = StatesController.Get())
        {
            Controller->RemoveArrowWidgets();
        }
        UTessaron_GameInstance* Instance = Cast<UTessaron_GameInstance>(GameInstance.Get());
        if (!SkipFinishTutorial && Instance)
        {
            Instance->FinishTutotorial(GetClass());
        }
    }
    ATessaron_StateBase::Deactivate();
}
