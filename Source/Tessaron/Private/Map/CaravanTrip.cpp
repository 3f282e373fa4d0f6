/*
 * Plans a caravan's trips and answers where it is and how far it still has to go. A trip leads to
 * a node, with TargetLength at -1, or to a point on a link, with TargetLength as the distance
 * along the last link. The start methods work out a path from the present position, which may mean
 * turning back on the current link, and leave the caravan as it was when no route is found.
 * Otherwise they store the result, note the trip and tell listeners, riders and delegation.
 * Following another caravan reuses both kinds of trip, aimed afresh at its position.
 */
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Map/Province.h"
#include "Misc/FatalError.h"
#include "SplineComponent.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
ANodeBase* Resolve(const TSoftObjectPtr<ANodeBase>& Node)
{
    ANodeBase* Resolved = Node.Get();
    return IsValid(Resolved) ? Resolved : nullptr;
}

// Stands in for the length of a missing link, so a broken path reads as immensely long instead of
// short.
constexpr float NoPath = 3.4028235e38f;
// Turns distance travelled on water back into length along the spline: 35 travelled covers about
// 100 of spline.
constexpr float WaterLengthUndo = 2.857143f;

// The last path entry as a live node; a broken one is a broken invariant.
ANodeBase* ResolveGoal(const TArray<TSoftObjectPtr<ANodeBase>>& Path)
{
    // An empty path is no error; it means the caravan has no goal.
    if (Path.IsEmpty())
    {
        return nullptr;
    }
    ANodeBase* Goal = Resolve(Path.Last());
    if (!Goal)
    {
        LowLevelFatalError("Last Path index is not valid! Callstack:\n%s", *FFatalError::GetCallstack());
    }
    return Goal;
}

void AssignPath(TArray<TSoftObjectPtr<ANodeBase>>& Path, const TArray<ANodeBase*>& Nodes)
{
    Path.Reset();
    for (ANodeBase* Node : Nodes)
    {
        Path.Add(TSoftObjectPtr<ANodeBase>(Node));
    }
}

// The world location Distance along the link From-To, as the visualizer places a caravan; false
// without a spline.
bool LocationOnLink(ANodeBase* From, ANodeBase* To, float Distance, FVector& OutLocation)
{
    bool OwnsSpline = false;
    USplineComponent* Spline = From->GetLinkTo(To, OwnsSpline);
    if (!Spline)
    {
        return false;
    }
    const int32 LinkIndex = From->FindLinkIndex(To);
    if (LinkIndex != INDEX_NONE && From->Links[LinkIndex].IsWater)
    {
        Distance *= WaterLengthUndo;
    }
    const float Length = Spline->GetSplineLength();
    // A spline without length would lead to a division by zero, so the caravan is placed at From.
    // Written as a negation, the test catches NaN as well.
    if (!(Length > 0.f))
    {
        OutLocation = From->GetActorLocation();
        return true;
    }
    // The spline may belong to To and run the other way, and then the share covered is reversed:
    // 30 of 120 is 0.25, read as 0.75 on a spline that From does not own.
    const float Time = Distance / Length;
    OutLocation = Spline->GetLocationAtTime(OwnsSpline ? Time : 1.f - Time, ESplineCoordinateSpace::World);
    return true;
}
} // namespace

// Without a map the class defaults of AMapManager serve, so a duration to the goal can still be
// worked out.
float UCaravanBase::GetMoveSpeed() const
{
    const AMapManager* Map = MapManager.Get();
    if (!Map)
    {
        return CaravanType == ECaravanType::Army ? GetDefault<AMapManager>()->MoveSpeedArmy : GetDefault<AMapManager>()->MoveSpeedNormal;
    }
    return CaravanType == ECaravanType::Army ? Map->MoveSpeedArmy : Map->MoveSpeedNormal;
}

// A new destination ends the pursuit of another caravan, but only after the start succeeded, so a
// refused order keeps the old target. FollowTargetCaravan calls StartTravellingToNode directly,
// because this wrapper would drop the caravan it follows.
bool UCaravanBase::StartTravelling(ANodeBase* InTarget)
{
    if (!StartTravellingToNode(InTarget))
    {
        return false;
    }
    SetTargetCaravan(nullptr);
    return true;
}

bool UCaravanBase::StartTravellingHalfway(ANodeBase* InStart, ANodeBase* InEnd, float InTargetLength)
{
    if (!StartTravellingHalfwayBody(InStart, InEnd, InTargetLength))
    {
        return false;
    }
    SetTargetCaravan(nullptr);
    return true;
}

// The planned days come from CurrentPathLength. A change of course during a trip calls this again,
// which counts another start and restarts the timing.
void UCaravanBase::NoteTripStarted()
{
    if (AMapManager* Map = MapManager.Get())
    {
        ++Map->CaravanCounts.Started[static_cast<int32>(CaravanType) % 7];
        TripStartHours = Map->GetCampaignHours();
        TripPlannedDays = GetDurationUntilAtGoal();
    }
}

// Common end of a start to a node, called once CurrentNode, Path, DistanceTravelled and
// TargetLength are set. The path length is refreshed before NoteTripStarted, which depends on it.
// FreshDeparture marks a caravan that had no path; it is tested for a meeting at its node before
// it moves off.
void UCaravanBase::FinishStart(ANodeBase* OldNode, bool FreshDeparture)
{
    IsPlayerInvolved = UpdateIsPlayerInvolved();
    UpdateIsInWater();
    if (AMapManager* Map = MapManager.Get())
    {
        Map->ShouldUpdateVisibility = true;
    }
    CurrentPathLength = GetDistanceToGoal();
    PendingMoveSpeed = 0.f;
    NoteTripStarted();
    BroadcastStartedTravelling();
    UpdateVisualizer();
    if (FreshDeparture)
    {
        CheckCaravanMeetings(0.f, 0.f);
    }
    DisableInWidget = false;
    UpdateWidgets();
}

// Sorts the order into cases: already there, not yet on a node, already on the way, at a node, or
// between two nodes. True also covers the cases where nothing had to start, so it does not prove
// that a new trip began.
bool UCaravanBase::StartTravellingToNode(ANodeBase* Target)
{
    if (!IsValid(Target))
    {
        return false;
    }
    ANodeBase* Node = Resolve(CurrentNode);
    if (Path.IsEmpty() && Target == Node && TargetLength == -1.f)
    {
        return true;
    }
    if (!Node)
    {
        // Placed at the target through its arrival. While an event is active the arrival waits
        // with the caravan at the target, so it stands there and arrives on its next move.
        Register();
        Path.Reset();
        Path.Add(TSoftObjectPtr<ANodeBase>(Target));
        IsPlayerInvolved = UpdateIsPlayerInvolved();
        UpdateIsInWater();
        NoteTripStarted();
        StartedTravelling.Broadcast(this);
        if (IsEventActive())
        {
            SetCurrentNode(Target, false);
        }
        else
        {
            OnReachedNode(Target);
        }
        DisableInWidget = false;
        UpdateWidgets();
        return true;
    }
    // FollowTargetCaravan asks again on each move. Leaving here keeps the running trip from being
    // counted and announced anew.
    if (IsTravellingTo(Target, -1.f))
    {
        return true;
    }
    const bool AllowWater = GetAllowInWater();
    // At distance 0 the caravan is still at CurrentNode even if it has a path, so the search can
    // start from that node with no part of a link to account for.
    if (Path.IsEmpty() || DistanceTravelled <= 0.f)
    {
        if (Target == Node && !Path.IsEmpty())
        {
            Register();
            ANodeBase* Facing = Resolve(Path[0]);
            const float OldDistance = DistanceTravelled;
            SetCurrentNode(Facing, true);
            Path.Reset();
            Path.Add(TSoftObjectPtr<ANodeBase>(Target));
            // Called back before it moved off: the caravan now counts from the far node. On a link
            // of 100 with 0 done it stands at 100 of 100, so the next move reaches Target without
            // using distance.
            DistanceTravelled = (Facing ? Facing->GetDistanceToNode(Target) : 0.f) - OldDistance;
            TargetLength = -1.f;
            FinishStart(Node, false);
            return true;
        }
        TArray<ANodeBase*> NewPath;
        float Length = 0.f;
        if (!Node->FindPathTo(Target, NewPath, Length, AllowWater))
        {
            return false;
        }
        Register();
        const bool FreshDeparture = Path.IsEmpty();
        if (FreshDeparture)
        {
            DistanceTravelled = 0.f;
        }
        else if (ANodeBase* Facing = Resolve(Path[0]); NewPath.IsEmpty() || NewPath[0] != Facing)
        {
            // Turns on its link: it stands at the far end facing back.
            NewPath.Insert(Node, 0);
            const float LinkLength = Node->GetDistanceToNode(Facing);
            const float OldDistance = DistanceTravelled;
            SetCurrentNode(Facing, true);
            // With a link of 100 and 0 done this gives 100. Node, now first in the path, is
            // reached at once and the new route goes on from there.
            DistanceTravelled = LinkLength - OldDistance;
        }
        else if (TargetLength > 0.f)
        {
            SetCurrentNode(Node, true);
        }
        AssignPath(Path, NewPath);
        TargetLength = -1.f;
        SiegeDuration = 0;
        FinishStart(Node, FreshDeparture);
        return true;
    }
    ANodeBase* NewCurrent = Node;
    TArray<ANodeBase*> NewPath;
    float NewDistance = 0.f;
    // The search works on locals, so a false result leaves position and path untouched.
    if (!CalculatePathFromPosition(Target, NewCurrent, NewPath, NewDistance, AllowWater))
    {
        return false;
    }
    Register();
    SetCurrentNode(NewCurrent, true);
    DistanceTravelled = NewDistance;
    TargetLength = -1.f;
    AssignPath(Path, NewPath);
    FinishStart(Node, false);
    return true;
}

// Compares the routes over both ends of the link the caravan is on. Say the link is 100 with 30
// done, and Target lies 50 beyond Q, away from R. ThroughQ turns round: current node R, 70 done,
// path from Q to Target, length 50 + 30 = 80. ThroughR, whose route of 150 also starts with Q,
// gives 150 - 70 = 80 and describes the same walk. On a tie ThroughR is taken.
bool UCaravanBase::CalculatePathFromPosition(ANodeBase* Target, ANodeBase*& NewCurrent, TArray<ANodeBase*>& NewPath, float& NewDistanceTravelled,
                                             bool AllowWater)
{
    ANodeBase* Q = Resolve(CurrentNode);
    ANodeBase* R = Path.IsEmpty() ? nullptr : Resolve(Path[0]);
    if (!Q || !R)
    {
        return false;
    }
    const float B = Q->GetDistanceToNode(R);
    const float C = DistanceTravelled;

    struct FCandidate
    {
        bool Found = false;
        ANodeBase* Current = nullptr;
        float Distance = 0.f;
        TArray<ANodeBase*> Path;
        float Length = 0.f;
    };
    // A route goes on along the link only when it starts with the node the caravan faces.
    FCandidate ThroughQ;
    {
        TArray<ANodeBase*> P;
        float Length = 0.f;
        if (Q->FindPathTo(Target, P, Length, AllowWater))
        {
            // When R comes first, the part already walked lies on the route and is subtracted.
            // Otherwise the caravan has to go back to Q. An empty P then turns into a path of Q
            // alone.
            if (!P.IsEmpty() && P[0] == R)
            {
                ThroughQ = {true, Q, C, P, Length - C};
            }
            else
            {
                P.Insert(Q, 0);
                ThroughQ = {true, R, B - C, P, Length + C};
            }
        }
    }
    FCandidate ThroughR;
    {
        TArray<ANodeBase*> P;
        float Length = 0.f;
        if (R->FindPathTo(Target, P, Length, AllowWater))
        {
            if (!P.IsEmpty() && P[0] == Q)
            {
                ThroughR = {true, R, B - C, P, Length - (B - C)};
            }
            else
            {
                P.Insert(R, 0);
                ThroughR = {true, Q, C, P, Length + (B - C)};
            }
        }
    }
    if (!ThroughQ.Found && !ThroughR.Found)
    {
        return false;
    }
    const FCandidate& Winner = ThroughQ.Found && (!ThroughR.Found || ThroughQ.Length < ThroughR.Length) ? ThroughQ : ThroughR;
    NewCurrent = Winner.Current;
    NewDistanceTravelled = Winner.Distance;
    NewPath = Winner.Path;
    return true;
}

// Goal and stopping point both have to match. Lengths are compared exactly, so a followed caravan
// that has moved a little along its link counts as a new destination.
bool UCaravanBase::IsTravellingTo(ANodeBase* Node, float Length) const
{
    if (Path.IsEmpty())
    {
        return false;
    }
    return ResolveGoal(Path) == Node && TargetLength == Length;
}

// Keeps the nodes' caravan lists in step with CurrentNode, which a bare assignment would not. A
// null node leaves the caravan on no list. Pass UpdateOccupants as false on arrival, where
// OnReachedNode tells riders and delegation through their own calls.
void UCaravanBase::SetCurrentNode(ANodeBase* Node, bool UpdateOccupants)
{
    if (ANodeBase* Old = Resolve(CurrentNode))
    {
        Old->RemoveCaravan(this);
    }
    CurrentNode = Node;
    if (IsValid(Node))
    {
        Node->AddCaravan(this);
    }
    if (!UpdateOccupants)
    {
        return;
    }
    for (const TWeakObjectPtr<UCharacterBase>& Character : TArray<TWeakObjectPtr<UCharacterBase>>(Characters))
    {
        if (Character.IsValid())
        {
            Character->ChangeCurrentNode(Node);
        }
    }
    if (UDelegationBase* Travelling = Delegation.Get())
    {
        Travelling->CurrentNode = Node;
    }
}

void UCaravanBase::BroadcastStartedTravelling()
{
    StartedTravelling.Broadcast(this);
    // Goes over a copy, since a listener may change Characters while the calls run.
    for (const TWeakObjectPtr<UCharacterBase>& Character : TArray<TWeakObjectPtr<UCharacterBase>>(Characters))
    {
        if (Character.IsValid())
        {
            Character->StartedTravelling.Broadcast();
        }
    }
    if (UDelegationBase* Travelling = Delegation.Get())
    {
        Travelling->StartedTravelling();
    }
    if (Family.IsValid())
    {
        Family->RefreshRegent();
    }
}

// Works out a trip to a point on the link between InStart and InEnd without changing the caravan.
// Some branches leave NewDistanceTravelled unwritten, so the caller has to pass in the present
// distance, as StartTravellingHalfwayBody does.
bool UCaravanBase::CalculatePathHalfway(ANodeBase* InStart, ANodeBase* InEnd, float InTargetLength, ANodeBase*& NewCurrent,
                                        TArray<ANodeBase*>& NewPath, float& NewDistanceTravelled, float& NewTargetLength)
{
    NewPath.Reset();
    if (!IsValid(InStart) || !IsValid(InEnd))
    {
        return false;
    }
    const int32 LinkIndex = InStart->FindLinkIndex(InEnd);
    if (LinkIndex == INDEX_NONE)
    {
        return false;
    }
    const bool AllowWater = GetAllowInWater();
    // A stop on a water link is refused outright when the caravan may not enter water.
    if (!AllowWater && InStart->Links[LinkIndex].IsWater)
    {
        return false;
    }
    const float D = InStart->GetDistanceToNode(InEnd);
    // X is the stopping point counted from InStart. InTargetLength is taken as it stands when
    // InStart's link has CreatedByMe set, and from the other end if not: on a link of 100, a
    // length of 30 then becomes 70.
    float X = InStart->Links[LinkIndex].CreatedByMe ? InTargetLength : D - InTargetLength;
    ANodeBase* F = Resolve(CurrentNode);
    ANodeBase* G = Path.IsEmpty() ? nullptr : Resolve(Path[0]);
    const float T = DistanceTravelled;
    NewCurrent = F;

    if (T > 0.f && F && G && ((F == InStart && G == InEnd) || (F == InEnd && G == InStart)))
    {
        // X is now counted from the node behind the caravan. With a link of 100, 60 done and X at
        // 40, the caravan is past the stop: it turns, stands 40 from the other end with its target
        // at 60, and has 20 to go.
        if (F == InEnd)
        {
            X = D - X;
        }
        if (T <= X)
        {
            NewPath = {G};
            NewTargetLength = X;
            NewDistanceTravelled = T;
        }
        else
        {
            NewPath = {F};
            NewCurrent = G;
            NewTargetLength = D - X;
            NewDistanceTravelled = D - T;
        }
        return true;
    }
    if (!F)
    {
        return false;
    }
    // Standing at InEnd, the caravan can step straight onto the link. It walks from InEnd, so the
    // stop is at D - X.
    if (T < 1e-8f && X > 0.f && F == InEnd)
    {
        NewPath = {InStart};
        NewTargetLength = D - X;
        return true;
    }
    float Target = 0.f;
    if (X > 1e-8f)
    {
        // Two ways lead to the stop: over InStart and then X along the link, or over InEnd and
        // then D - X. If the way to InStart already crosses the link, the second is shorter: with
        // InEnd 50 away, a link of 100 and X at 30, A comes to 150 + 30 and B to 50 + 70. Equal
        // lengths go to A.
        TArray<ANodeBase*> RouteA;
        float LengthA = 0.f;
        if (!F->FindPathTo(InStart, RouteA, LengthA, AllowWater))
        {
            return false;
        }
        if (!RouteA.Contains(InEnd))
        {
            RouteA.Add(InEnd);
        }
        LengthA += X;
        TArray<ANodeBase*> RouteB;
        float LengthB = 0.f;
        if (!F->FindPathTo(InEnd, RouteB, LengthB, AllowWater))
        {
            return false;
        }
        if (!RouteB.Contains(InStart))
        {
            RouteB.Add(InStart);
        }
        LengthB += D - X;
        const bool TakeA = LengthA <= LengthB;
        NewPath = TakeA ? RouteA : RouteB;
        Target = TakeA ? X : D - X;
    }
    else
    {
        // A stop at or next to 0 is InStart itself, so no stretch along the link is added.
        float Length = 0.f;
        if (!F->FindPathTo(InStart, NewPath, Length, AllowWater))
        {
            return false;
        }
        Target = 0.f;
    }
    if (NewPath.IsEmpty())
    {
        return false;
    }
    if (G && T > 0.f)
    {
        // The caravan is between nodes and the route does not begin with the node ahead, so it
        // turns. With 30 of 100 done it stands 70 from G, and F becomes the next entry.
        if (NewPath[0] != G)
        {
            NewCurrent = G;
            NewDistanceTravelled = G->GetDistanceToNode(F) - T;
            NewPath.Insert(F, 0);
        }
        NewPath.Remove(NewCurrent);
    }
    else
    {
        NewCurrent = F;
        NewDistanceTravelled = 0.f;
    }
    // A stop at 0 after several entries is a plain arrival at the last node, so it gets -1 and
    // MoveCaravan handles it as a trip to a node.
    NewTargetLength = NewPath.Num() > 1 && Target < 1e-8f ? -1.f : Target;
    return true;
}

// Counterpart of StartTravellingToNode for a point on a link. It leaves TargetCaravan alone, so
// following can use it. A defeated army is refused, and an army commanded home becomes Active
// again when a new trip starts.
bool UCaravanBase::StartTravellingHalfwayBody(ANodeBase* InStart, ANodeBase* InEnd, float InTargetLength)
{
    ANodeBase* OldNode = Resolve(CurrentNode);
    ANodeBase* NewCurrent = OldNode;
    float NewDistance = DistanceTravelled;
    float NewTargetLength = InTargetLength;
    TArray<ANodeBase*> NewPath;
    if (ArmyStatus == EArmyStatus::Defeated && CaravanType == ECaravanType::Army)
    {
        return false;
    }
    if (!CalculatePathHalfway(InStart, InEnd, InTargetLength, NewCurrent, NewPath, NewDistance, NewTargetLength) || NewPath.IsEmpty())
    {
        return false;
    }
    // The same stop again is no new trip, so repeated calls do not reset SiegeDuration or the
    // trip's timing.
    if (IsTravellingTo(NewPath.Last(), NewTargetLength))
    {
        return true;
    }
    AssignPath(Path, NewPath);
    SetCurrentNode(NewCurrent, true);
    DistanceTravelled = NewDistance;
    TargetLength = NewTargetLength;
    CurrentPathLength = GetDistanceToGoal();
    if (CaravanType == ECaravanType::Army && ArmyStatus == EArmyStatus::CommandedHome)
    {
        ArmyStatus = EArmyStatus::Active;
    }
    if (AMapManager* Map = MapManager.Get())
    {
        Map->ShouldUpdateVisibility = true;
    }
    NoteTripStarted();
    BroadcastStartedTravelling();
    UpdateVisualizer();
    Register();
    SiegeDuration = 0;
    DisableInWidget = false;
    UpdateWidgets();
    return true;
}

// TargetCaravan and the other side's CaravansThatTargetMe are two ends of one relation and change
// together here. Asking for the present target leaves early, so this caravan is not listed there
// twice.
void UCaravanBase::SetTargetCaravan(UCaravanBase* Other)
{
    if (TargetCaravan.Get() == Other)
    {
        return;
    }
    if (UCaravanBase* Old = TargetCaravan.Get())
    {
        Old->CaravansThatTargetMe.RemoveAll([this](const TWeakObjectPtr<UCaravanBase>& Entry) { return Entry.Get() == this; });
    }
    TargetCaravan = Other;
    if (IsValid(Other))
    {
        Other->CaravansThatTargetMe.Add(this);
    }
}

// True means that a new target was taken, not that a route to it was found. The present target,
// the caravan itself or an invalid one gives false, after a test for a meeting at the present
// spot.
bool UCaravanBase::StartTravellingToCaravan(UCaravanBase* InCaravan)
{
    if (IsValid(InCaravan) && InCaravan != this && TargetCaravan.Get() != InCaravan)
    {
        SetTargetCaravan(InCaravan);
        FollowTargetCaravan();
        return true;
    }
    CheckCaravanMeetings(0.f, 0.f);
    return false;
}

// Runs at the start of each move, so the course keeps up with the target. A target at a node is
// sought at that node, one between nodes at its point on the link.
void UCaravanBase::FollowTargetCaravan()
{
    UCaravanBase* Target = TargetCaravan.Get();
    if (!IsValid(Target))
    {
        return;
    }
    if (Target->DistanceTravelled <= 0.f)
    {
        StartTravellingToNode(Resolve(Target->CurrentNode));
        // Without a path MoveCaravan takes no step and so tests for no meeting. A caravan that has
        // caught up with its target at a node is therefore tested here.
        if (Path.IsEmpty())
        {
            CheckCaravanMeetings(0.f, 0.f);
        }
        return;
    }
    StartTravellingHalfwayBody(Resolve(Target->CurrentNode), Target->Path.IsEmpty() ? nullptr : Resolve(Target->Path[0]), Target->DistanceTravelled);
}

void UCaravanBase::UpdateCurrentProvince()
{
    // One search of the outlines serves the caravan and the characters riding in it, who stand
    // where it stands; they still take theirs first.
    AMapManager* Map = MapManager.Get();
    const FVector Location = Map ? GetVectorLocation() : FVector::ZeroVector;
    AProvince* Found = nullptr;
    if (Map)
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
    for (const TWeakObjectPtr<UCharacterBase>& Character : TArray<TWeakObjectPtr<UCharacterBase>>(Characters))
    {
        if (Character.IsValid())
        {
            // Riders get their call even without a map, then with null for the caravan, the map
            // and the province.
            Character->UpdateCurrentProvince(Map ? this : nullptr, Map, Location, Found);
        }
    }
    if (!Map)
    {
        return;
    }
    // A visibility update is requested when the province changes, not on each step inside it.
    if (CurrentProvince.Get() != Found)
    {
        CurrentProvince = Found;
        Map->ShouldUpdateVisibility = true;
    }
}

// A node that cannot be resolved stays in OutPath as null, so the positions still match Path.
// False means an empty path.
bool UCaravanBase::GetPath(TArray<ANodeBase*>& OutPath)
{
    OutPath.Reset();
    for (const TSoftObjectPtr<ANodeBase>& Entry : Path)
    {
        OutPath.Add(Resolve(Entry));
    }
    return !Path.IsEmpty();
}

ANodeBase* UCaravanBase::GetGoalLocation() const
{
    return ResolveGoal(Path);
}

// The next node on the way, not the end of the trip. A broken entry gives null here, while
// GetGoalLocation treats a broken goal as fatal.
ANodeBase* UCaravanBase::GetTargetLocation() const
{
    return Path.IsEmpty() ? nullptr : Resolve(Path[0]);
}

// Adds up the links ahead and takes off the part done on the first. Links of 100 and 80 with
// TargetLength 50 and 30 done give 100 + 50 - 30 = 120.
float UCaravanBase::GetDistanceToGoal() const
{
    ANodeBase* Previous = Resolve(CurrentNode);
    if (!Previous || Path.IsEmpty())
    {
        return 0.f;
    }
    // A double can hold several NoPath lengths without overflow; the cap at the end brings the sum
    // back into the range of a float.
    double Sum = 0.0;
    for (int32 Index = 0; Index < Path.Num(); ++Index)
    {
        ANodeBase* Next = Resolve(Path[Index]);
        const bool Linked = Previous && Next && Previous->HasLinkTo(Next);
        if (!Linked)
        {
            Sum += NoPath;
        }
        else if (Index == Path.Num() - 1 && TargetLength > 0.f)
        {
            Sum += TargetLength;
        }
        else
        {
            Sum += Previous->GetDistanceToNode(Next);
        }
        Previous = Next;
    }
    return static_cast<float>(FMath::Min(Sum - DistanceTravelled, static_cast<double>(NoPath)));
}

// The result is in hours, as GetDurationUntilAtGoal multiplies the same speed by HoursPerDay to
// get days. The path is measured anew on each call.
float UCaravanBase::GetDurationToGoal() const
{
    const float Speed = GetMoveSpeed();
    return Speed > 0.f ? GetDistanceToGoal() / Speed : 0.f;
}

// Uses the stored CurrentPathLength, which has to be refreshed after a change of path. A length of
// 4800 at speed 100 with 24 hours to the day gives 2 days. Without a map, a state or a speed the
// result is 0.
float UCaravanBase::GetDurationUntilAtGoal() const
{
    const ATessaron_GameState* State = MapManager.IsValid() ? MapManager->Tessaron_GameState.Get() : nullptr;
    const float Denominator = State ? static_cast<float>(State->HoursPerDay) * GetMoveSpeed() : 0.f;
    return Denominator > 0.f ? CurrentPathLength / Denominator : 0.f;
}

// Gives the point on the link where the caravan is, or its node's place when there is no path or
// no spline. A zero vector also stands for having no node, so it need not be a real place.
FVector UCaravanBase::GetVectorLocation() const
{
    ANodeBase* Node = Resolve(CurrentNode);
    if (!Node)
    {
        return FVector::ZeroVector;
    }
    FVector Location;
    if (!Path.IsEmpty())
    {
        if (ANodeBase* Next = Resolve(Path[0]); Next && LocationOnLink(Node, Next, DistanceTravelled, Location))
        {
            return Location;
        }
    }
    return Node->GetActorLocation();
}
