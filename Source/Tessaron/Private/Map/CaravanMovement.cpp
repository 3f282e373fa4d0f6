/*
 * Moves a caravan along its path by a budget of distance and settles what happens on the way:
 * meetings, passing through towns and arrival. MoveCaravan first re-aims at a followed caravan,
 * then spends the budget link by link; CheckCaravanMeetings looks at the stretch just covered, and
 * OnReachedNode takes over at the end of a link. CurrentNode, Path and DistanceTravelled together
 * form the position: that far along the link from CurrentNode to Path[0]. An arrival that falls
 * due during an active event stays pending until a later move.
 */
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "EENM_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Misc/FatalError.h"
#include "Strategy/StrategyPawn.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "StateData.h"

#include <utility>

namespace
{
// A stale, unloaded or dying node comes back as null, so callers have one case to test. Nothing is
// loaded here.
ANodeBase* Resolve(const TSoftObjectPtr<ANodeBase>& Node)
{
    ANodeBase* Resolved = Node.Get();
    return IsValid(Resolved) ? Resolved : nullptr;
}

// Lies above real distances, so the first caravan that qualifies replaces it in the search for the
// nearest meeting.
constexpr float NoPath = 3.4028235e38f;

// Guards the movement step against being entered from an event raised inside it.
int32 MoveNesting = 0;

// The counter is shared by all caravans, so moving a second one from inside the first one's move
// is fatal too.
struct FMoveNestingScope
{
    FMoveNestingScope()
    {
        if (++MoveNesting > 1)
        {
            // Taken back by hand: if the error leaves by an exception, the destructor does not run
            // for an object whose constructor has not finished.
            --MoveNesting;
            LowLevelFatalError("What the hell!");
        }
    }
    ~FMoveNestingScope() { --MoveNesting; }
};

bool IsArmy(const UCaravanBase* Caravan)
{
    return Caravan->CaravanType == ECaravanType::Army;
}

// False when either family is gone, so a caravan without a family is at war with nobody.
bool AtWar(const UCaravanBase* A, const UCaravanBase* B)
{
    return A->Family.IsValid() && B->Family.IsValid() && A->Family->IsInAWarWith(B->Family.Get());
}
} // namespace

// The map's manager is the fallback, so a caravan without a controller still notices a running
// event.
bool UCaravanBase::IsEventActive() const
{
    const AEENM_EventManager* Events = PlayerController.IsValid() ? PlayerController->EventManager.Get() : nullptr;
    if (!Events && MapManager.IsValid())
    {
        Events = MapManager->EventManager.Get();
    }
    return Events && Events->HasActiveEvents();
}

// Distance is a budget passed by reference: steps are taken off it, and it is set to 0 where the
// caravan can use no more, as on arrival or without a path. On a link of 100 with 70 done and a
// budget of 50, the step is 30, the node is reached, and the remaining 20 goes into the next link.
// The nesting guard lasts for the whole call, handlers included.
bool UCaravanBase::MoveCaravan(float& Distance)
{
    FMoveNestingScope Nesting;
    // Comes before the path is read, because following may replace CurrentNode, Path and
    // DistanceTravelled.
    FollowTargetCaravan();

    if (Distance <= 0.f || HasPausedCharacters())
    {
        Distance = 0.f;
        ANodeBase* Node = Resolve(CurrentNode);
        ANodeBase* Next = Path.IsEmpty() ? nullptr : Resolve(Path[0]);
        // A caravan without budget can still owe an arrival: it was put at its target during an
        // event, or it finished its link while OnReachedNode held back. Once no event is active
        // the arrival is made up here, at no cost in distance.
        if (!IsEventActive() && Node && Next && (Next == Node || DistanceTravelled >= Node->GetDistanceToNode(Next)))
        {
            OnReachedNode(Next);
        }
        return false;
    }

    ANodeBase* Node = Resolve(CurrentNode);
    // If the link ahead is gone, a new route to the same goal is searched from CurrentNode and the
    // travel starts there at 0. Trips with a TargetLength above 0 are left out, since they end on
    // one particular link. When no route is found, the old path stays.
    if (Node && !Path.IsEmpty() && TargetLength <= 0.f)
    {
        ANodeBase* Next = Resolve(Path[0]);
        if (!Next || !Node->HasLinkTo(Next))
        {
            // The emperor's armies may still go by water.
            TArray<ANodeBase*> NewPath;
            float Length = 0.f;
            if (ANodeBase* Goal = Resolve(Path.Last()); Goal && Node->FindPathTo(Goal, NewPath, Length, GetAllowInWater()))
            {
                Path.Reset();
                for (ANodeBase* Entry : NewPath)
                {
                    Path.Add(TSoftObjectPtr<ANodeBase>(Entry));
                }
                DistanceTravelled = 0.f;
                CurrentPathLength = GetDistanceToGoal();
            }
        }
    }

    bool PassedNode = false;
    while (Distance > 0.f && !Path.IsEmpty())
    {
        Node = Resolve(CurrentNode);
        ANodeBase* Next = Resolve(Path[0]);
        if (!Node || !Next)
        {
            break;
        }
        if (Next == Node)
        {
            // A caravan placed at its target while an event was active arrives now.
            Distance = 0.f;
            OnReachedNode(Next);
            return true;
        }
        const float LinkLength = Node->GetDistanceToNode(Next);
        const float Step = FMath::Min(LinkLength - DistanceTravelled, Distance);
        Distance -= Step;
        const float Previous = DistanceTravelled;
        // A step that completes its link lands on the node exactly: at map scale the float sum
        // can fall short of the link by more than the meeting test's tolerance.
        DistanceTravelled = Step >= LinkLength - Previous ? LinkLength : Previous + Step;
        if (Previous <= 0.f && DistanceTravelled > 0.f && CaravanType == ECaravanType::Army)
        {
            // An army stands at its node until it moves off; only then may the place it leaves
            // be free of its siege.
            if (ALocationBase* Left = Cast<ALocationBase>(Node); IsValid(Left) && !Left->IsPendingKillPending())
            {
                Left->CheckSiegeChanged();
            }
        }
        bool AtHalfway = false;
        // Such a trip ends inside its last link. With TargetLength 40 and a step from 30 to 55,
        // the caravan is put back to 40 before the meeting check, so nobody beyond the stop is
        // met.
        if (Path.Num() == 1 && TargetLength > 0.f && DistanceTravelled >= TargetLength)
        {
            DistanceTravelled = TargetLength;
            AtHalfway = true;
        }
        // Runs before OnReachedNode, because the check takes CurrentNode and Path[0] as the ends
        // of the link just walked. Caravans is searched after the meeting, since handling it may
        // have removed this caravan.
        if (CheckCaravanMeetings(Previous, DistanceTravelled) && GameInstance.IsValid() && GameInstance->Caravans.Contains(this))
        {
            UpdateCurrentProvince();
            CurrentPathLength = GetDistanceToGoal();
            UpdateVisualizer();
            return true;
        }
        if (AtHalfway)
        {
            // A caravan waiting at its halfway point has nothing left to travel.
            CurrentPathLength = GetDistanceToGoal();
            UpdateVisualizer();
            UpdateCurrentProvince();
            ReachedHalfway.Broadcast(this);
            UpdateVisualizer();
            Distance = 0.f;
            return true;
        }
        if (LinkLength > DistanceTravelled)
        {
            CurrentPathLength = GetDistanceToGoal();
            UpdateCurrentProvince();
            UpdateVisualizer();
            return true;
        }
        // True means the trip is over or waits for an event, so the rest of the budget is dropped.
        // False means a node on the way, and the loop goes on with what is left.
        if (OnReachedNode(Next))
        {
            Distance = 0.f;
            return true;
        }
        PassedNode = true;
        if (Distance <= 0.f)
        {
            UpdateCurrentProvince();
            return true;
        }
    }
    // Distance the caravan cannot use is dropped: a standing army would bank days of it.
    Distance = 0.f;
    if (PassedNode)
    {
        UpdateCurrentProvince();
    }
    return PassedNode;
}

// Finds the nearest caravan met between the two distances on the current link and starts at most
// one meeting; true says that one was started. Passing 0 and 0 tests the present spot before a
// move. A caravan looks for others only if it is an army or carries a delegation, is out of water,
// and no event or conflict state is active.
bool UCaravanBase::CheckCaravanMeetings(float PreviousDistance, float CurrentDistance)
{
    const AStrategyPlayerController* Controller = PlayerController.Get();
    const ATessaron_GameState* State = Family.IsValid() ? Family->GameState.Get() : nullptr;
    if (State && Controller)
    {
        for (const UStateData* Data : {Controller->ConflictResolutionData, Controller->ConflictResolutionSetupData})
        {
            if (Data && State->HasStateActive(Data->StateClass))
            {
                return false;
            }
        }
    }
    if (IsEventActive() || (IsArmy(this) && ArmyStatus == EArmyStatus::Defeated) || IsInWater || !GameInstance.IsValid() ||
        !GameInstance->Caravans.Contains(this))
    {
        return false;
    }
    const bool CarriesDelegation = Delegation.IsValid();
    if (!CarriesDelegation && !IsArmy(this))
    {
        return false;
    }
    // F to G is the link this caravan is on and H its length. Without a path G becomes F, which
    // the cases below read as standing at a node.
    ANodeBase* F = Resolve(CurrentNode);
    ANodeBase* G = Path.IsEmpty() ? nullptr : Resolve(Path[0]);
    if (!G)
    {
        G = F;
    }
    const float H = F && F != G ? F->GetDistanceToNode(G) : NoPath;

    UCaravanBase* Best = nullptr;
    float BestDistance = NoPath;
    for (UCaravanBase* Other : GameInstance->Caravans)
    {
        if (!IsValid(Other) || Other->IsInWater || Other->Family.Get() == Family.Get())
        {
            continue;
        }
        const bool OtherCarriesDelegation = Other->Delegation.IsValid();
        // Two armies meet when their families are at war and at least one of them is Active;
        // otherwise they pass each other by.
        if (IsArmy(this) && IsArmy(Other) && !(AtWar(this, Other) && (ArmyStatus == EArmyStatus::Active || Other->ArmyStatus == EArmyStatus::Active)))
        {
            continue;
        }
        // An other caravan without a delegation has to be an undefeated army, and an enemy one if
        // this caravan carries a delegation.
        if (!OtherCarriesDelegation && (!IsArmy(Other) || Other->ArmyStatus == EArmyStatus::Defeated || (CarriesDelegation && !AtWar(this, Other))))
        {
            continue;
        }
        // Two delegations do not stop each other, and a delegation is stopped by an enemy, not by
        // a family at peace.
        if (OtherCarriesDelegation && (CarriesDelegation || !AtWar(this, Other)))
        {
            continue;
        }
        ANodeBase* OtherNode = Resolve(Other->CurrentNode);
        ANodeBase* OtherNext = Other->Path.IsEmpty() ? nullptr : Resolve(Other->Path[0]);
        float MeetingDistance = NoPath;
        if (OtherNext && OtherNext != OtherNode)
        {
            float N = -1.f;
            if (OtherNode == F && OtherNext == G)
            {
                N = Other->DistanceTravelled;
            }
            else if (OtherNode == G && OtherNext == F)
            {
                // The other comes towards this caravan, so its distance is turned round to count
                // from F. On a link of 100, 30 done from the far end is 70 from here; a step from
                // 60 to 75 covers that, with a meeting distance of 10.
                N = H - Other->DistanceTravelled;
            }
            else
            {
                continue;
            }
            if (!(PreviousDistance <= N && N <= CurrentDistance))
            {
                continue;
            }
            MeetingDistance = FMath::Abs(PreviousDistance - N);
        }
        else if (F != G)
        {
            // A caravan standing at G counts once the link is finished. One standing at F is being
            // left behind and does not.
            if (OtherNode != G || H - CurrentDistance > 1e-8f)
            {
                continue;
            }
            MeetingDistance = H - CurrentDistance;
        }
        else
        {
            // Both stand at the same node. In a population centre they share the place without
            // meeting.
            if (OtherNode != F || Cast<APopulationCenter>(F))
            {
                continue;
            }
            MeetingDistance = 0.f;
        }
        // Strictly nearer wins, so at equal distance the one listed earlier in Caravans is kept.
        if (MeetingDistance < BestDistance)
        {
            BestDistance = MeetingDistance;
            Best = Other;
        }
    }
    if (!Best)
    {
        return false;
    }
    if (CarriesDelegation || Best->Delegation.IsValid())
    {
        // An army stops a caravan only once on its trip.
        for (auto [Army, Stopped] : {TPair<UCaravanBase*, UCaravanBase*>(this, Best), TPair<UCaravanBase*, UCaravanBase*>(Best, this)})
        {
            // The pair is tried both ways round, so whichever side is an army keeps the record of
            // the other.
            if (!IsArmy(Army))
            {
                continue;
            }
            if (Army->AlreadyStoppedCaravans.Contains(Stopped))
            {
                return false;
            }
            Army->AlreadyStoppedCaravans.Add(Stopped);
        }
        if (MapManager.IsValid())
        {
            ++MapManager->CaravanCounts.Meetings;
        }
        if (CarriesDelegation)
        {
            // OnMeetDelegation is called on the side without the delegation, no matter which of
            // the two was moving.
            Best->OnMeetDelegation(Delegation.Get(), this);
        }
        else
        {
            OnMeetDelegation(Best->Delegation.Get(), Best);
        }
        return true;
    }
    if (IsArmy(Best) && GetToday() >= CanFightAgainDay)
    {
        UCaravanBase* First = this;
        UCaravanBase* Second = Best;
        // If the other army is the player's and this one is not, the roles are swapped, so the
        // meeting is handled from the player's caravan.
        if (!IsPlayerCaravan() && Best->IsPlayerCaravan())
        {
            std::swap(First, Second);
        }
        if (MapManager.IsValid())
        {
            ++MapManager->CaravanCounts.Meetings;
        }
        First->OnMeetArmyCaravan(Second);
        return true;
    }
    return false;
}

// Node has to be the goal or the next path entry; anything else is fatal. At the goal the trip is
// closed and the result is true. On the way the entry is dropped, the distance restarts at 0 for
// the next link, and false tells MoveCaravan to go on.
bool UCaravanBase::OnReachedNode(ANodeBase* Node)
{
    ANodeBase* Goal = nullptr;
    if (!Path.IsEmpty())
    {
        Goal = Resolve(Path.Last());
        if (!Goal)
        {
            LowLevelFatalError("Last Path index is not valid! Callstack:\n%s", *FFatalError::GetCallstack());
        }
    }
    if (Node != Goal)
    {
        PayPassingThrough(Node);
    }
    if (Node == Goal)
    {
        // Nothing has been changed up to here, so Path and DistanceTravelled keep the arrival
        // pending until a move finds no event running.
        if (IsEventActive())
        {
            return true;
        }
        SetCurrentNode(Node, false);
        // Adds up the taxes carried, so it has to run before MoveResourcesToLocation hands over
        // the load.
        NoteTripArrived();
        BanditActivityCounter = 0;
        // Path and distance are settled before riders and listeners hear of the arrival, so a trip
        // started from a handler begins at this node with an empty path.
        Path.Reset();
        DistanceTravelled = 0.f;
        UpdateIsInWater();
        CurrentPathLength = GetDistanceToGoal();
        UpdateVisualizer();
        for (const TWeakObjectPtr<UCharacterBase>& Character : TArray<TWeakObjectPtr<UCharacterBase>>(Characters))
        {
            if (Character.IsValid())
            {
                Character->ReachNode(Node, true);
            }
        }
        if (UDelegationBase* Travelling = Delegation.Get())
        {
            Travelling->ChangeCurrentNode(Node);
        }
        // A load without characters or a delegation is put down by the caravan itself; otherwise
        // it is left alone here.
        if (Characters.IsEmpty() && !Delegation.IsValid())
        {
            MoveResourcesToLocation(Node);
        }
        ReachedGoal.Broadcast(this);
        OnReachedGoal();
        if (Family.IsValid())
        {
            Family->RefreshRegent();
        }
        ReturnHome();
        if (const auto* Town = Cast<APopulationCenter>(Node); Town && Town->OwnerFamilyBase.IsValid() && Town->OwnerFamilyBase->bIsPlayer)
        {
            OnReachedPlayerFiefdom();
        }
        // Reads CurrentNode again instead of using Node, because the goal handlers or ReturnHome
        // may have changed it.
        if (ALocationBase* Location = Cast<ALocationBase>(CurrentNode.Get()); IsValid(Location) && !Location->IsPendingKillPending())
        {
            Location->CheckSiegeChanged();
        }
        UpdateWidgets();
        return true;
    }
    if (!Path.IsEmpty() && Resolve(Path[0]) == Node)
    {
        SetCurrentNode(Node, false);
        Path.RemoveAt(0);
        DistanceTravelled = 0.f;
        UpdateIsInWater();
        CurrentPathLength = GetDistanceToGoal();
        UpdateVisualizer();
        for (const TWeakObjectPtr<UCharacterBase>& Character : TArray<TWeakObjectPtr<UCharacterBase>>(Characters))
        {
            if (Character.IsValid())
            {
                Character->ReachNode(Node, false);
            }
        }
        if (UDelegationBase* Travelling = Delegation.Get())
        {
            Travelling->ChangeCurrentNode(Node);
        }
        ReachedNode.Broadcast(this);
        return false;
    }
    const ANodeBase* Expected = Path.IsEmpty() ? nullptr : Resolve(Path[0]);
    // The function ends here without a return value, so this call must not come back.
    LowLevelFatalError("Node %s is not our current target %s", Node ? *Node->GetName() : "None", Expected ? *Expected->GetName() : "None");
}

// Applies two independent traditions of the town's owner when another family's caravan passes.
// Armies set off neither; tax caravans are spared the toll but still bring the gift.
void UCaravanBase::PayPassingThrough(ANodeBase* Node)
{
    auto* Town = Cast<APopulationCenter>(Node);
    UFamilyBase* Owner = Town ? Town->OwnerFamilyBase.Get() : nullptr;
    if (!Owner || Owner == Family.Get() || CaravanType == ECaravanType::Army)
    {
        return;
    }
    if (UTraditionData* Gift = ResourcePerCaravanPassingThroughTradition; Gift && Owner->HasTradition(Gift))
    {
        const FResourceValue& Given = Gift->CaravanPassingThroughResourceGiven;
        if (IsValid(Given.Resource) && Town->Resources.IsValidIndex(Given.Resource->Index))
        {
            Town->AddResource(Given.Resource, Given.Value / 100, 1.f, 0.f, false);
        }
    }
    UTraditionData* Toll = TradeCaravanTollTradition;
    if (!Toll || Resources.IsEmpty() || CaravanType == ECaravanType::Taxes || !Owner->HasTradition(Toll))
    {
        return;
    }
    // The toll is the town's share of the load; the caravan keeps all of it.
    for (const FResourceValue& Entry : TArray<FResourceValue>(Resources))
    {
        if (!IsValid(Entry.Resource) || !Town->Resources.IsValidIndex(Entry.Resource->Index))
        {
            continue;
        }
        // The base is a hundredth of the load, cut to whole units before the percentage is passed
        // along: a load of 250 gives 2, and one of 99 gives 0.
        Town->AddResource(Entry.Resource, static_cast<int32>(static_cast<float>(Entry.Value) * 0.01f), Toll->TradeCaravanTollPercentage, 0.f, false);
    }
}

void UCaravanBase::NoteTripArrived()
{
    AMapManager* Map = MapManager.Get();
    if (!Map)
    {
        return;
    }
    AMapManager::FCaravanCounts& Counts = Map->CaravanCounts;
    // The remainder keeps the slot between 0 and 6.
    ++Counts.Arrived[static_cast<int32>(CaravanType) % 7];
    if (CaravanType == ECaravanType::Taxes)
    {
        for (const FResourceValue& Carried : Resources)
        {
            Counts.TaxesArrived += Carried.Value;
        }
    }
    const ATessaron_GameState* State = Map->Tessaron_GameState.Get();
    if (TripStartHours >= 0.0 && State && State->HoursPerDay > 0)
    {
        // A start at hour 10 and an arrival at hour 58, with 24 hours to the day, count as 2 days.
        const float Days = static_cast<float>((Map->GetCampaignHours() - TripStartHours) / State->HoursPerDay);
        ++Counts.Trips;
        Counts.PlannedDays += TripPlannedDays;
        Counts.ActualDays += Days;
        Counts.LongestPlannedDays = FMath::Max(Counts.LongestPlannedDays, TripPlannedDays);
        Counts.LongestActualDays = FMath::Max(Counts.LongestActualDays, Days);
    }
    // A negative start marks that no trip is being timed, so a second arrival without a new start
    // adds no duration.
    TripStartHours = -1.0;
}

bool UCaravanBase::BroadcastReachedHalfway()
{
    ReachedHalfway.Broadcast(this);
    UpdateVisualizer();
    return true;
}

void UCaravanBase::UpdateWidgets()
{
    if (Family.IsValid())
    {
        Family->UpdateWarCaravans();
    }
}

// Aims at the caravan's point on its link rather than at its last node, and does nothing without a
// controller and a pawn.
void UCaravanBase::ZoomCameraToCaravan()
{
    const AStrategyPlayerController* Controller = PlayerController.Get();
    if (AStrategyPawn* Pawn = Controller ? Controller->StrategyPawn.Get() : nullptr)
    {
        Pawn->MoveToLocation(GetVectorLocation(), 20000.f);
    }
}
