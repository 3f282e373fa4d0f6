/*
 * Raises events for a caravan and settles which family answers them. The triggers for meetings and
 * locations check their input, gather the target objects in a fixed order, add the current war
 * where asked, and end in SelectCaravanEvent, which sets the balancer's category, picks an event
 * and has it answered. TriggerCustomEvent can instead hand the event to the game instance as a
 * system event, the route CheckDestroyCaravan takes before it breaks up a player's army. The
 * closing methods supply title texts for the caravan.
 */
#include "BasicSettings_Utils.h"
#include "Characters/CharacterBase.h"
#include "EENM_EventBalancer.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Map/CaravanBase.h"
#include "Locations/ProfessionData.h"
#include "Characters/DelegationBase.h"
#include "Misc/FatalError.h"
#include "Locations/LocationBase.h"
#include "Families/WarBase.h"
#include "Families/FamilyData.h"
#include "EENM_TextFormatting.h"
#include "Strategy/StrategyPlayerController.h"

// The caller brings the finished target list. With SystemEvent the game instance takes the event,
// and a running event does not matter; otherwise a manager with a balancer and no active event is
// needed. ResolvingFamily fills both family roles of SelectCaravanEvent, the balancer's category
// and the side whose AI answers.
bool UCaravanBase::TriggerCustomEvent(const TArray<UObject*>& Targets, UFamilyBase* ResolvingFamily, const FEENM_CollectionSelector& Collection,
                                      bool SystemEvent)
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (Collection.EventCollection.IsNull())
    {
        if (Instance)
        {
            Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, "Delegation has null event collection in UCaravanBase::TriggerCustomEvent!");
        }
        return false;
    }
    if (SystemEvent)
    {
        return Instance && Instance->AddSystemEventCustom(Collection, ResolvingFamily, Targets);
    }
    auto* Events = PlayerController.IsValid() ? Cast<ATessaron_EventManager>(PlayerController->EventManager.Get()) : nullptr;
    if (!Events || Events->HasActiveEvents() || !Events->Balancer)
    {
        return false;
    }
    const bool Player = IsValid(ResolvingFamily) && ResolvingFamily->bIsPlayer;
    return SelectCaravanEvent(Events, Collection, Targets, ResolvingFamily, Player, ResolvingFamily);
}

// Breaks up an army that can no longer stand. It stays only while at least one character lives and
// HasArmy() holds; losing either one ends it. Other caravan types return false at once. True means
// Destroy has been called, so callers should treat the caravan as gone.
bool UCaravanBase::CheckDestroyCaravan()
{
    if (CaravanType != ECaravanType::Army)
    {
        return false;
    }
    bool CommanderAlive = false;
    for (const TWeakObjectPtr<UCharacterBase>& Character : Characters)
    {
        CommanderAlive |= Character.IsValid() && !Character->IsCharacterDead();
    }
    if (CommanderAlive)
    {
        if (HasArmy())
        {
            return false;
        }
        if (IsPlayerCaravan())
        {
            // A living character was found above, so Characters has at least one entry and index 0
            // is in range. That first entry can still be stale, hence the check.
            if (UCharacterBase* First = Characters[0].Get())
            {
                // Sent as a system event, so an event already running does not hold it back.
                TriggerCustomEvent({First, this}, Family.Get(), OnlyCommanderAlive, true);
            }
            else
            {
                UBasicSettings_Utils::ShowPopUp(FText::FromString("MapManager::CheckDestroyCaravan has null Characters.GetData()[0].Get()!"));
            }
        }
    }
    else if (IsPlayerCaravan())
    {
        if (UCharacterBase* Leader = CaravanLeader.Get())
        {
            TriggerCustomEvent({Leader, this}, Family.Get(), CommanderDead, true);
        }
        else
        {
            UBasicSettings_Utils::ShowPopUp(FText::FromString("MapManager::CheckDestroyCaravan has null CaravanLeader!"));
        }
    }
    // Walks a copy, so RemoveFromCaravan may take entries out of Characters while the loop runs.
    // The riders are released before Destroy.
    for (const TWeakObjectPtr<UCharacterBase>& Character : TArray<TWeakObjectPtr<UCharacterBase>>(Characters))
    {
        if (Character.IsValid())
        {
            Character->RemoveFromCaravan(true);
        }
    }
    Destroy();
    return true;
}

namespace
{
// Picks the character who stands for a caravan in an event: the leader, the family head when
// nobody rides along, or else a rider. With no leader and riders A, B and a stale entry, AsOther
// skips the stale one and gives B, while the caravan's own side takes index 0, A. The result can
// be null; callers still put it in Targets, so later positions do not shift.
UCharacterBase* LeaderTargetOf(const UCaravanBase* Caravan, bool AsOther)
{
    if (UCharacterBase* Leader = Caravan->CaravanLeader.Get())
    {
        return Leader;
    }
    if (Caravan->Characters.IsEmpty())
    {
        const UFamilyBase* Family = Caravan->Family.Get();
        return Family ? Family->HeadOfFamily.Get() : nullptr;
    }
    // The other caravan's riders are listed last to first, as content reads them.
    if (AsOther)
    {
        for (int32 Index = Caravan->Characters.Num() - 1; Index >= 0; --Index)
        {
            if (UCharacterBase* Rider = Caravan->Characters[Index].Get())
            {
                return Rider;
            }
        }
        return nullptr;
    }
    return Caravan->Characters[0].Get();
}

bool IsPlayerFamily(const UFamilyBase* Family)
{
    return IsValid(Family) && Family->bIsPlayer;
}

// An object already marked for destruction counts as absent, even while pointers to it still
// resolve.
bool IsLiveObject(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}
} // namespace

// Null when the controller is gone or its event manager is of another class; callers then return
// false.
ATessaron_EventManager* UCaravanBase::GetCaravanEventManager() const
{
    return PlayerController.IsValid() ? Cast<ATessaron_EventManager>(PlayerController->EventManager.Get()) : nullptr;
}

// Returns true when the collection is missing, so callers leave on true. Without a game instance
// nothing is reported, but the trigger is still refused.
bool UCaravanBase::ReportMissingCollection(const FEENM_CollectionSelector& Collection, const FString& Message) const
{
    if (!Collection.EventCollection.IsNull())
    {
        return false;
    }
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        Instance->ReportContentError(Message);
    }
    return true;
}

// Last step shared by the triggers. Deciding becomes the balancer's category, and ResolvedBy is
// the family whose AI answers when no player takes part. In a meeting the two differ: the
// caravan's own family is the category and the other side resolves. With no player and an invalid
// ResolvedBy, a selected event stays unanswered here.
bool UCaravanBase::SelectCaravanEvent(ATessaron_EventManager* Events, const FEENM_CollectionSelector& Collection, const TArray<UObject*>& Targets,
                                      UFamilyBase* Deciding, bool Player, UFamilyBase* ResolvedBy)
{
    if (!Events->Balancer)
    {
        return false;
    }
    // The category is shared state on the balancer, set just for this selection. The exit for a
    // missing balancer comes before it, so whatever happens from here on passes the reset below.
    Events->Balancer->SetCategoryObject(Deciding, Player);
    const bool Selected = Events->SelectEventFromCollection(Collection.EventCollection, Collection.SubCategory, Targets, nullptr);
    if (Selected && !Player && IsValid(ResolvedBy))
    {
        Events->ResolveAIChoices(ResolvedBy, false);
    }
    else if (Selected && Player)
    {
        // Headless nobody opens the window: an event left for the player would hold every later one.
        Events->AnswerForHeadlessPlayer(Deciding);
    }
    // Cleared after the answer rather than straight after the selection, so ResolveAIChoices still
    // runs under this category. Left set, it would carry over into later selections.
    Events->Balancer->SetCategoryObject(nullptr, false);
    return Selected;
}

// Event between this caravan and the owner of the place at its current node. A plain node or a
// place without an owner gives false with no report. The owner's AI answers unless one of the two
// families is the player's.
bool UCaravanBase::TriggerCaravanEvent(const FEENM_CollectionSelector& Collection, bool IncludeArmy)
{
    if (ReportMissingCollection(Collection, "Delegation has null event collection in Trigger Caravan Event!"))
    {
        return false;
    }
    auto* Location = Cast<ALocationBase>(CurrentNode.Get());
    UFamilyBase* Own = Family.Get();
    UFamilyBase* Owner = IsLiveObject(Location) ? Location->OwnerFamilyBase.Get() : nullptr;
    ATessaron_EventManager* Events = GetCaravanEventManager();
    if (!Owner || !IsValid(Own) || !Events || Events->HasActiveEvents())
    {
        return false;
    }
    // The order is leader, caravan, location, owner's head. The war is optional and goes last, so
    // these four keep their positions with or without it.
    TArray<UObject*> Targets{static_cast<UObject*>(LeaderTargetOf(this, false)), static_cast<UObject*>(this), static_cast<UObject*>(Location), static_cast<UObject*>(Owner->HeadOfFamily.Get())};
    if (IncludeArmy)
    {
        // A war may have ended just before the event: then there is nothing to tell.
        UWarBase* War = Own->GetRelatedWar(Owner);
        if (!War)
        {
            return false;
        }
        Targets.Add(War);
    }
    const bool Player = IsPlayerFamily(Own) || IsPlayerFamily(Owner);
    return SelectCaravanEvent(Events, Collection, Targets, Own, Player, Owner);
}

// A missing collection is a content error and merely gives false, while a missing caravan or
// family is fatal. The fatal checks come before the test for an active event, so a bad call fails
// even at a moment when no event could start.
bool UCaravanBase::TriggerCaravansMeetsEvent(UCaravanBase* OtherCaravan, const FEENM_CollectionSelector& Collection, ALocationBase* InOptionalLocation,
                                             bool IncludeArmy)
{
    if (ReportMissingCollection(Collection, FString::Printf("TriggerCaravansMeetsEvent: %s null event collection!", *GetName())))
    {
        return false;
    }
    if (!IsLiveObject(OtherCaravan))
    {
        LowLevelFatalError("TriggerCaravansMeetsEvent:%s no OtherCaravan!", *GetName());
    }
    for (const UCaravanBase* Each : {static_cast<const UCaravanBase*>(this), static_cast<const UCaravanBase*>(OtherCaravan)})
    {
        if (!IsValid(Each->Family.Get()))
        {
            LowLevelFatalError("TriggerCaravansMeetsEvent: Caravan %s has no family!", *Each->GetName());
        }
    }
    ATessaron_EventManager* Events = GetCaravanEventManager();
    if (!Events || Events->HasActiveEvents())
    {
        return false;
    }
    UFamilyBase* Own = Family.Get();
    UFamilyBase* Theirs = OtherCaravan->Family.Get();
    // Four fixed targets, then up to two optional ones. The war's index therefore depends on the
    // location: 4 without one, 5 with one.
    TArray<UObject*> Targets{static_cast<UObject*>(LeaderTargetOf(this, false)), static_cast<UObject*>(this), static_cast<UObject*>(LeaderTargetOf(OtherCaravan, true)), static_cast<UObject*>(OtherCaravan)};
    if (IsLiveObject(InOptionalLocation))
    {
        Targets.Add(InOptionalLocation);
    }
    if (IncludeArmy)
    {
        UWarBase* War = Own->GetRelatedWar(Theirs);
        if (!War)
        {
            return false;
        }
        Targets.Add(War);
    }
    // A player family on either side is enough to keep the AI from answering.
    const bool Player = IsPlayerFamily(Own) || IsPlayerFamily(Theirs);
    return SelectCaravanEvent(Events, Collection, Targets, Own, Player, Theirs);
}

// The delegation, the other caravan, both families and the controller must exist, or the call is
// fatal; a busy or missing event manager just gives false. InDelegation is a target in its own
// right, placed last, and is not read from InOtherCaravan.
bool UCaravanBase::TriggerArmyMeetsDelegationEvent(UDelegationBase* InDelegation, UCaravanBase* InOtherCaravan, const FEENM_CollectionSelector& Collection)
{
    if (ReportMissingCollection(Collection, FString::Printf("TriggerArmyMeetsDelegationEvent: %s null event collection!", *GetName())))
    {
        return false;
    }
    if (!IsLiveObject(InDelegation))
    {
        LowLevelFatalError("TriggerArmyMeetsDelegationEvent:%s no Delegation!", *GetName());
    }
    if (!IsLiveObject(InOtherCaravan))
    {
        LowLevelFatalError("TriggerArmyMeetsDelegationEvent:%s no OtherCaravan!", *GetName());
    }
    for (const UCaravanBase* Each : {static_cast<const UCaravanBase*>(this), static_cast<const UCaravanBase*>(InOtherCaravan)})
    {
        if (!IsValid(Each->Family.Get()))
        {
            LowLevelFatalError("TriggerArmyMeetsDelegationEvent: Caravan %s has no family!", *Each->GetName());
        }
    }
    if (!PlayerController.IsValid())
    {
        LowLevelFatalError("TriggerArmyMeetsDelegationEvent: No player controller!");
    }
    ATessaron_EventManager* Events = GetCaravanEventManager();
    if (!Events || Events->HasActiveEvents())
    {
        return false;
    }
    UFamilyBase* Own = Family.Get();
    UFamilyBase* Theirs = InOtherCaravan->Family.Get();
    const TArray<UObject*> Targets{static_cast<UObject*>(LeaderTargetOf(this, false)), static_cast<UObject*>(this), static_cast<UObject*>(LeaderTargetOf(InOtherCaravan, true)), static_cast<UObject*>(InOtherCaravan), static_cast<UObject*>(InDelegation)};
    const bool Player = IsPlayerFamily(Own) || IsPlayerFamily(Theirs);
    return SelectCaravanEvent(Events, Collection, Targets, Own, Player, Theirs);
}

// A missing location, or one without professions, is reported as a content error and gives false.
// A missing family on either side is fatal, since both are needed to decide who answers.
bool UCaravanBase::TriggerProductionLocationEvent(ALocationBase* InProductionLocation, const FEENM_CollectionSelector& Collection, bool IncludeArmy)
{
    if (ReportMissingCollection(Collection, FString::Printf("TriggerProductionLocationEvent: %s null event collection!", *GetName())))
    {
        return false;
    }
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!IsLiveObject(InProductionLocation))
    {
        if (Instance)
        {
            Instance->ReportContentError("TriggerProductionLocationEvent: No production location!");
        }
        return false;
    }
    UFamilyBase* Own = Family.Get();
    if (!IsValid(Own))
    {
        LowLevelFatalError("TriggerProductionLocationEvent: Caravan %s has no family!", *GetName());
    }
    UFamilyBase* Owner = InProductionLocation->OwnerFamilyBase.Get();
    if (!IsValid(Owner))
    {
        LowLevelFatalError("TriggerProductionLocationEvent: Production location %s has no family!", *InProductionLocation->GetName());
    }
    TArray<UProfessionData*> Professions;
    // Professions[0] becomes a target further down, so a true result here has to come with at
    // least one entry.
    if (!InProductionLocation->GetProfessionsCallable(Professions, false, false, false))
    {
        if (Instance)
        {
            Instance->ReportContentError(FString::Printf("TriggerProductionLocationEvent: No profession for %s!", *InProductionLocation->GetName()));
        }
        return false;
    }
    ATessaron_EventManager* Events = GetCaravanEventManager();
    if (!Events)
    {
        return false;
    }
    TArray<UObject*> Targets{static_cast<UObject*>(LeaderTargetOf(this, false)), static_cast<UObject*>(this), static_cast<UObject*>(Owner->HeadOfFamily.Get()), static_cast<UObject*>(Professions[0]), static_cast<UObject*>(InProductionLocation)};
    if (IncludeArmy)
    {
        UWarBase* War = Own->GetRelatedWar(Owner);
        if (!War)
        {
            return false;
        }
        Targets.Add(War);
    }
    const bool Player = IsPlayerFamily(Own) || IsPlayerFamily(Owner);
    return SelectCaravanEvent(Events, Collection, Targets, Own, Player, Owner);
}

FText UCaravanBase::GetTargetTitle_Implementation()
{
    return Title;
}

void UCaravanBase::GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles)
{
    // Gives the five keys an empty text first, so a lookup finds an entry even when the family or
    // location is missing. Adding to a TMap under an existing key replaces the value, which is how
    // the real texts take over below.
    for (const char* Key : {"Family", "FamilyIcon", "FamilyHead", "Location", "ArmySize"})
    {
        CustomTitles.Add(FName(Key), FText::GetEmpty());
    }
    if (const UFamilyBase* Own = Family.Get(); IsValid(Own))
    {
        CustomTitles.Add("Family", Own->Surname);
        if (Own->FamilyData)
        {
            CustomTitles.Add("FamilyIcon", FText::FromString(GetIconRichText(Own->FamilyData->Icon)));
        }
        if (const UCharacterBase* Head = Own->HeadOfFamily.Get())
        {
            CustomTitles.Add("FamilyHead", Head->GetTitle());
        }
    }
    // While the caravan travels, CurrentNode is one end of its link, so this title can name a
    // place it has already left.
    if (const auto* Location = Cast<ALocationBase>(CurrentNode.Get()); IsLiveObject(Location))
    {
        CustomTitles.Add("Location", Location->GetTitle());
    }
}
