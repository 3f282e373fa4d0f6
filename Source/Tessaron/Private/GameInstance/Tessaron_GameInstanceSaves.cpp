/*
 * Puts the saved rank, conflict setup and conflict states back on the campaign's state stack from
 * the records in LoadGame. Each restore function fills an FSavedState through Find and returns
 * true when that finds nothing, since a save without the state is no failure. With LoadData set, a
 * state not yet on the stack is pushed and then given its record. Without it, ranks and conflict
 * must already be on the stack, while the conflict setup is pushed without its data.
 */
#include "GameInstance/Tessaron_GameInstance.h"

#include "Conflicts/ConflictResolutionState.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "SaveUtils.h"
#include "StateBase.h"
#include "StateData.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "World.h"

namespace
{
// What one of the three saved states needs: the load's record of it, its state data and the
// campaign's state stack. False when there is nothing to restore.
struct FSavedState
{
    // Points into the save object and is no copy, so it holds only as long as LoadGame does.
    const FSaveData* Record = nullptr;
    TSoftClassPtr<AStateBase> StateClass;
    ATessaron_GameState* Stack = nullptr;
    // Null after a successful Find means that the state still has to be pushed.
    AStateBase* Active = nullptr;

    // Field picks which of the save's records to read, so one function serves all three states.
    // The members may be used only after it returns true.
    bool Find(const UTessaron_GameInstance* GameInstance, const AStrategyPlayerController* Controller, const UStateData* Data,
              const FSaveData UTessaron_SaveGame::*Field)
    {
        const UTessaron_SaveGame* Save = GameInstance->LoadGame;
        if (!Save || !IsValid(Controller) || !Data)
        {
            return false;
        }
        Record = &(Save->*Field);
        // Text in either part makes the record count. SaveStateRecord clears the record of a state
        // that was not there at save time.
        if (Record->Single.IsEmpty() && Record->Array.IsEmpty())
        {
            return false;
        }
        UWorld* World = Controller->GetWorld();
        Stack = World ? World->GetGameState<ATessaron_GameState>() : nullptr;
        if (!Stack)
        {
            return false;
        }
        StateClass = Data->StateClass;
        Active = Stack->GetState(StateClass);
        return true;
    }

    // Needs a successful Find, as Stack is null before it. The stack is asked again because
    // SetCurrentState's result serves only as a yes or no.
    AStateBase* Push()
    {
        return Stack->SetCurrentState(StateClass, false) ? Stack->GetState(StateClass) : nullptr;
    }

    // Save must be the object that Find read, because Record points into it.
    void Load(AStateBase* State, const UTessaron_SaveGame* Save) const
    {
        USaveUtils::LoadData(State, *Record, Save->RestoredObjects, false);
    }
};
} // namespace

bool UTessaron_GameInstance::RestoreRanksState(AStrategyPlayerController* Controller, bool LoadData, FString& OutError)
{
    FSavedState Saved;
    // The controller is tested here as well as in Find, because the argument reads its RankData
    // before Find runs.
    if (!Saved.Find(this, Controller, Controller ? Controller->RankData : nullptr, &UTessaron_SaveGame::Ranks))
    {
        return true;
    }
    if (Saved.Active)
    {
        if (LoadData)
        {
            Saved.Load(Saved.Active, LoadGame);
        }
        return true;
    }
    // Without LoadData no state is pushed, so one that is still absent is an error.
    if (!LoadData)
    {
        OutError = "Failed to get rank state data!";
        return false;
    }
    AStateBase* State = Saved.Push();
    if (!State)
    {
        OutError = "Failed to set rank state data!";
        return false;
    }
    if (!Cast<ATessaron_StateBase>(State))
    {
        OutError = "Failed to get ATessaron_StateBase!";
        return false;
    }
    Saved.Load(State, LoadGame);
    return true;
}

// Has no error text and returns true on every path: after a failed push State is null, the cast
// fails and the load is skipped.
bool UTessaron_GameInstance::RestoreConflictResolutionSetupState(AStrategyPlayerController* Controller, bool LoadData)
{
    FSavedState Saved;
    if (!Saved.Find(this, Controller, Controller ? Controller->ConflictResolutionSetupData : nullptr,
                    &UTessaron_SaveGame::ConflictResolutionSetup))
    {
        return true;
    }
    if (Saved.Active)
    {
        if (LoadData)
        {
            Saved.Load(Saved.Active, LoadGame);
        }
        return true;
    }
    AStateBase* State = Saved.Push();
    if (LoadData && Cast<ATessaron_StateBase>(State))
    {
        Saved.Load(State, LoadGame);
    }
    return true;
}

bool UTessaron_GameInstance::RestoreConflictResolutionState(AStrategyPlayerController* Controller, bool LoadData, FString& OutError)
{
    FSavedState Saved;
    if (!Saved.Find(this, Controller, Controller ? Controller->ConflictResolutionData : nullptr,
                    &UTessaron_SaveGame::ConflictResolution))
    {
        return true;
    }
    AStateBase* State = Saved.Active;
    if (!State)
    {
        if (!LoadData)
        {
            const AStateBase* Current = Saved.Stack->GetCurrentState();
            const int32 Count = Saved.Stack->GetActiveStatesCount();
            // Get does not load the class, so a class not in memory shows as "NULL" in the
            // message.
            UClass* Class = Saved.StateClass.Get();
            OutError = FString::Printf(
                "Failed to get conflict resolution state data from \"%s\" with %d activate states, is in default state: %s, Current state \"%s\"!",
                Class ? *Class->GetName() : "NULL", Count, Count == 1 ? "YES" : "NO", Current ? *Current->GetName() : "NULL");
            return false;
        }
        // The conflict state goes on top of a default state; pushed onto an empty stack it would
        // become the bottom one.
        if (Saved.Stack->GetActiveStatesCount() == 0 || !Saved.Stack->GetCurrentState())
        {
            OutError = "No default state yet!";
            return false;
        }
        State = Saved.Push();
        if (!State)
        {
            OutError = "Failed to set conflict resolution state data!";
            return false;
        }
        if (!Cast<ATessaron_StateBase>(State))
        {
            OutError = "Failed to get ATessaron_StateBase!";
            return false;
        }
    }
    // The first pass gives the conflict state its saved fields, the second binds its playgrounds.
    if (LoadData)
    {
        Saved.Load(State, LoadGame);
        return true;
    }
    AConflictResolutionState* Conflict = Cast<AConflictResolutionState>(State);
    // A state of another class has nothing to bind and counts as restored.
    return !Conflict || Conflict->RestoreConflict(this, Controller, OutError);
}
