/*
 * Tracks tutorial steps in two lists: FinishedTutorials for those done,
 * PreviouslyFinishedTutorials for those done once and then rearmed. Finishing a step moves its
 * class into the first list and retriggering moves it into the second, so these functions keep a
 * class in one list at a time.
 */
#include "GameInstance/Tessaron_GameInstance.h"

#include "Strategy/Tessaron_GameState.h"
#include "Strategy/TutorialStepState.h"

bool UTessaron_GameInstance::FinishTutotorial(UClass* InState)
{
    // Anything but a tutorial step would only leave an entry that never matches in the save.
    if (!InState || !InState->IsChildOf(ATutorialStepState::StaticClass()))
    {
        return false;
    }
    const TSoftClassPtr<ATutorialStepState> Reference(InState);
    if (FinishedTutorials.Contains(Reference))
    {
        return false;
    }
    FinishedTutorials.Add(Reference);
    PreviouslyFinishedTutorials.Remove(Reference);
    return true;
}

bool UTessaron_GameInstance::HasFinishedTutorial(TSoftClassPtr<ATutorialStepState> TutorialClass) const
{
    return FinishedTutorials.Contains(TutorialClass);
}

bool UTessaron_GameInstance::HasPreviouslyFinishedTutorial(TSoftClassPtr<ATutorialStepState> TutorialClass) const
{
    // A rearmed step still counts here, while HasFinishedTutorial already says false for it.
    return FinishedTutorials.Contains(TutorialClass) || PreviouslyFinishedTutorials.Contains(TutorialClass);
}

bool UTessaron_GameInstance::RetriggerTutorial(TSoftClassPtr<ATutorialStepState> InTutorial)
{
    for (int32 Index = FinishedTutorials.Num() - 1; Index >= 0; --Index)
    {
        if (FinishedTutorials[Index] == InTutorial)
        {
            // The entry is copied before RemoveAt, which ends the life of the element it is read
            // from.
            PreviouslyFinishedTutorials.AddUnique(FinishedTutorials[Index]);
            FinishedTutorials.RemoveAt(Index);
            return true;
        }
    }
    return false;
}

bool UTessaron_GameInstance::RetriggerAllTutorialsInState(ATessaron_GameState* InGameState)
{
    bool Rearmed = false;
    // Runs backwards because RemoveAt shifts later entries down, and a forward walk would skip one
    // after each removal.
    for (int32 Index = FinishedTutorials.Num() - 1; Index >= 0; --Index)
    {
        UClass* Class = FinishedTutorials[Index].LoadSynchronous();
        // The class default object answers, so no step is spawned. A class that fails to load
        // stays finished.
        if (Class && CastChecked<ATutorialStepState>(Class->GetDefaultObject())->CanTutorialStart(InGameState, this, false))
        {
            PreviouslyFinishedTutorials.AddUnique(FinishedTutorials[Index]);
            FinishedTutorials.RemoveAt(Index);
            Rearmed = true;
        }
    }
    return Rearmed;
}
