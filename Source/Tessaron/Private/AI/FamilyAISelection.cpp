/*
 * Finds and narrows down the fiefdoms, buildings and resources a family action may choose from.
 * The usual shape is a filter that empties its output list, fills it and returns whether anything
 * is in it, so that one method's result can feed the next. GetOtherFiefdoms gathers candidates
 * from the map, which GetClosestFiefdoms, GetRandomFiefdoms or SortByRelation can cut or order,
 * and SelectClosestFiefdom or SelectFiefdomByMode can reduce to one. The methods keep no state
 * between calls; what they need comes in as parameters or is read from the family and the map.
 */
#include "AI/AIPlan.h"
#include "AI/FamilyAIActionNode.h"
#include "Characters/CharacterBase.h"
#include "Characters/RelationBase.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/MapManager.h"
#include "Strategy/StrategyPlayerController.h"
#include "UtilityAIScoring.h"

#include <limits>

namespace
{
bool IsLiveObject(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// A fiefdom that is null or no longer live counts as standing at the world origin, so distance
// sorts still get a value for it.
FVector LocationOf(const AFiefdom* Fiefdom)
{
    return IsLiveObject(Fiefdom) ? Fiefdom->GetActorLocation() : FVector::ZeroVector;
}

// One shared resource is enough. If either list is empty the answer is false.
bool HasAnyOf(const TArray<UResourceData*>& Listed, const TArray<UResourceData*>& Wanted)
{
    return Listed.ContainsByPredicate([&Wanted](UResourceData* Resource) { return Wanted.Contains(Resource); });
}
} // namespace

bool UFamilyAIActionNode::DoesFiefdomHaveShortageOf(AFiefdom* InFiefdom, const TArray<UResourceData*>& InResources)
{
    if (!IsLiveObject(InFiefdom))
    {
        return false;
    }
    TArray<UResourceData*> Shortage;
    InFiefdom->GetResourcesShortage(Shortage, false);
    return HasAnyOf(Shortage, InResources);
}

bool UFamilyAIActionNode::DoesFiefdomHaveSurplusOf(AFiefdom* InFiefdom, const TArray<UResourceData*>& InResources)
{
    if (!IsLiveObject(InFiefdom))
    {
        return false;
    }
    TArray<UResourceData*> Surplus;
    InFiefdom->GetResourcesSurplus(Surplus, false);
    return HasAnyOf(Surplus, InResources);
}

bool UFamilyAIActionNode::GetResourcesToGive(AFiefdom* OtherFiefdom, const TArray<UResourceData*>& MySurplusResources, TArray<UResourceData*>& OutResources)
{
    // Emptied before the checks, so a caller that reuses its array never sees old entries after a
    // failure.
    OutResources.Reset();
    if (!IsLiveObject(OtherFiefdom))
    {
        return false;
    }
    TArray<UResourceData*> Shortage;
    OtherFiefdom->GetResourcesShortage(Shortage, false);
    // Walking the shortage list makes the result follow its order, not that of MySurplusResources.
    for (UResourceData* Resource : Shortage)
    {
        if (MySurplusResources.Contains(Resource))
        {
            OutResources.Add(Resource);
        }
    }
    return !OutResources.IsEmpty();
}

bool UFamilyAIActionNode::GetBestWantedResources(AFiefdom* MyFiefdom, const TArray<UProfessionData*>& InBuildings, const TArray<UResourceData*>& MyShortageResources,
                                                 UResourceData*& OutWantedResource, UProfessionData*& OutBuilding, AFiefdom*& OutFiefdom)
{
    OutWantedResource = nullptr;
    OutBuilding = nullptr;
    OutFiefdom = nullptr;
    if (!IsLiveObject(MyFiefdom))
    {
        return false;
    }
    TArray<UResourceData*> Wanted;
    for (UResourceData* Resource : MyShortageResources)
    {
        // The list passed in is checked against the fiefdom's present shortage, so a resource that
        // is no longer short drops out before the buildings are compared.
        if (Resource && MyFiefdom->GetResourceShortage(Resource, true) > 0)
        {
            Wanted.Add(Resource);
        }
    }
    for (UProfessionData* Building : InBuildings)
    {
        UResourceData* Produced = nullptr;
        if (IsLiveObject(Building) && Building->GetProducedResource(Produced) && Wanted.Contains(Produced))
        {
            OutBuilding = Building;
            OutWantedResource = Produced;
        }
    }
    // A building whose location is not a fiefdom fails here, although OutBuilding and
    // OutWantedResource are already set. Callers have to go by the return value, not by the
    // outputs.
    OutFiefdom = OutBuilding ? Cast<AFiefdom>(OutBuilding->CachedLocation.Get()) : nullptr;
    return IsLiveObject(OutBuilding) && OutWantedResource && IsLiveObject(OutFiefdom);
}

bool UFamilyAIActionNode::GetBuildingsWithResources(UFamilyBase* InFamily, AFiefdom* InFiefdom, const TArray<TSoftClassPtr<UProfessionData>>& InAllowedBuildings,
                                                    const TArray<UResourceData*>& InAllowedResources, TArray<UProfessionData*>& OutBuildings,
                                                    bool CheckProduction)
{
    OutBuildings.Reset();
    if (!IsLiveObject(InFamily) || !IsLiveObject(InFiefdom))
    {
        return false;
    }
    TArray<UProfessionData*> Candidates;
    InFiefdom->GetProfessionsCallable(Candidates, true, false, false);
    for (UProfessionData* Building : Candidates)
    {
        if (!IsLiveObject(Building))
        {
            continue;
        }
        // An empty class list allows every class. An empty resource list, in contrast, allows
        // nothing, because the Contains test below can then never succeed.
        const bool bClassAllowed =
            InAllowedBuildings.IsEmpty() ||
            InAllowedBuildings.ContainsByPredicate([Building](const TSoftClassPtr<UProfessionData>& Class) { return Class.Get() == Building->GetClass(); });
        UResourceData* Produced = nullptr;
        if (!bClassAllowed || !Building->GetProducedResource(Produced) || !InAllowedResources.Contains(Produced))
        {
            continue;
        }
        // With CheckProduction set, the fiefdom must have more than zero of the produced resource
        // to spare; a surplus of exactly 0 is turned down.
        if (CheckProduction && InFiefdom->GetResourceSurplus(Produced, true) <= 0)
        {
            continue;
        }
        OutBuildings.Add(Building);
        break;
    }
    return !OutBuildings.IsEmpty();
}

bool UFamilyAIActionNode::GetOtherFiefdoms(UFamilyBase* InFamilyBase, bool InAllowPlayerOnly, bool AllowSelf, bool AllowFiefdomsInWarWith, TSubclassOf<UObject> PlanClass,
                                           URelationData* DisallowedHeadOfFamiliesRelation, TArray<AFiefdom*>& OutFiefdoms)
{
    OutFiefdoms.Reset();
    if (!IsLiveObject(InFamilyBase))
    {
        return false;
    }
    // The list of fiefdoms is reached through the family's controller and its map manager. A
    // family without either gets an empty list and false.
    const AStrategyPlayerController* Controller = InFamilyBase->Controller.Get();
    const AMapManager* Map = Controller ? Controller->MapManager.Get() : nullptr;
    if (!IsLiveObject(Map))
    {
        return false;
    }
    UCharacterBase* MyHead = InFamilyBase->HeadOfFamily.Get();
    // A plan of the given class narrows the result to its target family and target fiefdom. A
    // target that is unset or no longer live narrows nothing.
    const UAIPlan* Plan = InFamilyBase->FindPlan(PlanClass);
    UFamilyBase* PlanFamily = Plan ? Plan->TargetFamily.Get() : nullptr;
    AFiefdom* PlanFiefdom = Plan ? Plan->TargetFiefdom.Get() : nullptr;
    for (const TWeakObjectPtr<AFiefdom>& Entry : Map->CachedFiefdoms)
    {
        AFiefdom* Candidate = Entry.Get();
        UFamilyBase* Owner = IsLiveObject(Candidate) ? Candidate->OwnerFamilyBase.Get() : nullptr;
        UCharacterBase* TheirHead = IsLiveObject(Owner) ? Owner->HeadOfFamily.Get() : nullptr;
        // Owner and head of family are looked up in a chain, so this one test also rejects dead
        // fiefdoms and those without a live owner. The checks below can then use Owner and
        // TheirHead freely.
        if (!IsLiveObject(TheirHead))
        {
            continue;
        }
        if (!AllowSelf && Owner == InFamilyBase)
        {
            continue;
        }
        if (!AllowFiefdomsInWarWith && InFamilyBase->IsInAWarWith(Owner))
        {
            continue;
        }
        // Only a negative value shuts the owner out; 0 still passes. If this family has no live
        // head, the relation is not checked at all.
        if (DisallowedHeadOfFamiliesRelation && IsLiveObject(MyHead) && MyHead->GetRelationValue(TheirHead, DisallowedHeadOfFamiliesRelation) < 0)
        {
            continue;
        }
        if (InAllowPlayerOnly && !InFamilyBase->bIsPlayer)
        {
            continue;
        }
        if (IsLiveObject(PlanFamily) && Owner != PlanFamily)
        {
            continue;
        }
        if (IsLiveObject(PlanFiefdom) && Candidate != PlanFiefdom)
        {
            continue;
        }
        OutFiefdoms.Add(Candidate);
    }
    return !OutFiefdoms.IsEmpty();
}

bool UFamilyAIActionNode::GetClosestFiefdoms(UFamilyBase* InFamilyBase, const TArray<AFiefdom*>& InFiefdoms, FVector InOrigin, TArray<AFiefdom*>& OutFiefdoms,
                                             int32 NumberOfFiefdoms)
{
    OutFiefdoms.Reset();
    // A count of 0 is let through and ends in an empty list and false, while a negative one must
    // stop here before it can reach SetNum.
    if (!IsLiveObject(InFamilyBase) || NumberOfFiefdoms < 0)
    {
        return false;
    }
    OutFiefdoms = InFiefdoms;
    // Squared distances give the same order as real ones without the square root, and height is
    // ignored. Equally distant fiefdoms keep their order from InFiefdoms.
    OutFiefdoms.StableSort([&InOrigin](const AFiefdom* A, const AFiefdom* B)
                           { return FVector::DistSquared2D(LocationOf(A), InOrigin) < FVector::DistSquared2D(LocationOf(B), InOrigin); });
    // A count larger than the list is harmless: of five fiefdoms, 2 keeps the nearest two and 8
    // keeps all five.
    if (NumberOfFiefdoms < OutFiefdoms.Num())
    {
        OutFiefdoms.SetNum(NumberOfFiefdoms);
    }
    return !OutFiefdoms.IsEmpty();
}

bool UFamilyAIActionNode::GetRandomFiefdoms(const TArray<AFiefdom*>& InFiefdoms, TArray<AFiefdom*>& OutFiefdoms, int32 NumberOfFiefdoms)
{
    OutFiefdoms.Reset();
    // Clamping turns a negative count into 0 and one that is too large into the whole list, so the
    // loop below never draws from an empty array.
    const int32 Count = FMath::Clamp(NumberOfFiefdoms, 0, InFiefdoms.Num());
    // When all are wanted there is nothing to draw, and the list is passed on in its own order.
    if (Count == InFiefdoms.Num())
    {
        OutFiefdoms = InFiefdoms;
        return !OutFiefdoms.IsEmpty();
    }
    TArray<AFiefdom*> Left = InFiefdoms;
    for (int32 Pick = 0; Pick < Count; ++Pick)
    {
        const int32 Index = UtilityAIScoring::RandomIndex15(Left.Num());
        OutFiefdoms.Add(Left[Index]);
        // The last entry fills the gap, so nothing has to be shifted and no fiefdom is drawn
        // twice. Drawing index 1 from A, B, C, D yields B and leaves A, D, C.
        Left[Index] = Left.Last();
        Left.Pop();
    }
    return !OutFiefdoms.IsEmpty();
}

AFiefdom* UFamilyAIActionNode::SelectClosestFiefdom(AFiefdom* MyFiefdom, const TArray<AFiefdom*>& OtherFiefdoms)
{
    if (!IsLiveObject(MyFiefdom))
    {
        return nullptr;
    }
    const FVector Mine = MyFiefdom->GetActorLocation();
    AFiefdom* Best = nullptr;
    float BestDistance = std::numeric_limits<float>::max();
    for (AFiefdom* Other : OtherFiefdoms)
    {
        const float Distance = FVector::DistSquared2D(LocationOf(Other), Mine);
        // Only a smaller distance replaces the choice, so of two equally distant fiefdoms the
        // earlier one stays.
        if (!Best || Distance < BestDistance)
        {
            Best = Other;
            BestDistance = Distance;
        }
    }
    return Best;
}

AFiefdom* UFamilyAIActionNode::SelectFiefdomByMode(UFamilyBase* InFamilyBase, FVector InOrigin, const TArray<AFiefdom*>& InFiefdoms, EFiefdomSelect InMode)
{
    // Random is settled first because it compares no values.
    if (InMode == EFiefdomSelect::Random)
    {
        return InFiefdoms.IsEmpty() ? nullptr : InFiefdoms[UtilityAIScoring::RandomIndex15(InFiefdoms.Num())];
    }
    const bool bHighest = InMode == EFiefdomSelect::MyHighestRelationTowardsThem || InMode == EFiefdomSelect::TheirHighestRelationTowardsMe ||
                          InMode == EFiefdomSelect::MyHighestFear || InMode == EFiefdomSelect::TheirHighestFear;
    UCharacterBase* MyHead = IsLiveObject(InFamilyBase) ? InFamilyBase->HeadOfFamily.Get() : nullptr;
    // Turns a fiefdom into the number its mode compares. The My modes ask this family or its head
    // about the other side and the Their modes ask the other way round, which matters because the
    // two can differ. If one side is missing the value is 0, so in a lowest mode such a fiefdom
    // beats one with a relation of 20 but loses to one with -5.
    auto Value = [&](AFiefdom* Fiefdom) -> float
    {
        UFamilyBase* Owner = IsLiveObject(Fiefdom) ? Fiefdom->OwnerFamilyBase.Get() : nullptr;
        UCharacterBase* TheirHead = IsLiveObject(Owner) ? Owner->HeadOfFamily.Get() : nullptr;
        switch (InMode)
        {
        case EFiefdomSelect::Closest:
            // Measured in all three dimensions, unlike SelectClosestFiefdom, so height can change
            // which fiefdom is closest.
            return FVector::Dist(InOrigin, LocationOf(Fiefdom));
        case EFiefdomSelect::MyLowestRelationTowardsThem:
        case EFiefdomSelect::MyHighestRelationTowardsThem:
            return IsLiveObject(MyHead) && IsLiveObject(TheirHead) ? static_cast<float>(MyHead->GetRelationTotalValue(TheirHead, false)) : 0.f;
        case EFiefdomSelect::TheirLowestRelationTowardsMe:
        case EFiefdomSelect::TheirHighestRelationTowardsMe:
            return IsLiveObject(MyHead) && IsLiveObject(TheirHead) ? static_cast<float>(TheirHead->GetRelationTotalValue(MyHead, false)) : 0.f;
        case EFiefdomSelect::MyLowestFear:
        case EFiefdomSelect::MyHighestFear:
            return IsLiveObject(InFamilyBase) && IsLiveObject(Owner) ? static_cast<float>(InFamilyBase->GetFear(Owner)) : 0.f;
        case EFiefdomSelect::TheirLowestFear:
        case EFiefdomSelect::TheirHighestFear:
            return IsLiveObject(InFamilyBase) && IsLiveObject(Owner) ? static_cast<float>(Owner->GetFear(InFamilyBase)) : 0.f;
        case EFiefdomSelect::Random:
            break;
        }
        return 0.f;
    };
    AFiefdom* Best = nullptr;
    float BestValue = bHighest ? std::numeric_limits<float>::min() : std::numeric_limits<float>::max();
    for (AFiefdom* Fiefdom : InFiefdoms)
    {
        const float Current = Value(Fiefdom);
        if (bHighest ? Current > BestValue : Current < BestValue)
        {
            Best = Fiefdom;
            BestValue = Current;
        }
    }
    return Best;
}

void UFamilyAIActionNode::SortByRelation(UFamilyBase* InFamily, const TArray<AFiefdom*>& InFiefdoms, TArray<AFiefdom*>& OutFiefdoms)
{
    // The copy is already the result if the family has no live head or home fiefdom: the list
    // comes back complete but unsorted.
    OutFiefdoms = InFiefdoms;
    UCharacterBase* MyHead = IsLiveObject(InFamily) ? InFamily->HeadOfFamily.Get() : nullptr;
    const AFiefdom* Home = IsLiveObject(InFamily) ? InFamily->Fiefdom.Get() : nullptr;
    if (!IsLiveObject(MyHead) || !IsLiveObject(Home))
    {
        return;
    }
    const FVector HomeLocation = Home->GetActorLocation();
    struct FKey
    {
        AFiefdom* Fiefdom;
        int32 Relation;
        float Distance;
    };
    // Relation and distance are worked out once per fiefdom before sorting, not again in each
    // comparison. An owner without a live head counts as relation 0, between friends and foes.
    TArray<FKey> Keys;
    for (AFiefdom* Fiefdom : InFiefdoms)
    {
        UCharacterBase* TheirHead = IsLiveObject(Fiefdom) ? Fiefdom->GetHeadOfFamily() : nullptr;
        Keys.Add({Fiefdom, IsLiveObject(TheirHead) ? MyHead->GetRelationTotalValue(TheirHead, false) : 0, FVector::Dist(LocationOf(Fiefdom), HomeLocation)});
    }
    // The better relation comes first and distance from home only decides ties. Relations and
    // distances of 10 at 500, 10 at 200 and 30 at 900 end up as 30 at 900, 10 at 200, 10 at 500.
    Keys.StableSort([](const FKey& A, const FKey& B) { return A.Relation != B.Relation ? A.Relation > B.Relation : A.Distance < B.Distance; });
    OutFiefdoms.Reset();
    for (const FKey& Key : Keys)
    {
        OutFiefdoms.Add(Key.Fiefdom);
    }
}
