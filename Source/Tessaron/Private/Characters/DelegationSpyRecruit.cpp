// The recruitment event of a delegation that wins a spy: the sender's event and, when an AI family
// recruits among the player's people, the disguised event the player sees.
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
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// Falls back to the head of the owning family only when the building has no live overseer. A
// building outside a population centre has no owner to ask and gives null, as does a null
// building.
UCharacterBase* OverseerOrOwnerHeadOf(const UProfessionData* Building)
{
    if (UCharacterBase* Overseer = Building ? Building->Character.Get() : nullptr; IsLive(Overseer))
    {
        return Overseer;
    }
    const auto* Centre = Building ? Cast<APopulationCenter>(Building->CachedLocation.Get()) : nullptr;
    const UFamilyBase* Owner = Centre ? Centre->OwnerFamilyBase.Get() : nullptr;
    return IsLive(Owner) ? Owner->HeadOfFamily.Get() : nullptr;
}
} // namespace

bool UDelegationBase::TriggerSpyRecruitEvent(const FEENM_CollectionSelector& SpyEventCollection,
                                             const FEENM_CollectionSelector& DisguisedEventCollection)
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    // Both collections are required up front, even though the disguised one is used only when an
    // AI sender recruits from a player family.
    if (SpyEventCollection.EventCollection.IsNull() || DisguisedEventCollection.EventCollection.IsNull())
    {
        if (Instance)
        {
            Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, "Delegation has null event collection in Trigger Spy Recruit Event!");
        }
        return false;
    }
    ATessaron_EventManager* Events = EventManager.Get();
    if (!Events)
    {
        Events = Cast<ATessaron_EventManager>(GetBoundEventManager());
    }
    if (!Events)
    {
        return false;
    }
    // The caravan goes into the target list below, so one is requested before that list is built.
    if (!Caravan.IsValid() && Instance)
    {
        Instance->CreateCaravanForDelegation(this);
    }
    UCharacterBase* Leader = GetLeaderOrStartingLeader();
    UProfessionData* Building = GetBuilding();
    UCharacterBase* Other = OtherCharacter.Get();
    UCharacterBase* Counterpart = IsLive(Other) ? Other : OverseerOrOwnerHeadOf(Building);
    // Both selections share this list, so the disguised event gets the same people, caravan and
    // building as the sender's event. Entries may be null.
    const TArray<UObject*> Targets = {Leader, this, Caravan.Get(), Building, Counterpart};
    UFamilyBase* Resolving = Leader ? Leader->GetFamily() : nullptr;
    const UFamilyBase* Sender = FamilyBase.Get();
    const bool PlayerSends = IsLive(Sender) && Sender->bIsPlayer;
    UEENM_EventBalancer* Balancer = Events->Balancer;
    // The balancer keeps one category, so it is set right before each selection: first the
    // leader's family, then the recruited one.
    auto Select = [&](UFamilyBase* Category, bool PlayerFlag, const FEENM_CollectionSelector& Collection)
    {
        if (Balancer)
        {
            Balancer->SetCategoryObject(Category, PlayerFlag);
        }
        return Events->SelectEventFromCollection(Collection.EventCollection, Collection.SubCategory, Targets, this);
    };
    bool Result = Select(Resolving, PlayerSends, SpyEventCollection);
    // An AI sender's choices are resolved before the disguised event is selected. If that second
    // selection runs, its outcome replaces the first: a successful sender's event still returns
    // false when the disguised one fails.
    if (Result && !PlayerSends)
    {
        if (IsLive(Resolving))
        {
            Events->ResolveAIChoices(Resolving, false);
        }
        UFamilyBase* Recruited = Counterpart ? Counterpart->GetFamily() : nullptr;
        if (IsLive(Recruited) && Recruited->bIsPlayer)
        {
            Result = Select(Recruited, true, DisguisedEventCollection);
            if (Result)
            {
                Events->AnswerForHeadlessPlayer(Recruited);
            }
        }
    }
    else if (Result)
    {
        Events->AnswerForHeadlessPlayer(Resolving);
    }
    // Clears the category whether or not a selection succeeded, so that later selections do not
    // inherit this delegation's family.
    if (Balancer)
    {
        Balancer->SetCategoryObject(nullptr, false);
    }
    return Result;
}
