/*
 * Moves a delegation across the map by means of a caravan, which supplies the travelling state,
 * the goal and the remaining distance. StartTravelling settles which caravan carries the leader,
 * adopting or creating one if needed, and sends it off; a teleport skips the caravan and writes
 * the node directly. SetCaravan is where a caravan is taken on or released, keeping the link on
 * both sides in step. Changes of node and departures both end in a check of the other character.
 */
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"

namespace
{
bool IsLiveNode(const ANodeBase* Node)
{
    return IsValid(Node) && !Node->IsPendingKillPending();
}

// Sends the caravan on and lets any pursuit go.
bool SendTo(UCaravanBase* Carrier, ANodeBase* Target)
{
    if (!IsValid(Carrier) || !Carrier->StartTravellingToNode(Target))
    {
        return false;
    }
    // Cleared only once the new journey has started, so a refused start leaves the pursuit in
    // place.
    Carrier->SetTargetCaravan(nullptr);
    return true;
}
} // namespace

// Returns true when the delegation is on its way or has been moved at once. False covers failure,
// but also a delegation already standing at the target.
bool UDelegationBase::StartTravelling(ANodeBase* InTarget, bool Teleport)
{
    if (!IsLiveNode(InTarget))
    {
        return false;
    }
    UCharacterBase* Leader = CharacterBase.Get();
    UCharacterBase* Other = OtherCharacter.Get();
    if (IsValid(Other) && Other != Leader && IsValid(DelegationData) && DelegationData->IsTwoCharacterDelegation)
    {
        ANodeBase* OtherNode = Other->CurrentNode.Get();
        const bool OtherHere = OtherNode == CurrentNode.Get();
        UCaravanBase* Own = Caravan.Get();
        if (IsValid(Own) && Other->Caravan.Get() != Own && OtherHere)
        {
            AttachLeaderToCaravan();
        }
        else if (!OtherHere && InTarget != OtherNode)
        {
            if (!Other->IsTravelling())
            {
                UTessaron_GameInstance* Instance = GameInstance.Get();
                if (UCaravanBase* Escort = Instance ? Instance->CreateCaravanForCharacter(Other) : nullptr)
                {
                    SendTo(Escort, InTarget);
                    Escort->SetDelegation(this);
                }
            }
            else
            {
                SendTo(Other->Caravan.Get(), InTarget);
            }
        }
    }
    if (InTarget == CurrentNode.Get() && !IsTravelling())
    {
        CheckOtherCharacter();
        return false;
    }
    // A delegation without a live node has no place to set out from, so it is put at the target as
    // a teleport would do.
    if (Teleport || !IsLiveNode(CurrentNode.Get()))
    {
        StartedTravelling();
        ChangeCurrentNode(InTarget);
        return true;
    }
    // Already heading there, so the running journey is not started again.
    if (InTarget == GetGoalLocation() && IsTravelling())
    {
        return true;
    }
    if (UCaravanBase* Own = Caravan.Get(); IsValid(Own))
    {
        AttachLeaderToCaravan();
        // The caravan may be serving another delegation; it is then not redirected.
        if (Own->Delegation.Get() != this)
        {
            return false;
        }
    }
    else if (UCaravanBase* Ridden = IsValid(Leader) ? Leader->Caravan.Get() : nullptr)
    {
        SetCaravan(Ridden);
        // SetCaravan drops a caravan that is no longer valid, so the field is checked and not the
        // pointer passed in. It also attaches the leader, which is why this branch does not.
        if (!IsValid(Caravan.Get()))
        {
            return false;
        }
    }
    else
    {
        UTessaron_GameInstance* Instance = GameInstance.Get();
        if (!Instance || !Instance->CreateCaravanForDelegation(this))
        {
            return false;
        }
        AttachLeaderToCaravan();
    }
    return SendTo(Caravan.Get(), InTarget);
}

// Passing null releases the current caravan. Passing the one already held does nothing, so
// handlers and listeners are left undisturbed.
void UDelegationBase::SetCaravan(UCaravanBase* InCaravan)
{
    UCaravanBase* Old = Caravan.Get();
    if (InCaravan && InCaravan == Old)
    {
        return;
    }
    bool LetGo = false;
    if (IsValid(Old))
    {
        // The old caravan must stop calling this delegation before it is let go, or its later
        // moves would still be reported here.
        Old->StartedTravelling.RemoveAll(this);
        Old->ReachedGoal.RemoveAll(this);
        Old->ReachedNode.RemoveAll(this);
        Old->ReachedHalfway.RemoveAll(this);
        // Emptied before the old caravan is told, so anything that call triggers sees the
        // delegation as already detached.
        Caravan = nullptr;
        Old->SetDelegation(nullptr);
        LetGo = true;
    }
    Caravan = nullptr;
    if (IsValid(InCaravan))
    {
        // Set before the leader is attached, because AttachLeaderToCaravan reads this field.
        Caravan = InCaravan;
        InCaravan->SetDelegation(this);
        AttachLeaderToCaravan();
        OnValuesChanged();
    }
    else if (LetGo)
    {
        OnValuesChanged();
    }
}

bool UDelegationBase::IsTravelling() const
{
    const UCaravanBase* Carrier = Caravan.Get();
    return IsValid(Carrier) && Carrier->IsTravelling();
}

ANodeBase* UDelegationBase::GetGoalLocation() const
{
    const UCaravanBase* Carrier = Caravan.Get();
    return IsValid(Carrier) ? Carrier->GetGoalLocation() : nullptr;
}

ANodeBase* UDelegationBase::GetTargetLocation() const
{
    const UCaravanBase* Carrier = Caravan.Get();
    return IsValid(Carrier) ? Carrier->GetTargetLocation() : nullptr;
}

// Zero also means that there is no caravan, so it does not by itself prove arrival.
float UDelegationBase::GetDistanceToGoal() const
{
    const UCaravanBase* Carrier = Caravan.Get();
    return IsValid(Carrier) ? Carrier->GetDistanceToGoal() : 0.f;
}

// Works from the distance stored by SetTripLength, not from the present position. No home gives
// the largest float, and no map gives zero.
float UDelegationBase::GetDurationToOneWayTrip() const
{
    const ALocationBase* Home = GetHome();
    if (!IsValid(Home))
    {
        return 3.4028235e38f;
    }
    AMapManager* Map = Home->MapManager.Get();
    return IsValid(Map) ? Map->CalculateTravelDuration(DistanceBetweenLocations, false) : 0.f;
}

bool UDelegationBase::AreCharactersInSameCaravanOrSameLocation() const
{
    const UCharacterBase* Other = OtherCharacter.Get();
    if (!IsValid(Other) || Other->IsCharacterDead())
    {
        return false;
    }
    const UCaravanBase* Carrier = Caravan.Get();
    const UCaravanBase* OtherCarrier = Other->Caravan.Get();
    if (IsValid(Carrier) && Carrier == OtherCarrier)
    {
        return true;
    }
    // Someone riding in a different caravan counts as apart, even if both nodes are the same.
    if (OtherCarrier)
    {
        return false;
    }
    return Other->CurrentNode.Get() == CurrentNode.Get();
}

ALocationBase* UDelegationBase::GetHome() const
{
    const UFamilyBase* Family = FamilyBase.Get();
    return Family ? Family->GetHome() : nullptr;
}

ALocationBase* UDelegationBase::GetBuildingLocation() const
{
    const UProfessionData* Building = GetBuilding();
    return Building ? Building->CachedLocation.Get() : nullptr;
}

void UDelegationBase::AttachLeaderToCaravan()
{
    UCaravanBase* Carrier = Caravan.Get();
    UCharacterBase* Leader = CharacterBase.Get();
    if (IsValid(Carrier) && IsValid(Leader))
    {
        Leader->AddToCaravan(Carrier, true);
    }
}

void UDelegationBase::StartedTravelling()
{
    const ANodeBase* Goal = GetGoalLocation();
    // The test for a goal keeps both flags false without one; otherwise a null goal would match a
    // missing home or building location.
    TravellingToHome = Goal && Goal == GetHome();
    TravellingToTargetBuilding = Goal && Goal == GetBuildingLocation();
    if (UFamilyBase* Family = FamilyBase.Get())
    {
        Family->RefreshRegent();
    }
    OnStartedTravelling();
    CheckOtherCharacter();
}

// The other character is checked only after the new node is stored. An invalid or unchanged node
// returns false and skips that check.
bool UDelegationBase::ChangeCurrentNode(ANodeBase* InNode)
{
    if (!IsLiveNode(InNode) || InNode == CurrentNode.Get())
    {
        return false;
    }
    CurrentNode = InNode;
    CheckOtherCharacter();
    return true;
}
