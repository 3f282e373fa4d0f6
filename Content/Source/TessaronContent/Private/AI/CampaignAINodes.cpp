/*
 * Carries out an AI family's campaign decisions: delegations, marriages, wars, armies, spies,
 * buildings and plans. Most actions choose their targets in PrePerformAction, test the stored
 * picks in GetCanPerformAction and use them in PerformAction, so the steps depend on that order.
 * Suing for peace, raising an army and giving a spy work store nothing and read the family's state
 * afresh in each step. Plans link actions over time: one action opens a plan for a building, and
 * another starts the construction and stops the plan once the seat can pay.
 */
#include "AI/CampaignAINodes.h"

#include "Characters/CampaignTradeDelegation.h"
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationData.h"
#include "Characters/IntrigueAction.h"
#include "Characters/SpyBase.h"
#include "Families/CampaignFamily.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/MapManager.h"
#include "Scripts/EconomyScripts.h"
#include "Scripts/WarScripts.h"
#include "Strategy/StrategyPlayerController.h"

namespace
{
bool IsLiveObject(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// A family without a live seat is measured from the world origin, so distance-based picks still
// get a point to start from. The family itself must not be null.
FVector HomeOf(const UFamilyBase* Family)
{
    const AFiefdom* Home = Family->Fiefdom.Get();
    return IsLiveObject(Home) ? Home->GetActorLocation() : FVector::ZeroVector;
}

// Alive, grown, not elderly, neither married nor promised, and with no arrangement pending.
bool IsFreeToMarry(const UCharacterBase* Character)
{
    return IsLiveObject(Character) && !Character->Dead && Character->IsAdultOrMiddleAged() && !Character->IsMarried() && !Character->IsBetrothed();
}

// The fiefdom Mode picks among the other fiefdoms; a random one when the mode finds none.
AFiefdom* PickFiefdom(UFamilyBase* Family, EFiefdomSelect Mode, TSubclassOf<UObject> PlanClass)
{
    TArray<AFiefdom*> Others;
    // A false return means there is no other fiefdom to choose from, and callers see that as a
    // null pick.
    if (!UFamilyAIActionNode::GetOtherFiefdoms(Family, false, false, false, PlanClass, nullptr, Others))
    {
        return nullptr;
    }
    AFiefdom* Picked = UFamilyAIActionNode::SelectFiefdomByMode(Family, HomeOf(Family), Others, Mode);
    return Picked ? Picked : UFamilyAIActionNode::SelectFiefdomByMode(Family, HomeOf(Family), Others, EFiefdomSelect::Random);
}

// The cast gives null for a null family as well as for one of another class, so callers need only
// one test.
UCampaignFamily* AsCampaignFamily(UFamilyBase* Family)
{
    return Cast<UCampaignFamily>(Family);
}

// The adults at home who may go on the delegation to the location.
TArray<UCharacterBase*> EnvoysFor(UFamilyBase* Family, UDelegationData* Kind, ALocationBase* Target)
{
    TArray<UCharacterBase*> Adults;
    Family->GetAdults(Adults, false);
    // Being at home is tested apart from the right to go, and the answer holds for this kind and
    // this location only, so the list cannot be reused for another target.
    Adults.RemoveAll([Kind, Target](UCharacterBase* Adult) {
        return !IsLiveObject(Adult) || Adult->Dead || !Adult->IsAtHome() ||
               Adult->GetCanSendToDelegation(Kind, Target, false) != ECanSendToDelegation::CanSend;
    });
    return Adults;
}

// Plans and selections name a row, while BuiltBuildings, CanBeUnlocked and StartUpdating work with
// its index; this turns one into the other. An unknown name gives INDEX_NONE.
int32 RowIndexOf(const UProfessionData* Building, FName RowName)
{
    for (int32 Index = 0; Index < Building->Buildings.Num(); ++Index)
    {
        if (Building->Buildings[Index].RowName == RowName)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

// The first row of the building not built yet that the seat can pay for now.
int32 FirstAffordableRow(const UProfessionData* Building)
{
    for (int32 Index = 0; Index < Building->Buildings.Num(); ++Index)
    {
        // BuiltBuildings holds indices, not names. With rows 0, 1 and 2 and only 0 built, row 1 is
        // tried first, and row 2 is reached only if 1 cannot be unlocked now.
        if (!Building->BuiltBuildings.Contains(Index) && Building->CanBeUnlocked(Index, true, true, false))
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

// A missing seat counts as busy. Callers can thus stop on one test and use the seat afterwards
// without another null check.
bool IsBuildingAt(const AFiefdom* Seat)
{
    return !IsLiveObject(Seat) || Seat->IsBuilding();
}

// A construction advances with the hands in its slot: a new one takes some from the seat's others.
bool StartConstruction(UProfessionData* Building, FName RowName)
{
    // A refused start returns before any hands are moved, so the seat's other work keeps its
    // people.
    if (!Building->StartUpdating(RowIndexOf(Building, RowName)))
    {
        return false;
    }
    if (ALocationBase* Location = Building->CachedLocation.Get(); IsLiveObject(Location))
    {
        UStartConstructionScript::StaffEmptySlots(*Location);
    }
    return true;
}
} // namespace

// --- Delegations ---------------------------------------------------------------------------------

bool UCampaignAISendDelegation::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    // The month's count is the family's variable that the send actions raise after acting.
    FControllerVariableChecker UnderLimit;
    UnderLimit.Variable = "AIDelegationsThisMonth";
    UnderLimit.Method = EUtilityAI_Method::Smaller;
    UnderLimit.Value = MaxPerMonth;
    // The monthly limit is tested along with both picks, so a full month blocks the sending even
    // when a sender and a host were found.
    return CheckControllerValues(InFamily, UnderLimit) && SelectedCharacter.IsValid() && SelectedOtherCharacter.IsValid();
}

// Works backwards from the target: fiefdom, then host, then sender, because the right to send is
// tested against the actual host. The three picks are stored together at the end, so a search that
// fails halfway stores none of them.
void UCampaignAISendDelegation::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    if (!InFamily || !Delegation)
    {
        return;
    }
    AFiefdom* Target = PickFiefdom(InFamily, Mode, PlanClass);
    // The head of the target family is the default host. A marriage proposal replaces him below,
    // possibly with null when no member qualifies, and the test after it then ends the step.
    UCharacterBase* Host = IsLiveObject(Target) ? Target->GetHeadOfFamily() : nullptr;
    // A proposal goes to a member free to marry rather than to the head.
    if (const UFamilyBase* Owner = IsLiveObject(Target) ? Target->OwnerFamilyBase.Get() : nullptr; Delegation->IsMarriageProposal && IsLiveObject(Owner))
    {
        TArray<UCharacterBase*> Members;
        Owner->GetFamilyMembers(Members);
        Members.RemoveAll([this](const UCharacterBase* Member) { return !IsLiveObject(Member) || Member->Dead || !Member->CanMarryForDelegation(Delegation); });
        Host = SelectBestCharacter(Members, true);
    }
    if (!IsLiveObject(Host))
    {
        return;
    }
    TArray<UCharacterBase*> Adults;
    InFamily->GetAdults(Adults, false);
    TArray<UCharacterBase*> Senders;
    for (UCharacterBase* Adult : Adults)
    {
        // Asks about this very host, so the senders can only be gathered once the host is known.
        if (IsLiveObject(Adult) && !Adult->Dead && Adult->IsAtHome() &&
            Adult->GetCanSendToDelegationWithOther(Delegation, Host, true) == ECanSendToDelegation::CanSend)
        {
            Senders.Add(Adult);
        }
    }
    if (UCharacterBase* Sender = SelectBestCharacter(Senders, false))
    {
        SetSelectedCharacter(Sender, false);
        SetSelectedOtherCharacter(Host, true);
        SetSelectedFiefdom(Target, false);
    }
}

void UCampaignAISendDelegation::PerformAction_Implementation(UFamilyBase* InFamily)
{
    UCharacterBase* Sender = SelectedCharacter.Get();
    UCharacterBase* Host = SelectedOtherCharacter.Get();
    // A delegation that could not be sent leaves the plan unmarked, so the action does not count
    // as done for it.
    if (!Sender || !Host || !Sender->SendDelegationToCharacter(Host, Delegation, nullptr, nullptr, true))
    {
        return;
    }
    if (PlanClass)
    {
        InFamily->MarkActionDoneByPlan(PlanClass, this);
    }
}

int32 UCampaignAISendDelegation::GetCharacterScore_Implementation(UCharacterBase* InCharacter, bool IsOtherCharacter)
{
    // The head stays home while another adult can go.
    return InCharacter && InCharacter->IsHeadOfTheFamily() ? 1 : 2;
}

void UCampaignAISendDelegation::IsDelegationKind(UObject* InController, UDataAsset* InData, float& Return)
{
    // Data is compared by identity, and the answer is a number, 1 for a match and 0 otherwise.
    // Testing InData first keeps a null from matching an unset Delegation.
    Return = InData && static_cast<UObject*>(InData) == static_cast<UObject*>(Delegation) ? 1.f : 0.f;
}

bool UCampaignAISendToHiddenLocation::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    return SelectedCharacter.IsValid() && SelectedHiddenLocation.IsValid();
}

void UCampaignAISendToHiddenLocation::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    // The map is reached through the family's controller, so a family without one gets no pick.
    const AStrategyPlayerController* Controller = InFamily ? InFamily->Controller.Get() : nullptr;
    const AMapManager* Map = Controller ? Controller->MapManager.Get() : nullptr;
    if (!Delegation || !IsLiveObject(Map))
    {
        return;
    }
    AHiddenLocation* Place = Map->GetClosestHiddenLocation(HomeOf(InFamily), Tags, 0.f);
    if (!IsLiveObject(Place))
    {
        return;
    }
    // The place is found first because an envoy's right to go is tested against it. Both are
    // stored together or not at all.
    if (UCharacterBase* Envoy = SelectBestCharacter(EnvoysFor(InFamily, Delegation, Place), false))
    {
        SetSelectedCharacter(Envoy, false);
        SetSelectedHiddenLocation(Place);
    }
}

void UCampaignAISendToHiddenLocation::PerformAction_Implementation(UFamilyBase* InFamily)
{
    UCharacterBase* Envoy = SelectedCharacter.Get();
    AHiddenLocation* Place = SelectedHiddenLocation.Get();
    if (Envoy && Place)
    {
        Envoy->SendDelegationToHiddenLocation(Place, Delegation, true);
    }
}

bool UCampaignAIOfferSurplus::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    // The fiefdom and resource act as proof that someone would take the surplus; PerformAction
    // passes on only the envoy and the kind.
    return SelectedCharacter.IsValid() && SelectedFiefdom.IsValid() && SelectedResource;
}

// Narrows down from what the seat has too much of, through the other fiefdoms in order of
// relation, to the first one that would take some of it. Picks are stored only when an envoy for
// that fiefdom also has a deal.
void UCampaignAIOfferSurplus::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    AFiefdom* Home = InFamily ? InFamily->Fiefdom.Get() : nullptr;
    TArray<UResourceData*> Surplus;
    TArray<AFiefdom*> Others;
    if (!Delegation || !IsLiveObject(Home) || !Home->GetResourcesSurplus(Surplus, false) ||
        !GetOtherFiefdoms(InFamily, false, false, false, nullptr, nullptr, Others))
    {
        return;
    }
    TArray<AFiefdom*> ByRelation;
    SortByRelation(InFamily, Others, ByRelation);
    for (AFiefdom* Other : ByRelation)
    {
        TArray<UResourceData*> Give;
        // A fiefdom that would take nothing is passed over. After a true return the first entry of
        // Give is used as the resource, so the list is relied on to hold at least one.
        if (!GetResourcesToGive(Other, Surplus, Give))
        {
            continue;
        }
        // The trade kind picks its own partner; the envoy goes only when it finds a deal.
        UCharacterBase* Envoy = SelectBestCharacter(EnvoysFor(InFamily, Delegation, Other), false);
        if (Envoy && UCampaignTradeDelegation::HasDealForAI(Envoy, Delegation))
        {
            SetSelectedCharacter(Envoy, false);
            SetSelectedFiefdom(Other, true);
            SetSelectedResource(Give[0]);
        }
        // The search ends at the first fiefdom that would take something, whether or not an envoy
        // could be stored for it; those further down the order are not tried.
        return;
    }
}

void UCampaignAIOfferSurplus::PerformAction_Implementation(UFamilyBase* InFamily)
{
    if (UCharacterBase* Envoy = SelectedCharacter.Get())
    {
        UCampaignTradeDelegation::SendForAI(Envoy, Delegation);
    }
}

// --- Marriages -----------------------------------------------------------------------------------

bool UCampaignAIArrangeMarriage::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    return SelectedCharacter.IsValid() && SelectedOtherCharacter.IsValid();
}

// The family's own member is chosen first, since the partner's gender is tested against that
// member. Only then come the other family and its free adults.
void UCampaignAIArrangeMarriage::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    if (!InFamily)
    {
        return;
    }
    TArray<UCharacterBase*> Own;
    InFamily->GetAdults(Own, true);
    Own.RemoveAll([](const UCharacterBase* Member) { return !IsFreeToMarry(Member); });
    UCharacterBase* Member = SelectBestCharacter(Own, false);
    // Without a member there is no target either, so the single test on the other family below
    // covers both failures.
    AFiefdom* Target = Member ? PickFiefdom(InFamily, EFiefdomSelect::MyHighestRelationTowardsThem, nullptr) : nullptr;
    UFamilyBase* Other = IsLiveObject(Target) ? Target->OwnerFamilyBase.Get() : nullptr;
    if (!IsLiveObject(Other) || Other->GetFamilyType() != EFamilyType::Normal)
    {
        return;
    }
    TArray<UCharacterBase*> Theirs;
    Other->GetAdults(Theirs, true);
    Theirs.RemoveAll([Member](const UCharacterBase* Partner) { return !IsFreeToMarry(Partner) || !Partner->IsOppositeGender(Member); });
    if (UCharacterBase* Partner = SelectBestCharacter(Theirs, true))
    {
        SetSelectedCharacter(Member, false);
        SetSelectedOtherCharacter(Partner, true);
    }
}

void UCampaignAIArrangeMarriage::PerformAction_Implementation(UFamilyBase* InFamily)
{
    UCharacterBase* Member = SelectedCharacter.Get();
    UCharacterBase* Partner = SelectedOtherCharacter.Get();
    // The betrothal is created only once the family has accepted the arrangement, so a refusal
    // leaves no relation between the two.
    if (!Member || !Partner || !InFamily->AddArrangeableMarriage(Member, Partner, DaysToArrange))
    {
        return;
    }
    TArray<URelationData*> Loaded;
    UTessaron_AssetManager::GetAllLoadedRelations(Loaded);
    for (URelationData* Data : Loaded)
    {
        // The first shared betrothal entry in the list supplies the relation, and the break keeps
        // the couple from getting a second one if more entries match.
        if (Data && Data->Type == ERelationType::Betrothed && Data->Shared)
        {
            InFamily->GameInstance->CreateRelation(Data, {Member, Partner}, 0, 0, nullptr);
            break;
        }
    }
}

// --- War and peace -------------------------------------------------------------------------------

bool UCampaignAIDeclareWar::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    return SelectedFamily.IsValid();
}

void UCampaignAIDeclareWar::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    // Cleared first, so that a search without a result leaves nothing selected and
    // GetCanPerformAction does not go by an earlier target.
    SetSelectedFamily(nullptr);
    TArray<UFamilyBase*> Others;
    if (!InFamily || !InFamily->GetOtherFamiliesSortedByRelation(nullptr, Others))
    {
        return;
    }
    for (UFamilyBase* Other : Others)
    {
        // Takes the first family in the sorted order that is not already an enemy and against whom
        // this type of war is allowed.
        if (!InFamily->IsInAWarWith(Other) && InFamily->CanDeclareWarWith(Other, WarType))
        {
            SetSelectedFamily(Other);
            return;
        }
    }
}

void UCampaignAIDeclareWar::PerformAction_Implementation(UFamilyBase* InFamily)
{
    if (UFamilyBase* Target = SelectedFamily.Get())
    {
        InFamily->DeclareWar(Target, WarType, 0.f);
    }
}

bool UCampaignAISueForPeace::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    // A null family is given an empty list of wars, so it falls through to false. One war that can
    // be ended is enough.
    for (const UWarBase* War : InFamily ? InFamily->GetWars() : TArray<UWarBase*>())
    {
        if (IsLiveObject(War) && War->CanSueForPeace(InFamily))
        {
            return true;
        }
    }
    return false;
}

void UCampaignAISueForPeace::PerformAction_Implementation(UFamilyBase* InFamily)
{
    // The script receives only the family, not the war found by the check.
    NewObject<USueForPeaceScript>(this)->OnActivate({InFamily});
}

bool UCampaignAIRaiseArmy::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    const UCampaignFamily* Family = AsCampaignFamily(InFamily);
    const AFiefdom* Seat = Family ? Family->Fiefdom.Get() : nullptr;
    // The tests run from left to right, and the seat is proven live before it is asked about its
    // army. An army is raised only in wartime, from a seat that has none, and with a garrison
    // table to fill it.
    return Family && Family->GarrisonTable && !Family->GetWars().IsEmpty() && IsLiveObject(Seat) && !Seat->HasArmy() && Family->CanCreateArmy();
}

void UCampaignAIRaiseArmy::PerformAction_Implementation(UFamilyBase* InFamily)
{
    const UCampaignFamily* Family = AsCampaignFamily(InFamily);
    // Nothing is stored between the steps, so the family and its seat are looked up and tested
    // again here.
    if (AFiefdom* Seat = Family ? Family->Fiefdom.Get() : nullptr; IsLiveObject(Seat))
    {
        Seat->CreateArmyInLocation(Family->GarrisonTable);
    }
}

// --- Spies ---------------------------------------------------------------------------------------

bool UCampaignAIPlaceSpy::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    const UCampaignFamily* Family = AsCampaignFamily(InFamily);
    // With MaxSpies at 2, a family with one spy may place another and a family with two may not.
    return Family && !Family->SpyClass.IsNull() && Family->Spies.Num() < Family->MaxSpies && SelectedFiefdom.IsValid();
}

void UCampaignAIPlaceSpy::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    // A failed search passes null on instead of returning early, so the check does not rest on a
    // seat chosen before.
    SetSelectedFiefdom(InFamily ? PickFiefdom(InFamily, EFiefdomSelect::MyLowestRelationTowardsThem, nullptr) : nullptr, true);
}

void UCampaignAIPlaceSpy::PerformAction_Implementation(UFamilyBase* InFamily)
{
    const UCampaignFamily* Family = AsCampaignFamily(InFamily);
    AFiefdom* Seat = SelectedFiefdom.Get();
    if (Family && Seat)
    {
        // The spy has to exist before it can be assigned, so a failed creation ends the action
        // without touching the seat.
        if (USpyBase* Spy = InFamily->CreateSpy(Family->SpyClass))
        {
            Spy->AssignToFiefdom(Seat);
        }
    }
}

namespace
{
// The first idle placed spy outside a caught state, with the head of the seat it watches.
USpyBase* IdleSpy(const UFamilyBase* Family, UCharacterBase*& OutHead)
{
    // Set at once, so the caller has a defined value on the path that returns no spy.
    OutHead = nullptr;
    for (USpyBase* Spy : Family->Spies)
    {
        // NotAssigned here means the spy has no activity. Whether it has been placed is learned
        // from its Fiefdom just below.
        if (!IsLiveObject(Spy) || Spy->GetSpyActivity() != ESpyActivity::NotAssigned || Spy->DetectionStatus == ESpyDetectionStatus::Spy_Caught)
        {
            continue;
        }
        AFiefdom* Seat = Spy->Fiefdom.Get();
        UFamilyBase* Owner = IsLiveObject(Seat) ? Seat->OwnerFamilyBase.Get() : nullptr;
        // A spy sitting in the family's own seat gets no head and is skipped, so the family does
        // not scheme against itself.
        UCharacterBase* Head = IsLiveObject(Owner) && Owner != Family ? Owner->HeadOfFamily.Get() : nullptr;
        if (IsLiveObject(Head))
        {
            OutHead = Head;
            return Spy;
        }
    }
    return nullptr;
}
} // namespace

bool UCampaignAISpyAction::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    const UCampaignFamily* Family = AsCampaignFamily(InFamily);
    UCharacterBase* Head = nullptr;
    // The list must not be empty, because PerformAction indexes it: RandHelper returns 0 for a
    // count of 0, which would read past the end.
    return Family && !Family->IntrigueActions.IsEmpty() && IdleSpy(Family, Head);
}

void UCampaignAISpyAction::PerformAction_Implementation(UFamilyBase* InFamily)
{
    const UCampaignFamily* Family = AsCampaignFamily(InFamily);
    UCharacterBase* Head = nullptr;
    // The check keeps no result, so the spy is searched for again, this time also for the head it
    // will work against.
    USpyBase* Spy = Family ? IdleSpy(Family, Head) : nullptr;
    // Draws evenly over the list: with three actions the index is 0, 1 or 2. The chosen entry can
    // still be null, which the next test catches.
    UIntrigueAction* Action = Spy ? Family->IntrigueActions[FMath::RandHelper(Family->IntrigueActions.Num())] : nullptr;
    if (!Action)
    {
        return;
    }
    FTimedIntrigue Timed;
    Timed.IntrigueAction = Action;
    Timed.OpposingCharacter = Head;
    Timed.StartTime = Action->StartTime;
    // The fiefdom is the one IdleSpy has just proven live, and it belongs to the family whose head
    // was set as the opponent.
    Timed.Target = Spy->Fiefdom.Get();
    Spy->SetTimedIntrigue(Timed);
}

// --- Plans ---------------------------------------------------------------------------------------

bool UCampaignAIStartFamilyPlan::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    // An existing plan that HasPlanUnderAny finds for the class blocks a second one.
    return InFamily && !InFamily->HasPlanUnderAny(PlanClass) && SelectedFamily.IsValid();
}

void UCampaignAIStartFamilyPlan::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    AFiefdom* Target = InFamily ? PickFiefdom(InFamily, EFiefdomSelect::MyHighestRelationTowardsThem, nullptr) : nullptr;
    SetSelectedFiefdom(Target, true);
    // The check and PerformAction read SelectedFamily rather than the fiefdom, so without a target
    // the family has to be cleared as well.
    if (!Target)
    {
        SetSelectedFamily(nullptr);
    }
}

void UCampaignAIStartFamilyPlan::PerformAction_Implementation(UFamilyBase* InFamily)
{
    InFamily->CreatePlanWithFamilyTarget(PlanClass, nullptr, SelectedFamily.Get());
}

bool UCampaignAIStartBuildingPlan::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    return InFamily && !InFamily->HasPlanUnderAny(PlanClass) && SelectedBuilding.IsValid();
}

void UCampaignAIStartBuildingPlan::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    AFiefdom* Home = InFamily ? InFamily->Fiefdom.Get() : nullptr;
    if (!IsLiveObject(Home))
    {
        return;
    }
    TArray<UProfessionData*> Slots;
    Home->GetProfessionsCallable(Slots, true, false, false);
    for (UProfessionData* Slot : Slots)
    {
        // The first row that qualifies in the first slot that has one ends the search, so the
        // order of slots and rows decides what is built.
        for (int32 Index = 0; Index < Slot->Buildings.Num(); ++Index)
        {
            // A row the seat may build once it can pay: the plan saves up for it.
            if (Slot->CanBeUnlocked(Index, false, false, false))
            {
                SetSelectedBuilding(Slot, Slot->Buildings[Index].RowName, false);
                return;
            }
        }
    }
}

void UCampaignAIStartBuildingPlan::PerformAction_Implementation(UFamilyBase* InFamily)
{
    // The row is handed over by name. UCampaignAIBuildPlannedBuilding later reads the plan's
    // BuildingID and turns it back into an index with RowIndexOf.
    InFamily->CreatePlanWithBuildingTarget(PlanClass, nullptr, SelectedBuilding.Get(), SelectedBuildingID,
                                           EPlanBuildingResources::SetResourcesFromUpdgradeRequirements, true, false);
}

bool UCampaignAIBuildForShortage::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    // The seat is asked again, because a construction may have begun since the building was
    // chosen.
    return InFamily && !IsBuildingAt(InFamily->Fiefdom.Get()) && SelectedBuilding.IsValid() && SelectedResource;
}

void UCampaignAIBuildForShortage::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    AFiefdom* Home = InFamily ? InFamily->Fiefdom.Get() : nullptr;
    TArray<UResourceData*> Shortage;
    // IsBuildingAt is also true for a missing seat, so the test must stand first: it keeps Home
    // from being used when null.
    if (IsBuildingAt(Home) || !Home->GetResourcesShortage(Shortage, false))
    {
        return;
    }
    // Every slot of the seat, so that a shortage can open a new building as well as raise one.
    TArray<UProfessionData*> Candidates;
    Home->GetProfessionsCallable(Candidates, false, false, false);
    UResourceData* Wanted = nullptr;
    UProfessionData* Building = nullptr;
    AFiefdom* Where = nullptr;
    // The last maker of a lacking resource is the one wanted; one the stock cannot pay for
    // gives way to the one before it.
    while (GetBestWantedResources(Home, Candidates, Shortage, Wanted, Building, Where))
    {
        if (const int32 Row = FirstAffordableRow(Building); Row != INDEX_NONE)
        {
            SetSelectedBuilding(Building, Building->Buildings[Row].RowName, false);
            SetSelectedResource(Wanted);
            return;
        }
        // Taking the building out is what changes the next answer; left in, the same unaffordable
        // one would come back and the loop would not end.
        Candidates.Remove(Building);
    }
}

void UCampaignAIBuildForShortage::PerformAction_Implementation(UFamilyBase* InFamily)
{
    if (UProfessionData* Building = SelectedBuilding.Get())
    {
        StartConstruction(Building, SelectedBuildingID);
    }
}

bool UCampaignAIBuildPlannedBuilding::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    // The plan can end between choosing and acting, so it is looked up again alongside the
    // building.
    return InFamily && InFamily->FindPlan(PlanClass) && SelectedBuilding.IsValid();
}

void UCampaignAIBuildPlannedBuilding::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    const UAIPlan* Plan = InFamily ? InFamily->FindPlan(PlanClass) : nullptr;
    UProfessionData* Building = Plan ? InFamily->GetPlanProfession(PlanClass) : nullptr;
    // The cast gives null when the building has no location or one that is not a fiefdom, and
    // IsBuildingAt treats null as busy. Only a building in a live, idle fiefdom gets past this
    // line.
    if (!Building || IsBuildingAt(Cast<AFiefdom>(Building->CachedLocation.Get())))
    {
        return;
    }
    const int32 Row = RowIndexOf(Building, Plan->BuildingID);
    // The row is tested for INDEX_NONE before it is used as an index. Unlike at the start of the
    // plan, the seat must now be able to pay, so the action waits until the savings suffice.
    if (Row != INDEX_NONE && !Building->BuiltBuildings.Contains(Row) && Building->CanBeUnlocked(Row, true, true, false))
    {
        SetSelectedBuilding(Building, Plan->BuildingID, false);
    }
}

void UCampaignAIBuildPlannedBuilding::PerformAction_Implementation(UFamilyBase* InFamily)
{
    UProfessionData* Building = SelectedBuilding.Get();
    UAIPlan* Plan = InFamily->FindPlan(PlanClass);
    // If the construction does not start, the plan is neither marked nor stopped and stays open
    // for another attempt.
    if (!Building || !Plan || !StartConstruction(Building, SelectedBuildingID))
    {
        return;
    }
    // The mark is made through the plan's class, so it comes while the plan is still running;
    // stopping it is the last step.
    InFamily->MarkActionDoneByPlan(PlanClass, this);
    Plan->StopPlan();
}

bool UCampaignAIAtWar::IsValidCondition_Implementation(UFamilyBase* InFamily)
{
    return InFamily && !InFamily->GetWars().IsEmpty();
}

void UCampaignTimedPlan::OnStart_Implementation()
{
    if (UFamilyBase* Owner = Family.Get(); Owner && NestedPlanClass)
    {
        // GetClass gives the concrete class of the running plan, so a derived plan passes its own
        // class, not this base. An unset NestedPlanClass makes a plan that only runs out its time.
        Owner->CreatePlanNull(NestedPlanClass, GetClass());
    }
}

void UCampaignTimedPlan::OnUpdate_Implementation()
{
    // With Days at 30 the plan stops at the first update that finds 30 or more days gone, so an
    // update that skips the exact day still ends it.
    if (DaysSinceStarted >= Days)
    {
        StopPlan();
    }
}
