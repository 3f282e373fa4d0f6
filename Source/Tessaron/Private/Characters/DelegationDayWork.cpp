// A running delegation's day: its days in the target, where it and its counterpart stand, the
// day limit, and the events it raises.
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "EENM_EventBalancer.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "GameInstance/AnalyticsBridge.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Map/NodeBase.h"
#include "Misc/FatalError.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
// Null gives false, so results of Get() can be passed in without a separate test.
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

bool NamesNoCollection(const FEENM_CollectionSelector& Selector)
{
    return Selector.EventCollection.IsNull();
}

} // namespace

// Without an event manager the answer is false, which lets TryTriggerEvents go ahead at once
// instead of waiting for a signal that could not come.
bool UDelegationBase::IsAnyEventActive() const
{
    const AEENM_EventManager* Events = GetBoundEventManager();
    return Events && Events->HasActiveEvents();
}

// RemoveCharacter clears the current leader, and events and statistics still need a person to
// refer to. The fallback is not checked, so the result can be null.
UCharacterBase* UDelegationBase::GetLeaderOrStartingLeader() const
{
    UCharacterBase* Leader = CharacterBase.Get();
    return IsLive(Leader) ? Leader : CharacterBaseOriginallyAttachedTo.Get();
}

// Counting comes before the location check, so the day of arrival is not counted. With a limit of
// 3 and arrival on day 10, DaysSpent is 1 on day 11 and reaches 3 on day 13, when the limit is
// tried in the same call.
void UDelegationBase::DayChanged()
{
    const int32 Limit = DelegationData ? DelegationData->DayLimit : 0;
    if (InTargetBuilding && DelegationData && Limit != 0)
    {
        // A positive limit caps the count, so it stays equal to the limit while the delegation
        // waits for an event or a person. A negative limit lets the count run on.
        if (Limit < 0 || DaysSpent < Limit)
        {
            ++DaysSpent;
        }
        if (Limit > 0 && DaysSpent == Limit)
        {
            if (AEENM_EventManager* Events = GetBoundEventManager())
            {
                // TriggerDayLimitReached does nothing while an event is active. This binding tries
                // it again as soon as an event is removed instead of a day later, and the unique
                // add keeps repeated days from binding twice.
                Events->OnActiveEventRemoved.AddUniqueDynamic(this, &UDelegationBase::TriggerDayLimitReached);
            }
        }
    }
    CheckOtherCharacter();
    TriggerDayLimitReached();
    // Tested after the day limit, so a day on which the delegation stopped or failed is not added.
    if (HasStarted && !Stopped && Status != EDelegationStatus::Failed)
    {
        ++DaysActive;
    }
    // Runs even when a step above has stopped the delegation, so an override has to look at
    // Stopped itself.
    OnDayChanged();
}

// Works out afresh whether the delegation stands at its target or at home, and compares that with
// the stored flags. The hooks therefore run once for each change and not on each call.
void UDelegationBase::CheckOtherCharacter()
{
    bool AtTarget = false;
    bool AtHome = false;
    const ANodeBase* Node = CurrentNode.Get();
    // While travelling both answers stay false, so setting out is reported as leaving even if the
    // current node has not changed yet.
    if (!IsTravelling() && IsLive(Node))
    {
        AtTarget = Node == GetTravellingTarget();
        AtHome = Node == GetHome();
    }
    UCharacterBase* Other = OtherCharacter.Get();
    // The delegation has arrived but the person it came for is elsewhere. A substitute at this
    // node is sought before OnReachedTarget runs, so that the hook sees the new person. Arrival
    // counts whether or not one is found.
    if (AtTarget && IsLive(Other) && Other != CharacterBase.Get() && Other->CurrentNode != CurrentNode)
    {
        FindOtherAtNode(false);
    }
    bool Changed = false;
    if (AtTarget != InTargetBuilding)
    {
        // The flag is stored before the hook, so code called from the hook already sees the new
        // state.
        InTargetBuilding = AtTarget;
        // Leaving yields a null instance, so only arrivals enter the statistics.
        if (UTessaron_GameInstance* Instance = AtTarget ? GameInstance.Get() : nullptr)
        {
            Instance->DelegationStatistics.CountArrival(FDelegationStatistics::KindName(DelegationData));
        }
        AtTarget ? OnReachedTarget() : OnLeftTarget();
        Changed = true;
    }
    if (AtHome != InHome)
    {
        InHome = AtHome;
        AtHome ? OnReachedHome() : OnLeftHome();
        Changed = true;
    }
    if (Changed)
    {
        ValuesChanged.Broadcast();
    }
}

// Swaps the target person for a relative, or for the regent only, as the delegation's data allows.
// Returns false and changes nothing if neither swap is allowed or nobody at this node qualifies.
// RaiseDayLimit is false on arrival, where the day limit is judged separately.
bool UDelegationBase::FindOtherAtNode(bool RaiseDayLimit)
{
    UCharacterBase* Leader = CharacterBase.Get();
    const UFamilyBase* OtherFamily = OtherFamilyBase.Get();
    if (!IsLive(Leader) || !IsLive(OtherFamily) || !DelegationData)
    {
        return false;
    }
    TArray<UCharacterBase*> Candidates;
    if (DelegationData->CanChangeTargetCharacter)
    {
        OtherFamily->GetFamilyMembers(Candidates);
    }
    else if (DelegationData->CanChangeTargetCharacterToRegentOnly && IsLive(OtherFamily->Regent.Get()))
    {
        Candidates.Add(OtherFamily->Regent.Get());
    }
    UCharacterBase* Found = nullptr;
    {
        // The inner braces end this scope before ChangeOtherCharacter is called, so the recheck
        // covers only the questions asked in the loop.
        FRecheckingDelegationScope Rechecking;
        for (UCharacterBase* Candidate : Candidates)
        {
            // Being at the same node is tested before the fuller check on the leader. The first
            // candidate who passes is taken, so the order of the list decides between several.
            if (IsLive(Candidate) && Candidate->CurrentNode == CurrentNode &&
                Leader->GetCanSendToDelegationWithOther(DelegationData, Candidate, true) == ECanSendToDelegation::CanSend)
            {
                Found = Candidate;
                break;
            }
        }
    }
    if (!Found)
    {
        return false;
    }
    ChangeOtherCharacter(Found);
    OtherCharacterChangedBecauseNotHome = true;
    ValuesChanged.Broadcast();
    if (RaiseDayLimit)
    {
        OnDayLimitReached();
    }
    return true;
}

// TriggerDayLimitReached may come here day after day while the person is away; the flag keeps the
// hook from running each time.
void UDelegationBase::WaitForOther()
{
    if (!TriggeredWaitingForOther)
    {
        TriggeredWaitingForOther = true;
        OnWaitingForOtherCharacter();
    }
}

bool UDelegationBase::TryReplaceOtherCharacter()
{
    if (FindOtherAtNode(true))
    {
        return true;
    }
    WaitForOther();
    return false;
}

// Follows the same pattern as the search for the target person, but only where the data lets the
// third person change. It also sets the same flag, so that flag alone does not tell which of the
// two was replaced.
bool UDelegationBase::TryReplaceThirdCharacter()
{
    UCharacterBase* Leader = CharacterBase.Get();
    const UFamilyBase* ThirdFamily = ThirdFamilyBase.Get();
    if (IsLive(Leader) && IsLive(ThirdFamily) && DelegationData && DelegationData->CanChangeThirdPerson)
    {
        TArray<UCharacterBase*> Members;
        ThirdFamily->GetFamilyMembers(Members);
        UCharacterBase* Found = nullptr;
        {
            FRecheckingDelegationScope Rechecking;
            for (UCharacterBase* Member : Members)
            {
                if (IsLive(Member) && Member->CurrentNode == CurrentNode &&
                    Leader->GetIsValidThirdPerson(DelegationData, OtherCharacter.Get(), Member) == ECanSendToDelegation::CanSend)
                {
                    Found = Member;
                    break;
                }
            }
        }
        if (Found)
        {
            ChangeThirdCharacter(Found);
            OtherCharacterChangedBecauseNotHome = true;
            ValuesChanged.Broadcast();
            return true;
        }
    }
    WaitForOther();
    return false;
}

// Called by DayChanged and, while bound, whenever the manager removes an event. Each early return
// leaves TriggeredDayLimitReached unset, so a later call tries again. A limit of 0 is met on the
// day of arrival, because 0 days spent is not below 0.
void UDelegationBase::TriggerDayLimitReached()
{
    if (Stopped || TriggeredDayLimitReached || !InTargetBuilding || !DelegationData || DaysSpent < DelegationData->DayLimit || IsAnyEventActive())
    {
        return;
    }
    UCharacterBase* Other = OtherCharacter.Get();
    const bool OtherDied = IsLive(Other) && Other->Dead;
    // A visit to a person fails when that person is dead. A visit to a building goes on, with the
    // building's overseer or head of family taking the dead person's place.
    if (IsCharacterDelegation && OtherDied)
    {
        StopDelegation(EDelegationStatus::Failed);
        return;
    }
    if (!IsCharacterDelegation)
    {
        if (OtherDied)
        {
            if (UProfessionData* Building = GetBuilding(); IsLive(Building))
            {
                OtherCharacter = Building->GetOverseerOrHeadOfFamilyCallable();
            }
        }
        ReachDayLimit();
        return;
    }
    if (IsLive(Other) && Other->CurrentNode != CurrentNode)
    {
        TryReplaceOtherCharacter();
        return;
    }
    UCharacterBase* Third = ThirdCharacter.Get();
    UCharacterBase* Leader = CharacterBase.Get();
    // The third person has to be at home and still be valid for this leader and target; without a
    // leader that cannot be confirmed, so a replacement is sought.
    if (IsLive(Third) && (!Third->IsAtHome() || !Leader || Leader->GetIsValidThirdPerson(DelegationData, Other, Third) != ECanSendToDelegation::CanSend))
    {
        TryReplaceThirdCharacter();
        return;
    }
    ReachDayLimit();
}

void UDelegationBase::ReachDayLimit()
{
    if (AEENM_EventManager* Events = GetBoundEventManager())
    {
        Events->OnActiveEventRemoved.RemoveAll(this);
    }
    // Set before the hook, so a call made from inside it cannot reach the limit again.
    // UpdateDelegationRelations also ignores delegations that lack this flag.
    TriggeredDayLimitReached = true;
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        ++Instance->DelegationStatistics.DayLimitsReached;
    }
    OnDayLimitReached();
}

bool UDelegationBase::CanTriggerEvent() const
{
    return !IsAnyEventActive();
}

// Raises the event now if none is active, otherwise records the wish and waits. The flag outlasts
// the binding, and OnPostRestored uses it to bind again after a load.
void UDelegationBase::TryTriggerEvents()
{
    if (Stopped)
    {
        return;
    }
    if (!IsAnyEventActive())
    {
        // Cleared before the hook, because the hook may itself ask for another event and set the
        // flag anew.
        NeedsToTriggerEvent = false;
        OnTriggerEvent();
        return;
    }
    NeedsToTriggerEvent = true;
    if (AEENM_EventManager* Events = GetBoundEventManager())
    {
        Events->OnActiveEventRemoved.AddUniqueDynamic(this, &UDelegationBase::DoTriggerEvent);
    }
}

// Several requests made during the wait lead to one OnTriggerEvent, since there is just one flag.
// Unbinding comes first, so a request that has lapsed is not called again.
void UDelegationBase::DoTriggerEvent()
{
    AEENM_EventManager* Events = GetBoundEventManager();
    if (Events)
    {
        Events->OnActiveEventRemoved.RemoveAll(this);
    }
    if (!NeedsToTriggerEvent || Stopped)
    {
        return;
    }
    // A true answer means that a manager was found, so Events is not null inside this branch.
    if (IsAnyEventActive())
    {
        // Another event is still up: keep waiting instead of dropping the request until a load.
        Events->OnActiveEventRemoved.AddUniqueDynamic(this, &UDelegationBase::DoTriggerEvent);
        return;
    }
    NeedsToTriggerEvent = false;
    OnTriggerEvent();
}

// The duration does not fall below 1 here: 3 becomes 2, then 1, and the next call returns false.
bool UDelegationBase::ReduceDuration()
{
    if (Duration < 2)
    {
        return false;
    }
    --Duration;
    return true;
}

// The AI collection is used only when a family other than the player's sends a delegation that
// involves the player. Delegations between two other families use the first collection, as the
// player's own do.
bool UDelegationBase::TriggerEvents(const FEENM_CollectionSelector& PlayerEvents, const FEENM_CollectionSelector& AIEvents, bool SystemEvent)
{
    const UFamilyBase* Family = FamilyBase.Get();
    const bool AIToPlayer = !(IsLive(Family) && Family->bIsPlayer) && GetIsPlayerInvolved();
    return TriggerEvent(AIToPlayer ? AIEvents : PlayerEvents, SystemEvent, false);
}

// A system event is queued through the game instance and may be added while another event is
// active. An ordinary event is selected immediately and refused while one is up. True means that
// an event was queued or selected.
bool UDelegationBase::TriggerEvent(const FEENM_CollectionSelector& Collection, bool SystemEvent, bool UsePlayerAsResolvingFamily)
{
    // Raising an event after the end counts as a programming error, so callers test Stopped first,
    // as TryTriggerEvents does.
    if (Stopped)
    {
        LowLevelFatalError("Stopped delegation called TriggerEvent %s!", *GetName());
        return false;
    }
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (NamesNoCollection(Collection))
    {
        if (Instance)
        {
            Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, "Delegation has null event collection in Trigger Event!");
        }
        return false;
    }
    ATessaron_EventManager* Events = GetTriggerEventManager();
    if (!Events || (!SystemEvent && Events->HasActiveEvents()))
    {
        return false;
    }
    if (!IsLive(Caravan.Get()) && Instance)
    {
        // The caravan is one of the event's targets, so a missing one is created before the target
        // list is built.
        Instance->CreateCaravanForDelegation(this);
    }
    UCharacterBase* Leader = GetLeaderOrStartingLeader();
    UProfessionData* Building = GetBuilding();
    UCharacterBase* Other = OtherCharacter.Get();
    UCharacterBase* Fifth = IsLive(Other) ? Other : (IsLive(Building) ? Building->GetOverseerOrHeadOfFamilyCallable() : nullptr);
    // The position of each target carries its meaning, so a missing caravan, building or person
    // stays in the list as null. The third person is optional and comes last, at index 5, where
    // leaving it out shifts nobody.
    TArray<UObject*> Targets = {Leader, this, Caravan.Get(), Building, Fifth};
    if (UCharacterBase* Third = ThirdCharacter.Get(); IsLive(Third))
    {
        Targets.Add(Third);
    }
    UFamilyBase* Resolving = Leader ? Leader->GetFamily() : nullptr;
    // The leader's family resolves the event by default. The caller's wish for the player takes
    // effect only if the person met really is a player character.
    if (UsePlayerAsResolvingFamily && Fifth && Fifth->IsPlayerCharacter())
    {
        Resolving = Fifth->GetFamily();
    }
    const bool PlayerConcerned = GetIsPlayerInvolved();
    if (SystemEvent)
    {
        UFamilyBase* QueuedFor = Resolving;
        if (PlayerConcerned && Resolving)
        {
            const AStrategyPlayerController* Controller = Resolving->Controller.Get();
            // When the player is concerned, the event is queued for the player family of the
            // resolving family's controller; without a controller it stays with the resolving
            // family.
            QueuedFor = Controller ? Controller->GetPlayerFamilyBase() : Resolving;
        }
        const bool Queued = Instance && Instance->AddSystemEventCustom(Collection, QueuedFor, Targets);
        if (Queued)
        {
            ++Instance->DelegationStatistics.Events;
        }
        return Queued;
    }
    UEENM_EventBalancer* Balancer = Events->Balancer;
    if (Balancer)
    {
        // The balancer holds this category only during the selection. It is cleared below whether
        // or not an event was found, so no return may be added in between.
        Balancer->SetCategoryObject(Resolving, PlayerConcerned);
    }
    const bool Selected = Events->SelectEventFromCollection(Collection.EventCollection, Collection.SubCategory, Targets, this);
    if (Selected)
    {
        if (Instance)
        {
            ++Instance->DelegationStatistics.Events;
        }
        // The waiting period begins only once an event was really selected; a failed selection
        // costs the family nothing.
        StartFamilyTimer(Resolving);
        // Without a fifth target the resolving family chooses, so no event waits for ever.
        UFamilyBase* Choosing = Fifth ? Fifth->GetFamily() : Resolving;
        if (!PlayerConcerned && Choosing)
        {
            Events->ResolveAIChoices(Choosing, false);
        }
        else if (PlayerConcerned)
        {
            Events->AnswerForHeadlessPlayer(Resolving);
        }
    }
    if (Balancer)
    {
        Balancer->SetCategoryObject(nullptr, false);
    }
    return Selected;
}

// Keeps one timer for each pair of target family and delegation kind on the resolving family. A
// period of zero or less, or a delegation within one family, sets none. Started on day 120 with a
// period of 30, the timer ends on day 150.
void UDelegationBase::StartFamilyTimer(UFamilyBase* Resolving)
{
    UFamilyBase* Other = OtherFamilyBase.Get();
    if (!DelegationData || !IsLive(Other) || Other == Resolving || !Resolving || DelegationData->PerFamilyTimerInDays <= 0)
    {
        return;
    }
    const ATessaron_GameState* State = Resolving->GameState.Get();
    if (!State)
    {
        const UCharacterBase* Leader = GetLeaderOrStartingLeader();
        State = Leader ? Leader->GetTessaronGameState() : GetGameStateForDelegation();
    }
    const FTessaronDate End((State ? State->TotalDays.DateInDays : 0) + DelegationData->PerFamilyTimerInDays);
    const int32 Index = Resolving->FindDelegationTimer(Other, DelegationData);
    // An existing timer is moved to the new end date, so the list does not gain a second entry for
    // the same pair.
    if (Index != INDEX_NONE)
    {
        Resolving->DelegationTimers[Index].EndDate = End;
        return;
    }
    FDelegationTimer Timer;
    Timer.Family = Other;
    Timer.DelegationType = DelegationData;
    Timer.EndDate = End;
    Resolving->DelegationTimers.Add(Timer);
}
