/*
 * Runs the event checks in a fixed order: due time-line entries are queued, then the queue is
 * tried, and families get their own checks only once the queue is empty and no event is active.
 * Time-line entries become ordinary system events for the player's family, either when their day
 * comes or through TriggerTimelineEventsAtNode. DidTrigger keeps an entry from firing twice.
 */
#include "Characters/CharacterBase.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

void ATessaron_GameState::RunEventChecks()
{
    ATessaron_EventManager* Manager = EventManager.Get();
    if (!Manager)
    {
        return;
    }
    for (int32 Index = 0; Index < TimeLineEvents.Num(); ++Index)
    {
        FTimeLineEvent& Entry = TimeLineEvents[Index];
        // With a start at day 100, an entry for day 5 is due from day 105 on. It stays due until
        // it fires, so a refused one is tried again on the next call.
        if (Entry.DidTrigger || TotalDays.DateInDays < StartTotalDays + Entry.Day)
        {
            continue;
        }
        if (Entry.Type == ETimeLineEventType::Hidden || Entry.Type == ETimeLineEventType::Visible)
        {
            TriggerTimelineEvent(Index, nullptr);
        }
        else if (Entry.Type == ETimeLineEventType::Collectable && !IsValid(Entry.Location.Get()))
        {
            // A due collectable is not fired here. It only gets a hidden location and waits for
            // TriggerTimelineEventsAtNode; if none is found, the next call searches again.
            AStrategyPlayerController* Strategy = StrategyPlayerController.Get();
            AMapManager* Map = Strategy ? Strategy->MapManager.Get() : nullptr;
            if (AHiddenLocation* Hidden = Map ? Map->GetHiddenLocationByTag(TimeLineLogationTags) : nullptr; IsValid(Hidden))
            {
                TimeLineEvents[Index].Location = Hidden;
            }
        }
    }
    Manager->CheckSystemEvents();
    UTessaron_GameInstance* Instance = CastrelGameInstance.Get();
    if ((Instance && !Instance->SystemEvents.IsEmpty()) || Manager->HasActiveEvents() || FamiliesToHaveEvents.IsEmpty())
    {
        return;
    }
    Manager->ClearEventCaches();
    while (!FamiliesToHaveEvents.IsEmpty())
    {
        // Popped before the check, so a family gets one check per listing. If an event stays
        // active, the families left in the list wait for a later call.
        UFamilyBase* Family = FamiliesToHaveEvents.Pop();
        if (IsValid(Family))
        {
            Manager->CheckFamilyEvents(Family, Family->bIsPlayer);
        }
        if (Manager->HasActiveEvents())
        {
            break;
        }
    }
    Manager->ClearEventCaches();
}

bool ATessaron_GameState::TriggerTimelineEvent(int32 Index, UCharacterBase* InCharacter)
{
    if (!TimeLineEvents.IsValidIndex(Index) || TimeLineEvents[Index].DidTrigger)
    {
        return false;
    }
    UTessaron_GameInstance* Instance = CastrelGameInstance.Get();
    AStrategyPlayerController* Strategy = StrategyPlayerController.Get();
    UFamilyBase* Family = Strategy ? Strategy->GetPlayerFamilyBase() : nullptr;
    if (!Instance)
    {
        return false;
    }
    const FTimeLineEvent& Entry = TimeLineEvents[Index];
    // A missing character is replaced by the head of the player's family, a missing location by
    // its fiefdom. The target list has two places, character first, though either can be null.
    UObject* First = IsValid(InCharacter) ? InCharacter : (Family ? Family->HeadOfFamily.Get() : nullptr);
    ALocationBase* Location = Entry.Location.Get();
    UObject* Second = IsValid(Location) ? static_cast<UObject*>(Location) : (Family ? Family->Fiefdom.Get() : nullptr);
    const TArray<UObject*> Targets{First, Second};
    // A refused queueing would lose the scripted entry: it stays unfired and is reported once.
    const bool bQueued = Instance->AddSystemEventCustom(Entry.Event, Family, Targets) || Instance->HasQueuedSystemEvent(Entry.Event, Family, Targets);
    if (!bQueued)
    {
        // Remembered by index, because the entry stays unfired and further checks would report it
        // again.
        if (!ReportedTimelineRefusals.Contains(Index))
        {
            ReportedTimelineRefusals.Add(Index);
            Instance->ReportContentError(FString::Printf("Time-line entry %d could not be queued: its event collection \"%s\" is not loaded or "
                                                         "its sub-category is none.",
                                                         Index, *Entry.Event.EventCollection.ToSoftObjectPath().ToString()));
        }
        return false;
    }
    // Also reached when the same event was already waiting in the queue, which counts as fired.
    TimeLineEvents[Index].DidTrigger = true;
    ++Instance->EventCounters.TimelineEntriesFired;
    return true;
}

bool ATessaron_GameState::TriggerTimelineEventsAtNode(ALocationBase* InNode, UCharacterBase* InCharacter)
{
    if (!IsValid(InNode))
    {
        return false;
    }
    bool bAny = false;
    for (int32 Index = 0; Index < TimeLineEvents.Num(); ++Index)
    {
        if (TimeLineEvents[Index].Location.Get() == InNode)
        {
            // The compound assignment evaluates its right side each time, so one success does not
            // stop later entries at the node.
            bAny |= TriggerTimelineEvent(Index, InCharacter);
        }
    }
    return bAny;
}

bool ATessaron_GameState::HasTimeLineEventsForLocation(ALocationBase* InLocation) const
{
    // The null test matters: entries without a location resolve to null and would match it.
    return InLocation && TimeLineEvents.ContainsByPredicate(
                             [InLocation](const FTimeLineEvent& Entry) { return !Entry.DidTrigger && Entry.Location.Get() == InLocation; });
}

// The first unfired entry in list order gives the title; without one, OutText is left untouched.
bool ATessaron_GameState::GetTimeLineEventNameForLocation(ALocationBase* InLocation, FText& OutText) const
{
    if (!IsValid(InLocation))
    {
        return false;
    }
    for (const FTimeLineEvent& Entry : TimeLineEvents)
    {
        if (!Entry.DidTrigger && Entry.Location.Get() == InLocation)
        {
            OutText = Entry.LocationTitle.Text;
            return true;
        }
    }
    return false;
}
