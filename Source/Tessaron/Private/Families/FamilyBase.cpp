/*
 * Builds a family, reconnects it after a load, and keeps its lists of members, units, delegations,
 * child events and vassals. A new family gets its links and starting state in Initialize, while a
 * loaded one goes through OnRestored and then OnPostRestored, which relies on the controller and
 * game state set by the first. Both routes share the helpers that load trees, bind to the event
 * manager and the month change, and reset prices. Due child events are fired from here and tried
 * again when an active event is removed.
 */
#include "Families/FamilyBase.h"

#include "Characters/CharacterBase.h"
#include "Characters/CompanionBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/RelationBase.h"
#include "EENM_ChildEvent.h"
#include "EENM_EventBalancer.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyData.h"
#include "Families/TraditionData.h"
#include "GameInstance/TessaronObjectNames.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "InputController.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "MaterialInterface.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "TechTree.h"
#include "UtilityAITree.h"
#include "World.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object);
}

bool BelongsToPlayer(const UCharacterBase* Character)
{
    const UFamilyBase* Family = Character ? Character->GetFamily() : nullptr;
    return Family && Family->bIsPlayer;
}
} // namespace

// Returns null when the instance, the data or a fitting gameplay class is lacking, but a missing
// controller stops the program. The game instance becomes the outer object, which GetWorld climbs
// through and SetName casts to reach the surname list. The family comes back without its data or
// links; those are set by Initialize.
UFamilyBase* UFamilyBase::CreateFamilyObject(UTessaron_GameInstance* InGameInstance, AInputController* InController, UFamilyData* Data)
{
    if (!IsValid(InGameInstance) || !IsValid(Data))
    {
        return nullptr;
    }
    UClass* FamilyClass = Data->GameplayClass.LoadSynchronous();
    if (!FamilyClass || !FamilyClass->IsChildOf(UFamilyBase::StaticClass()))
    {
        return nullptr;
    }
    auto* Family = NewObject<UFamilyBase>(InGameInstance, FamilyClass);
    if (!IsValid(InController))
    {
        LowLevelFatalError("No controller!");
    }
    InController->CurrentlyCreatedObjects.Add(Family);
    TessaronObjectNames::GiveIdName(Family, Data->GetName());
    return Family;
}

UWorld* UFamilyBase::GetWorld() const
{
    if (UWorld* World = CachedWorld.Get())
    {
        return World;
    }
    // The class default object belongs to no running game, so it must not look for a world through
    // its outers.
    if (HasAnyFlags(RF_ClassDefaultObject))
    {
        return nullptr;
    }
    for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (UWorld* World = Outer->GetWorld())
        {
            // Only a world that was found is cached. A failed search is repeated on the next call,
            // so a family asked too early can still find its world later.
            CachedWorld = World;
            return World;
        }
    }
    return nullptr;
}

// The order of steps matters here: the trees and the name come from FamilyData, the player check
// needs Controller, and the two bindings need Controller and GameState. Moving a step ahead of
// what it reads would make it quietly do nothing or give the wrong answer.
void UFamilyBase::Initialize(UTessaron_GameInstance* InGameInstance, UFamilyData* Data)
{
    GameInstance = InGameInstance;
    FamilyData = Data;
    UpgradedThisMonth = false;
    Modifiers.Initialize();
    LoadFamilyTrees();
    CurrentRandomDayScale = FMath::FRand();
    if (FamilyData)
    {
        // The localized name is preferred and the plain one is the fallback. If both are empty,
        // SetName draws a random surname from the game instance.
        SetName(FamilyData->LocalizedFamilyName.Text.IsEmpty() ? FText::FromString(FamilyData->FamilyName) : FamilyData->LocalizedFamilyName.Text);
        Icon = Cast<UMaterialInterface>(FamilyData->Icon.LoadSynchronous());
    }
    IconFilename.Empty();
    CrownAuthority = ECrownAuthority::AutonomousVassal;

    UWorld* World = InGameInstance ? InGameInstance->GetWorld() : nullptr;
    Controller = World ? World->GetFirstPlayerController<AStrategyPlayerController>() : nullptr;
    GameState = World ? World->GetGameState<ATessaron_GameState>() : nullptr;
    if (InGameInstance)
    {
        Emperor = InGameInstance->CreateFamilyOfType(Controller.Get(), EFamilyType::Emperor);
    }
    // Has to follow the lookup of Controller, and has to come before the traditions below, which
    // are given to families that are not the player's.
    bIsPlayer = CheckIsPlayerFamily();
    BindEventManager();
    BindMonthChanged();
    InitializeResourcePrices();
    GenerateFamilyMembers();

    if (!bIsPlayer)
    {
        UTraditionData* Start = FamilyData ? FamilyData->StartTradition : nullptr;
        if (IsValid(Start))
        {
            // A start tradition set in the data goes through the unlocking process, whereas a
            // random starter is added to Traditions at once. With neither, the family begins
            // without one.
            StartUnlockingTradition(Start);
        }
        else if (!StarterTraditions.IsEmpty())
        {
            Traditions.Add(StarterTraditions[FMath::RandHelper(StarterTraditions.Num())]);
        }
    }
}

void UFamilyBase::LoadFamilyTrees()
{
    // Missing data, a failed load or an asset of another type all leave the pointer null, so users
    // of the trees must check for that.
    LoadedObjectives = FamilyData ? Cast<UTechTree>(FamilyData->ObjectiveTree.LoadSynchronous()) : nullptr;
    LoadedTraditions = FamilyData ? Cast<UTechTree>(FamilyData->TraditionTree.LoadSynchronous()) : nullptr;
    LoadedAITree = FamilyData ? Cast<UUtilityAITree>(FamilyData->AITree.LoadSynchronous()) : nullptr;
}

bool UFamilyBase::CheckIsPlayerFamily() const
{
    const AStrategyPlayerController* Strategy = Controller.Get();
    // The test on FamilyData is needed because an unset PlayerFamily loads as null and would
    // otherwise equal a family without data.
    return IsLive(Strategy) && FamilyData && Strategy->PlayerFamily.LoadSynchronous() == FamilyData;
}

void UFamilyBase::BindEventManager()
{
    AStrategyPlayerController* Strategy = Controller.Get();
    if (!IsLive(Strategy))
    {
        return;
    }
    EventManager = Cast<ATessaron_EventManager>(Strategy->EventManager.Get());
    if (ATessaron_EventManager* Manager = EventManager.Get())
    {
        // The unique form keeps a repeated bind from making the handler run twice for one
        // broadcast.
        Manager->OnActiveEventRemoved.AddUniqueDynamic(this, &UFamilyBase::OnActiveEventRemoved);
    }
}

void UFamilyBase::BindMonthChanged()
{
    if (ATessaron_GameState* State = GameState.Get())
    {
        State->OnMonthChanged.AddUniqueDynamic(this, &UFamilyBase::OnMonthChanged);
    }
}

void UFamilyBase::InitializeResourcePrices()
{
    TArray<UResourceData*> Resources;
    UTessaron_AssetManager::ResolveAllResources(Resources);
    // A resource whose index lies outside the list keeps no price of its own.
    ResourcePrices.SetNum(Resources.Num());
    for (int32 Position = 0; Position < Resources.Num(); ++Position)
    {
        UResourceData* Resource = Resources[Position];
        // Prices are stored by the resource's own Index, not by its place in the list: three
        // resources with indices 2, 0 and 1 fill slots 2, 0 and 1. The list position is used for a
        // null entry or an index out of range.
        const int32 Index = Resource && ResourcePrices.IsValidIndex(Resource->Index) ? Resource->Index : Position;
        ResourcePrices[Index].Resource = Resource;
        ResourcePrices[Index].Value = 1.f;
    }
    // Each price was just put back to 1, so every entry is marked dirty. This happens after a load
    // as well as for a new family.
    DirtyPrices.Init(true, Resources.Num());
}

// First half of the restore. The game instance is taken from the controller, while the world and
// game state come from the instance passed in. OnPostRestored uses Controller and GameState for
// its bindings, so this has to run before it.
void UFamilyBase::OnRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController)
{
    GameInstance = InController ? Cast<UTessaron_GameInstance>(InController->GetGameInstance()) : nullptr;
    Controller = InController;
    UWorld* World = InGameInstance ? InGameInstance->GetWorld() : nullptr;
    GameState = World ? World->GetGameState<ATessaron_GameState>() : nullptr;
    UCharacterBase::RemoveInvalidRelations(nullptr, Relations);
    Modifiers.Initialize();
}

void UFamilyBase::OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController)
{
    // The direct pointers are resolved again from the cached references, which SetCachedFiefdom
    // and SetCachedPopulationCenter keep in step with them.
    Fiefdom = Cast<AFiefdom>(CachedFiefdom.LoadSynchronous());
    PopulationCenter = Cast<APopulationCenter>(CachedPopulationCenter.LoadSynchronous());
    if (!Emperor.IsValid() && InGameInstance)
    {
        Emperor = InGameInstance->CreateFamilyOfType(InController, EFamilyType::Emperor);
    }
    LoadFamilyTrees();
    RestoreAttitudeFromWars();
    FixBrokenVassals();
    RestoreCrest();
    if (!Icon && FamilyData)
    {
        Icon = Cast<UMaterialInterface>(FamilyData->Icon.LoadSynchronous());
    }
    BindEventManager();
    BindMonthChanged();
    InitializeResourcePrices();

    // Both lists are emptied and filled again from the game instance, so entries already present
    // are not doubled and caravans now owned by another family drop out.
    Caravans.Reset();
    InvolvedDelegations.Reset();
    if (InGameInstance)
    {
        for (UCaravanBase* Caravan : InGameInstance->Caravans)
        {
            if (IsLive(Caravan) && Caravan->Family.Get() == this)
            {
                Caravans.Add(Caravan);
            }
        }
        TArray<UDelegationBase*> Involved;
        InGameInstance->GatherAllDelegationsInvolvingFamily(this, Involved);
        for (UDelegationBase* Delegation : Involved)
        {
            InvolvedDelegations.Add(Delegation);
        }
    }
    // Invalid relations are cleared again before the next call, which reads the family list of
    // each relation that is left.
    UCharacterBase::RemoveInvalidRelations(nullptr, Relations);
    RestoreDelegationRelations();
    // A head saved dead (the save fell between a death and its succession) hands on now.
    if (UCharacterBase* Head = HeadOfFamily.Get(); IsLive(Head) && Head->Dead)
    {
        Head->SelectNewHeadOfFamily();
    }
    RebuildWarsFromGameInstance();
    RefreshRegent();
    for (FReparations& Entry : Reparations)
    {
        // Each entry under Reparations is owed by this family, so the payer can be set without
        // looking it up.
        Entry.PayerFamily = this;
    }
}

// The relations running delegations keep towards each family this one holds a relation with.
void UFamilyBase::RestoreDelegationRelations()
{
    TArray<UFamilyBase*> Others;
    for (const URelationBase* Relation : Relations)
    {
        if (!Relation || Relation->Families.IsEmpty())
        {
            continue;
        }
        // This family may stand in either place of the pair. For a pair of this family and B the
        // first entry is skipped and B is taken from the second; for B and this family the first
        // entry already fits.
        UFamilyBase* Other = Relation->Families[0].Get();
        if (Other == this)
        {
            Other = Relation->Families.IsValidIndex(1) ? Relation->Families[1].Get() : nullptr;
        }
        if (Other && Other != this)
        {
            Others.AddUnique(Other);
        }
    }
    // The other families are gathered before any update, so Relations is not being walked while
    // UpdateDelegationRelations works, and a family with several relations is updated once.
    for (UFamilyBase* Other : Others)
    {
        UpdateDelegationRelations(Other);
    }
}

// --- Member and object bookkeeping -------------------------------------------------------

void UFamilyBase::AddFamilyMember(UCharacterBase* InCharacter)
{
    // Neither null nor a repeated character is filtered out here, unlike companions and units,
    // which must be live to be added.
    Members.Add(InCharacter);
    RefreshRegent();
}

void UFamilyBase::RemoveFamilyMember(UCharacterBase* InCharacter)
{
    // Get(true) also resolves a character already marked for destruction. A plain Get would return
    // null for it, and its entry would stay behind. The other weak lists are cleaned the same way.
    Members.RemoveAll([InCharacter](const TWeakObjectPtr<UCharacterBase>& Entry) { return Entry.Get(true) == InCharacter; });
    RefreshRegent();
}

void UFamilyBase::AddDeadFamilyMember(UCharacterBase* InCharacter)
{
    DeadMembers.Add(InCharacter);
}

void UFamilyBase::AddCompanion(UCompanionBase* Companion)
{
    if (IsLive(Companion))
    {
        Companions.Add(Companion);
    }
}

void UFamilyBase::RemoveCompanion(UCompanionBase* Companion)
{
    Companions.RemoveAll([Companion](const TWeakObjectPtr<UCompanionBase>& Entry) { return Entry.Get(true) == Companion; });
}

void UFamilyBase::AddMilitaryUnit(UMilitaryUnitBase* Unit)
{
    if (IsLive(Unit))
    {
        MilitaryUnits.Add(Unit);
    }
}

void UFamilyBase::RemoveMilitaryUnit(UMilitaryUnitBase* Unit)
{
    MilitaryUnits.RemoveAll([Unit](const TWeakObjectPtr<UMilitaryUnitBase>& Entry) { return Entry.Get(true) == Unit; });
}

void UFamilyBase::AddDelegation(UDelegationBase* Delegation)
{
    if (IsLive(Delegation))
    {
        Delegations.Add(Delegation);
    }
}

void UFamilyBase::RemoveDelegation(UDelegationBase* Delegation)
{
    Delegations.RemoveAll([Delegation](const UDelegationBase* Entry) { return Entry == Delegation; });
}

void UFamilyBase::OnDelegationSent()
{
    if (const ATessaron_GameState* State = GameState.Get())
    {
        // Without a game state the last send time keeps its old value.
        LastSendDelegationTime = State->TotalDays;
    }
}

void UFamilyBase::SetCachedFiefdom(AFiefdom* InFiefdom)
{
    // The cached reference and the direct pointer must change together, since a restore rebuilds
    // the second from the first.
    CachedFiefdom = InFiefdom;
    Fiefdom = InFiefdom;
}

void UFamilyBase::SetCachedPopulationCenter(APopulationCenter* InCenter)
{
    CachedPopulationCenter = InCenter;
    PopulationCenter = InCenter;
}

void UFamilyBase::ClearCachedFiefdom(AFiefdom* InFiefdom)
{
    // A live fiefdom other than the current one leaves the link alone, so losing an old home does
    // not drop a new one. A null or invalid argument clears the link whatever it points to.
    if (!IsLive(InFiefdom) || InFiefdom == Fiefdom.Get(true))
    {
        CachedFiefdom.Reset();
        Fiefdom.Reset();
    }
}

void UFamilyBase::ClearCachedPopulationCenter(APopulationCenter* InCenter)
{
    if (!IsLive(InCenter) || InCenter == PopulationCenter.Get(true))
    {
        CachedPopulationCenter.Reset();
        PopulationCenter.Reset();
    }
}

// --- Child events ----------------------------------------------------------------------------

bool UFamilyBase::AddChildEvent_Implementation(UEENM_ChildEvent* ChildEvent)
{
    if (!IsLive(ChildEvent))
    {
        return false;
    }
    ChildEvents.Add(ChildEvent);
    return true;
}

// Fires the due child events one at a time and returns true if at least one was triggered. While
// the manager has active events nothing is fired, and OnActiveEventRemoved tries again later.
bool UFamilyBase::CheckTriggerChildEvents()
{
    ATessaron_EventManager* Manager = EventManager.Get();
    if (ChildEvents.IsEmpty() || !Manager || Manager->HasActiveEvents())
    {
        return false;
    }
    // Only a timer of exactly 0 is due, and the timer is not counted down here. With several due,
    // the one added first goes first.
    const int32 DueIndex = ChildEvents.IndexOfByPredicate([](const UEENM_ChildEvent* Entry) { return Entry && Entry->Timer == 0; });
    if (DueIndex == INDEX_NONE)
    {
        return false;
    }
    UEENM_ChildEvent* ChildEvent = ChildEvents[DueIndex];

    // The player's family among the targets: the event then goes to the player.
    UFamilyBase* PlayerOwner = bIsPlayer ? this : nullptr;
    if (!bIsPlayer)
    {
        for (const auto& [Name, Target] : ChildEvent->Targets)
        {
            const auto* Character = Cast<UCharacterBase>(Target.Get());
            if (BelongsToPlayer(Character))
            {
                // The search does not stop at a match, so the last target that belongs to the
                // player decides.
                PlayerOwner = Character->GetFamily();
            }
        }
        PlayerOwner = IsLive(PlayerOwner) ? PlayerOwner : nullptr;
    }
    UEENM_EventBalancer* Balancer = Manager->Balancer;
    // The balancer must know whose event this is before it is triggered. The owner is this family
    // if the event says so, otherwise a player family among the targets, otherwise this family as
    // a non-player.
    if (ChildEvent->OwnerFamilyResolves)
    {
        Balancer->SetCategoryObject(this, bIsPlayer);
    }
    else if (PlayerOwner)
    {
        Balancer->SetCategoryObject(PlayerOwner, true);
    }
    else
    {
        Balancer->SetCategoryObject(this, false);
    }
    const bool bTriggered = Manager->TriggerChildEvent(ChildEvent);
    // The event leaves the list even if it failed to trigger. That keeps it from being tried again
    // and makes the recursion below end, since each round has one event fewer.
    ChildEvents.Remove(ChildEvent);
    if (bTriggered && GameInstance.IsValid())
    {
        ++GameInstance->EventCounters.ChildEventsTriggered;
    }
    // When the owner resolves the event, the AI answers only if it was triggered and this is not
    // the player's family. Otherwise the AI answers whenever no player family is involved.
    const bool bAIChooses = ChildEvent->OwnerFamilyResolves ? bTriggered && !bIsPlayer : PlayerOwner == nullptr;
    if (bAIChooses)
    {
        Manager->ResolveAIChoices(this, false);
    }
    else if (bTriggered)
    {
        Manager->AnswerForHeadlessPlayer(ChildEvent->OwnerFamilyResolves ? this : PlayerOwner);
    }
    // Cleared before the recursive call, which sets the category again for its own event.
    Balancer->SetCategoryObject(nullptr, false);
    // The recursive call stands on the left on purpose: with the operands swapped, a triggered
    // event would cut the expression short and the other due events would not be looked at.
    return CheckTriggerChildEvents() || bTriggered;
}

void UFamilyBase::OnActiveEventRemoved()
{
    CheckTriggerChildEvents();
}

void UFamilyBase::ClearAllEvents(UObject* Object)
{
    // Drops the bindings of the given object and then those whose objects are gone, leaving other
    // listeners bound.
    OnWarCaravansChanged.RemoveAll(Object);
    OnWarCaravansChanged.RemoveDeadBindings();
}

// --- Identity and names ----------------------------------------------------------------------

EFamilyType UFamilyBase::GetFamilyType() const
{
    // A family without data counts as Normal, so it is neither bandits nor emperor in the two
    // tests below.
    return FamilyData ? FamilyData->FamilyType : EFamilyType::Normal;
}

bool UFamilyBase::IsBandits() const
{
    return IsValid(FamilyData) && FamilyData->FamilyType == EFamilyType::Bandits;
}

bool UFamilyBase::IsEmperor() const
{
    return IsValid(FamilyData) && FamilyData->FamilyType == EFamilyType::Emperor;
}


// --- Vassals ---------------------------------------------------------------------------------

UFamilyBase* UFamilyBase::GetViceroy() const
{
    // Saves and content can close the overlord chain into a ring: each family is seen once.
    TArray<const UFamilyBase*> Visited;
    Visited.Add(this);
    // The search starts at the overlord, so a viceroy does not find itself. If A serves B and B
    // serves the viceroy C, both A and B get C; a chain that ends or closes without a viceroy
    // gives null.
    for (UFamilyBase* Family = Overlord.Get(); Family && !Visited.Contains(Family); Family = Family->Overlord.Get())
    {
        if (Family->FeudalLevel == EFeudalLevel::Viceroy)
        {
            return Family;
        }
        Visited.Add(Family);
    }
    return nullptr;
}

void UFamilyBase::AddVassal(UFamilyBase* Family)
{
    // A family never serves itself, and an absent one cannot serve at all.
    if (!IsValid(Family) || Family == this)
    {
        return;
    }
    const bool Known = Vassals.ContainsByPredicate([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get(true) == Family; });
    if (!Known)
    {
        Vassals.Add(Family);
    }
    // The right is used up once the family serves, and it is removed even if the vassal was
    // already listed. Only this side of the bond is written; the vassal's Overlord is not touched.
    RightToVassalize.RemoveAll([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get(true) == Family; });
}

void UFamilyBase::RemoveVassal(UFamilyBase* Family)
{
    if (!Family)
    {
        return;
    }
    // A family being destroyed still has to leave the list.
    Vassals.RemoveAll([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get(true) == Family; });
}
