// The end of a delegation and the relation running delegations keep between two heads of family.
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "EENM_EventManager.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}
} // namespace

// Ends the delegation once and releases whatever refers to it. The order matters: families and
// statistics are read while the links still exist, relations are updated after Stopped is set, and
// the leader's next delegation starts last.
void UDelegationBase::StopDelegation(EDelegationStatus InStatus)
{
    if (Stopped)
    {
        return;
    }
    TArray<UFamilyBase*> Involved;
    GetInvolvedFamilies(Involved);
    // Set before any outside call, so a hook that calls StopDelegation again returns at the guard
    // above.
    Stopped = true;
    UFamilyBase* Family = FamilyBase.Get();
    UFamilyBase* Other = OtherFamilyBase.Get();
    CountEnd(InStatus);
    if (InStatus != Status)
    {
        Status = InStatus;
        if (IsLive(Family) && Family->bIsPlayer && InStatus != EDelegationStatus::Undetermined)
        {
            if (ATessaron_GameState* State = GetGameStateForDelegation())
            {
                State->AddPlayerDelegationResult(DelegationData, Other, InStatus == EDelegationStatus::Success);
            }
        }
        OnStatusChanged(InStatus);
    }
    // UpdateDelegationRelations ignores the value of a stopped delegation but still needs to find
    // it among the involved ones to remove its relation. This must therefore follow Stopped and
    // precede SetInvolvedFamilies.
    if (IsLive(Family) && IsLive(Other) && Family != Other)
    {
        Family->UpdateDelegationRelations(Other);
        Other->UpdateDelegationRelations(Family);
    }
    OnEnded();
    // Must run before the resource values are set to zero further down, or there would be nothing
    // left to return.
    ReturnSavedResources();
    if (UCaravanBase* Riding = Caravan.Get(); IsLive(Riding))
    {
        Riding->SetDelegation(nullptr);
    }
    if (UProfessionData* Building = GetBuilding(); IsLive(Building) && IsLive(Family))
    {
        Building->Delegations.RemoveAll([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Family; });
    }
    // Waits bound to the event manager end with the delegation.
    if (AEENM_EventManager* Events = GetBoundEventManager())
    {
        Events->OnActiveEventRemoved.RemoveAll(this);
    }
    // Kept in a local because the leader is needed again at the very end, after leaving this
    // delegation.
    UCharacterBase* Leader = CharacterBase.Get();
    if (IsLive(Leader))
    {
        Leader->LeaveDelegation();
        Leader->ClearAllEvents(this);
    }
    if (UCharacterBase* OtherCharacterNow = OtherCharacter.Get(); IsLive(OtherCharacterNow))
    {
        // The person met may be leading or serving in a different delegation, which must go on.
        // They leave only if the one they belong to is this one.
        if (OtherCharacterNow->Delegation.Get() == this)
        {
            OtherCharacterNow->LeaveDelegation();
            OtherCharacterNow->ClearAllEvents(this);
        }
        OtherCharacterNow->UpdateSomeoneComingToMeetMe();
    }
    if (IsLive(Family))
    {
        Family->RemoveDelegation(this);
        if (IsLive(Other))
        {
            Family->UpdateIntrigue(Other);
        }
        Family->RefreshRegent();
    }
    SetInvolvedFamilies(Involved, {});
    for (FResourceValue& Entry : MyResources)
    {
        Entry.Value = 0;
        UResourceData::ClampResourceValue(Entry);
    }
    for (FResourceValue& Entry : WantedResources)
    {
        Entry.Value = 0;
        UResourceData::ClampResourceValue(Entry);
    }
    ChildEvents.Reset();
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        Instance->Delegations.Remove(this);
    }
    if (IsLive(Leader))
    {
        // Comes last, when this delegation is off the family's and the game instance's lists, so
        // the next one does not start beside it.
        Leader->StartNextDelegation();
    }
}

// Runs before the leader leaves, so a death can still be read. The comparisons add 1 or 0, and one
// end may raise two counters: a failure with a dead leader adds to both Failures and StopsOnDeath.
void UDelegationBase::CountEnd(EDelegationStatus InStatus) const
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!Instance)
    {
        return;
    }
    FDelegationStatistics& Stats = Instance->DelegationStatistics;
    if (InStatus == EDelegationStatus::Success)
    {
        Stats.CountSuccess(FDelegationStatistics::KindName(DelegationData));
    }
    Stats.Failures += InStatus == EDelegationStatus::Failed;
    const UCharacterBase* Leader = GetLeaderOrStartingLeader();
    const UCharacterBase* Met = OtherCharacter.Get();
    Stats.StopsOnDeath += (IsLive(Leader) && Leader->Dead) || (IsLive(Met) && Met->Dead);
}

// Both directions are needed, because each call writes only the relation held by its own family's
// head.
void UDelegationBase::UpdateEnabledRelation()
{
    UFamilyBase* Family = FamilyBase.Get();
    UFamilyBase* Other = OtherFamilyBase.Get();
    if (IsLive(Family) && IsLive(Other) && Family != Other)
    {
        Family->UpdateDelegationRelations(Other);
        Other->UpdateDelegationRelations(Family);
    }
}

// The manager stored at restore is preferred, and the controller's own serves when that is not
// set. Callers have to expect null.
AEENM_EventManager* UDelegationBase::GetBoundEventManager() const
{
    if (ATessaron_EventManager* Events = EventManager.Get())
    {
        return Events;
    }
    const AStrategyPlayerController* Controller = PlayerController.Get();
    return Controller ? Controller->EventManager.Get() : nullptr;
}

ATessaron_GameState* UDelegationBase::GetGameStateForDelegation() const
{
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    const UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    return World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
}

// Brings the relation between two heads of family in line with the delegations that have reached
// their day limit. For each kind of relation the highest value counts, not the sum: with 10 and 25
// running the result is 25, and when the 25 ends it drops to 10.
void UFamilyBase::UpdateDelegationRelations(UFamilyBase* OtherFamily)
{
    if (!IsLive(OtherFamily))
    {
        return;
    }
    UCharacterBase* Head = HeadOfFamily.Get();
    // Without a head on this side there is nobody to hold the relation.
    if (!IsLive(Head))
    {
        return;
    }
    TMap<URelationData*, int32> Values;
    for (const TWeakObjectPtr<UDelegationBase>& Entry : InvolvedDelegations)
    {
        const UDelegationBase* Each = Entry.Get();
        if (!IsLive(Each) || !IsLive(Each->EnabledRelation) || !Each->TriggeredDayLimitReached)
        {
            continue;
        }
        // The entry is added at zero before the delegation is tested. A stopped delegation thus
        // leaves a zero behind, which tells the last loop to remove the relation.
        int32& Value = Values.FindOrAdd(Each->EnabledRelation);
        if (!Each->Stopped && Each->IsFamilyInvolved(OtherFamily))
        {
            Value = FMath::Max(Value, Each->EnabledRelationValue);
        }
    }
    if (Values.IsEmpty())
    {
        return;
    }
    // A missing head is created only now, when there is a relation to write or remove, so a family
    // gains no new member for nothing.
    if (!IsLive(OtherFamily->HeadOfFamily.Get()))
    {
        OtherFamily->SetHeadOfFamily(OtherFamily->CreateFamilyMember());
    }
    UCharacterBase* OtherHead = OtherFamily->HeadOfFamily.Get();
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!IsLive(OtherHead))
    {
        return;
    }
    for (const TPair<URelationData*, int32>& Pair : Values)
    {
        if (Pair.Value < 1)
        {
            Head->RemoveRelation(OtherHead, Pair.Key);
            continue;
        }
        const int32 Current = Head->GetRelationValue(OtherHead, Pair.Key);
        // CreateRelation is given the difference, not the target value: going from 25 to 10 passes
        // -15. An equal value is left alone.
        if (Current != Pair.Value && Instance)
        {
            Instance->CreateRelation(Pair.Key, {Head, OtherHead}, 0, Pair.Value - Current, this);
        }
    }
}

// Returns the days left before the pair's timer runs out, and zero both for no timer and for one
// that has ended.
int32 UFamilyBase::GetDelegationTimer(UFamilyBase* InFamily, UDelegationData* InDelegation) const
{
    const int32 Index = FindDelegationTimer(InFamily, InDelegation);
    if (Index == INDEX_NONE)
    {
        return 0;
    }
    // The same calendar the timer was started on.
    const ATessaron_GameState* State = GameState.Get();
    if (!State)
    {
        const UWorld* World = GetWorld();
        State = World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
    }
    // With an end on day 150 this gives 10 on day 140 and 0 from day 150 on, as negative
    // remainders are cut off below.
    const int32 Left = DelegationTimers[Index].EndDate.DateInDays - (State ? State->TotalDays.DateInDays : 0);
    return Left < 1 ? 0 : Left;
}
