// A character sets off on a delegation: the three sends, the creation of the running object and a
// second character joining it.
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "AudioStatics.h"
#include "BasicSettings_Utils.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/AnalyticsBridge.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "InputController.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Map/NodeBase.h"
#include "Misc/FatalError.h"
#include "Sound.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// IsValid comes first because it also rejects null, so the pending-kill question is put only to a
// real object.
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// Does nothing for a null character or one without a building. The sends call it only after the
// new delegation has been created and stored, so a refused send leaves the character at its post.
void ReleaseBuildingOf(UCharacterBase* Character)
{
    if (UProfessionData* Building = Character ? Character->GetAssignedBuilding() : nullptr)
    {
        Building->RemoveCharacter();
    }
}

// Looks the value's name up through Unreal's reflection data, so a value added to the enum needs
// no change here.
FString ReasonName(ECanSendToDelegation Reason)
{
    const UEnum* Enum = StaticEnum<ECanSendToDelegation>();
    return Enum ? Enum->GetNameStringByValue(static_cast<int64>(Reason)) : FString("No Enum");
}
} // namespace

// Gathers at most one problem as text, and an empty text means the send may go on. A problem is
// shown in a pop-up and recorded as an error event before false comes back, so callers simply
// return null. Either flag being true switches off the test of the other character: the building
// send passes both as true, the character send passes both as false, and the hidden-location send
// has no other character to test.
bool UCharacterBase::CheckDelegationCanStart(UCharacterBase* InOther, bool BuildingFlag, bool HasBuilding) const
{
    const UFamilyBase* Family = GetFamily();
    const bool Emperor = Family && Family->IsEmperor();
    const ANodeBase* Node = CurrentNode.Get();
    FString Problem;
    // Characters of the emperor's family may set off without a live current node; for everyone
    // else it is required.
    if (!IsLive(Node) && !Emperor)
    {
        Problem = FString::Printf("Character \"%s\" of family \"%s\" has no current location to send a delegation from", *GetName(),
                                  Family ? *Family->GetName() : TEXT("NULL"));
    }
    else if (!BuildingFlag && !HasBuilding && IsLive(InOther) && InOther != this && !InOther->GetAssignedBuilding())
    {
        // Reached only when the other character has no assigned building, so the castle of its
        // family's fiefdom is the remaining place to meet. A missing family, a dead seat and a
        // seat without a castle all count as the same problem.
        const UFamilyBase* OtherFamily = InOther->GetFamily();
        const ALocationBase* Seat = OtherFamily ? OtherFamily->Fiefdom.Get() : nullptr;
        if (!(IsLive(Seat) && Seat->GetCastle()))
        {
            Problem = FString::Printf("Character \"%s\" of family \"%s\" has neither a building nor a castle to be met at", *InOther->GetName(),
                                      OtherFamily ? *OtherFamily->GetName() : TEXT("NULL"));
        }
    }
    if (Problem.IsEmpty())
    {
        return true;
    }
    // A family that lost its seat cannot take part in a delegation: the send is refused, not fatal.
    UBasicSettings_Utils::ShowPopUp(FText::FromString(Problem));
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, Problem);
    }
    return false;
}

// Plays the start sound and records the analytics event only when the delegation belongs to a live
// player family; for others it returns without effect. State serves only for the month count and
// may be null, which is reported as "0".
void UCharacterBase::AnnouncePlayerDelegation(UDelegationBase* InDelegation, const ATessaron_GameState* State) const
{
    const UFamilyBase* Family = InDelegation ? InDelegation->FamilyBase.Get() : nullptr;
    const UDelegationData* Data = InDelegation ? InDelegation->DelegationData : nullptr;
    if (!IsLive(Family) || !Family->bIsPlayer || !Data)
    {
        return;
    }
    // The sound is a soft reference loaded on the spot, so the first use can block. If it is
    // missing or not a sound cue, the analytics event is still recorded.
    if (USoundCue* Sound = Cast<USoundCue>(Data->GetStartSound().LoadSynchronous()))
    {
        FAudioStatics::PlaySound2D(this, Sound, 1.f, 1.f, 0.f);
    }
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        const FString Months = State ? FString::FromInt(State->TotalMonths) : FString("0");
        Instance->RecordStructuredEvent("Delegation", UDelegationData::GetAnalyticsTypeName(Data->DelegationType), Data->Name.Text.ToString(),
                                        {{"cd2", Months}});
    }
}

// Runs every refusal before it changes anything: permission, building, then the shared start
// check. After that it ends the current delegation, converts the caravan, creates the new object,
// stores it and only then gives up the assigned building. Returns null on refusal.
UDelegationBase* UCharacterBase::SendDelegationToBuilding(UProfessionData* InBuilding, UDelegationData* InDelegation, UIncidentBase* InIncident,
                                                          int32 InDurationMultiplier, bool TriggerStartEvent, UCharacterBase* InOverrideOther)
{
    // A dead building gives a null location, which is handed to the permission check as it is and
    // printed as "NULL" in the pop-up.
    ALocationBase* Location = IsLive(InBuilding) ? InBuilding->CachedLocation.Get() : nullptr;
    const ECanSendToDelegation Reason = GetCanSendToDelegation(InDelegation, Location, false);
    if (Reason != ECanSendToDelegation::CanSend)
    {
        UBasicSettings_Utils::ShowPopUp(FText::FromString(FString::Printf("Can't send to delegation type %s in location %s for reason \"%s\"",
                                                                          InDelegation ? *InDelegation->GetName() : TEXT("NULL"),
                                                                          Location ? *Location->GetName() : TEXT("NULL"), *ReasonName(Reason))));
        return nullptr;
    }
    // Still needed after the permission check, which sees only the location and not the building
    // itself.
    if (!IsLive(InBuilding))
    {
        UBasicSettings_Utils::ShowPopUp(FText::FromString(FString::Printf("No building for %s", *InDelegation->GetName())));
        return nullptr;
    }
    if (!CheckDelegationCanStart(InOverrideOther, true, true))
    {
        return nullptr;
    }
    // Ends the old delegation before the caravan is converted, while Delegation still points to
    // it. From here on a failed creation no longer brings the old one back.
    if (UDelegationBase* Current = Delegation.Get(); IsLive(Current))
    {
        Current->StopDelegation(EDelegationStatus::Failed);
    }
    if (UCaravanBase* Riding = Caravan.Get(); IsLive(Riding))
    {
        Riding->ChangeToDelegationCaravan();
    }
    UDelegationBase* Created =
        CreateDelegationData(InBuilding, InOverrideOther, nullptr, InDelegation, InIncident, nullptr, InDurationMultiplier, TriggerStartEvent, true);
    if (!Created)
    {
        LowLevelFatalError("Failed to create a delegation!");
        return nullptr;
    }
    // CreateDelegationData returns the object without assigning this field itself, so each send
    // stores it. That has to happen before RunDailyUpdate, so that the update finds the new
    // delegation.
    Delegation = Created;
    ReleaseBuildingOf(this);
    AnnouncePlayerDelegation(Created, Location ? Location->Tessaron_GameState.Get() : nullptr);
    RunDailyUpdate(false);
    return Created;
}

// Refuses quietly with null when the target or the third person does not qualify; only missing
// delegation data is fatal. The sender's old delegation is not stopped here but inside
// CreateDelegationData, once the data and class there have proved usable. The optional location
// travels in the hidden-location argument, with no incident and a duration multiplier of 0.
UDelegationBase* UCharacterBase::SendDelegationToCharacter(UCharacterBase* InCharacter, UDelegationData* InDelegation, ALocationBase* InOptionalLocation,
                                                           UCharacterBase* InThird, bool TriggerStartEvent)
{
    if (!IsLive(InDelegation))
    {
        LowLevelFatalError("NULL delegation with callstack: %s", *FFatalError::GetCallstack());
        return nullptr;
    }
    // This check also refuses a null target and the sender itself, which is why InCharacter can be
    // used without further tests below. The false means a target away from home is not refused for
    // that reason.
    if (GetCanSendToDelegationWithOther(InDelegation, InCharacter, false) != ECanSendToDelegation::CanSend)
    {
        return nullptr;
    }
    // The third person is tested only when the data demands one; otherwise InThird is passed on as
    // given, null included.
    if (InDelegation->RequireThirdPartySelected && GetIsValidThirdPerson(InDelegation, InCharacter, InThird) != ECanSendToDelegation::CanSend)
    {
        return nullptr;
    }
    if (!CheckDelegationCanStart(InCharacter, false, false))
    {
        return nullptr;
    }
    UDelegationBase* Created =
        CreateDelegationData(nullptr, InCharacter, InOptionalLocation, InDelegation, nullptr, InThird, 0, TriggerStartEvent, false);
    if (!Created)
    {
        return nullptr;
    }
    // Must come before the join, because JoinDelegationOf reads the delegation from the leader's
    // own field.
    Delegation = Created;
    // Without force, the other character joins only a two-character delegation. For other kinds it
    // keeps its own delegation and, by the test below, its building too.
    InCharacter->JoinDelegationOf(this, false);
    ReleaseBuildingOf(this);
    if (InDelegation->IsTwoCharacterDelegation)
    {
        ReleaseBuildingOf(InCharacter);
    }
    // The month count comes from the sender's world: the other may have no home left.
    AnnouncePlayerDelegation(Created, GetTessaronGameState());
    RunDailyUpdate(false);
    ValuesChanged.Broadcast();
    return Created;
}

// Follows the same order as the building send, with the location as the only target. As no other
// character is passed, the start check looks only at the sender's current node.
UDelegationBase* UCharacterBase::SendDelegationToHiddenLocation(AHiddenLocation* InLocation, UDelegationData* InDelegation, bool TriggerStartEvent)
{
    // The location's liveness is tested first, so it can be read without a check when the
    // delegation is announced.
    if (!IsLive(InLocation) || GetCanSendToDelegation(InDelegation, InLocation, false) != ECanSendToDelegation::CanSend)
    {
        return nullptr;
    }
    if (!CheckDelegationCanStart(nullptr, false, false))
    {
        return nullptr;
    }
    if (UDelegationBase* Current = Delegation.Get(); IsLive(Current))
    {
        Current->StopDelegation(EDelegationStatus::Failed);
    }
    if (UCaravanBase* Riding = Caravan.Get(); IsLive(Riding))
    {
        Riding->ChangeToDelegationCaravan();
    }
    UDelegationBase* Created = CreateDelegationData(nullptr, nullptr, InLocation, InDelegation, nullptr, nullptr, 0, TriggerStartEvent, false);
    if (!Created)
    {
        LowLevelFatalError("Failed to create a delegation!");
        return nullptr;
    }
    Delegation = Created;
    ReleaseBuildingOf(this);
    AnnouncePlayerDelegation(Created, InLocation->Tessaron_GameState.Get());
    RunDailyUpdate(false);
    return Created;
}

// Creates the running object, registers it with the family's controller and the game instance, and
// returns it for the caller to store. A missing character, family or controller is a fatal error,
// while unusable targets, data or class give a plain null.
UDelegationBase* UCharacterBase::CreateDelegationData(UProfessionData* InBuilding, UCharacterBase* InOther, ALocationBase* InHiddenLocation,
                                                      UDelegationData* InDelegation, UIncidentBase* InIncident, UCharacterBase* InThird,
                                                      int32 InDurationMultiplier, bool TriggerStartEvent, bool BuildingFlag)
{
    UFamilyBase* Family = GetFamily();
    AInputController* Controller = Family ? Family->Controller.Get() : nullptr;
    if (!IsLive(this) || !IsLive(Family) || !Controller)
    {
        LowLevelFatalError("No CharacterBase on CreateDelegationData!");
        return nullptr;
    }
    // One live target out of building, other character and location is enough, since each send
    // fills in a different one.
    if ((!IsLive(InBuilding) && !IsLive(InOther) && !IsLive(InHiddenLocation)) || !IsLive(InDelegation))
    {
        return nullptr;
    }
    // The class is a soft reference loaded synchronously. It must derive from UDelegationBase, as
    // the object is created and initialised through that type.
    UClass* Class = InDelegation->GameplayClass.LoadSynchronous();
    if (!Class || !Class->IsChildOf(UDelegationBase::StaticClass()))
    {
        return nullptr;
    }
    // For the character send this is where the old delegation ends, after the class check, so bad
    // data does not cost the character its running delegation. The other two sends have already
    // stopped theirs.
    if (UDelegationBase* Current = Delegation.Get(); IsLive(Current))
    {
        Current->StopDelegation(EDelegationStatus::Failed);
    }
    auto* Created = NewObject<UDelegationBase>(this, Class);
    if (!Created)
    {
        LowLevelFatalError("Failed to create NewObject on CreateDelegationData!");
        return nullptr;
    }
    Controller->CurrentlyCreatedObjects.Add(Created);
    // The unique ID keeps names apart when one character owns several objects made from the same
    // data; data named "Gift" and ID 512 give "Gift_ID512".
    Created->Rename(*FString::Printf("%s_ID%d", *InDelegation->GetName(), Created->GetUniqueID()));
    Created->Initialize(this, InBuilding, InOther, InHiddenLocation, InDelegation, InIncident, InThird, InDurationMultiplier, TriggerStartEvent,
                        BuildingFlag);
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        Instance->Delegations.Add(Created);
    }
    // Initialize has run by now, so the object is tested once more before a caller stores it.
    if (!IsLive(Created))
    {
        LowLevelFatalError("New Object no longer valid during CreateDelegationData!");
        return nullptr;
    }
    return Created;
}

// Points this character at the leader's running delegation, provided that delegation is live and
// has a live other character. Force skips only the two-character requirement, not these
// conditions.
void UCharacterBase::JoinDelegationOf(UCharacterBase* Leader, bool Force)
{
    UDelegationBase* Joined = IsLive(Leader) ? Leader->Delegation.Get() : nullptr;
    if (!IsLive(Joined) || !IsLive(Joined->OtherCharacter.Get()))
    {
        return;
    }
    if (!Force && !(Joined->DelegationData && Joined->DelegationData->IsTwoCharacterDelegation))
    {
        return;
    }
    // The comparison keeps a character that has already joined from stopping the very delegation
    // it shares with the leader.
    if (UDelegationBase* Own = Delegation.Get(); IsLive(Own) && Own != Joined)
    {
        Own->StopDelegation(EDelegationStatus::Failed);
    }
    Delegation = Joined;
    RunDailyUpdate(false);
    ValuesChanged.Broadcast();
}

// Takes the queued delegation out of its fields before sending it. A refused send is therefore not
// retried, and anything queued while the send runs is not wiped afterwards. An entry without a
// live target is dropped.
void UCharacterBase::StartNextDelegation()
{
    UDelegationData* Next = NextDelegation;
    UCharacterBase* Other = NextDelegationOther.Get();
    NextDelegation = nullptr;
    NextDelegationOther.Reset();
    if (IsLive(Next) && IsLive(Other))
    {
        SendDelegationToCharacter(Other, Next, nullptr, nullptr, true);
    }
}
