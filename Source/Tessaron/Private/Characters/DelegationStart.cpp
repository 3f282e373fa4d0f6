// A running delegation filled from its sender, targets and kind, and the changes of its people or kind.
#include "BasicSettings_Utils.h"
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/IncidentBase.h"
#include "Prompts/NotificationsSystem.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/NodeBase.h"
#include "Misc/FatalError.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

#include <limits>

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// A missing family passes, and an emperor passes whatever its data says. Other families need
// loaded data of the Normal type, so one without data is refused.
bool AllowsEvents(const UFamilyBase* Family)
{
    return !Family || Family->IsEmperor() || (Family->FamilyData && Family->FamilyData->FamilyType == EFamilyType::Normal);
}

UProfessionData* CastleOf(const UFamilyBase* Family)
{
    const ALocationBase* Seat = Family ? Family->Fiefdom.Get() : nullptr;
    return IsLive(Seat) ? Seat->GetCastle() : nullptr;
}

// The assigned building wins over the family castle. Other is dereferenced at once, so callers
// check it first; the result is null when there is neither a building nor a castle.
UProfessionData* BuildingOfOther(const UCharacterBase* Other)
{
    if (UProfessionData* Assigned = Other->GetAssignedBuilding())
    {
        return Assigned;
    }
    return CastleOf(Other->GetFamily());
}
} // namespace

// The returned text is not always the enumerator's name: Diplomatic gives "Diplomacy". A value
// outside the four cases gives "None".
FString UDelegationData::GetAnalyticsTypeName(EDelegationType Type)
{
    switch (Type)
    {
    case EDelegationType::Diplomatic:
        return "Diplomacy";
    case EDelegationType::Intrigue:
        return "Intrigue";
    case EDelegationType::Trade:
        return "Trade";
    case EDelegationType::Journey:
        return "Journey";
    }
    return "None";
}

// Checks everything before it writes a field, so a refused start leaves the delegation as it was.
// After that the order matters: the plain fields come first, SetPeople settles the other side from
// them, and the forced lock, the involved families and the trip length build on that result.
void UDelegationBase::Initialize(UCharacterBase* InSender, UProfessionData* InBuilding, UCharacterBase* InOther, ALocationBase* InHiddenLocation,
                                 UDelegationData* InDelegation, UIncidentBase* InIncident, UCharacterBase* InThird, int32 InDurationMultiplier,
                                 bool InTriggerStartEvent, bool InBuildingFlag)
{
    if (!IsLive(InSender))
    {
        LowLevelFatalError("Invalid character in UDelegationBase::Initialize for %s!", *GetName());
        return;
    }
    UFamilyBase* Family = InSender->GetFamily();
    ANodeBase* Node = InSender->CurrentNode.LoadSynchronous();
    const FString FamilyName = Family ? Family->GetName() : FString("NULL");
    const FString SeatName = Family && Family->Fiefdom.IsValid() ? Family->Fiefdom->GetName() : FString("NULL");
    // Only a sender of the emperor's family may start without a node, which is why the standing
    // node is tested again further down.
    if (!IsLive(Node) && !(Family && Family->IsEmperor()))
    {
        const FString Message = FString::Printf("Character \"%s\" of family \"%s\" and fiefdom \"%s\" has no current location in UDelegationBase::Initialize for %s!",
                                                *InSender->GetName(), *FamilyName, *SeatName, *GetName());
        UBasicSettings_Utils::ShowPopUp(FText::FromString(Message));
        LowLevelFatalError("%s Callstack:\n%s", *Message, *FFatalError::GetCallstack());
        return;
    }
    if (InSender->Dead)
    {
        LowLevelFatalError("Character \"%s\" of family \"%s\" and fiefdom \"%s\" dead during UDelegationBase::Initialize for %s!", *InSender->GetName(),
                           *FamilyName, *SeatName, *GetName());
        return;
    }
    // The other side is tested only when it is live. If both families are refused, the message
    // names the sender.
    if (!AllowsEvents(Family) || (IsLive(InOther) && !AllowsEvents(InOther->GetFamily())))
    {
        const UCharacterBase* Offender = !AllowsEvents(Family) ? InSender : InOther;
        const UFamilyBase* OffenderFamily = Offender->GetFamily();
        LowLevelFatalError("Character \"%s\" family \"%s\" doesn't allow events! Delegation %s. Callstack: %s", *Offender->GetName(),
                           OffenderFamily ? *OffenderFamily->GetName() : TEXT("NULL"), *GetName(), *FFatalError::GetCallstack());
        return;
    }
    UProfessionData* Building = IsLive(InBuilding) ? InBuilding : nullptr;
    int32 Index = INDEX_NONE;
    const UFamilyBase* OtherFamilyNow = IsLive(InOther) ? InOther->GetFamily() : nullptr;
    ALocationBase* OtherSeat = OtherFamilyNow ? OtherFamilyNow->Fiefdom.Get() : nullptr;
    // Looks for the building only when the caller gave none, the kind names one to build, and the
    // other character is not the sender and has a family seat. A building passed in by the caller
    // keeps the index at INDEX_NONE.
    if (!Building && InDelegation && !InDelegation->BuildingToBuild.RowName.IsNone() && InOther != InSender && IsLive(OtherSeat))
    {
        TArray<UProfessionData*> Buildings;
        OtherSeat->GetProfessionsCallable(Buildings, false, false, false);
        for (UProfessionData* Each : Buildings)
        {
            for (int32 Row = 0; Each && Row < Each->GetNumBuildings(); ++Row)
            {
                // The index is the row inside the matching profession, not a position in the whole
                // seat. If the second profession holds the wanted ID in its third row, Building is
                // that profession and Index is 2.
                if (Each->GetBuildingID(Row) == InDelegation->BuildingToBuild.RowName)
                {
                    Building = Each;
                    Index = Row;
                    break;
                }
            }
            // The inner break leaves only the row loop. Without this one, a match in a later
            // profession would replace the first.
            if (Building)
            {
                break;
            }
        }
    }
    ATessaron_GameState* State = InSender->GetTessaronGameState();
    if (Family && Family->bIsPlayer && State)
    {
        State->SetPlayerDelegationStarted(InDelegation);
    }
    // Has to come before the node is read below, so that the delegation starts from the family
    // home and not from the node the sender had in the ether.
    if (InSender->GetIsInEther() && Family)
    {
        InSender->ChangeCurrentNode(Family->GetHome());
    }
    CharacterBase = InSender;
    CharacterBaseOriginallyAttachedTo = InSender;
    GameInstance = InSender->GameInstance;
    FamilyBase = Family;
    BuildingData = Building;
    BuildingIndex = Index;
    HiddenLocation = InHiddenLocation;
    OtherCharacter = InOther;
    ThirdCharacter = InThird;
    ThirdFamilyBase = IsLive(InThird) ? InThird->GetFamily() : nullptr;
    DelegationData = InDelegation;
    // Read again instead of reusing Node, because the move out of the ether may have changed it.
    ANodeBase* Standing = InSender->CurrentNode.Get();
    CurrentNode = IsLive(Standing) ? Standing : nullptr;
    // The controller, event manager and notification system are all reached through the standing
    // node. Without a node the three stay null, and users of these fields must allow for that.
    AStrategyPlayerController* Controller = IsLive(Standing) ? Cast<AStrategyPlayerController>(Standing->StrategyController.Get()) : nullptr;
    PlayerController = Controller;
    EventManager = Controller ? Cast<ATessaron_EventManager>(Controller->EventManager.Get()) : nullptr;
    const ATessaron_GameState* NodeState = IsLive(Standing) ? Standing->Tessaron_GameState.Get() : nullptr;
    NotificationSystem = NodeState ? NodeState->NotificationsSystem : nullptr;
    // A start carries over no caravan; StartTravelling later adopts the leader's or has one
    // created.
    Caravan.Reset();
    TriggerStartEvent = InTriggerStartEvent;
    Duration = InDurationMultiplier;
    OriginalDuration = InDurationMultiplier;
    Incident = InIncident;
    Stopped = false;
    LatestActionClass = Family ? TSoftClassPtr<UObject>(Family->LatestActionClass.ToSoftObjectPath()) : TSoftClassPtr<UObject>();
    LatestActionTree = Family ? Family->LatestActionTree : TSoftObjectPtr<UUtilityAITree>();
    // SetPeople must run before LockIfForced, which looks up the forced entry by the
    // OtherFamilyBase set here.
    SetPeople(InSender, InOther, InBuildingFlag);
    LockIfForced();
    TArray<UFamilyBase*> Involved;
    CalculateInvolvedFamilies(Involved);
    // The empty first list says that no family was involved before; the later changes of people
    // pass the earlier families instead.
    SetInvolvedFamilies({}, Involved);
    // Reads the field and not InOther, since SetPeople may have put the building's overseer or
    // family head there. A delegation aimed at its own sender has nobody to tell.
    if (UCharacterBase* Met = OtherCharacter.Get(); IsLive(Met) && Met != InSender)
    {
        Met->UpdateSomeoneComingToMeetMe();
    }
    SetTripLength();
    OnStarted();
    if (Family)
    {
        Family->OnDelegationSent();
    }
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        Instance->DelegationStatistics.CountSent(FDelegationStatistics::KindName(InDelegation), Family && Family->bIsPlayer);
    }
}

// Settles the other side in one of three ways. A live other character without the building flag
// makes a character delegation; otherwise a live building makes a building delegation; with
// neither, the delegation points back at the sender, the sender's family and its castle.
void UDelegationBase::SetPeople(UCharacterBase* InSender, UCharacterBase* InOther, bool InBuildingFlag)
{
    UFamilyBase* Family = FamilyBase.Get();
    if (!InBuildingFlag && IsLive(InOther))
    {
        IsCharacterDelegation = true;
        OtherFamilyBase = InOther->GetFamily();
        // A building given by the caller, or found by Initialize, is kept. Only a missing one is
        // derived from the person to be met.
        if (!IsLive(GetBuilding()))
        {
            UProfessionData* Met = BuildingOfOther(InOther);
            if (!Met)
            {
                const UFamilyBase* OtherFamily = InOther->GetFamily();
                LowLevelFatalError("UDelegationBase::Initialize OtherFamilyBase GetCastle is not valid. Delegation: %s, Other emperor %s, Other bandit: %s",
                                   *GetTitle().ToString(), OtherFamily && OtherFamily->IsEmperor() ? TEXT("YES") : TEXT("NO"),
                                   OtherFamily && OtherFamily->IsBandits() ? TEXT("YES") : TEXT("NO"));
                return;
            }
            BuildingData = Met;
        }
        return;
    }
    IsCharacterDelegation = false;
    if (UProfessionData* Building = GetBuilding(); IsLive(Building))
    {
        // A character passed together with the building flag is kept as the contact; the
        // building's own overseer or family head is only the fallback. The other family still
        // comes from the location's owner, not from that contact.
        OtherCharacter = IsLive(InOther) ? InOther : Building->GetOverseerOrHeadOfFamilyCallable();
        const auto* Centre = Cast<APopulationCenter>(Building->CachedLocation.Get());
        OtherFamilyBase = Centre ? Centre->OwnerFamilyBase.Get() : nullptr;
        Building->Delegations.Add(Family);
        return;
    }
    OtherCharacter = InSender;
    OtherFamilyBase = Family;
    BuildingData = CastleOf(Family);
}

// Turns a matching forced entry of the sender's family into a cancel lock on this delegation, then
// asks for the entry's removal so that it does not lock the next one as well.
void UDelegationBase::LockIfForced()
{
    UFamilyBase* Family = FamilyBase.Get();
    UFamilyBase* Other = OtherFamilyBase.Get();
    const int32 Forced = Family ? Family->FindForcedDelegation(Other, DelegationData) : INDEX_NONE;
    // This also covers a missing family, which is why Family is used below without another check.
    if (Forced == INDEX_NONE)
    {
        DisallowCancelByMainFamily = false;
        return;
    }
    // Copied out before the entry is removed at the end. With a duration of 30 on day 120 the lock
    // ends on day 150. Zero or less sets no end date but still forbids cancelling.
    const int32 Days = Family->ForcedDelegations[Forced].Duration;
    if (Days > 0)
    {
        const UCharacterBase* Leader = CharacterBase.Get();
        const ATessaron_GameState* State = Leader ? Leader->GetTessaronGameState() : nullptr;
        HasDisallowEndDate = true;
        DisallowEndDate = FTessaronDate((State ? State->TotalDays.DateInDays : 0) + Days);
    }
    DisallowCancelByMainFamily = true;
    Family->RemoveForcedDelegation(Other, DelegationData, false);
}

void UDelegationBase::SetTripLength()
{
    ALocationBase* Start = GetHome();
    if (!IsLive(Start))
    {
        // Without a home both values take the largest float, so the trip counts as longer than any
        // real one. The duration is set directly, because doubling that maximum would overflow to
        // infinity.
        DistanceBetweenLocations = std::numeric_limits<float>::max();
        DurationBetweenLocations = std::numeric_limits<float>::max();
        return;
    }
    TArray<ANodeBase*> Path;
    float Length = 0.f;
    Start->FindPathTo(GetBuildingLocation(), Path, Length, true);
    // Must be stored before the next line, since GetDurationToOneWayTrip works from this field.
    // The stored duration covers both ways: a one-way trip of 3 gives 6.
    DistanceBetweenLocations = Length;
    DurationBetweenLocations = 2.f * GetDurationToOneWayTrip();
}

// Swaps the other character while the delegation runs. An assignment to the leader moves from the
// old character to the new one, and the building follows the new character even when that leaves
// it null.
void UDelegationBase::ChangeOtherCharacter(UCharacterBase* NewCharacter)
{
    if (!IsLive(NewCharacter))
    {
        return;
    }
    UCharacterBase* Leader = CharacterBase.Get();
    UCharacterBase* Current = OtherCharacter.Get();
    // Remembered before the swap, because the old character's assignment is cleared next and could
    // no longer be tested afterwards.
    const bool Custodian = IsLive(Current) && Leader && Current->AssignedCharacter.Get() == Leader;
    if (Custodian)
    {
        Current->AssignToCharacter(nullptr, "ChangeOtherCharacter");
    }
    // Taken before the fields change, so that SetInvolvedFamilies receives both the earlier
    // families and the newly calculated ones.
    TArray<UFamilyBase*> Kept;
    GetInvolvedFamilies(Kept);
    OtherCharacter = NewCharacter;
    OtherFamilyBase = NewCharacter->GetFamily();
    TArray<UFamilyBase*> Involved;
    CalculateInvolvedFamilies(Involved);
    SetInvolvedFamilies(Kept, Involved);
    if (Custodian)
    {
        NewCharacter->AssignToCharacter(Leader, "ChangeOtherCharacter");
    }
    UProfessionData* Met = NewCharacter->GetAssignedBuilding();
    BuildingData = Met ? Met : CastleOf(OtherFamilyBase.Get());
}

// Unlike a change of the other character, this leaves the building and the assignments alone; only
// the third person, that person's family and the involved families change.
void UDelegationBase::ChangeThirdCharacter(UCharacterBase* NewCharacter)
{
    if (!IsLive(NewCharacter))
    {
        return;
    }
    TArray<UFamilyBase*> Kept;
    GetInvolvedFamilies(Kept);
    ThirdCharacter = NewCharacter;
    ThirdFamilyBase = NewCharacter->GetFamily();
    TArray<UFamilyBase*> Involved;
    CalculateInvolvedFamilies(Involved);
    SetInvolvedFamilies(Kept, Involved);
}

// Does not alter the running delegation: it stops this one as failed and sends the leader out
// again with the new kind. If the new kind cannot be loaded, the running one goes on.
void UDelegationBase::ChangeToOtherType(const TSoftObjectPtr<UDelegationData>& InDelegation)
{
    UDelegationData* NewKind = UDelegationData::LoadDelegationData(InDelegation);
    if (!NewKind)
    {
        return;
    }
    // The people and the building are copied first because they are needed after the stop, which
    // may change the fields.
    UCharacterBase* Leader = CharacterBase.Get();
    UCharacterBase* Other = OtherCharacter.Get();
    UProfessionData* Building = GetBuilding();
    StopDelegation(EDelegationStatus::Failed);
    if (!IsLive(Leader))
    {
        return;
    }
    if (IsCharacterDelegation)
    {
        // Permission is asked after the stop, so a refusal leaves the leader with no delegation
        // instead of the old one.
        if (Leader->GetCanSendToDelegationWithOther(NewKind, Other, false) == ECanSendToDelegation::CanSend)
        {
            Leader->SendDelegationToCharacter(Other, NewKind, nullptr, nullptr, true);
        }
        return;
    }
    if (IsLive(Building) && Leader->GetCanSendToDelegation(NewKind, Building->CachedLocation.Get(), false) == ECanSendToDelegation::CanSend)
    {
        Leader->SendDelegationToBuilding(Building, NewKind, nullptr, 1, true, nullptr);
    }
}

// True only if this call brought the other character in. It is false for the leader, for a missing
// character and for one who already belongs to this delegation.
bool UDelegationBase::ForceOtherIntoDelegation()
{
    UCharacterBase* Leader = CharacterBase.Get();
    UCharacterBase* Other = OtherCharacter.Get();
    if (!IsLive(Other) || Other == Leader || Other->Delegation.Get() == this)
    {
        return false;
    }
    Other->JoinDelegationOf(Leader, true);
    // Membership is read back from the character, since the join call gives no result used here.
    return Other->Delegation.Get() == this;
}

bool UDelegationBase::IsStillValidForDelegation() const
{
    UCharacterBase* Leader = CharacterBase.Get();
    if (!IsLive(DelegationData) || !IsLive(Leader))
    {
        return false;
    }
    // Must stay a named local: its lifetime spans the permission queries below and ends when the
    // function returns.
    FRecheckingDelegationScope Rechecking;
    if (DelegationData->ShowEnemyList)
    {
        return Leader->GetCanSendToDelegationWithOther(DelegationData, OtherCharacter.Get(), false) == ECanSendToDelegation::CanSend;
    }
    // Kinds without an enemy list are judged by the other family's seat, not by a person, and a
    // missing family passes a null seat.
    const UFamilyBase* Other = OtherFamilyBase.Get();
    return Leader->GetCanSendToDelegation(DelegationData, Other ? Other->Fiefdom.Get() : nullptr, false) == ECanSendToDelegation::CanSend;
}

// Builds the list in the order leader, overlords, others by rising relation total, then cuts from
// the end. The leader is put back only if the input contained them.
void UDelegationBase::LimitParticipants(const TArray<UCharacterBase*>& InParticipants, bool InPreferOverlods, TArray<UCharacterBase*>& OutParticipants,
                                        int32 InMax) const
{
    OutParticipants = InParticipants;
    UCharacterBase* Leader = CharacterBase.Get();
    // Remove takes out every copy, so a leader listed twice comes back once.
    const bool HadLeader = Leader && OutParticipants.Remove(Leader) > 0;
    TArray<UCharacterBase*> Preferred;
    const UFamilyBase* Family = Leader ? Leader->GetFamily() : nullptr;
    if (InPreferOverlods && Family)
    {
        TSet<const UFamilyBase*> Seen;
        // Climbs from the direct overlord upwards. The set of visited families ends the loop if
        // the chain leads back on itself.
        for (const UFamilyBase* Overlord = Family->Overlord.Get(); Overlord && !Seen.Contains(Overlord); Overlord = Overlord->Overlord.Get())
        {
            Seen.Add(Overlord);
            // Runs backwards so that removal does not shift entries still to be visited. The
            // inserts further down reverse the order again, so members of one family keep their
            // input order.
            for (int32 Index = OutParticipants.Num() - 1; Index >= 0; --Index)
            {
                if (OutParticipants[Index] && OutParticipants[Index]->GetFamily() == Overlord)
                {
                    Preferred.Add(OutParticipants[Index]);
                    OutParticipants.RemoveAt(Index);
                }
            }
        }
    }
    if (Leader)
    {
        TMap<const UCharacterBase*, int32> Totals;
        for (UCharacterBase* Participant : OutParticipants)
        {
            Totals.Add(Participant, Participant ? Leader->GetRelationTotalValue(Participant, false) : 0);
        }
        OutParticipants.StableSort([&Totals](const UCharacterBase* A, const UCharacterBase* B) { return Totals[A] < Totals[B]; });
    }
    if (HadLeader)
    {
        OutParticipants.Insert(Leader, 0);
    }
    // Each insert at 1 pushes the earlier ones back, so the highest overlord ends nearest the
    // leader. With leader L, overlord A and A's overlord B, the list grows from L, X to L, A, X
    // and then L, B, A, X; a maximum of 2 keeps L and B.
    for (UCharacterBase* Each : Preferred)
    {
        if (OutParticipants.IsEmpty())
        {
            OutParticipants.Add(Each);
        }
        else
        {
            OutParticipants.Insert(Each, 1);
        }
    }
    if (InMax < OutParticipants.Num())
    {
        // A negative maximum is treated as zero and empties the list, the leader included.
        OutParticipants.SetNum(FMath::Max(0, InMax));
    }
}
