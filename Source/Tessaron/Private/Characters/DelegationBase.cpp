/*
 * Holds the general state of a delegation and answers questions about it: who leads it, which
 * person, building or node it is bound for, and whether the player has a part in it. After a load,
 * OnPreRestore comes first and OnPostRestored second, and the latter ends or repairs a delegation
 * whose restored values do not hold up. Cancelling runs through StopDelegation, while other status
 * changes go through SetDelegationStatus, and both notify the hooks near the bottom. References
 * are read again and checked on each query, so a missing object usually shows up as null, false,
 * zero or empty text.
 */
#include "Characters/DelegationBase.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationData.h"
#include "EENM_ChildEvent.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Map/NodeBase.h"
#include "Prompts/NotificationsSystem.h"
#include "MaterialInterface.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/TooltipDecorator.h"
#include "World.h"

namespace
{
// Null comes back for a missing instance, a missing world and a game state of another class alike,
// so callers test a single pointer.
ATessaron_GameState* GameStateOf(const UTessaron_GameInstance* Instance)
{
    const UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    return World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
}

bool IsPlayerFamily(const UFamilyBase* Family)
{
    return IsValid(Family) && Family->bIsPlayer;
}

UFamilyBase* FamilyOf(const UCharacterBase* Character)
{
    return IsValid(Character) ? Character->GetFamily() : nullptr;
}
} // namespace

// The load happens on the calling thread and can block the first time an asset is asked for. A
// reference that was not set gives null without trying to load.
UDelegationData* UDelegationData::LoadDelegationData(const TSoftObjectPtr<UDelegationData>& DelegationData)
{
    return DelegationData.IsNull() ? nullptr : DelegationData.LoadSynchronous();
}

// Sets just the two pointers. The event manager, the notification system and the checks on
// restored values wait for OnPostRestored.
void UDelegationBase::OnPreRestore(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller)
{
    GameInstance = InGameInstance;
    PlayerController = Controller;
}

// The pointers are refreshed before the checks because StopDelegation, which a check may call,
// works through the game instance and the event manager.
void UDelegationBase::OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller)
{
    GameInstance = InGameInstance;
    PlayerController = Controller;
    EventManager = Controller ? Cast<ATessaron_EventManager>(Controller->EventManager.Get()) : nullptr;
    if (ATessaron_GameState* State = GameStateOf(InGameInstance))
    {
        NotificationSystem = State->NotificationsSystem;
    }
    // A save is outside input: what it cannot back is ended or cleared, never followed.
    if (!Stopped && !IsValid(DelegationData))
    {
        if (InGameInstance)
        {
            InGameInstance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, FString::Printf("Restored delegation %s has no data; it ends", *GetName()));
        }
        // A stopped delegation may lack its data, a running one may not. Returning here skips the
        // building check and the event binding, which an ended delegation has no use for.
        StopDelegation(EDelegationStatus::Failed);
        return;
    }
    // The building is looked up while the index still has its restored value, because GetBuilding
    // chooses differently once the index is INDEX_NONE. Valid indices run from 0 to
    // GetNumBuildings() - 1: with three buildings, 2 is kept while 3 or -5 is cleared.
    const UProfessionData* Building = GetBuilding();
    if (BuildingIndex != INDEX_NONE && !(Building && BuildingIndex >= 0 && BuildingIndex < Building->GetNumBuildings()))
    {
        if (InGameInstance)
        {
            InGameInstance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error,
                                             FString::Printf("Restored delegation %s names building %d outside its building's list", *GetName(), BuildingIndex));
        }
        BuildingIndex = INDEX_NONE;
    }
    ATessaron_EventManager* Manager = EventManager.Get();
    // TryTriggerEvents sets the flag when another event is in the way. The binding is made again
    // here so that the waiting event still starts once the manager is free. The day limit needs
    // nothing similar, since DayChanged tries it on each call.
    if (NeedsToTriggerEvent && Manager && !Stopped)
    {
        Manager->OnActiveEventRemoved.AddUniqueDynamic(this, &UDelegationBase::DoTriggerEvent);
    }
}

// A custom title wins over both names in the data. The name for other families is used only when
// the sender is not the player and that text is filled in; otherwise the ordinary name serves
// everyone.
FText UDelegationBase::GetTitle() const
{
    if (!IsValid(DelegationData))
    {
        return FText();
    }
    if (!CustomTitle.IsEmpty())
    {
        return CustomTitle;
    }
    if (IsPlayerDelegation() || DelegationData->NameIfNotPlayer.Text.IsEmpty())
    {
        return DelegationData->Name.Text;
    }
    return DelegationData->NameIfNotPlayer.Text;
}

FText UDelegationBase::GetDescription() const
{
    return IsValid(DelegationData) ? DelegationData->Description.Text : FText();
}

UMaterialInterface* UDelegationBase::GetIcon() const
{
    return IsValid(DelegationData) ? DelegationData->Icon.LoadSynchronous() : nullptr;
}

// A set BuildingIndex points into BuildingData, so that building is returned directly. Without an
// index the target person decides: first the building assigned to them, then the castle at their
// family's seat. BuildingData is the last resort and may itself be null.
UProfessionData* UDelegationBase::GetBuilding() const
{
    UProfessionData* Target = BuildingData.Get();
    if (BuildingIndex != -1 && IsValid(Target))
    {
        return Target;
    }
    if (const UCharacterBase* Other = OtherCharacter.Get(); IsValid(Other))
    {
        if (UProfessionData* Assigned = Other->GetAssignedBuilding(); IsValid(Assigned))
        {
            return Assigned;
        }
        const UFamilyBase* Family = Other->GetFamily();
        const AFiefdom* Seat = Family ? Family->Fiefdom.Get() : nullptr;
        if (UCastleData* Castle = IsValid(Seat) ? Seat->GetCastle() : nullptr)
        {
            return Castle;
        }
    }
    return Target;
}

// A hidden location overrides every other destination. CheckOtherCharacter compares the current
// node with this result to decide whether the delegation has arrived, so a change here also
// changes when arrival is reported.
ANodeBase* UDelegationBase::GetTravellingTarget() const
{
    if (ALocationBase* Hidden = HiddenLocation.Get(); IsValid(Hidden))
    {
        return Hidden;
    }
    if (!IsCharacterDelegation)
    {
        return GetBuildingLocation();
    }
    const UCharacterBase* Other = OtherCharacter.Get();
    // Where the target person may be swapped for a relative or the regent, the journey goes to the
    // family's seat, as a substitute can be met there. Otherwise the destination is wherever the
    // person stands now, so it moves when they move.
    if (IsValid(DelegationData) && (DelegationData->CanChangeTargetCharacter || DelegationData->CanChangeTargetCharacterToRegentOnly))
    {
        const UFamilyBase* Family = FamilyOf(Other);
        return Family ? Family->Fiefdom.Get() : nullptr;
    }
    return IsValid(Other) ? Other->CurrentNode.Get() : nullptr;
}

ANodeBase* UDelegationBase::GetCurrentLocation() const
{
    return CurrentNode.Get();
}

UCaravanBase* UDelegationBase::GetCaravan() const
{
    return Caravan.Get();
}

bool UDelegationBase::DelegationHasBuilding(UProfessionData* InBuilding) const
{
    return InBuilding && BuildingData.Get() == InBuilding;
}

bool UDelegationBase::DelegationHasCharacter(UCharacterBase* InCharacter) const
{
    return InCharacter && CharacterBase.Get() == InCharacter;
}

bool UDelegationBase::HasCharacter() const
{
    return IsValid(CharacterBase.Get());
}

bool UDelegationBase::DelegationHasOther(UCharacterBase* InCharacter) const
{
    return InCharacter && OtherCharacter.Get() == InCharacter;
}

// Zero stands for an even balance as well as for no war or no family, so the result alone does not
// prove that a war exists.
float UDelegationBase::DelegationGetWarScore(UCharacterBase* InCharacter) const
{
    const UWarBase* War = WarBase.Get();
    UFamilyBase* Family = FamilyOf(InCharacter);
    return IsValid(War) && Family ? static_cast<float>(War->GetBalanceFor(Family)) : 0.f;
}

void UDelegationBase::SetWarBase(UWarBase* InWarBase)
{
    WarBase = InWarBase;
}

// The first team of the war counts as the attacker and the second, tested in
// DelegationWarIsDefender, as the defender. Without a war both answer false.
bool UDelegationBase::DelegationWarIsAttacker(UCharacterBase* InCharacter) const
{
    const UWarBase* War = WarBase.Get();
    return IsValid(War) && War->IsTeam1(FamilyOf(InCharacter));
}

bool UDelegationBase::DelegationWarIsDefender(UCharacterBase* InCharacter) const
{
    const UWarBase* War = WarBase.Get();
    return IsValid(War) && War->IsTeam2(FamilyOf(InCharacter));
}

bool UDelegationBase::IsPlayerDelegation() const
{
    return IsPlayerFamily(FamilyBase.Get());
}

bool UDelegationBase::GetIsPlayerInvolved() const
{
    // A building's owner stands in the target family of a delegation to a building.
    return IsPlayerDelegation() || IsPlayerFamily(FamilyOf(OtherCharacter.Get())) ||
           (!IsCharacterDelegation && IsPlayerFamily(OtherFamilyBase.Get())) || IsPlayerFamily(FamilyOf(ThirdCharacter.Get()));
}

// The target person is returned only when the player takes part without being the sender. If the
// player is not involved at all, the leader is returned, so check GetIsPlayerInvolved before
// relying on the answer.
UCharacterBase* UDelegationBase::GetPlayerCharacter() const
{
    return GetIsPlayerInvolved() && !IsPlayerDelegation() ? OtherCharacter.Get() : CharacterBase.Get();
}

// Uses the same condition as GetPlayerCharacter with the results exchanged, so the two must be
// changed together or both could name the same person.
UCharacterBase* UDelegationBase::GetNonPlayerCharacter() const
{
    return GetIsPlayerInvolved() && !IsPlayerDelegation() ? CharacterBase.Get() : OtherCharacter.Get();
}

// Gives null for a family that is neither sender nor target, and also when sender and target are
// the same family, because then nobody stands opposite.
UFamilyBase* UDelegationBase::GetOpposingFamily(UFamilyBase* InFamily) const
{
    UFamilyBase* Sender = FamilyBase.Get();
    UFamilyBase* Target = OtherFamilyBase.Get();
    if (InFamily && InFamily == Sender && Target && Target != Sender)
    {
        return Target;
    }
    if (InFamily && InFamily == Target && Sender && Sender != Target)
    {
        return Sender;
    }
    return nullptr;
}

// Looks among InFamily's delegations of the given kind for one whose target is this delegation's
// leader, that is, one coming the other way. The first match is returned; without a leader nothing
// matches.
UDelegationBase* UDelegationBase::GetOtherDelegation(UFamilyBase* InFamily, UDelegationData* InDelegation) const
{
    const UCharacterBase* Leader = CharacterBase.Get();
    if (!IsValid(InFamily) || !IsValid(InDelegation))
    {
        return nullptr;
    }
    TArray<UDelegationBase*> OfKind;
    InFamily->GetDelegations(InDelegation, OfKind);
    UDelegationBase* const* Found =
        OfKind.FindByPredicate([Leader](const UDelegationBase* Delegation) { return Leader && Delegation->OtherCharacter.Get() == Leader; });
    return Found ? *Found : nullptr;
}

// The current day counts as waited, hence the added one: with WaitingTime at 2 the answer is
// already true for 3 days. Travelling or being at the target is not waiting.
bool UDelegationBase::HasWaitedFor(int32 Days) const
{
    const UCaravanBase* Carrier = Caravan.Get();
    const bool Travelling = IsValid(Carrier) && Carrier->IsTravelling();
    return !Travelling && !InTargetBuilding && WaitingTime + 1 >= Days;
}

// Three things can forbid cancelling, tested in turn: the kind of delegation, a ban by the main
// family and an event that is still active.
bool UDelegationBase::CanCancelDelegation() const
{
    if (!IsValid(DelegationData) || !DelegationData->AllowCancelling)
    {
        return false;
    }
    if (DisallowCancelByMainFamily)
    {
        const ATessaron_GameState* State = GameStateOf(GameInstance.Get());
        const int32 Today = State ? State->GetTotalDays() : 0;
        // The ban lifts on the end date itself: with an end at day 40 it holds on day 39 and is
        // gone on day 40. A ban without an end date stays, and without a game state today counts
        // as day 0.
        if (!HasDisallowEndDate || Today < DisallowEndDate.DateInDays)
        {
            return false;
        }
    }
    const AStrategyPlayerController* Controller = PlayerController.Get();
    const AEENM_EventManager* Manager = EventManager.Get();
    if (!Manager && Controller)
    {
        Manager = Controller->EventManager.Get();
    }
    // An open event may still refer to this delegation, so cancelling waits until the list is
    // empty. Having no manager does not block it.
    return !Manager || Manager->ActiveEvents.IsEmpty();
}

void UDelegationBase::CancelDelegation()
{
    // A delegation that has already stopped yields a null instance here, which keeps a repeated
    // cancel out of the statistics.
    if (UTessaron_GameInstance* Instance = Stopped ? nullptr : GameInstance.Get())
    {
        ++Instance->DelegationStatistics.Cancellations;
    }
    OnCancelled();
    StopDelegation(EDelegationStatus::Failed);
}

// Setting the same status again does nothing, so a result is not reported twice. The new status is
// stored before the game state and the hook are called, and both can already read it.
void UDelegationBase::SetDelegationStatus(EDelegationStatus InStatus)
{
    if (InStatus == Status)
    {
        return;
    }
    Status = InStatus;
    if (IsPlayerDelegation() && InStatus != EDelegationStatus::Undetermined)
    {
        if (ATessaron_GameState* State = GameStateOf(GameInstance.Get()))
        {
            // Only Success is passed on as a success; any other decided status counts as a failed
            // result.
            State->AddPlayerDelegationResult(DelegationData, OtherFamilyBase.Get(), InStatus == EDelegationStatus::Success);
        }
    }
    OnStatusChanged(Status);
}

bool UDelegationBase::RemoveCharacter()
{
    UCharacterBase* Leader = CharacterBase.Get();
    if (!IsValid(Leader))
    {
        return false;
    }
    if (UFamilyBase* Sender = FamilyBase.Get())
    {
        Sender->AddDelegation(this);
    }
    Leader->ClearAllEvents(this);
    Leader->LeaveDelegation();
    // The reference is cleared before the hook and the broadcast, so listeners already find
    // HasCharacter false. Event targets and statistics can still name a person through
    // GetLeaderOrStartingLeader.
    CharacterBase.Reset();
    OnCharacterRemoved();
    ValuesChanged.Broadcast();
    return true;
}

// Does nothing until the delegation stands at a node and has a family. The AI step gets false
// because no day has passed.
void UDelegationBase::UpdateSettings()
{
    if (IsValid(CurrentNode.Get()) && IsValid(FamilyBase.Get()))
    {
        OnUpdateSettings();
        OnRunAI(false);
    }
}

// A started trade also marks the delegation as started, which DayChanged requires before it counts
// active days.
void UDelegationBase::MarkTradeStarted()
{
    TradeStarted = true;
    HasStarted = true;
}

// Removes the listeners that belong to Object from ValuesChanged and leaves those of other objects
// bound.
void UDelegationBase::ClearAllEvents(UObject* Object)
{
    ValuesChanged.RemoveAll(Object);
}

bool UDelegationBase::AddChildEvent_Implementation(UEENM_ChildEvent* InEvent)
{
    if (!IsValid(InEvent))
    {
        return false;
    }
    ChildEvents.Add(InEvent);
    return true;
}

FText UDelegationBase::GetTargetTitle_Implementation()
{
    if (!IsValid(DelegationData))
    {
        return FText();
    }
    return UTooltipDecorator::CreateCustomTooltipDecoratorText(NAME_None, DelegationData->Name.Text, DelegationData->Description.Text);
}

// Empty defaults let the calling code run these hooks without asking whether an override exists.
// Their timing matters to overrides: OnEnded, for example, runs when Stopped is already set but
// the leader has not yet left.
void UDelegationBase::OnCancelled_Implementation() {}
void UDelegationBase::OnCharacterRemoved_Implementation() {}
void UDelegationBase::OnCharacterValuesChanged_Implementation() {}
void UDelegationBase::OnDayChanged_Implementation() {}
void UDelegationBase::OnDayLimitReached_Implementation() {}
void UDelegationBase::OnEnded_Implementation() {}
void UDelegationBase::OnLeftHome_Implementation() {}
void UDelegationBase::OnLeftTarget_Implementation() {}
void UDelegationBase::OnReachedHome_Implementation() {}
void UDelegationBase::OnReachedTarget_Implementation() {}
void UDelegationBase::OnReachedTargetBuilding_Implementation() {}
void UDelegationBase::OnRunAI_Implementation(bool DayChanged) {}
void UDelegationBase::OnStarted_Implementation() {}
void UDelegationBase::OnStartedTravelling_Implementation() {}
void UDelegationBase::OnStatusChanged_Implementation(EDelegationStatus InStatus) {}
void UDelegationBase::OnTriggerEvent_Implementation() {}
void UDelegationBase::OnUpdateSettings_Implementation() {}
void UDelegationBase::OnWaitingForOtherCharacter_Implementation() {}

// Unlike the hooks above this default has an effect, so an override that skips it leaves
// HasStarted unset and DaysActive at its old value.
void UDelegationBase::MarkStarted_Implementation()
{
    HasStarted = true;
}
