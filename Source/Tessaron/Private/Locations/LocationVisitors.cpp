/*
 * Answers questions about who and what is at or around a centre: visiting characters grouped by
 * delegation, army caravans split by side, and a random reachable node of the same province. The
 * weak pointers walked here can have lost their objects, so entries are resolved and checked
 * before use. The two list queries clear their output first and return whether anything was found.
 */
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/Province.h"
#include "SceneComponent.h"

#include <algorithm>

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// ASCII letters only: other characters compare by their code.
bool NameLess(const FString& A, const FString& B)
{
    const auto Lower = [](TCHAR C) { return (C >= 'A' && C <= 'Z') ? static_cast<TCHAR>(C - 'A' + 'a') : C; };
    const int32 Shared = std::min(A.Len(), B.Len());
    for (int32 Index = 0; Index < Shared; ++Index)
    {
        const TCHAR X = Lower(A[Index]);
        const TCHAR Y = Lower(B[Index]);
        if (X != Y)
        {
            return X < Y;
        }
    }
    // With the shared part equal, the shorter name goes first: "Guild" before "guilds". An empty
    // name therefore precedes all others.
    return A.Len() < B.Len();
}

FString DelegationName(const UDelegationData* Delegation)
{
    return Delegation ? Delegation->Name.Text.ToString() : FString();
}
} // namespace

bool APopulationCenter::GetVisitorsGroups(TArray<FDelegationVisitors>& OutVisitorsGroups) const
{
    OutVisitorsGroups.Reset();
    UFamilyBase* Owner = OwnerFamilyBase.Get();
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Characters)
    {
        UCharacterBase* Character = Entry.Get();
        // Members of the owning family are not visitors. Without an owner the family test is
        // skipped, so characters of any family can count.
        if (!IsLive(Character) || (Owner && Character->GetFamily() == Owner) || Character->IsTravelling())
        {
            continue;
        }
        const UDelegationBase* Delegation = Character->Delegation.Get();
        UDelegationData* Data = IsLive(Delegation) ? Delegation->DelegationData : nullptr;
        if (!Data)
        {
            continue;
        }
        UDelegationData* GroupWith = Data->DelegationToGroupWith;
        bool Joined = false;
        for (FDelegationVisitors& Group : OutVisitorsGroups)
        {
            // A character joins the group of its own delegation or of the one that it is to be
            // grouped with. The second test needs a non-null GroupWith.
            if (Group.Delegation == Data || (GroupWith && Group.Delegation == GroupWith))
            {
                Group.Characters.Add(Character);
                Joined = true;
            }
        }
        if (!Joined)
        {
            FDelegationVisitors& Group = OutVisitorsGroups.AddDefaulted_GetRef();
            // The group is opened under the delegation to group with, if that is live. If X groups
            // with Y, a visitor from X opens group Y, and a later visitor from Y joins it through
            // the first test; in the opposite order X joins through the second.
            Group.Delegation = IsLive(GroupWith) ? GroupWith : Data;
            Group.Characters.Add(Character);
        }
    }
    // Groups with equal names stay in the order in which their first characters were met.
    std::stable_sort(OutVisitorsGroups.begin(), OutVisitorsGroups.end(), [](const FDelegationVisitors& A, const FDelegationVisitors& B)
                     { return NameLess(DelegationName(A.Delegation), DelegationName(B.Delegation)); });
    return !OutVisitorsGroups.IsEmpty();
}

bool APopulationCenter::GetVisibleArmyCaravans(bool InDefender, TArray<UCaravanBase*>& OutCaravans) const
{
    OutCaravans.Reset();
    UFamilyBase* Owner = OwnerFamilyBase.Get();
    for (const TWeakObjectPtr<UCaravanBase>& Entry : Caravans)
    {
        UCaravanBase* Caravan = Entry.Get();
        if (!IsLive(Caravan) || Caravan->CaravanType != ECaravanType::Army || !Caravan->ShouldBeVisibleInNodeWidget())
        {
            continue;
        }
        UFamilyBase* Family = Caravan->Family.Get();
        const bool AtWar = IsLive(Family) && Family->IsInAWarWith(Owner);
        // InDefender true selects caravans not at war with the owner, false those that are. A
        // caravan without a live family counts as not at war and so appears on the defending side.
        if (AtWar != InDefender)
        {
            OutCaravans.Add(Caravan);
        }
    }
    return !OutCaravans.IsEmpty();
}

// Collects the nodes that pass the filters and draws one of them, or returns null if none does.
// The cheap tests run first and the path search last, since it is the costly one.
ANodeBase* AFiefdom::GetRandomNodeInSameProvince(bool AllowSelf, bool AllowProductionLocations, bool AllowWater, bool CheckPath)
{
    AProvince* Home = Province.Get();
    AMapManager* Map = MapManager.Get();
    if (!IsLive(Home) || !Map)
    {
        return nullptr;
    }
    TArray<ANodeBase*> Candidates;
    for (const TWeakObjectPtr<ANodeBase>& Entry : Map->CachedNodes)
    {
        ANodeBase* Node = Entry.Get();
        if (!IsLive(Node) || (!AllowSelf && Node == this) || (!AllowProductionLocations && Node->IsA<AProductionLocation>()))
        {
            continue;
        }
        // Without AllowWater a node needs at least one land link; a node with no links at all is
        // dropped too.
        if (!AllowWater && !Node->Links.ContainsByPredicate([](const FNodeLink& Link) { return !Link.IsWater; }))
        {
            continue;
        }
        const USceneComponent* Root = Node->GetRootComponent();
        if (!Home->IsVectorInside(Root ? Root->GetComponentLocation() : FVector::ZeroVector))
        {
            continue;
        }
        // A direct land link already proves the node reachable and saves the path search. Path and
        // Length merely receive its output.
        const bool Neighbour = Links.ContainsByPredicate([Node](const FNodeLink& Link) { return !Link.IsWater && Link.Other.Get() == Node; });
        TArray<ANodeBase*> Path;
        float Length = 0.f;
        if (Neighbour || FindPathTo(Node, Path, Length, AllowWater))
        {
            Candidates.Add(Node);
        }
    }
    if (Candidates.IsEmpty())
    {
        return nullptr;
    }
    // Roll lies in 0..32767 and is scaled to the number of candidates. With 4 candidates a roll of
    // 16384 picks index 2, while 32767 gives exactly 4, one past the end, which the minimum brings
    // back to 3.
    const int32 Roll = FMath::Rand() & 0x7FFF;
    const int32 Count = Candidates.Num();
    return Candidates[std::min(Count - 1, FMath::TruncToInt(static_cast<float>(Roll) * static_cast<float>(Count) / 32767.f))];
}
