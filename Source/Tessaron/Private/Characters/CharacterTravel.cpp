/*
 * Moves a character between nodes, caravans and provinces. StartTravelling picks the way: the
 * delegation this character leads, a caravan, or an immediate ReachNode. ChangeCurrentNode is
 * where CurrentNode is written; it keeps the old and new node's lists in step and then works out
 * the province again. Goal, target and distance come from the caravan, so a character without one
 * has none.
 */
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Map/Province.h"

void UCharacterBase::AddToCaravan(UCaravanBase* InCaravan, bool InUpdate)
{
    if (Caravan.Get() == InCaravan)
    {
        return;
    }
    // The old caravan must let go first, so that the character is never listed in two.
    RemoveFromCaravan(true);
    if (InCaravan)
    {
        // Set before AddCharacter, so that Caravan already names the new caravan during that call.
        Caravan = InCaravan;
        InCaravan->AddCharacter(this);
    }
    if (UFamilyBase* Family = GetFamily())
    {
        Family->RefreshRegent();
    }
}

void UCharacterBase::RemoveFromCaravan(bool InUpdate)
{
    if (UCaravanBase* Current = Caravan.Get())
    {
        // Cleared before RemoveCharacter, so a nested call finds no caravan left to leave.
        Caravan = nullptr;
        Current->RemoveCharacter(this, InUpdate);
    }
    Caravan = nullptr;
    UFamilyBase* Family = GetFamily();
    // The emperor's people leave the map when they step out at the king node.
    if (Family && Family->IsEmperor())
    {
        const ANodeBase* Node = CurrentNode.Get();
        const AMapManager* Map = Node ? Node->MapManager.Get() : nullptr;
        if (Map && Map->CachedKingNode.IsValid() && Node == Map->CachedKingNode.Get())
        {
            ChangeCurrentNode(nullptr);
        }
    }
    if (InUpdate && Family)
    {
        Family->RefreshRegent();
    }
}

void UCharacterBase::ChangeCurrentNode(ANodeBase* InNode)
{
    ANodeBase* Old = CurrentNode.Get();
    // CurrentNode can resolve to null without being empty. A null request then still goes on, so
    // that the leftover reference is reset.
    if (Old == InNode && (InNode || CurrentNode.IsNull()))
    {
        return;
    }
    if (IsValid(Old))
    {
        Old->RemoveCharacter(this);
    }
    CurrentNodeStartDate = FTessaronDate(GetToday());
    if (InNode)
    {
        CurrentNode = InNode;
        if (IsValid(InNode))
        {
            InNode->AddCharacter(this);
        }
    }
    else
    {
        CurrentNode.Reset();
    }
    // Must come after CurrentNode is written, as the search starts from it.
    UpdateCurrentProvince();
}

// Returns false if the character is already at the node. A node on the way only changes the
// position and broadcasts ReachedNode; the goal also brings healing at home and perhaps leaving
// the caravan.
bool UCharacterBase::ReachNode(ANodeBase* Node, bool IsGoal)
{
    if (!IsValid(Node) || CurrentNode.Get() == Node)
    {
        return false;
    }
    ChangeCurrentNode(Node);
    if (!IsGoal)
    {
        ReachedNode.Broadcast();
        return true;
    }
    ReachedGoal.Broadcast();
    UFamilyBase* Family = GetFamily();
    if (Family && Node == Family->GetHome())
    {
        LocationsVisitedThisTrip.Reset();
        Heal(GetPlaygroundStartingHealth());
    }
    // Read after the broadcasts, so a caravan changed by a listener is seen. The character steps
    // out only in its own family's town, and not with a delegation or an active army.
    UCaravanBase* Current = Caravan.Get();
    if (!Delegation.IsValid() && Family && Current && !Current->IsArmyActive())
    {
        if (const auto* Town = Cast<APopulationCenter>(Node); Town && Town->OwnerFamilyBase.Get() == Family)
        {
            RemoveFromCaravan(true);
        }
    }
    return true;
}

void UCharacterBase::UpdateCurrentProvince()
{
    UpdateCurrentProvince(nullptr, nullptr, FVector::ZeroVector, nullptr);
}

// Takes the result of a province search already made for a caravan, so its riders need not repeat
// it. It's used only if this character rides that travelling caravan on the same map; a null
// FoundThere then means no province.
void UCharacterBase::UpdateCurrentProvince(const UCaravanBase* Searched, const AMapManager* SearchedMap, const FVector& SearchedAt,
                                           AProvince* FoundThere)
{
    ANodeBase* Node = CurrentNode.Get();
    AProvince* Found = nullptr;
    // The dead and those without a node skip the search, which leaves Found null and clears the
    // province.
    if (!IsCharacterDead() && IsValid(Node))
    {
        const UCaravanBase* Current = Caravan.Get();
        const bool Riding = Current && Current->IsTravelling();
        const bool InSearched = Riding && Searched && Current == Searched;
        // On the road the caravan's position counts, since CurrentNode is still the last node
        // reached.
        const FVector Location = InSearched ? SearchedAt : Riding ? Current->GetVectorLocation() : Node->GetActorLocation();
        if (const AMapManager* Map = Node->MapManager.Get(); InSearched && Map == SearchedMap)
        {
            Found = FoundThere;
        }
        else if (Map)
        {
            for (const TWeakObjectPtr<AProvince>& Province : Map->CachedProvinces)
            {
                if (Province.IsValid() && Province->IsVectorInside(Location))
                {
                    Found = Province.Get();
                    break;
                }
            }
        }
    }
    AProvince* Old = Cast<AProvince>(CurrentProvince.Get());
    if (Old == Found)
    {
        return;
    }
    if (Found)
    {
        CurrentProvince = Found;
    }
    else
    {
        CurrentProvince.Reset();
    }
    UFamilyBase* Family = GetFamily();
    // The owners of both the province left and the one entered are updated, after CurrentProvince
    // has its new value. Either can be null.
    for (const AProvince* Province : {Old, Found})
    {
        const AFiefdom* Fiefdom = Province ? Province->Fiefdom.Get() : nullptr;
        if (Family && Fiefdom && Fiefdom->OwnerFamilyBase.IsValid())
        {
            Family->UpdateIntrigue(Fiefdom->OwnerFamilyBase.Get());
        }
    }
}

bool UCharacterBase::IsTravelling() const
{
    const UCaravanBase* Current = Caravan.Get();
    return Current && Current->IsTravelling();
}

bool UCharacterBase::StartTravelling(ANodeBase* InTarget, bool Teleport)
{
    if (!IsValid(InTarget) || InTarget->IsPendingKillPending())
    {
        return false;
    }
    UCaravanBase* Current = Caravan.Get();
    // Another family's caravan is left; it ends by itself once nobody and nothing is left in it.
    if (Current && Current->Family.Get() != GetFamily())
    {
        RemoveFromCaravan(true);
        Current = nullptr;
    }
    // A delegation member who doesn't lead it falls through to the caravan rules below.
    if (UDelegationBase* Led = Delegation.Get(); Led && Led->CharacterBase.Get() == this)
    {
        return Led->StartTravelling(InTarget, Teleport);
    }
    if (InTarget == CurrentNode.Get() && !IsTravelling())
    {
        // Having arrived, the character drops a caravan that carries neither army nor resources.
        if (Current && !Current->HasArmy() && Current->Resources.IsEmpty())
        {
            RemoveFromCaravan(true);
        }
        return false;
    }
    if (!Teleport && IsValid(CurrentNode.Get()))
    {
        // Already heading there counts as success, without starting the trip again.
        if (InTarget == GetGoalLocation() && IsTravelling())
        {
            return true;
        }
        UCaravanBase* Carrier = Current;
        if (!Carrier)
        {
            UTessaron_GameInstance* Instance = GameInstance.IsValid() ? GameInstance.Get() : (GetFamily() ? GetFamily()->GameInstance.Get() : nullptr);
            Carrier = Instance ? Instance->CreateCaravanForCharacter(this) : nullptr;
        }
        else if (!Carrier->IsCaravanLeader(this))
        {
            return false;
        }
        if (!Carrier || !Carrier->StartTravellingToNode(InTarget))
        {
            return false;
        }
        // Dropped only after the trip has started, so a failed start keeps the caravan being
        // followed.
        Carrier->SetTargetCaravan(nullptr);
        return true;
    }
    // Teleporting, or having no valid node to start from, runs the goal arrival at once.
    ReachNode(InTarget, true);
    return true;
}

ANodeBase* UCharacterBase::GetGoalLocation() const
{
    const UCaravanBase* Current = Caravan.Get();
    return Current ? Current->GetGoalLocation() : nullptr;
}

ANodeBase* UCharacterBase::GetTargetLocation() const
{
    const UCaravanBase* Current = Caravan.Get();
    return Current ? Current->GetTargetLocation() : nullptr;
}

float UCharacterBase::GetDistanceToGoal() const
{
    const UCaravanBase* Current = Caravan.Get();
    // 0 also stands for having no caravan, so it doesn't prove arrival.
    return Current ? Current->GetDistanceToGoal() : 0.f;
}

AProvince* UCharacterBase::GetCurrentProvince() const
{
    return Cast<AProvince>(CurrentProvince.Get());
}
