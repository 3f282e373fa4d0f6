// What a family's traditions, timers, provinces and members allow delegations.
#include "Characters/CharacterBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Map/Province.h"
#include "Misc/FatalError.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}
} // namespace

// Goes through Traditions in list order and returns the first one whose DisabledDelegations holds
// the delegation, so with several blockers the caller sees just that one. Null means that no
// tradition stands in the way.
UTraditionData* UFamilyBase::GetPreventingTradition(UDelegationData* InDelegation) const
{
    for (UTraditionData* Tradition : Traditions)
    {
        if (Tradition && Tradition->DisabledDelegations.Contains(InDelegation))
        {
            return Tradition;
        }
    }
    return nullptr;
}

bool UFamilyBase::IsValidProvinceForDelegation(AProvince* InProvince, UDelegationData* InDelegation) const
{
    const AFiefdom* Own = Fiefdom.Get();
    AFiefdom* ProvinceFiefdom = IsLive(InProvince) ? InProvince->Fiefdom.Get() : nullptr;
    if (!IsLive(InDelegation) || !IsLive(Own) || !IsLive(ProvinceFiefdom))
    {
        return false;
    }
    // With this flag set, a province of the family's own fiefdom is refused before the map is
    // searched. Without it, own and foreign provinces are treated alike.
    if (InDelegation->HiddenLocationNotInOwnFiefdom && ProvinceFiefdom == Own)
    {
        return false;
    }
    const AMapManager* Map = ProvinceFiefdom->MapManager.Get();
    TArray<AHiddenLocation*> Found;
    return Map && Map->GetHiddenLocationsInProvince(InProvince, InDelegation->HiddenLocationTags, Found);
}

int32 UFamilyBase::FindDelegationTimer(const UFamilyBase* TargetFamily, const UDelegationData* InDelegation) const
{
    return DelegationTimers.IndexOfByPredicate([TargetFamily, InDelegation](const FDelegationTimer& Timer)
                                               { return Timer.Family.Get() == TargetFamily && Timer.DelegationType == InDelegation; });
}

bool UFamilyBase::IsDelegationTimerFinished(const UDelegationData* InDelegation, const UFamilyBase* TargetFamily) const
{
    if (!InDelegation || InDelegation->PerFamilyTimerInDays <= 0)
    {
        return true;
    }
    // Timers are kept per pair of target family and delegation type, so a running timer for one
    // family does not hold back the same delegation to another. No entry for the pair counts as
    // finished.
    const int32 Index = FindDelegationTimer(TargetFamily, InDelegation);
    if (Index == INDEX_NONE)
    {
        return true;
    }
    const UWorld* World = GetWorld();
    const ATessaron_GameState* State = World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
    const int32 Today = State ? State->TotalDays.DateInDays : 0;
    // The end day itself counts as finished: with an end at day 130, day 129 leaves 1 and is still
    // running, day 130 leaves 0 and is done.
    return DelegationTimers[Index].EndDate.DateInDays - Today <= 0;
}

bool UFamilyBase::GetDelegationTargets(UFamilyBase* InSenderFamily, UDelegationData* InDelegation, TArray<UCharacterBase*>& OutMembers) const
{
    if (!InDelegation)
    {
        LowLevelFatalError("Delegation NULL! Callstack: %s", *FFatalError::GetCallstack());
    }
    OutMembers.Reset();
    if (InSenderFamily == this && !InDelegation->AllowInOwnFiefdom)
    {
        return false;
    }
    // An emperor gets no Home here, so the fiefdom-wide list is skipped and the targets come from
    // GetFamilyMembers below.
    const ALocationBase* Home = IsEmperor() ? nullptr : GetHome();
    if (InDelegation->ShowAllEnemiesInFiefdom && IsLive(Home))
    {
        Home->GetCharacters(InDelegation->AllowInOwnFiefdom ? nullptr : InSenderFamily, OutMembers, false);
        return !OutMembers.IsEmpty();
    }
    GetFamilyMembers(OutMembers);
    return !OutMembers.IsEmpty();
}
