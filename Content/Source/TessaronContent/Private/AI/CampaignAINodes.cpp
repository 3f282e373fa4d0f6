#include "AI/CampaignAINodes.h"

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
#include "Scripts/WarScripts.h"

namespace
{
bool IsLiveObject(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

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
    if (!UFamilyAIActionNode::GetOtherFiefdoms(Family, false, false, false, PlanClass, nullptr, Others))
    {
        return nullptr;
    }
    AFiefdom* Picked = UFamilyAIActionNode::SelectFiefdomByMode(Family, HomeOf(Family), Others, Mode);
    return Picked ? Picked : UFamilyAIActionNode::SelectFiefdomByMode(Family, HomeOf(Family), Others, EFiefdomSelect::Random);
}

UCampaignFamily* AsCampaignFamily(UFamilyBase* Family)
{
    return Cast<UCampaignFamily>(Family);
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
    return CheckControllerValues(InFamily, UnderLimit) && SelectedCharacter.IsValid() && SelectedOtherCharacter.IsValid();
}

void UCampaignAISendDelegation::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    if (!InFamily || !Delegation)
    {
        return;
    }
    AFiefdom* Target = PickFiefdom(InFamily, Mode, PlanClass);
    UCharacterBase* Host = IsLiveObject(Target) ? Target->GetHeadOfFamily() : nullptr;
    if (!IsLiveObject(Host))
    {
        return;
    }
    TArray<UCharacterBase*> Adults;
    InFamily->GetAdults(Adults, false);
    TArray<UCharacterBase*> Senders;
    for (UCharacterBase* Adult : Adults)
    {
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
    Return = InData && static_cast<UObject*>(InData) == static_cast<UObject*>(Delegation) ? 1.f : 0.f;
}

// --- Marriages -----------------------------------------------------------------------------------

bool UCampaignAIArrangeMarriage::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    return SelectedCharacter.IsValid() && SelectedOtherCharacter.IsValid();
}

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
    if (!Member || !Partner || !InFamily->AddArrangeableMarriage(Member, Partner, DaysToArrange))
    {
        return;
    }
    TArray<URelationData*> Loaded;
    UTessaron_AssetManager::GetAllLoadedRelations(Loaded);
    for (URelationData* Data : Loaded)
    {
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
    SetSelectedFamily(nullptr);
    TArray<UFamilyBase*> Others;
    if (!InFamily || !InFamily->GetOtherFamiliesSortedByRelation(nullptr, Others))
    {
        return;
    }
    for (UFamilyBase* Other : Others)
    {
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
    NewObject<USueForPeaceScript>(this)->OnActivate({InFamily});
}

// --- Spies ---------------------------------------------------------------------------------------

bool UCampaignAIPlaceSpy::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    const UCampaignFamily* Family = AsCampaignFamily(InFamily);
    return Family && !Family->SpyClass.IsNull() && Family->Spies.Num() < Family->MaxSpies && SelectedFiefdom.IsValid();
}

void UCampaignAIPlaceSpy::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    SetSelectedFiefdom(InFamily ? PickFiefdom(InFamily, EFiefdomSelect::MyLowestRelationTowardsThem, nullptr) : nullptr, true);
}

void UCampaignAIPlaceSpy::PerformAction_Implementation(UFamilyBase* InFamily)
{
    const UCampaignFamily* Family = AsCampaignFamily(InFamily);
    AFiefdom* Seat = SelectedFiefdom.Get();
    if (Family && Seat)
    {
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
    OutHead = nullptr;
    for (USpyBase* Spy : Family->Spies)
    {
        if (!IsLiveObject(Spy) || Spy->GetSpyActivity() != ESpyActivity::NotAssigned || Spy->DetectionStatus == ESpyDetectionStatus::Spy_Caught)
        {
            continue;
        }
        AFiefdom* Seat = Spy->Fiefdom.Get();
        UFamilyBase* Owner = IsLiveObject(Seat) ? Seat->OwnerFamilyBase.Get() : nullptr;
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
    return Family && !Family->IntrigueActions.IsEmpty() && IdleSpy(Family, Head);
}

void UCampaignAISpyAction::PerformAction_Implementation(UFamilyBase* InFamily)
{
    const UCampaignFamily* Family = AsCampaignFamily(InFamily);
    UCharacterBase* Head = nullptr;
    USpyBase* Spy = Family ? IdleSpy(Family, Head) : nullptr;
    UIntrigueAction* Action = Spy ? Family->IntrigueActions[FMath::RandHelper(Family->IntrigueActions.Num())] : nullptr;
    if (!Action)
    {
        return;
    }
    FTimedIntrigue Timed;
    Timed.IntrigueAction = Action;
    Timed.OpposingCharacter = Head;
    Timed.StartTime = Action->StartTime;
    Timed.Target = Spy->Fiefdom.Get();
    Spy->SetTimedIntrigue(Timed);
}

// --- Plans ---------------------------------------------------------------------------------------

bool UCampaignAIStartFamilyPlan::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    return InFamily && !InFamily->HasPlanUnderAny(PlanClass) && SelectedFamily.IsValid();
}

void UCampaignAIStartFamilyPlan::PrePerformAction_Implementation(UFamilyBase* InFamily)
{
    AFiefdom* Target = InFamily ? PickFiefdom(InFamily, EFiefdomSelect::MyHighestRelationTowardsThem, nullptr) : nullptr;
    SetSelectedFiefdom(Target, true);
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
        for (int32 Index = 0; Index < Slot->Buildings.Num(); ++Index)
        {
            if (!Slot->BuiltBuildings.Contains(Index) && Slot->GetSettings(Index))
            {
                SetSelectedBuilding(Slot, Slot->Buildings[Index].RowName, false);
                return;
            }
        }
    }
}

void UCampaignAIStartBuildingPlan::PerformAction_Implementation(UFamilyBase* InFamily)
{
    InFamily->CreatePlanWithBuildingTarget(PlanClass, nullptr, SelectedBuilding.Get(), SelectedBuildingID,
                                           EPlanBuildingResources::SetResourcesFromUpdgradeRequirements, true, false);
}

bool UCampaignAIAtWar::IsValidCondition_Implementation(UFamilyBase* InFamily)
{
    return InFamily && !InFamily->GetWars().IsEmpty();
}

void UCampaignTimedPlan::OnStart_Implementation()
{
    if (UFamilyBase* Owner = Family.Get(); Owner && NestedPlanClass)
    {
        Owner->CreatePlanNull(NestedPlanClass, GetClass());
    }
}

void UCampaignTimedPlan::OnUpdate_Implementation()
{
    if (DaysSinceStarted >= Days)
    {
        StopPlan();
    }
}
