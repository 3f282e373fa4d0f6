/*
 * Keeps the lists of living game objects and answers questions about them. Caravans move between
 * the active list and a pool, characters from the living to the dead, and the clear functions
 * release whole lists for a new game. The queries walk these lists or those held by a family and
 * mostly return whether they found something. Several of them judge a caravan by its goal, the
 * last node of its path, and so depend on GetCaravanGoal, which ends the program for a broken
 * path.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/CompanionBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Characters/MilitaryUnitBase.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/RankBase.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Map/CaravanBase.h"
#include "Locations/LocationBase.h"
#include "Map/NodeBase.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
// Takes the objects off the root set but leaves the list filled; the caller has to empty it
// afterwards.
template <typename T> void Unroot(const TArray<T*>& Registry)
{
    for (T* Object : Registry)
    {
        if (Object)
        {
            Object->RemoveFromRoot();
        }
    }
}

// Units first let go of whoever listens to them, so nothing is called on them while they wait
// for the collector.
template <typename T> void UnbindUnrootAndEmpty(TArray<T*>& Units)
{
    for (T* Unit : Units)
    {
        if (Unit)
        {
            Unit->UnbindAllDelegates();
            Unit->RemoveFromRoot();
        }
    }
    Units.Empty();
}

// Compares data assets, not family objects. A null FamilyData would match a family without data,
// which is why callers check theirs first.
bool FamilyHasData(const UUnitBase* Unit, const UFamilyData* FamilyData)
{
    const UFamilyBase* Family = Unit ? Unit->GetFamily() : nullptr;
    return Family && Family->FamilyData == FamilyData;
}

ANodeBase* ResolveNode(const TSoftObjectPtr<ANodeBase>& Node)
{
    // Get does not load anything, so a node that is not in memory counts as missing, just like one
    // being destroyed.
    ANodeBase* Resolved = Node.Get();
    return IsValid(Resolved) ? Resolved : nullptr;
}
} // namespace

// Puts a caravan into play: out of the pool, rooted, and known to its family and its current node.
// The check against Caravans makes a second call return false, so family and node do not get it
// twice.
bool UTessaron_GameInstance::AddCaravan(UCaravanBase* Caravan)
{
    if (!IsValid(Caravan) || Caravans.Contains(Caravan))
    {
        return false;
    }
    // A caravan in play must not stay in the pool, or CreateCaravan could hand it out again.
    CaravanPool.Remove(Caravan);
    Caravan->AddToRoot();
    UFamilyBase* Family = Caravan->Family.Get();
    if (Family)
    {
        Family->Caravans.Add(Caravan);
    }
    if (ANodeBase* Node = ResolveNode(Caravan->CurrentNode))
    {
        Node->AddCaravan(Caravan);
    }
    // Needs the family's caravan list to be up to date, so it comes after the caravan has been
    // entered there.
    if (Family && Caravan->CaravanType == ECaravanType::Army)
    {
        Family->UpdateWarCaravans();
    }
    Caravans.Add(Caravan);
    return true;
}

// Undoes AddCaravan step by step. The object is not destroyed but goes back to the pool, where
// CreateCaravan may pick it up for a family with the same caravan class.
bool UTessaron_GameInstance::DestroyCaravan(UCaravanBase* InCaravan)
{
    if (!InCaravan || !Caravans.Contains(InCaravan))
    {
        return false;
    }
    UFamilyBase* Family = InCaravan->Family.Get();
    if (Family)
    {
        // Get(true) also yields an object already marked for destruction, so the entry is found
        // and removed even then.
        Family->Caravans.RemoveAll([InCaravan](const TWeakObjectPtr<UCaravanBase>& Entry) { return Entry.Get(true) == InCaravan; });
    }
    if (ANodeBase* Node = ResolveNode(InCaravan->CurrentNode))
    {
        Node->RemoveCaravan(InCaravan);
    }
    // A pooled caravan is no longer rooted and may be collected, which is why CreateCaravan tests
    // each spare before using it.
    InCaravan->RemoveFromRoot();
    CaravanPool.Add(InCaravan);
    Caravans.Remove(InCaravan);
    // Runs after the family has dropped the caravan, so the update no longer counts it.
    if (Family && InCaravan->CaravanType == ECaravanType::Army)
    {
        Family->UpdateWarCaravans();
    }
    return true;
}

void UTessaron_GameInstance::MarkAsDeadCharacter(UCharacterBase* CharacterBase)
{
    // Only a character in the living list can be marked. A second call removes nothing and
    // returns, which keeps the dead list free of duplicates.
    if (!CharacterBase || Characters.Remove(CharacterBase) == 0)
    {
        return;
    }
    // Temporary characters leave the living list without being remembered among the dead.
    if (!CharacterBase->TemporaryCharacter)
    {
        DeadCharacters.Add(CharacterBase);
    }
}

// Removes the character from both lists, so it works for the living and the dead. The clean-up
// runs while the character is still listed.
void UTessaron_GameInstance::DeleteCharacter(UCharacterBase* Character)
{
    if (!Character)
    {
        return;
    }
    Character->RemoveFromRoot();
    Character->CleanUpOnDelete();
    Characters.Remove(Character);
    DeadCharacters.Remove(Character);
}

void UTessaron_GameInstance::ClearCaravans()
{
    // The pool is refilled right after a clear: the storage stays.
    constexpr int32 KeptRoom = 200;
    // Only the active caravans need this: CreatePooledCaravan does not root its objects, and
    // DestroyCaravan unroots a caravan before pooling it.
    Unroot(Caravans);
    Caravans.Empty(KeptRoom);
    CaravanPool.Empty(KeptRoom);
}

// Releases the living and the dead together with the character data made by CreateCharacterData,
// which is what DynamicCharacters holds.
void UTessaron_GameInstance::ClearCharacters()
{
    Unroot(Characters);
    Unroot(DeadCharacters);
    Unroot(DynamicCharacters);
    Characters.Empty();
    DeadCharacters.Empty();
    DynamicCharacters.Empty();
}

void UTessaron_GameInstance::ClearCompanions()
{
    UnbindUnrootAndEmpty(Companions);
}

void UTessaron_GameInstance::ClearMilitaryUnits()
{
    UnbindUnrootAndEmpty(MilitaryUnits);
}

void UTessaron_GameInstance::ClearFamilies()
{
    Unroot(Families);
    Families.Empty();
}

void UTessaron_GameInstance::ClearRanks()
{
    Unroot(FamilyRanks);
    Unroot(CharacterRanks);
    FamilyRanks.Empty();
    CharacterRanks.Empty();
}

// Empties the registries before another game starts. Without this CreateFamily and CreateCharacter
// could return objects of the previous game, as both look for an existing one first. The ranks are
// gone afterwards as well, until InitializeRanks builds them again.
void UTessaron_GameInstance::ClearDataOnNewGame()
{
    ClearCharacters();
    ClearCompanions();
    ClearMilitaryUnits();
    ClearFamilies();
    ClearCaravans();
    // Steps finished in earlier campaigns are kept.
    FinishedTutorials.Empty();
    ClearRanks();
    SetDisableTutorials(false);
    Delegations.Empty();
    Wars.Empty();
    SystemEvents.Empty();
}

void UTessaron_GameInstance::ClearDataOnReturnToMenu()
{
    ClearDataOnNewGame();
}

// Matches by data asset and searches only the living list, so a character moved to DeadCharacters
// is no longer found.
UCharacterBase* UTessaron_GameInstance::FindCustomCharacter(UCharacterData* CharacterData) const
{
    if (!IsValid(CharacterData))
    {
        return nullptr;
    }
    UCharacterBase* const* Found =
        Characters.FindByPredicate([CharacterData](const UCharacterBase* Character) { return IsValid(Character) && Character->CharacterData == CharacterData; });
    return Found ? *Found : nullptr;
}

UCharacterBase* UTessaron_GameInstance::FindCustomCharacterFromSoftPtr(const TSoftObjectPtr<UCharacterData>& CharacterData) const
{
    // The reference is not loaded: data that is not in memory gives null, and so does the search.
    return FindCustomCharacter(CharacterData.Get());
}

UFamilyBase* UTessaron_GameInstance::FindFamily(UFamilyData* FamilyData) const
{
    if (!IsValid(FamilyData))
    {
        return nullptr;
    }
    // Relies on the rule of CreateFamily that a data asset has one family at most, so the first
    // match is the only one.
    UFamilyBase* const* Found =
        Families.FindByPredicate([FamilyData](const UFamilyBase* Family) { return IsValid(Family) && Family->FamilyData == FamilyData; });
    return Found ? *Found : nullptr;
}

UFamilyBase* UTessaron_GameInstance::FindFamilyFromSoftPtr(const TSoftObjectPtr<UFamilyData>& FamilyData) const
{
    return FindFamily(FamilyData.Get());
}

// Copies the family's own weak list. A caravan that no longer exists appears as null, so the
// caller tests each entry before using it.
bool UTessaron_GameInstance::GetFamilyCaravans(TArray<UCaravanBase*>& FamilyCaravans, UFamilyBase* InFamily) const
{
    FamilyCaravans.Reset();
    if (!IsValid(InFamily))
    {
        return false;
    }
    for (const TWeakObjectPtr<UCaravanBase>& Caravan : InFamily->Caravans)
    {
        FamilyCaravans.Add(Caravan.Get());
    }
    return !FamilyCaravans.IsEmpty();
}

bool UTessaron_GameInstance::GetAllUnitsBelongToFamily(UFamilyData* FamilyData, TArray<UUnitBase*>& OutUnits) const
{
    OutUnits.Reset();
    // Generic because the three lists hold different unit types. The result has characters first,
    // then military units, then companions.
    const auto AddMatches = [&OutUnits, FamilyData](const auto& Units) {
        for (UUnitBase* Unit : Units)
        {
            if (FamilyHasData(Unit, FamilyData))
            {
                OutUnits.Add(Unit);
            }
        }
    };
    if (IsValid(FamilyData))
    {
        AddMatches(Characters);
        AddMatches(MilitaryUnits);
        AddMatches(Companions);
    }
    return !OutUnits.IsEmpty();
}

bool UTessaron_GameInstance::GetCompanions(UFamilyData* InFamily, TArray<UCompanionBase*>& OutCompanions) const
{
    OutCompanions.Reset();
    if (IsValid(InFamily))
    {
        for (UCompanionBase* Companion : Companions)
        {
            if (FamilyHasData(Companion, InFamily))
            {
                OutCompanions.Add(Companion);
            }
        }
    }
    return !OutCompanions.IsEmpty();
}

bool UTessaron_GameInstance::GetMilitaryUnits(UFamilyData* InFamily, TArray<UMilitaryUnitBase*>& OutMilitaryUnits, bool UnassignedOnly) const
{
    return GetMilitaryUnitsNative(InFamily, &OutMilitaryUnits, UnassignedOnly, true) > 0;
}

// Counts the matching units and, when a list is given, collects them too; a null list makes it a
// pure count. Without ClearOutput the matches are appended, yet the return value covers this call
// only: a list of 2 and 3 matches leaves 5 entries and returns 3.
int32 UTessaron_GameInstance::GetMilitaryUnitsNative(UFamilyData* InFamily, TArray<UMilitaryUnitBase*>* OutMilitaryUnits, bool UnassignedOnly,
                                                     bool ClearOutput) const
{
    if (OutMilitaryUnits && ClearOutput)
    {
        OutMilitaryUnits->Reset();
    }
    int32 Count = 0;
    if (!IsValid(InFamily))
    {
        return Count;
    }
    for (UMilitaryUnitBase* Unit : MilitaryUnits)
    {
        // FamilyHasData is false for a null unit, so the order of the tests protects the read of
        // Unit->Caravan. A unit in a live caravan counts as assigned.
        if (!FamilyHasData(Unit, InFamily) || (UnassignedOnly && Unit->Caravan.IsValid()))
        {
            continue;
        }
        ++Count;
        if (OutMilitaryUnits)
        {
            OutMilitaryUnits->Add(Unit);
        }
    }
    return Count;
}

// Reads the list the family keeps itself and leaves out delegations that no longer exist.
// GatherAllDelegationsInvolvingFamily searches the characters and families instead.
bool UTessaron_GameInstance::GatherDelegationsInvolvingFamily(UFamilyBase* InFamily, TArray<UDelegationBase*>& OutDelegations) const
{
    OutDelegations.Reset();
    if (!IsValid(InFamily))
    {
        return false;
    }
    for (const TWeakObjectPtr<UDelegationBase>& Delegation : InFamily->InvolvedDelegations)
    {
        if (UDelegationBase* Live = Delegation.Get())
        {
            OutDelegations.Add(Live);
        }
    }
    return !OutDelegations.IsEmpty();
}

bool UTessaron_GameInstance::GatherAllDelegationsInvolvingFamily(UFamilyBase* Family, TArray<UDelegationBase*>& OutDelegations) const
{
    OutDelegations.Empty(20);
    if (!IsValid(Family))
    {
        return false;
    }
    const auto Take = [&OutDelegations, Family](UDelegationBase* Delegation) {
        if (IsValid(Delegation) && Delegation->IsFamilyInvolved(Family))
        {
            // The same delegation can be reached through its character and through a family's
            // list, so it is added only once.
            OutDelegations.AddUnique(Delegation);
        }
    };
    for (const UCharacterBase* Character : Characters)
    {
        if (Character)
        {
            Take(Character->Delegation.Get());
        }
    }
    for (const UFamilyBase* Other : Families)
    {
        if (Other)
        {
            for (UDelegationBase* Delegation : Other->Delegations)
            {
                Take(Delegation);
            }
        }
    }
    return !OutDelegations.IsEmpty();
}

bool UTessaron_GameInstance::GetResourceDelegations(UFamilyBase* InFamily, UResourceData* InResource, TArray<UDelegationBase*>& OutDelegations) const
{
    TArray<UDelegationBase*> Involved;
    GatherDelegationsInvolvingFamily(InFamily, Involved);
    OutDelegations.Reset();
    for (UDelegationBase* Delegation : Involved)
    {
        // The third argument picks the direction: GetTradeResourceProductionAndConsumption reads
        // true as production and false as consumption. Either one is enough for the delegation to
        // be listed.
        if (Delegation->TriggeredDayLimitReached && (Delegation->GetResourceForFamily(InFamily, InResource, true, true) > 0 ||
                                                    Delegation->GetResourceForFamily(InFamily, InResource, false, true) > 0))
        {
            OutDelegations.Add(Delegation);
        }
    }
    return !OutDelegations.IsEmpty();
}

// Adds to the values passed in rather than resetting them, and the final division covers them as
// well, so the caller starts both at 0. For an invalid family they stay as they are.
void UTessaron_GameInstance::GetTradeResourceProductionAndConsumption(UFamilyBase* InFamily, UResourceData* InResource, int32& Production,
                                                                      int32& Consumption, bool AsInternalValue, bool PerDay) const
{
    if (!IsValid(InFamily))
    {
        return;
    }
    TArray<UDelegationBase*> Involved;
    GatherDelegationsInvolvingFamily(InFamily, Involved);
    for (const UDelegationBase* Delegation : Involved)
    {
        if (!Delegation->TriggeredDayLimitReached)
        {
            continue;
        }
        const int32 Produced = Delegation->GetResourceForFamily(InFamily, InResource, true, true);
        const int32 Consumed = Delegation->GetResourceForFamily(InFamily, InResource, false, true);
        if (!PerDay)
        {
            Production += Produced;
            Consumption += Consumed;
            continue;
        }
        // A trip of no length would give an infinite or negative daily share: it adds nothing.
        const double Days = static_cast<double>(Delegation->Duration) * Delegation->DurationBetweenLocations;
        // Duration has its own test because two negative factors would give a positive product.
        // The negated comparison also catches a value that is not a number.
        if (Delegation->Duration <= 0 || !(Days > 0.0))
        {
            continue;
        }
        // The fraction is cut off for each delegation: 3000 over a Duration of 4 with 5 between
        // locations is 3000 / 20 = 150 a day.
        Production += static_cast<int32>(Produced / Days);
        Consumption += static_cast<int32>(Consumed / Days);
    }
    // Divided once at the end, so small amounts add up first: two delegations with 150 each give
    // 300 / 100 = 3, where dividing each would give 2.
    if (!AsInternalValue)
    {
        Production /= 100;
        Consumption /= 100;
    }
}

UDelegationBase* UTessaron_GameInstance::GetDelegationInvolvingWar(UWarBase* InWarBase, UDelegationData* InOptionalDelegation) const
{
    for (UDelegationBase* Delegation : Delegations)
    {
        // The first match in list order is returned. Without InOptionalDelegation any kind of
        // delegation tied to the war will do.
        if (Delegation && Delegation->WarBase == InWarBase && (!InOptionalDelegation || Delegation->DelegationData == InOptionalDelegation))
        {
            return Delegation;
        }
    }
    return nullptr;
}

UFamilyBase* UTessaron_GameInstance::GetRandomFamily(const TArray<UFamilyBase*>& NotAllowedFamilies) const
{
    TArray<UFamilyBase*> Candidates;
    for (UFamilyBase* Family : Families)
    {
        if (Family && !NotAllowedFamilies.Contains(Family) && Family->FamilyData && Family->FamilyData->FamilyType == EFamilyType::Normal)
        {
            Candidates.Add(Family);
        }
    }
    if (Candidates.IsEmpty())
    {
        return nullptr;
    }
    // Draw can be exactly 1, which would give an index one past the end, hence the Min. With five
    // candidates 0.5 gives index 2, and 1 gives 5, cut to 4.
    const float Draw = static_cast<float>(FMath::Rand() & 0x7fff) / 32767.f;
    const int32 Index = FMath::Min(Candidates.Num() - 1, static_cast<int32>(Draw * Candidates.Num()));
    return Candidates[Index];
}

bool UTessaron_GameInstance::GetSelectableFamilyData(TArray<UFamilyData*>& OutFamilies) const
{
    UTessaron_AssetManager::GetAllLoadedFamilies(OutFamilies);
    // Entries are removed during the walk, so it runs backwards to keep the indexes still to come
    // unchanged.
    for (int32 Index = OutFamilies.Num() - 1; Index >= 0; --Index)
    {
        const UFamilyData* Data = OutFamilies[Index];
        bool Taken = Data->LeaveOutFromSelectionPool;
        if (!Taken)
        {
            // A family takes its data out of the choice only while it has a live population
            // center; one that has lost it, or never had one, stays selectable.
            UFamilyBase* const* Family = Families.FindByPredicate([Data](const UFamilyBase* Entry) { return Entry && Entry->FamilyData == Data; });
            const APopulationCenter* Center = Family ? (*Family)->PopulationCenter.Get() : nullptr;
            Taken = IsValid(Center) && !Center->IsPendingKillPending();
        }
        if (Taken)
        {
            OutFamilies.RemoveAt(Index);
        }
    }
    return !OutFamilies.IsEmpty();
}

namespace
{
// The last entry of the caravan's path; none for an empty path. A last entry that is no live node
// means the caravan's bookkeeping is broken beyond repair.
ANodeBase* GetCaravanGoal(const UCaravanBase* Caravan)
{
    if (Caravan->Path.IsEmpty())
    {
        return nullptr;
    }
    ANodeBase* Goal = ResolveNode(Caravan->Path.Last());
    if (!Goal)
    {
        LowLevelFatalError("Last Path index is not valid! Callstack:\n%s", *FFatalError::GetCallstack());
    }
    return Goal;
}

// Null for a missing goal, for a node that is no location and for a location without an owner.
UFamilyBase* GoalOwner(const ANodeBase* Goal)
{
    const auto* Location = Cast<ALocationBase>(Goal);
    return Location ? Location->OwnerFamilyBase.Get() : nullptr;
}
} // namespace

// Finds the family's own caravans and those bound for a population center it owns. Matches are
// added to what the list already holds, and the return value reflects those earlier entries too.
bool UTessaron_GameInstance::GatherCaravansInvolvingFamily(UFamilyBase* InFamily, TArray<UCaravanBase*>& OutCaravans, bool AllowInDelegation) const
{
    if (!IsValid(InFamily))
    {
        OutCaravans.Reset();
        return false;
    }
    for (UCaravanBase* Caravan : Caravans)
    {
        if (!Caravan || (!AllowInDelegation && Caravan->Delegation.IsValid()))
        {
            continue;
        }
        // The goal of the family's own caravans is not needed, so their path is not examined at
        // all.
        const ANodeBase* Goal = Caravan->Family.Get() == InFamily ? nullptr : GetCaravanGoal(Caravan);
        if (Caravan->Family.Get() == InFamily || (Cast<APopulationCenter>(Goal) && GoalOwner(Goal) == InFamily))
        {
            OutCaravans.Add(Caravan);
        }
    }
    return !OutCaravans.IsEmpty();
}

bool UTessaron_GameInstance::GetCaravansArrivingTodayTo(ALocationBase* InLocation, TArray<UCaravanBase*>& OutCaravans) const
{
    OutCaravans.Reset();
    const ATessaron_GameState* State = IsValid(InLocation) ? InLocation->Tessaron_GameState.Get() : nullptr;
    if (!IsValid(State))
    {
        return false;
    }
    const float HoursLeft = State->GetTimeLeftInDay();
    for (UCaravanBase* Caravan : Caravans)
    {
        // Both sides are measured in the same time left, and a caravan that arrives exactly at the
        // end of the day still counts.
        if (Caravan && GetCaravanGoal(Caravan) == InLocation && Caravan->GetDurationToGoal() <= HoursLeft)
        {
            OutCaravans.Add(Caravan);
        }
    }
    return !OutCaravans.IsEmpty();
}

bool UTessaron_GameInstance::GetFamilyAttackableCaravans(TArray<UCaravanBase*>& FamilyCaravans, UFamilyBase* InFamily,
                                                         UFamilyBase* InAttackingFamily) const
{
    // Leaves the output list untouched, unlike the invalid family below, for which it is emptied.
    if (InFamily == InAttackingFamily)
    {
        return false;
    }
    FamilyCaravans.Reset();
    if (!IsValid(InFamily))
    {
        return false;
    }
    for (UCaravanBase* Caravan : Caravans)
    {
        if (!Caravan)
        {
            continue;
        }
        const ANodeBase* Goal = GetCaravanGoal(Caravan);
        // A caravan of another family qualifies only when it carries resources to this family's
        // fiefdom.
        if (Caravan->Family.Get() != InFamily && (!Goal || Goal != InFamily->Fiefdom.Get() || Caravan->Resources.IsEmpty()))
        {
            continue;
        }
        const UDelegationBase* Delegation = Caravan->Delegation.Get();
        // Left out are caravans without a location as goal, those heading for a place the attacker
        // owns, and those on a delegation with the attacker. An empty path gives a null goal and
        // fails the first test.
        if (!Cast<ALocationBase>(Goal) || GoalOwner(Goal) == InAttackingFamily ||
            (Delegation && Delegation->OtherFamilyBase.Get() == InAttackingFamily))
        {
            continue;
        }
        FamilyCaravans.Add(Caravan);
    }
    return !FamilyCaravans.IsEmpty();
}

// Sums what is on its way in caravans that head for a population center. A caravan without a
// delegation counts when the family owns the goal.
int32 UTessaron_GameInstance::GetResourceInCaravans(UFamilyBase* InFamily, UResourceData* InResource) const
{
    if (!IsValid(InFamily))
    {
        return 0;
    }
    int32 Sum = 0;
    for (const UCaravanBase* Caravan : Caravans)
    {
        const ANodeBase* Goal = Caravan ? GetCaravanGoal(Caravan) : nullptr;
        if (!Cast<APopulationCenter>(Goal))
        {
            continue;
        }
        const bool OwnGoal = GoalOwner(Goal) == InFamily;
        const UDelegationBase* Delegation = Caravan->Delegation.Get();
        // With a delegation the family must be involved and the character must still exist. If the
        // goal is the family's own, the caravan counts only when the delegation reports no
        // production of this resource for the family.
        const bool Counts = Delegation ? Delegation->IsFamilyInvolved(InFamily) && Delegation->CharacterBase.IsValid() &&
                                             (!OwnGoal || Delegation->GetResourceForFamily(InFamily, InResource, true, true) <= 0)
                                       : OwnGoal;
        if (!Counts)
        {
            continue;
        }
        const FResourceValue* Entry =
            Caravan->Resources.FindByPredicate([InResource](const FResourceValue& Held) { return Held.Resource == InResource; });
        if (Entry)
        {
            // Each load is divided by 100 and cut off before it is added: two caravans with 250
            // each give 2 + 2 = 4, not 5.
            Sum += Entry->Value / 100;
        }
    }
    return Sum;
}

bool UTessaron_GameInstance::GetAllWaitingDelegationsOfType(UDelegationData* InType, TArray<UDelegationBase*>& OutDelegations,
                                                            UFamilyBase* InDisallowedFamily, bool InDisallowPlayer) const
{
    OutDelegations.Reset();
    if (!IsValid(InType))
    {
        return false;
    }
    for (UDelegationBase* Delegation : Delegations)
    {
        // Waiting means that the delegation is in its target building and has not yet reached its
        // day limit.
        if (!Delegation || Delegation->DelegationData != InType || !Delegation->InTargetBuilding || Delegation->TriggeredDayLimitReached)
        {
            continue;
        }
        if ((InDisallowedFamily && Delegation->IsFamilyInvolved(InDisallowedFamily)) || (InDisallowPlayer && Delegation->GetIsPlayerInvolved()))
        {
            continue;
        }
        OutDelegations.Add(Delegation);
    }
    return !OutDelegations.IsEmpty();
}

// Includes characters whose delegation is already at the location as well as those heading for it.
// Without InRequiredDelegation every kind of delegation is considered.
bool UTessaron_GameInstance::GetCharactersTravellingTo(ALocationBase* InLocation, TArray<UCharacterBase*>& OutCharacters,
                                                       UDelegationData* InRequiredDelegation) const
{
    OutCharacters.Empty(10);
    for (const UDelegationBase* Delegation : Delegations)
    {
        if (!Delegation || (InRequiredDelegation && Delegation->DelegationData != InRequiredDelegation))
        {
            continue;
        }
        if (Delegation->CurrentNode.Get() == InLocation || Delegation->GetGoalLocation() == InLocation)
        {
            // Taken over without a test, so an entry is null when the delegation's character no
            // longer exists.
            OutCharacters.Add(Delegation->CharacterBase.Get());
        }
    }
    return !OutCharacters.IsEmpty();
}
