/*
 * Turns queued system events and the regular family checks into active events, and answers those
 * meant for AI families. Each route sets the balancer's category object, tries a selection and
 * hands the active events to ResolveAIChoices, which has MakeAIChoice weigh and make a choice for
 * each. Events for the player stay active until answered, unless automatic answers are on. An
 * active event blocks further selection, and the category object has to be cleared before a route
 * is left.
 */
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "EENM_Event.h"
#include "EENM_EventBalancer.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/StrategyPlayerController.h"

namespace
{
// The entry's target j: the object while it lives, else what the path finds in memory.
UObject* ResolveTarget(const FSystemEvent& Entry, int32 Index)
{
    if (Entry.Objects.IsValidIndex(Index))
    {
        if (UObject* Object = Entry.Objects[Index].Get())
        {
            return Object;
        }
    }
    return Entry.SoftObjects.IsValidIndex(Index) ? Entry.SoftObjects[Index].Get() : nullptr;
}

// How well the deciding family stands with the one other family: the trade meter of the one
// delegation that trades, else the family relation.
int32 GetAIChoiceStanding(UFamilyBase* Family, UFamilyBase* Other, const TArray<UDelegationBase*>& Delegations)
{
    if (Delegations.Num() == 1 && IsValid(Delegations[0]) && !Delegations[0]->MyResources.IsEmpty() && !Delegations[0]->WantedResources.IsEmpty())
    {
        return Delegations[0]->CalculateTradeMeterFromResources();
    }
    return Family ? Family->GetFamilyRelationTotalValue(Other) : 0;
}

// Clears the guard on every way out of a pass.
struct FPassGuard
{
    bool& Flag;
    explicit FPassGuard(bool& InFlag) : Flag(InFlag) { Flag = true; }
    ~FPassGuard() { Flag = false; }
};
} // namespace

// --- System events -------------------------------------------------------------------------------

void ATessaron_EventManager::CheckSystemEvents()
{
    // Allies are settled before any queued event is tried; a settlement can end the list.
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        // Walks a copy, since solving alliances may change the instance's own list; IsValid then
        // skips a war that was destroyed on the way.
        const TArray<UWarBase*> Wars = Instance->Wars;
        for (UWarBase* War : Wars)
        {
            if (IsValid(War))
            {
                War->SolveAlliances();
            }
        }
    }
    // AI families go first. If that pass leaves an event active, the player's pass returns at
    // once.
    RunSystemEventPass(false);
    RunSystemEventPass(true);
}

// Tries the queue from the newest entry to the oldest for one kind of family; entries of the other
// kind stay for the other pass. The guard stops a nested pass, because an event removed during
// this loop can lead back to CheckSystemEvents through OnActiveEventRemoved.
void ATessaron_EventManager::RunSystemEventPass(bool bPlayerFamily)
{
    if (HasActiveEvents() || bCheckingSystemEvents)
    {
        return;
    }
    FPassGuard Guard(bCheckingSystemEvents);
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!Instance)
    {
        return;
    }
    TArray<FSystemEvent>& Queue = Instance->SystemEvents;
    for (int32 Index = Queue.Num() - 1; Index >= 0; --Index)
    {
        if (HasActiveEvents())
        {
            return;
        }
        if (!Queue.IsValidIndex(Index))
        {
            continue;
        }
        UFamilyBase* Family = Queue[Index].Family.Get();
        if (!Family)
        {
            // An entry whose family is gone can never be tried; left in place it would hold every
            // family event check for good.
            Queue.RemoveAt(Index);
            ++Instance->EventCounters.SystemEventsDropped;
            continue;
        }
        if (Family->bIsPlayer != bPlayerFamily)
        {
            continue;
        }
        // A copy, because the queue can grow and move its memory while the entry is in use.
        const FSystemEvent Entry = Queue[Index];
        TArray<UObject*> Targets;
        for (int32 Target = 0; Target < FMath::Max(Entry.Objects.Num(), Entry.SoftObjects.Num()); ++Target)
        {
            Targets.Add(ResolveTarget(Entry, Target));
        }
        Balancer->SetCategoryObject(Family, Family->bIsPlayer);
        const bool bSelected = SelectEventFromCollection(Entry.Event.EventCollection, Entry.Event.SubCategory, Targets, nullptr);
        // The entry leaves the queue whether or not it was selected, so it gets one try. This
        // happens before a choice is made, as a choice may queue new entries.
        Queue.RemoveAt(Index);
        ++Instance->EventCounters.SystemEventsTried;
        if (!bSelected)
        {
            Balancer->SetCategoryObject(nullptr, false);
            continue;
        }
        ++Instance->EventCounters.SystemEventsSelected;
        if (Family->bIsPlayer || Balancer->GetIsPlayerSelection())
        {
            Balancer->SetCategoryObject(nullptr, false);
            if (!AnswerForHeadlessPlayer(Family))
            {
                return;
            }
            // Answering may have queued entries behind this one; the walk goes on in front of it.
            Index = FMath::Min(Index, Queue.Num());
            continue;
        }
        ResolveAIChoices(Family, false);
        Balancer->SetCategoryObject(nullptr, false);
        // New entries are appended behind Index and wait for a later pass; the clamp covers a
        // queue that shrank. From index 2 the loop goes on at 1, but if the queue is now empty,
        // Index becomes 0 and the loop ends.
        Index = FMath::Min(Index, Queue.Num());
    }
}

// Lets the AI choice code answer as the player's own family if the controller knows one, otherwise
// as the family passed in. False means nothing was answered.
bool ATessaron_EventManager::AnswerForHeadlessPlayer(UFamilyBase* Family)
{
    if (!GetAnswerPlayerEvents() || !HasActiveEvents())
    {
        return false;
    }
    AStrategyPlayerController* Strategy = StrategyPlayerController.Get();
    UFamilyBase* Player = Strategy ? Strategy->GetPlayerFamilyBase() : nullptr;
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        ++Instance->EventCounters.PlayerEventsAnswered;
    }
    ResolveAIChoices(Player ? Player : Family, false);
    return true;
}

// --- Family event checks -------------------------------------------------------------------------

void ATessaron_EventManager::CheckFamilyEvents(UFamilyBase* Family, bool bIsPlayer)
{
    if (!IsValid(Family))
    {
        return;
    }
    // Days are counted before the gates below, so a family held up by another event still comes
    // closer to its threshold.
    ++Family->CurrentDayIndex;
    int32 Threshold = MinInterval;
    if (MinInterval < MaxInterval)
    {
        // The stored scale picks a day from the interval, and the + 1 gives each whole day an
        // equal share. With 5 to 10 and a scale of 0.5, 5 + 6 * 0.5 gives 8; a scale of 1 gives
        // 11, which the Min brings back to 10.
        const int32 Drawn = FMath::TruncToInt(static_cast<float>(MinInterval) +
                                              static_cast<float>(MaxInterval - MinInterval + 1) * Family->CurrentRandomDayScale);
        if (Drawn >= MinInterval)
        {
            Threshold = FMath::Min(Drawn, MaxInterval);
        }
    }
    if (Family->CheckTriggerChildEvents())
    {
        return;
    }
    if (Family->GetFamilyType() != EFamilyType::Normal || HasActiveEvents() || Family->CurrentDayIndex < Threshold)
    {
        return;
    }
    if (!HasPrecachedTargets)
    {
        PrecacheTargets();
    }
    // Both must be set before the selection: CanBePrimaryTarget reads the family, the resource
    // lookups read the category object. For AI families they are cleared only after the choices,
    // so a stock lookup during a choice still finds this family's fiefdom.
    CurrentlySelectingFamily = Family;
    Balancer->SetCategoryObject(Family, bIsPlayer);
    const bool bSelected = SelectFamilyEvent(Family);
    if (bIsPlayer || Balancer->GetIsPlayerSelection())
    {
        CurrentlySelectingFamily = nullptr;
        Balancer->SetCategoryObject(nullptr, false);
        if (bSelected)
        {
            AnswerForHeadlessPlayer(Family);
        }
        return;
    }
    ResolveAIChoices(Family, false);
    CurrentlySelectingFamily = nullptr;
    Balancer->SetCategoryObject(nullptr, false);
    Family->CheckTriggerChildEvents();
}

bool ATessaron_EventManager::SelectFamilyEvent(UFamilyBase* Family)
{
    for (const FEENM_CollectionSelector& Selector : Family->SystemEvents)
    {
        // A hit among the family's own selectors leaves the day count and the scale alone; only
        // the general selection below starts a new interval.
        if (SelectEventFromCollection(Selector.EventCollection, Selector.SubCategory, TArray<UObject*>(), nullptr))
        {
            return true;
        }
    }
    if (!SelectEvent(TArray<UObject*>()))
    {
        return false;
    }
    Family->CurrentDayIndex = 0;
    Family->CurrentRandomDayScale = Balancer->GetRandomInRange(0.f, 1.f);
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        ++Instance->EventCounters.FamilyEvents;
    }
    return true;
}

// --- AI choices ------------------------------------------------------------------------------------

bool ATessaron_EventManager::ResolveAIChoices(UFamilyBase* Family, bool bKeepEvents)
{
    if (!HasActiveEvents())
    {
        return false;
    }
    // Collected first because MakeAIChoice can remove entries from ActiveEvents. The return value
    // says that events were there, not that each got a choice.
    TArray<UEENM_Event*> Events;
    for (const FEENM_ActiveEvent& Entry : ActiveEvents)
    {
        Events.Add(Entry.Event);
    }
    for (UEENM_Event* Event : Events)
    {
        MakeAIChoice(Event, Family, bKeepEvents);
    }
    return true;
}

// Draws one visible choice at random by weight and makes it. Standing with another family counts
// only when accepting and refusing choices are both on offer. False means the event is not active.
bool ATessaron_EventManager::MakeAIChoice(UEENM_Event* InEvent, UFamilyBase* Family, bool bKeepEvent)
{
    const int32 Index = GetActiveEventIndex(InEvent);
    if (Index == INDEX_NONE)
    {
        return false;
    }
    TArray<UFamilyBase*> OtherFamilies;
    TArray<UDelegationBase*> InvolvedDelegations;
    TMap<FName, UObject*> Targets;
    GetEventTargets(Index, Targets);
    for (const auto& [Name, Target] : Targets)
    {
        if (const auto* Character = Cast<UCharacterBase>(Target))
        {
            if (UFamilyBase* Other = Character->GetFamily(); Other != Family)
            {
                OtherFamilies.Add(Other);
            }
        }
        else if (auto* Delegation = Cast<UDelegationBase>(Target))
        {
            InvolvedDelegations.Add(Delegation);
        }
    }

    TArray<int32> Visible;
    TArray<int32> Rejections;
    bool bSeenRejection = false;
    bool bSeenAcceptance = false;
    for (int32 Choice = 0; Choice < InEvent->Choices.Num(); ++Choice)
    {
        if (!IsChoiceVisible(Index, Choice))
        {
            continue;
        }
        Visible.Add(Choice);
        // Once both kinds are seen the rest count as accepting, unclassified.
        if (bSeenRejection && bSeenAcceptance)
        {
            continue;
        }
        if (InEvent->DoesChoiceMarkAsRejection(this, Choice))
        {
            Rejections.Add(Choice);
            bSeenRejection = true;
        }
        else
        {
            bSeenAcceptance = true;
        }
    }

    TArray<TPair<int32, float>> Candidates;
    float Sum = 0.f;
    for (int32 Choice : Visible)
    {
        float Weight = GetChoiceWeightForAI(Family, Index, Choice);
        if (bSeenRejection && bSeenAcceptance)
        {
            // Standing needs exactly one entry to compare with. Otherwise each weight becomes 0,
            // no candidate remains and the last visible choice is taken below.
            if (OtherFamilies.Num() != 1)
            {
                Weight = 0.f;
            }
            else
            {
                // Good standing favours accepting, bad standing refusing, each by a factor from 1
                // to 10. At 50 an accepting weight is multiplied by 5.5 and a refusing one by 1;
                // at -50 it is the reverse; at 0 both keep their weight.
                const int32 Standing = GetAIChoiceStanding(Family, OtherFamilies[0], InvolvedDelegations);
                Weight *= Rejections.Contains(Choice) ? 10.f - 9.f * FMath::Clamp((Standing + 100) * 0.01f, 0.f, 1.f)
                                                      : 1.f + 9.f * FMath::Clamp(Standing * 0.01f, 0.f, 1.f);
            }
        }
        if (Weight > 0.f)
        {
            Candidates.Emplace(Choice, Weight);
            Sum += Weight;
        }
    }

    // The roll runs from 0 to Sum, both ends included. With weights 1 and 5.5, a roll up to 1
    // takes the first and a higher one the second. Zero weights were left out, so a roll of 0
    // cannot pick one.
    const float Roll = static_cast<float>(FMath::Rand() & 0x7FFF) * (1.f / 32767.f) * Sum;
    int32 Chosen = INDEX_NONE;
    float Running = 0.f;
    for (const TPair<int32, float>& Candidate : Candidates)
    {
        Running += Candidate.Value;
        if (Running >= Roll)
        {
            Chosen = Candidate.Key;
            break;
        }
    }
    // Catches an empty candidate list and a running sum that rounding leaves short of the roll.
    if (Chosen == INDEX_NONE && !Visible.IsEmpty())
    {
        Chosen = Visible.Last();
    }
    bool bCleared = false;
    if (Chosen != INDEX_NONE)
    {
        MakeEventChoice(Index, Chosen, bCleared, true);
    }
    else if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        // No dialog: a headless run must never wait. The event goes without outcomes.
        Instance->ReportContentError(FString::Printf("AI failed to make choice for event \"%s\" with %d choices.", *InEvent->GetName(),
                                                     Candidates.Num()));
    }
    if (!bKeepEvent)
    {
        // Looked up again, since making the choice may have removed the event or shifted the
        // others.
        const int32 Still = GetActiveEventIndex(InEvent);
        if (Still != INDEX_NONE)
        {
            ClearActiveEvent(Still);
        }
    }
    return true;
}
