/*
 * Decides which tutorial step should run and puts it on the state stack. A change of states leads
 * through CheckTutorials to FindTutorialToTrigger, which searches the loaded state assets for the
 * startable step with the highest priority. Buttons take a separate path that names the step
 * directly, and the retrigger calls are passed on to the game instance.
 */
#include "Strategy/Tessaron_GameState.h"

#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "StateData.h"
#include "Strategy/TutorialStepState.h"

UTessaron_GameInstance* ATessaron_GameState::GetTutorialGameInstance() const
{
    UTessaron_GameInstance* Instance = Cast<UTessaron_GameInstance>(GameInstance.Get());
    return IsValid(Instance) ? Instance : nullptr;
}

// Listeners hear of the change before a tutorial can be started in response to it.
void ATessaron_GameState::OnStateAddedOrRemoved()
{
    OnStateChanged.Broadcast();
    CheckTutorials();
}

void ATessaron_GameState::CheckTutorials()
{
    // A tutorial on top of the stack holds back the next one until a later check.
    if (!InitializationComplete || IsInTutorialState())
    {
        return;
    }
    const TSoftClassPtr<ATutorialStepState> Step = FindTutorialToTrigger(GetTutorialGameInstance(), false);
    if (!Step.IsNull())
    {
        SetCurrentState(Step, false);
    }
}

// Finished selects which group is searched: false looks for steps not yet finished, true for those
// already finished.
TSoftClassPtr<ATutorialStepState> ATessaron_GameState::FindTutorialToTrigger(UTessaron_GameInstance* InGameInstance, bool Finished)
{
    if (!InGameInstance || UTessaron_GameInstance::GetDisableTutorials())
    {
        return nullptr;
    }
    TSoftClassPtr<ATutorialStepState> Best;
    // Starting at 0 with a strict comparison means a step needs a priority of at least 1, and on a
    // tie the first one found wins. Priorities 5, 5 and 3 give the first 5.
    int32 BestPriority = 0;
    TArray<UStateData*> LoadedStates;
    UTessaron_AssetManager::GetAllLoadedStates(LoadedStates);
    for (UStateData* Data : LoadedStates)
    {
        // An asset without a usable class (a mod may bring one) is reported by the asset and skipped.
        UClass* Class = Data->LoadStateClass();
        if (!Class || !Class->IsChildOf(ATutorialStepState::StaticClass()) || HasStateActive(Data->StateClass))
        {
            continue;
        }
        const TSoftClassPtr<ATutorialStepState> Reference(Class);
        if (InGameInstance->HasFinishedTutorial(Reference) != Finished)
        {
            continue;
        }
        // The conditions are read from the class default object, so no step has to be spawned just
        // to ask. The IsChildOf test above makes the checked cast valid.
        const ATutorialStepState* Step = CastChecked<ATutorialStepState>(Class->GetDefaultObject());
        if (Step->TutorialPriority > BestPriority && Step->CanTutorialStart(this, InGameInstance, false))
        {
            BestPriority = Step->TutorialPriority;
            Best = Reference;
        }
    }
    return Best;
}

// With InTrigger false this only answers whether the step could start, and changes no state.
bool ATessaron_GameState::TriggerTutorialFromButton(TSoftClassPtr<ATutorialStepState> InTutorial, bool InTrigger)
{
    if (IsActorBeingDestroyed() || InTutorial.IsNull())
    {
        return false;
    }
    UClass* Class = InTutorial.LoadSynchronous();
    if (!Class || !CastChecked<ATutorialStepState>(Class->GetDefaultObject())->CanTutorialStart(this, GetTutorialGameInstance(), true))
    {
        return false;
    }
    if (!InTrigger)
    {
        return true;
    }
    return SetTessaronState(InTutorial, false) != nullptr;
}

// Returns the best finished step that could start now, or null when there is none or no live state
// is on top.
TSoftClassPtr<ATutorialStepState> ATessaron_GameState::HasTriggeredTutorials()
{
    if (ActiveStates.IsEmpty() || !LiveState(ActiveStates.Last()))
    {
        return nullptr;
    }
    return FindTutorialToTrigger(GetTutorialGameInstance(), true);
}

bool ATessaron_GameState::IsInTutorialState() const
{
    return !ActiveStates.IsEmpty() && Cast<ATutorialStepState>(LiveState(ActiveStates.Last())) != nullptr;
}

bool ATessaron_GameState::RetriggerTutorial(TSoftClassPtr<ATutorialStepState> InTutorial)
{
    UTessaron_GameInstance* Instance = GetTutorialGameInstance();
    return Instance && Instance->RetriggerTutorial(InTutorial);
}

bool ATessaron_GameState::RetriggerAllTutorialsInState()
{
    UTessaron_GameInstance* Instance = GetTutorialGameInstance();
    return Instance && Instance->RetriggerAllTutorialsInState(this);
}
