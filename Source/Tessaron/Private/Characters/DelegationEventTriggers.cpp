// The delegation's event triggers beside TriggerEvent, and the family's event between two houses.
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "EENM_EventBalancer.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "GameInstance/AnalyticsBridge.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"

namespace
{
// Null may be handed in: IsPendingKill is asked only after IsValid has passed.
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// True means the caller must give up. The error goes to the game instance when there is one, and
// without one the answer is the same but nothing is recorded.
bool ReportsMissingCollection(const FEENM_CollectionSelector& Collection, UTessaron_GameInstance* Instance, const TCHAR* Text)
{
    if (!Collection.EventCollection.IsNull())
    {
        return false;
    }
    if (Instance)
    {
        Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, Text);
    }
    return true;
}

// Selects with the family's stream and weights, lets the AI family (when there is one) answer at
// once, and always leaves the balancer without a category object.
bool SelectFor(ATessaron_EventManager& Events, const FEENM_CollectionSelector& Collection, const TArray<UObject*>& Targets, UObject* Callback,
               UFamilyBase* Resolving, bool PlayerConcerned, UFamilyBase* Choosing)
{
    UEENM_EventBalancer* Balancer = Events.Balancer;
    if (Balancer)
    {
        // This has to come before the selection, which then runs with the resolving family and the
        // player flag in place.
        Balancer->SetCategoryObject(Resolving, PlayerConcerned);
    }
    const bool Selected = Events.SelectEventFromCollection(Collection.EventCollection, Collection.SubCategory, Targets, Callback);
    // A null Choosing means that nobody answers here. The callers pass null to leave the choice to
    // the player.
    if (Selected && IsLive(Choosing))
    {
        Events.ResolveAIChoices(Choosing, false);
    }
    if (Balancer)
    {
        // Reached after a failed selection too, so this family does not carry over into the next
        // selection made through the same balancer.
        Balancer->SetCategoryObject(nullptr, false);
    }
    return Selected;
}
} // namespace

// The delegation's own manager wins, and the bound one is cast only when that is gone. Both can
// fail, so each trigger below tests the result for null.
ATessaron_EventManager* UDelegationBase::GetTriggerEventManager() const
{
    if (ATessaron_EventManager* Events = EventManager.Get())
    {
        return Events;
    }
    return Cast<ATessaron_EventManager>(GetBoundEventManager());
}

// Of the delegation's three triggers here, this alone refuses while another event is active and
// alone passes the delegation as the callback.
bool UDelegationBase::TriggerCustomEvent(UFamilyBase* InResolvingFamily, const FEENM_CollectionSelector& Collection, const TArray<UObject*>& InTargets)
{
    if (ReportsMissingCollection(Collection, GameInstance.Get(), TEXT("Delegation has null event collection in Trigger Custom Event!")))
    {
        return false;
    }
    ATessaron_EventManager* Events = GetTriggerEventManager();
    if (!IsLive(InResolvingFamily) || !Events || Events->HasActiveEvents())
    {
        return false;
    }
    const bool Player = InResolvingFamily->bIsPlayer;
    return SelectFor(*Events, Collection, InTargets, this, InResolvingFamily, Player, Player ? nullptr : InResolvingFamily);
}

// Leader and keeper fill the first two target slots. RevertCharacters swaps them, and since the
// resolving family is that of the first, the swap changes the resolving family as well.
bool UDelegationBase::TriggerFailedEvent(const FEENM_CollectionSelector& Collection, bool RevertCharacters)
{
    if (ReportsMissingCollection(Collection, GameInstance.Get(), TEXT("Delegation has null event collection in Trigger Failed Event!")))
    {
        return false;
    }
    ATessaron_EventManager* Events = GetTriggerEventManager();
    if (!Events)
    {
        return false;
    }
    UProfessionData* Building = GetBuilding();
    UCharacterBase* Leader = GetLeaderOrStartingLeader();
    UCharacterBase* Keeper = IsLive(Building) ? Building->GetOverseerOrHeadOfFamilyCallable() : nullptr;
    UCharacterBase* First = RevertCharacters ? Keeper : Leader;
    UCharacterBase* Second = RevertCharacters ? Leader : Keeper;
    // The slots are fixed by position. A missing character or caravan stays as a null entry, so
    // the later targets do not move up.
    const TArray<UObject*> Targets = {First, Second, this, Caravan.Get()};
    UFamilyBase* Resolving = IsLive(First) ? First->GetFamily() : nullptr;
    const UCharacterBase* CurrentLeader = CharacterBase.Get();
    // The answering family follows the current leader, not the starting one, and falls back to the
    // building's family. RevertCharacters has no effect on it.
    UFamilyBase* Choosing = IsLive(CurrentLeader) ? CurrentLeader->GetFamily() : (IsLive(Building) ? Building->GetFamily() : nullptr);
    const bool PlayerConcerned = GetIsPlayerInvolved();
    return SelectFor(*Events, Collection, Targets, nullptr, Resolving, PlayerConcerned, PlayerConcerned ? nullptr : Choosing);
}

// Works only with a live caravan, which is itself a target. The leader and the hidden location may
// be missing and then leave null in their slots.
bool UDelegationBase::TriggerLocationEvent(const FEENM_CollectionSelector& Collection)
{
    if (ReportsMissingCollection(Collection, GameInstance.Get(), TEXT("Delegation has null event collection in Trigger Location Event!")))
    {
        return false;
    }
    ATessaron_EventManager* Events = GetTriggerEventManager();
    UCaravanBase* OwnCaravan = Caravan.Get();
    if (!IsLive(OwnCaravan) || !Events)
    {
        return false;
    }
    UCharacterBase* Leader = GetLeaderOrStartingLeader();
    ALocationBase* Hidden = HiddenLocation.Get();
    const TArray<UObject*> Targets = {Leader, this, OwnCaravan, IsLive(Hidden) ? Hidden : nullptr};
    UFamilyBase* Resolving = IsLive(Leader) ? Leader->GetFamily() : nullptr;
    const bool PlayerConcerned = GetIsPlayerInvolved();
    // With the player involved nobody answers automatically. Otherwise the sending family does,
    // and SelectFor skips the answer if that family is gone.
    return SelectFor(*Events, Collection, Targets, nullptr, Resolving, PlayerConcerned, PlayerConcerned ? nullptr : FamilyBase.Get());
}

// Needs two different live houses, each with a live seat.
bool UFamilyBase::TriggerFamilyEvent(UFamilyBase* OtherFamily, const FEENM_CollectionSelector& Collection)
{
    if (ReportsMissingCollection(Collection, GameInstance.Get(), TEXT("Delegation has null event collection in Trigger Family Event!")))
    {
        return false;
    }
    AFiefdom* Seat = Fiefdom.Get();
    AFiefdom* OtherSeat = IsLive(OtherFamily) ? OtherFamily->Fiefdom.Get() : nullptr;
    ATessaron_EventManager* Events = EventManager.Get();
    if (!IsLive(OtherFamily) || OtherFamily == this || !IsLive(Seat) || !IsLive(OtherSeat) || !Events)
    {
        return false;
    }
    // This house's head and seat come first, then the other's. The heads are not tested, so either
    // may be null.
    const TArray<UObject*> Targets = {HeadOfFamily.Get(), Seat, OtherFamily->HeadOfFamily.Get(), OtherSeat};
    const bool PlayerConcerned = Seat->IsOwnedByPlayer() || OtherSeat->IsOwnedByPlayer();
    // The other house answers unless this is the player's, who answers himself.
    UFamilyBase* Choosing = bIsPlayer ? nullptr : OtherFamily;
    return SelectFor(*Events, Collection, Targets, nullptr, this, PlayerConcerned, Choosing);
}
