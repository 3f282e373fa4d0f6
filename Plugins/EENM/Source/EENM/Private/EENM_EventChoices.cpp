/*
 * Carries an active event from the choice made on it to its applied outcomes, and answers what a
 * choice weighs for AI and whether it is shown. MakeEventChoice picks the outcomes and either
 * applies them at once or leaves them for a later TriggerOutcomes. Both take a snapshot of the
 * global data before and after, and store the differences in the event's record. Records are found
 * again by event after outcomes run, because the list may have changed.
 */
#include "EENM_CurrentManager.h"
#include "EENM_Event.h"
#include "EENM_EventManager.h"
#include "EENM_TargetScript.h"
#include "EENM_Numbers.h"

TMap<FName, int32> AEENM_EventManager::SnapshotGlobalData()
{
    TMap<FName, int32> Snapshot;
    for (int32 i = 0; i < GlobalDataTypes.Num(); ++i)
    {
        const FName Name = GlobalDataTypes[i].Name;
        // When a name is listed twice, the first entry gives the value.
        if (!Snapshot.Contains(Name))
        {
            Snapshot.Add(Name, EENM_Numbers::TruncSaturated(ReadGlobalData(i)));
        }
    }
    return Snapshot;
}

void AEENM_EventManager::StoreGlobalDataChanges(FEENM_ActiveEvent& Record, const TMap<FName, int32>& Before, const TMap<FName, int32>& After)
{
    Record.GlobalDataChanges.Empty();
    // A name missing from Before counts as 0 through FindRef, and unchanged names get no entry.
    // With gold at 10 before and 25 after, the record holds 15.
    for (const TPair<FName, int32>& Entry : After)
    {
        // In 64 bits: the difference of two saturated values must not overflow.
        const int64 Change = static_cast<int64>(Entry.Value) - static_cast<int64>(Before.FindRef(Entry.Key));
        if (Change != 0)
        {
            Record.GlobalDataChanges.Add(Entry.Key, static_cast<float>(Change));
        }
    }
}

bool AEENM_EventManager::MakeEventChoice(int32 ActiveEventIndex, int32 ChoiceIndex, bool& EventCleared, bool TriggerOutcomesInstantly)
{
    if (!ActiveEvents.IsValidIndex(ActiveEventIndex) || ActiveEvents[ActiveEventIndex].SelectedChoice != -1)
    {
        return false;
    }
    UEENM_Event* Event = ActiveEvents[ActiveEventIndex].Event;
    if (!IsValid(Event) || !Event->Choices.IsValidIndex(ChoiceIndex))
    {
        return false;
    }
    const TMap<FName, int32> Before = SnapshotGlobalData();
    // Set before the outcomes run, so a nested call for the same event is refused by the check for
    // -1 above.
    ActiveEvents[ActiveEventIndex].SelectedChoice = ChoiceIndex;
    // Outcomes run game code that may change the list, so the record is looked up again after.
    TArray<int32> Outcomes;
    Event->ChooseOutcomes(this, ChoiceIndex, Outcomes, TriggerOutcomesInstantly);

    int32 Index = GetActiveEventIndex(Event);
    if (Index != INDEX_NONE)
    {
        FEENM_ActiveEvent& Record = ActiveEvents[Index];
        Record.Outcomes = Outcomes;
        // Outcomes count as triggered only once applied; unapplied ones wait for TriggerOutcomes.
        Record.DidTriggerOutcomes = TriggerOutcomesInstantly;
        StoreGlobalDataChanges(Record, Before, SnapshotGlobalData());
        OnActiveEventChoice.Broadcast(Index, ChoiceIndex);
        OnActiveEventOutcomes.Broadcast(Index);
    }
    WidgetRefreshPending = true;
    EventCleared = false;
    // Listeners may have removed the event too. The choice then still counts as made, and
    // EventCleared stays false because this call did not remove it.
    Index = GetActiveEventIndex(Event);
    if (Index == INDEX_NONE)
    {
        return true;
    }
    const bool bShowOutcome = ActiveEvents[Index].Outcomes.ContainsByPredicate(
        [&](int32 Outcome) { return Event->Outcomes.IsValidIndex(Outcome) && Event->Outcomes[Outcome].ShowOutcome; });
    // An event stays listed while it has an outcome to show or outcomes still to apply; otherwise
    // nothing is left to do and it is removed here.
    if (bShowOutcome || !TriggerOutcomesInstantly)
    {
        return true;
    }
    RemoveActiveEventAt(Index);
    EventCleared = true;
    return true;
}

bool AEENM_EventManager::TriggerOutcomes(int32 ActiveEventIndex)
{
    if (!ActiveEvents.IsValidIndex(ActiveEventIndex) || ActiveEvents[ActiveEventIndex].SelectedChoice == -1 ||
        ActiveEvents[ActiveEventIndex].DidTriggerOutcomes || !IsValid(ActiveEvents[ActiveEventIndex].Event))
    {
        return false;
    }
    UEENM_Event* Event = ActiveEvents[ActiveEventIndex].Event;
    // A copy, since an outcome may remove the record or move it in the array while the loop runs.
    const TArray<int32> Outcomes = ActiveEvents[ActiveEventIndex].Outcomes;
    const TMap<FName, int32> Before = SnapshotGlobalData();
    {
        FEENM_CurrentManagerScope Scope(this);
        for (int32 Outcome : Outcomes)
        {
            Event->TriggerOutcome(this, Outcome);
        }
    }
    const int32 Index = GetActiveEventIndex(Event);
    if (Index != INDEX_NONE)
    {
        ActiveEvents[Index].DidTriggerOutcomes = true;
        // Replaces the changes stored when the choice was made.
        StoreGlobalDataChanges(ActiveEvents[Index], Before, SnapshotGlobalData());
        OnActiveEventOutcomes.Broadcast(Index);
    }
    return true;
}

float AEENM_EventManager::GetChoiceWeightForAI(UObject* InController, int32 ActiveEventIndex, int32 Choice)
{
    UEENM_Event* Event = ActiveEvents.IsValidIndex(ActiveEventIndex) ? ActiveEvents[ActiveEventIndex].Event : nullptr;
    if (!IsValid(Event) || !Event->Choices.IsValidIndex(Choice))
    {
        return 0.f;
    }
    FEENM_CurrentManagerScope Scope(this);
    FEENM_Choice& Chosen = Event->Choices[Choice];
    // A choice without an AI weight is never preferred.
    float Weight = IsValid(Chosen.WeightForAI) ? Chosen.WeightForAI->CalculateValue() : 0.f;
    for (FEENM_ScriptSelector& Script : Chosen.Scripts)
    {
        if (IsValid(Script.ScriptInstance))
        {
            Script.ScriptInstance->Bind(Event, this);
            // Scripts form a chain: the result of one is the input of the next, so their order
            // matters. If the base is 1 and the first script returns 3, the second receives 3.
            Weight = Script.ScriptInstance->OverrideChoiceWeight(InController, Weight);
        }
    }
    return Weight;
}

bool AEENM_EventManager::IsChoiceVisible(int32 ActiveEventIndex, int32 Choice)
{
    const UEENM_Event* Event = ActiveEvents.IsValidIndex(ActiveEventIndex) ? ActiveEvents[ActiveEventIndex].Event : nullptr;
    if (!IsValid(Event) || !Event->Choices.IsValidIndex(Choice))
    {
        return false;
    }
    FEENM_CurrentManagerScope Scope(this);
    // A choice without a requirement is always shown.
    const UEENM_Requirement* Requirement = Event->Choices[Choice].Requirement;
    return !IsValid(Requirement) || Requirement->IsRequirementTrue();
}
