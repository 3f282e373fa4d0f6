/*
 * Answers questions about what lies where on the map: live lists of the cached places, nearest
 * searches, random picks, province lookups and the road closest to a ray. The caches hold weak
 * references, so their entries are tested with IsLive before they are handed out. Nearest and
 * LiveEntries carry most of the simple queries, and distances between places are compared without
 * height. Nothing here changes the caches, so results follow their order wherever no distance or
 * random draw decides.
 */
#include "CollisionQuery.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Map/Province.h"
#include "SceneComponent.h"
#include "SplineComponent.h"
#include "World.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr float NoLimit = std::numeric_limits<float>::max();

bool IsLive(const AActor* Actor)
{
    return IsValid(Actor) && !Actor->IsPendingKillPending();
}

// A null actor, or one without a root component, counts as standing at the world origin, so
// callers that care must filter such actors out first.
FVector PositionOf(const AActor* Actor)
{
    const USceneComponent* Root = Actor ? Actor->GetRootComponent() : nullptr;
    return Root ? Root->GetComponentLocation() : FVector::ZeroVector;
}

float HorizontalDistance(const FVector& A, const FVector& B)
{
    return FVector2D(A.X - B.X, A.Y - B.Y).Size();
}

// A radius of 0 or less means no limit rather than an empty search.
float LimitOf(float MaxRadius)
{
    return MaxRadius > 0.f ? MaxRadius : NoLimit;
}

// The nearest live entry that passes Accept, strictly closer than the limit; the first met wins
// a tie.
template <typename T, typename Entries, typename Filter>
T* Nearest(const Entries& List, const FVector& Position, float Limit, Filter Accept)
{
    T* Best = nullptr;
    float BestDistance = Limit;
    for (const auto& Entry : List)
    {
        // The cast does the selecting by type: a dead reference or an entry of another class
        // becomes null and fails IsLive. That is how GetClosestPopulationCenter can search the
        // general list of locations.
        T* Live = Cast<T>(Entry.Get());
        if (!IsLive(Live) || !Accept(Live))
        {
            continue;
        }
        const float Distance = HorizontalDistance(PositionOf(Live), Position);
        if (Distance < BestDistance)
        {
            Best = Live;
            BestDistance = Distance;
        }
    }
    return Best;
}

template <typename T, typename Entries> void LiveEntries(const Entries& List, TArray<T*>& Out)
{
    Out.Reset();
    for (const auto& Entry : List)
    {
        if (T* Live = Entry.Get(); IsLive(Live))
        {
            Out.Add(Live);
        }
    }
}

bool HasAnyTag(const AHiddenLocation* Location, const FGameplayTagContainer& Tags)
{
    return Location->LocationTags.HasAnyExact(Tags);
}
} // namespace

void AMapManager::GetNodesCallable(TArray<ANodeBase*>& OutNodes)
{
    LiveEntries(CachedNodes, OutNodes);
}

void AMapManager::GetLocationsCallable(TArray<ALocationBase*>& OutLocations)
{
    LiveEntries(CachedLocations, OutLocations);
}

void AMapManager::GetProvincesCallable(TArray<AProvince*>& OutProvinces)
{
    LiveEntries(CachedProvinces, OutProvinces);
}

bool AMapManager::GetFiefdomsCallable(TArray<AFiefdom*>& OutLocations, bool CheckHasFamily)
{
    LiveEntries(CachedFiefdoms, OutLocations);
    if (CheckHasFamily)
    {
        // LiveEntries has already dropped the dead fiefdoms, so the predicate can use the pointer
        // without a test.
        OutLocations.RemoveAll([](const AFiefdom* Fiefdom) { return !Fiefdom->OwnerFamilyBase.IsValid(); });
    }
    return OutLocations.Num() > 0;
}

bool AMapManager::GetPopulationCentersCallable(TArray<APopulationCenter*>& OutLocations, bool CheckHasFamily) const
{
    OutLocations.Reset();
    for (const TWeakObjectPtr<ALocationBase>& Entry : CachedLocations)
    {
        APopulationCenter* Center = Cast<APopulationCenter>(Entry.Get());
        if (IsLive(Center) && (!CheckHasFamily || Center->OwnerFamilyBase.IsValid()))
        {
            OutLocations.Add(Center);
        }
    }
    return OutLocations.Num() > 0;
}

bool AMapManager::GetKingNodeCallable(AKingNode*& OutKingNode) const
{
    AKingNode* King = CachedKingNode.Get();
    OutKingNode = IsLive(King) ? King : nullptr;
    return OutKingNode != nullptr;
}

ANodeBase* AMapManager::FindNodeByName(FString Name) const
{
    for (const TWeakObjectPtr<ANodeBase>& Entry : CachedNodes)
    {
        ANodeBase* Node = Entry.Get();
        if (IsLive(Node) && Node->GetName() == Name)
        {
            return Node;
        }
    }
    return nullptr;
}

AFiefdom* AMapManager::GetClosestFiefdom(FVector Position, float MaxRadius) const
{
    return Nearest<AFiefdom>(CachedFiefdoms, Position, LimitOf(MaxRadius), [](const AFiefdom*) { return true; });
}

ALocationBase* AMapManager::GetClosestLocation(FVector Position, float MaxRadius) const
{
    return Nearest<ALocationBase>(CachedLocations, Position, LimitOf(MaxRadius), [](const ALocationBase*) { return true; });
}

APopulationCenter* AMapManager::GetClosestPopulationCenter(FVector Position, float MaxRadius) const
{
    return Nearest<APopulationCenter>(CachedLocations, Position, LimitOf(MaxRadius), [](const APopulationCenter*) { return true; });
}

AHiddenLocation* AMapManager::GetClosestHiddenLocation(FVector Position, const FGameplayTagContainer& InTags, float MaxRadius) const
{
    const float Limit = LimitOf(MaxRadius);
    // The tags are a preference, not a condition. If no location within the limit carries one of
    // them, the second search returns the nearest location of any kind; empty tags accept
    // everything in the first search.
    AHiddenLocation* Tagged = Nearest<AHiddenLocation>(CachedHiddenLocations, Position, Limit, [&InTags](const AHiddenLocation* Location)
                                                       { return InTags.Num() == 0 || HasAnyTag(Location, InTags); });
    return Tagged ? Tagged : Nearest<AHiddenLocation>(CachedHiddenLocations, Position, Limit, [](const AHiddenLocation*) { return true; });
}

TArray<AFiefdom*> AMapManager::GetClosestFiefdoms(FVector Position, int32 NumFiefdoms) const
{
    TArray<AFiefdom*> Result;
    LiveEntries(CachedFiefdoms, Result);
    TArray<float> Distances;
    for (const AFiefdom* Fiefdom : Result)
    {
        Distances.Add(HorizontalDistance(PositionOf(Fiefdom), Position));
    }
    TArray<int32> Order;
    for (int32 Index = 0; Index < Result.Num(); ++Index)
    {
        Order.Add(Index);
    }
    // Sorts indices rather than fiefdoms, so each distance is measured once and equal distances
    // keep the cache order. Distances of 30, 10 and 20 give the order 1, 2, 0, and a NumFiefdoms
    // of 2 then returns entries 1 and 2.
    std::stable_sort(Order.begin(), Order.end(), [&Distances](int32 A, int32 B) { return Distances[A] < Distances[B]; });
    TArray<AFiefdom*> Sorted;
    // A negative count asks for none.
    for (int32 Index = 0; Index < Order.Num() && Index < NumFiefdoms; ++Index)
    {
        Sorted.Add(Result[Order[Index]]);
    }
    return Sorted;
}

TArray<AFiefdom*> AMapManager::GetFiefdomsInRange(FVector Position, float MaxRadius) const
{
    const float Limit = LimitOf(MaxRadius);
    TArray<AFiefdom*> Result;
    for (const TWeakObjectPtr<AFiefdom>& Entry : CachedFiefdoms)
    {
        AFiefdom* Fiefdom = Entry.Get();
        if (IsLive(Fiefdom) && HorizontalDistance(PositionOf(Fiefdom), Position) < Limit)
        {
            Result.Add(Fiefdom);
        }
    }
    return Result;
}

// Returns a position in the caller's own list, or INDEX_NONE if InFiefdom is null or the list
// holds no fiefdom. InFiefdom itself is not left out: if it is in the list, it is at distance 0,
// so leave it out to get a neighbour.
int32 AMapManager::GetClosestIndexByType(AFiefdom* InFiefdom, const TArray<AFiefdom*>& InFiefdoms) const
{
    if (!InFiefdom)
    {
        return INDEX_NONE;
    }
    const FVector From = PositionOf(InFiefdom);
    int32 Best = INDEX_NONE;
    float BestDistance = NoLimit;
    for (int32 Index = 0; Index < InFiefdoms.Num(); ++Index)
    {
        if (!InFiefdoms[Index])
        {
            continue;
        }
        const float Distance = HorizontalDistance(PositionOf(InFiefdoms[Index]), From);
        if (Distance < BestDistance)
        {
            Best = Index;
            BestDistance = Distance;
        }
    }
    return Best;
}

// Empty tags match nothing here and give null, unlike in GetHiddenLocationsInProvince, where they
// accept every location.
AHiddenLocation* AMapManager::GetHiddenLocationByTag(const FGameplayTagContainer& InTags)
{
    TArray<AHiddenLocation*> Tagged;
    for (const TWeakObjectPtr<AHiddenLocation>& Entry : CachedHiddenLocations)
    {
        AHiddenLocation* Location = Entry.Get();
        if (IsLive(Location) && HasAnyTag(Location, InTags))
        {
            Tagged.Add(Location);
        }
    }
    if (Tagged.Num() == 0)
    {
        return nullptr;
    }
    // The draw is 0 to 32767 and is scaled to the list, in 64 bits so that the product cannot
    // overflow. With 3 entries, 10922 gives 0 and 10923 gives 1; only 32767 gives 3, which the Min
    // pulls back to the last entry.
    AHiddenLocation* Pick = Tagged[FMath::Min(Tagged.Num() - 1, static_cast<int32>(static_cast<int64>(DrawRandom() & 0x7FFF) * Tagged.Num() / 32767))];
    return IsLive(Pick) ? Pick : nullptr;
}

bool AMapManager::GetHiddenLocationsInProvince(AProvince* InProvince, const FGameplayTagContainer& InTags,
                                               TArray<AHiddenLocation*>& OutLocations) const
{
    OutLocations.Reset();
    if (!IsLive(InProvince))
    {
        return false;
    }
    for (const TWeakObjectPtr<AHiddenLocation>& Entry : CachedHiddenLocations)
    {
        AHiddenLocation* Location = Entry.Get();
        if (IsLive(Location) && (InTags.Num() == 0 || HasAnyTag(Location, InTags)) && InProvince->IsVectorInside(PositionOf(Location)))
        {
            OutLocations.Add(Location);
        }
    }
    return OutLocations.Num() > 0;
}

AProvince* AMapManager::GetProvinceFor(ANodeBase* InNode) const
{
    return IsLive(InNode) ? GetProvinceForVector(PositionOf(InNode)) : nullptr;
}

// Where provinces overlap, the first one in the cache wins. A point outside them all gives null.
AProvince* AMapManager::GetProvinceForVector(FVector InLocation) const
{
    for (const TWeakObjectPtr<AProvince>& Entry : CachedProvinces)
    {
        AProvince* Province = Entry.Get();
        if (IsLive(Province) && Province->IsVectorInside(InLocation))
        {
            return Province;
        }
    }
    return nullptr;
}

TArray<AFiefdom*> AMapManager::GetRandomFiefdomsDistanceAwayEachOther(const TArray<AFiefdom*>& InFiefdoms, float MinRadius) const
{
    TArray<AFiefdom*> Shuffled = InFiefdoms;
    for (int32 Index = 0; Index < Shuffled.Num(); ++Index)
    {
        const int32 Left = Shuffled.Num() - Index;
        const float Fraction = static_cast<float>(DrawRandom() & 0x7FFF) * (1.f / 32767.f);
        // A forward shuffle: each place swaps with itself or a later one. At Index 1 of 4 there
        // are 3 left, and the highest draw makes Fraction about 1, so without the Min the offset
        // could be 3 and point past the end.
        const int32 Offset = FMath::Min(Left - 1, static_cast<int32>(Fraction * Left));
        std::swap(Shuffled[Index], Shuffled[Index + Offset]);
    }
    TArray<AFiefdom*> Taken;
    if (Shuffled.Num() == 0)
    {
        return Taken;
    }
    Taken.Add(Shuffled[0]);
    const FVector First = PositionOf(Shuffled[0]);
    for (int32 Index = 1; Index < Shuffled.Num(); ++Index)
    {
        AFiefdom* Candidate = Shuffled[Index];
        if (!Candidate || Taken.Contains(Candidate))
        {
            continue;
        }
        const FVector Position = PositionOf(Candidate);
        // The first fiefdom taken must be strictly farther away than MinRadius, while the other
        // taken ones also allow exactly MinRadius. The choice is greedy in shuffled order, so the
        // number returned can differ from call to call.
        if (!(HorizontalDistance(Position, First) > MinRadius))
        {
            continue;
        }
        bool FarEnough = true;
        for (const AFiefdom* Other : Taken)
        {
            if (HorizontalDistance(Position, PositionOf(Other)) < MinRadius)
            {
                FarEnough = false;
                break;
            }
        }
        if (FarEnough)
        {
            Taken.Add(Candidate);
        }
    }
    return Taken;
}

// Walks from the fiefdom towards InDirectionPosition in steps of InDistance and keeps the last
// point inside the province. A dead fiefdom leaves OutVector untouched, while a missing province
// or an unusable step gives the fiefdom's own position.
void AMapManager::LimitPositionToProvince(AFiefdom* InFiefdom, FVector InDirectionPosition, FVector& OutVector, float InDistance,
                                          float InScale) const
{
    if (!IsLive(InFiefdom))
    {
        return;
    }
    const FVector Origin = PositionOf(InFiefdom);
    OutVector = Origin;
    AProvince* Province = InFiefdom->Province.Get();
    if (!IsLive(Province))
    {
        return;
    }
    const FVector Offset = InDirectionPosition - Origin;
    const float Reach = Offset.Size();
    const FVector Direction = Offset.SizeSquared() > 1e-8f ? Offset.GetSafeNormal() : Offset;
    if (InDistance > 0.f && std::isfinite(InDistance) && std::isfinite(Reach))
    {
        // Steps are k times the distance, never a running sum: a float sum stops growing once
        // it is large enough, and the loop would never end.
        for (int64 Step = 1;; ++Step)
        {
            const float Along = static_cast<float>(static_cast<double>(Step) * InDistance);
            if (!(Along < Reach))
            {
                break;
            }
            const FVector Point = Origin + Direction * Along;
            // The walk does not stop at the first point outside, because a province with a bay can
            // be entered again farther on. With a reach of 100 and steps of 30 it tests 30, 60 and
            // 90.
            if (Province->IsVectorInside(Point))
            {
                OutVector = Point;
            }
        }
    }
    // InScale pulls the result back towards the fiefdom: a point 60 away with a scale of 0.5 ends
    // up 30 away.
    OutVector = Origin + (OutVector - Origin) * InScale;
}

bool AMapManager::FindRoadAtPosition(FVector Origin, FVector Direction, float Radius, ANodeBase*& Start, ANodeBase*& End, float& Distance,
                                     USplineComponent*& Spline, bool& IsWater, bool SkipHiddenDeadEnds)
{
    Start = nullptr;
    End = nullptr;
    Spline = nullptr;
    Distance = 0.f;
    IsWater = false;
    UWorld* World = GetWorld();
    bool GroundKnown = false;
    FVector Ground = FVector::ZeroVector;
    float Best = Radius;
    // A hidden location with a single link is the end of a side road, and showing that road would
    // give the location away.
    auto IsHiddenDeadEnd = [](const ANodeBase* Node) { return Node->IsA(AHiddenLocation::StaticClass()) && Node->Links.Num() == 1; };
    for (const TWeakObjectPtr<ANodeBase>& Entry : CachedNodes)
    {
        ANodeBase* Node = Entry.Get();
        if (!IsLive(Node))
        {
            continue;
        }
        for (int32 Index = 0; Index < Node->Links.Num(); ++Index)
        {
            // Both ends of a road hold a link, but only the maker's link is followed, so each road
            // is tested once and its spline comes from the link that owns it.
            if (!Node->GetIsLinkCreatedByMe(Index))
            {
                continue;
            }
            const FNodeLink& Link = Node->Links[Index];
            ANodeBase* Other = ANodeBase::ResolveLink(Link);
            if (SkipHiddenDeadEnds && (IsHiddenDeadEnd(Node) || (Other && IsHiddenDeadEnd(Other))))
            {
                continue;
            }
            USplineComponent* Road = Link.SplineComponent;
            // Only a ray that points downwards can meet the ground; this also keeps the division
            // by Direction.Z below away from 0.
            if (!Other || !IsValid(Road) || !(Direction.Z < 0.f))
            {
                continue;
            }
            FVector Point = Ground;
            // Until a trace has hit something, the ray is cut with a level plane at the node's
            // height: from 1000 above it, with a Direction.Z of -0.5, the factor is 2000. The
            // trace then looks for the real ground at that spot, and the first hit serves all
            // later roads.
            if (!GroundKnown)
            {
                const float Height = PositionOf(Node).Z;
                Point = Origin + Direction * ((Height - Origin.Z) / Direction.Z);
                FHitResult Hit;
                if (World && World->LineTraceSingleByChannel(Hit, FVector(Point.X, Point.Y, Height + 10000.f),
                                                             FVector(Point.X, Point.Y, Height - 1000.f), ECC_Visibility) &&
                    Hit.bBlockingHit && !Hit.bStartPenetrating)
                {
                    Ground = Point = Hit.Location;
                    GroundKnown = true;
                }
            }
            const FVector Closest = Road->FindLocationClosestToWorldLocation(Point, ESplineCoordinateSpace::World);
            const float Away = HorizontalDistance(Closest, Point);
            if (!(Away < Best))
            {
                continue;
            }
            // A spline of one point has no length to place the position on.
            const int32 Segments = Road->GetNumberOfSplinePoints() - 1;
            if (Segments <= 0)
            {
                continue;
            }
            // Best starts at Radius and shrinks with each match, so a later road must be strictly
            // closer to replace this one.
            Best = Away;
            Start = Node;
            End = Other;
            Spline = Road;
            IsWater = Node->IsLinkToWater(Other);
            // Turns the input key into a length by giving each spline segment an equal share. With
            // 5 points, a key of 1, a length of 800 and a Duration of 1, the result is 1 / 4 * 800
            // = 200.
            Distance = Road->FindInputKeyClosestToWorldLocation(Point) / Segments * Road->GetSplineLength() * Road->Duration;
        }
    }
    return IsLive(Start) && IsLive(End);
}
