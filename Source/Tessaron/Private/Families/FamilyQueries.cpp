/*
 * Answers questions about a family's members, units and delegations, and can call off the
 * delegations aimed at another family. The list getters share one pattern: empty the output, walk
 * a list of weak references, and return whether anything was put in. Delegations are reached
 * either through the members who lead them or through lists kept on the family. File-local helpers
 * hold the shared tests for a delegation's kind, a free adult and a destination, so the counting
 * and listing methods agree on them.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/CompanionBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Map/CaravanVisualizer.h"
#include "Strategy/Tessaron_GameState.h"

#include <algorithm>

namespace
{
// Every entry of a weak list, a gone object as null; true when the output is not empty.
template <typename T> bool CopyAll(const TArray<TWeakObjectPtr<T>>& From, TArray<T*>& OutList)
{
    OutList.Reset();
    for (const TWeakObjectPtr<T>& Entry : From)
    {
        OutList.Add(Entry.Get());
    }
    // Two gone objects give two nulls and still return true, so callers of the plain getters must
    // check each element. Positions match the source list.
    return !OutList.IsEmpty();
}

// A null Kind accepts any valid delegation, which is what makes the type argument of the getters
// below optional.
bool OfKind(const UDelegationBase* Delegation, const UDelegationData* Kind)
{
    return IsValid(Delegation) && (!Kind || Delegation->DelegationData == Kind);
}
} // namespace

bool UFamilyBase::GetFamilyMembers(TArray<UCharacterBase*>& OutMembers) const
{
    return CopyAll(Members, OutMembers);
}

bool UFamilyBase::GetDeadFamilyMembers(TArray<UCharacterBase*>& OutMembers) const
{
    return CopyAll(DeadMembers, OutMembers);
}

bool UFamilyBase::GetCompanions(TArray<UCompanionBase*>& OutMembers) const
{
    return CopyAll(Companions, OutMembers);
}

bool UFamilyBase::GetMilitaryUnits(TArray<UMilitaryUnitBase*>& OutMembers) const
{
    return CopyAll(MilitaryUnits, OutMembers);
}

// InType is compared exactly and null is no wildcard here, unlike in GetDelegations. Gone
// companions are left out, so the output holds no nulls.
bool UFamilyBase::GetCompanionsOfType(TArray<UCompanionBase*>& OutMembers, UCompanionData* InType) const
{
    OutMembers.Reset();
    for (const TWeakObjectPtr<UCompanionBase>& Entry : Companions)
    {
        if (UCompanionBase* Companion = Entry.Get(); Companion && Companion->CompanionData == InType)
        {
            OutMembers.Add(Companion);
        }
    }
    return !OutMembers.IsEmpty();
}

bool UFamilyBase::GetMilitaryUnitsOfType(TArray<UMilitaryUnitBase*>& OutMembers, UMilitaryUnitData* InType) const
{
    OutMembers.Reset();
    for (const TWeakObjectPtr<UMilitaryUnitBase>& Entry : MilitaryUnits)
    {
        if (UMilitaryUnitBase* Unit = Entry.Get(); Unit && Unit->MilitaryUnitData == InType)
        {
            OutMembers.Add(Unit);
        }
    }
    return !OutMembers.IsEmpty();
}

// Goes through the members, so a delegation is found by its leader and a member adds at most one.
// Delegations in which the family is merely involved come from GetInvolvedDelegations.
bool UFamilyBase::GetDelegations(UDelegationData* InOptionalType, TArray<UDelegationBase*>& OutDelegations) const
{
    OutDelegations.Reset();
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Members)
    {
        const UCharacterBase* Member = Entry.Get();
        if (UDelegationBase* Delegation = Member ? Member->Delegation.Get() : nullptr; OfKind(Delegation, InOptionalType))
        {
            OutDelegations.Add(Delegation);
        }
    }
    return !OutDelegations.IsEmpty();
}

bool UFamilyBase::GetInvolvedDelegations(UDelegationData* InOptionalType, TArray<UDelegationBase*>& OutDelegations) const
{
    OutDelegations.Reset();
    for (const TWeakObjectPtr<UDelegationBase>& Entry : InvolvedDelegations)
    {
        if (UDelegationBase* Delegation = Entry.Get(); OfKind(Delegation, InOptionalType))
        {
            OutDelegations.Add(Delegation);
        }
    }
    return !OutDelegations.IsEmpty();
}

// Null widens either argument: no type counts every kind, no family counts every target. With
// three delegations led, two of them to one family, that family gives 2 and null gives 3.
int32 UFamilyBase::GetNumberOfDelegationsGoingForFamily(UDelegationData* InDelegation, UFamilyBase* InFamily) const
{
    TArray<UDelegationBase*> Led;
    GetDelegations(InDelegation, Led);
    return static_cast<int32>(std::count_if(Led.begin(), Led.end(), [InFamily](const UDelegationBase* Delegation)
                                            { return !InFamily || Delegation->OtherFamilyBase.Get() == InFamily; }));
}

bool UFamilyBase::HasDelegationsOfTypeGoingForFamily(UDelegationData* InDelegation, UFamilyBase* InFamily) const
{
    return GetNumberOfDelegationsGoingForFamily(InDelegation, InFamily) >= 1;
}

bool UFamilyBase::HasBeenDaysSinceLastDelegationSent(int32 Days) const
{
    const ATessaron_GameState* State = GameState.Get();
    // A wait below one day is met even without a game state; a longer one is not met without it.
    // Last sent on day 40 and now day 43, Days 3 is met and Days 4 is not.
    return Days < 1 || (State && State->GetTotalDays() - LastSendDelegationTime.DateInDays >= Days);
}

bool UFamilyBase::IsCharacterAMember(UCharacterBase* Character) const
{
    // The null test is needed because a gone member also resolves to null and would match a null
    // Character.
    return Character && Members.ContainsByPredicate([Character](const TWeakObjectPtr<UCharacterBase>& Entry) { return Entry.Get() == Character; });
}

// The first matching entry wins, and a null InFamily matches an entry for any family. Zero stands
// for no match.
int32 UFamilyBase::GetForcedDelegationDuration(UFamilyBase* InFamily, UDelegationData* InDelegation) const
{
    const FForcedDelegation* Found = ForcedDelegations.FindByPredicate([&](const FForcedDelegation& Entry)
                                                                        { return Entry.DelegationType == InDelegation && (!InFamily || Entry.Family.Get() == InFamily); });
    return Found ? Found->Duration : 0;
}

// Puts the lowest relation value first. This family, the ignored one and families not of type
// Normal are left out.
bool UFamilyBase::GetOtherFamiliesSortedByRelation(UFamilyBase* InIgnoredFamily, TArray<UFamilyBase*>& OutFamilies) const
{
    OutFamilies.Reset();
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!Instance)
    {
        return false;
    }
    TArray<TPair<UFamilyBase*, int32>> Scored;
    // The walk runs backwards, so of two families with equal values the later one in Families
    // comes first. A and B at 10 and C at 5 come out as C, B, A.
    for (int32 Index = Instance->Families.Num() - 1; Index >= 0; --Index)
    {
        UFamilyBase* Other = Instance->Families[Index];
        if (!IsValid(Other) || Other == this || Other == InIgnoredFamily || Other->GetFamilyType() != EFamilyType::Normal)
        {
            continue;
        }
        // Values are read once before sorting, so the comparison works on fixed numbers.
        Scored.Emplace(Other, GetFamilyRelationTotalValue(Other));
    }
    // Equal scores keep the order of the walk, so a run is repeatable.
    std::stable_sort(Scored.begin(), Scored.end(), [](const auto& A, const auto& B) { return A.Value < B.Value; });
    for (const auto& Entry : Scored)
    {
        OutFamilies.Add(Entry.Key);
    }
    return !OutFamilies.IsEmpty();
}

// Resembles the NoUse case of GetValuationInfo, but asks for no stock and is false for a player's
// family. The destruction check is there because an actor can still be reachable while it is being
// torn down.
bool UFamilyBase::CheckHasNoUseForResource(UResourceData* InResource) const
{
    const AFiefdom* Home = Fiefdom.Get();
    return InResource && !InResource->UseFixedPrice && !bIsPlayer && Home && !Home->IsActorBeingDestroyed() &&
           Home->GetResourceConsumption(InResource, false, true, true) <= 0 && Home->IsAbleToProduce(InResource) &&
           !HasPlanForResource(InResource);
}

TSubclassOf<UCaravanBase> UFamilyBase::GetCaravanClass()
{
    if (LoadedCaravanClass && LoadedCaravanClass->IsChildOf(UCaravanBase::StaticClass()))
    {
        return LoadedCaravanClass;
    }
    // LoadSynchronous blocks until the class is loaded, hence the cached copy. A class of the
    // wrong kind is stored as null, so the next call tries the load again.
    UClass* Loaded = FamilyData ? FamilyData->CaravanClass.LoadSynchronous() : nullptr;
    LoadedCaravanClass = Loaded && Loaded->IsChildOf(UCaravanBase::StaticClass()) ? Loaded : nullptr;
    return LoadedCaravanClass;
}

TSubclassOf<ACaravanVisualizer> UFamilyBase::GetCaravanVisualizerClass()
{
    if (LoadedCaravanVisualizerClass && LoadedCaravanVisualizerClass->IsChildOf(ACaravanVisualizer::StaticClass()))
    {
        return LoadedCaravanVisualizerClass;
    }
    // Same scheme as GetCaravanClass, with its own cache and base class.
    UClass* Loaded = FamilyData ? FamilyData->CaravanVisualizerClass.LoadSynchronous() : nullptr;
    LoadedCaravanVisualizerClass = Loaded && Loaded->IsChildOf(ACaravanVisualizer::StaticClass()) ? Loaded : nullptr;
    return LoadedCaravanVisualizerClass;
}

// --- Members free for a delegation, units by data, members bound for a place ---------------------

namespace
{
bool IsInArmy(const UCharacterBase* Character)
{
    const UCaravanBase* Caravan = Character->Caravan.Get();
    return Caravan && Caravan->CaravanType == ECaravanType::Army;
}

// Character must not be null; the callers test it first. Travelling in a caravan that is not an
// army doesn't make an adult unavailable.
bool IsFreeAdult(const UCharacterBase* Character)
{
    return Character->IsAdultOrOlder() && !Character->Delegation.IsValid() && !IsInArmy(Character);
}

// The member's own place, or the place the delegation it leads (of the kind) is at or bound for.
bool IsBoundFor(const UCharacterBase* Character, const ALocationBase* Location, const UDelegationData* Kind)
{
    // Without a kind only the current node is compared, so a goal still ahead counts only when a
    // kind is given.
    if (!Kind)
    {
        return Character->CurrentNode.LoadSynchronous() == Location;
    }
    const UDelegationBase* Delegation = Character->Delegation.Get();
    return OfKind(Delegation, Kind) && (Delegation->CurrentNode.LoadSynchronous() == Location || Delegation->GetGoalLocation() == Location);
}
} // namespace

// Adults leading a delegation or serving in an army are included; GetNumberOfAvailableAdults is
// the one that leaves them out.
bool UFamilyBase::GetAdults(TArray<UCharacterBase*>& OutMembers, bool OnlyUnmarried) const
{
    OutMembers.Reset();
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Members)
    {
        UCharacterBase* Character = Entry.Get();
        if (Character && Character->IsAdultOrOlder() && !(OnlyUnmarried && Character->GetSpouse()))
        {
            OutMembers.Add(Character);
        }
    }
    return !OutMembers.IsEmpty();
}

bool UFamilyBase::GetUnitsOfType(UUnitData* InUnitData, TArray<UUnitBase*>& OutUnits) const
{
    OutUnits.Reset();
    // Character data does not narrow the result: whichever character asset is passed, all living
    // references in Members are returned. Military and companion data select by the exact asset,
    // and data of another kind gives an empty list and false.
    if (!InUnitData || InUnitData->IsA<UCharacterData>())
    {
        for (const TWeakObjectPtr<UCharacterBase>& Entry : Members)
        {
            if (UCharacterBase* Character = Entry.Get())
            {
                OutUnits.Add(Character);
            }
        }
    }
    else if (auto* UnitKind = Cast<UMilitaryUnitData>(InUnitData))
    {
        // An array of a derived pointer type can't be passed as an array of base pointers, so the
        // results are gathered here and copied over.
        TArray<UMilitaryUnitBase*> Units;
        GetMilitaryUnitsOfType(Units, UnitKind);
        for (UMilitaryUnitBase* Unit : Units)
        {
            OutUnits.Add(Unit);
        }
    }
    else if (auto* CompanionKind = Cast<UCompanionData>(InUnitData))
    {
        TArray<UCompanionBase*> Found;
        GetCompanionsOfType(Found, CompanionKind);
        for (UCompanionBase* Companion : Found)
        {
            OutUnits.Add(Companion);
        }
    }
    return !OutUnits.IsEmpty();
}

// With RequiredHome, an adult must be standing at the fiefdom and not travelling, so a family
// without a fiefdom gets 0.
int32 UFamilyBase::GetNumberOfAvailableAdults(bool RequiredHome) const
{
    const AFiefdom* Home = Fiefdom.Get();
    int32 Count = 0;
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Members)
    {
        const UCharacterBase* Character = Entry.Get();
        if (Character && IsFreeAdult(Character) &&
            (!RequiredHome || (Home && !Character->IsTravelling() && Character->CurrentNode.LoadSynchronous() == Home)))
        {
            ++Count;
        }
    }
    return Count;
}

bool UFamilyBase::HasEnoughAdultsForDelegation(UDelegationData* InDelegation, int32 RequiredCount) const
{
    if (InDelegation)
    {
        // For a named delegation, a requirement below two passes without a count, and larger ones
        // look only at adults at home. With three free adults and one of them at home, a
        // requirement of 2 fails here but passes below, where the place doesn't matter.
        return RequiredCount < 2 || GetNumberOfAvailableAdults(true) >= RequiredCount;
    }
    return GetNumberOfAvailableAdults(false) >= RequiredCount;
}

bool UFamilyBase::GetMembersTravellingTo(ALocationBase* InLocation, TArray<UCharacterBase*>& OutCharacters,
                                         UDelegationData* InOptionalRequiredDelegation) const
{
    OutCharacters.Reset();
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Members)
    {
        UCharacterBase* Character = Entry.Get();
        if (Character && IsBoundFor(Character, InLocation, InOptionalRequiredDelegation))
        {
            OutCharacters.Add(Character);
        }
    }
    return !OutCharacters.IsEmpty();
}

// Uses the same test as GetMembersTravellingTo but stops at the first match and builds no list.
bool UFamilyBase::HasMembersTravellingTo(ALocationBase* InLocation, UDelegationData* InOptionalRequiredDelegation) const
{
    return Members.ContainsByPredicate([&](const TWeakObjectPtr<UCharacterBase>& Entry)
                                       { return Entry.Get() && IsBoundFor(Entry.Get(), InLocation, InOptionalRequiredDelegation); });
}

// Ends delegations to InFamily as Failed, first those led by members and then those in the
// family's own Delegations list. An invalid family or this family itself changes nothing.
void UFamilyBase::CancelAllDelegationsToFamily(UFamilyBase* InFamily)
{
    if (!IsValid(InFamily) || InFamily == this)
    {
        return;
    }
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Members)
    {
        const UCharacterBase* Character = Entry.Get();
        UDelegationBase* Led = Character ? Character->Delegation.Get() : nullptr;
        if (IsValid(Led) && Led->OtherFamilyBase.Get() == InFamily)
        {
            Led->StopDelegation(EDelegationStatus::Failed);
        }
    }
    // Iterates over a copy, so the loop stays valid even if StopDelegation alters Delegations.
    const TArray<UDelegationBase*> Sent = Delegations;
    for (UDelegationBase* Delegation : Sent)
    {
        if (IsValid(Delegation) && Delegation->OtherFamilyBase.Get() == InFamily)
        {
            Delegation->StopDelegation(EDelegationStatus::Failed);
        }
    }
}
