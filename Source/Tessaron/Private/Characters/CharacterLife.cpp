/*
 * Drives a character's day-by-day life and takes it apart at death. A new day brings birthday
 * changes, timed relations and delegation progress, after which the character or the delegation it
 * leads runs its AI. Changes of work or of assigned character rerun just that AI step. Death
 * updates the family and relations first, then releases the character from delegation, caravan,
 * building and node through CleanUpOnDelete. AssignedBuilding, Delegation and CurrentNode are
 * links shared with other objects, so both ends have to be released.
 */
#include "Characters/CharacterBase.h"

#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationBase.h"
#include "Characters/RelationBase.h"
#include "EENM_EventBalancer.h"
#include "EENM_EventManager.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Map/NodeBase.h"
#include "Strategy/DaySettings.h"
#include "Strategy/Tessaron_GameState.h"

// With NewDay false the calendar work is skipped and only the AI part runs, which lets other
// methods call this several times a day without ageing anything twice.
void UCharacterBase::RunDailyUpdate(bool NewDay)
{
    if (NewDay)
    {
        if (GetIsBirthday())
        {
            CheckAgeGroup();
            const int32 Age = GetAgeCallable();
            const int32 BabyAge = UDaySettings::GetPortrait_BabyAge(this);
            const int32 AdultAge = UDaySettings::GetPortrait_AdultAge(this);
            if (Age == AdultAge || Age == BabyAge)
            {
                SelectPortraitPieces();
            }
            // Reaching old age refreshes an existing icon without choosing new portrait pieces;
            // baby and adult ages do both.
            if (Icon && (Age == UDaySettings::GetPortrait_OldAge(this) || Age == AdultAge || Age == BabyAge))
            {
                ForceIconUpdate = true;
            }
            QueueAgeGroupEvent(Age);
        }
        UpdateTimedRelations();
        UDelegationBase* Led = Delegation.Get();
        if (Led && Led->CharacterBase.Get() == this)
        {
            Led->DayChanged();
        }
    }
    // Members of an army caravan take no AI turn, but their birthday and relation updates above
    // have already been done.
    if (const UCaravanBase* Travelling = Caravan.Get(); IsValid(Travelling) && Travelling->CaravanType == ECaravanType::Army)
    {
        return;
    }
    // Delegation is read again so that a change made during the new-day step is respected. Without
    // a delegation the character acts for itself; in one it leads, the delegation acts; a mere
    // participant does nothing here.
    UDelegationBase* Current = Delegation.Get();
    if (!Current)
    {
        OnRunAI(NewDay);
    }
    else if (Current->CharacterBase.Get() == this)
    {
        Current->OnRunAI(NewDay);
    }
}

// Queues at most one event, for the first threshold equal to the age. The match is exact: with
// thresholds of 10 and 16, an age of 12 queues nothing. Selectors are held by pointer into the
// game state, so building the table copies none of them.
void UCharacterBase::QueueAgeGroupEvent(int32 Age)
{
    const ATessaron_GameState* State = GetTessaronGameState();
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!State || !Instance)
    {
        return;
    }
    const std::pair<int32, const FEENM_CollectionSelector*> Groups[] = {
        {UDaySettings::GetGameplay_ChildAge(this), &State->CharacterBecameChild},
        {UDaySettings::GetGameplay_YoungAge(this), &State->CharacterBecameYoung},
        {UDaySettings::GetGameplay_AdultAge(this), &State->CharacterBecameAdult},
        {UDaySettings::GetGameplay_MiddleAge(this), &State->CharacterBecameMiddleAged},
        {UDaySettings::GetGameplay_Elderly(this), &State->CharacterBecameElderly},
    };
    for (const auto& [Threshold, Selector] : Groups)
    {
        if (Age == Threshold)
        {
            Instance->AddSystemEvent(*Selector, this, nullptr);
            return;
        }
    }
}

void UCharacterBase::DailyUpdate()
{
    DebuggingAssignedCounterDeleteMe = 0;
    ExpireTraits(GetToday());
    UFamilyBase* Family = GetFamily();
    const ANodeBase* Node = CurrentNode.Get();
    const auto* Fiefdom = Cast<AFiefdom>(Node);
    const AFiefdom* Seat = Family ? Family->Fiefdom.Get() : nullptr;
    // IsValid comes first because a character without a node and a family without a seat would
    // otherwise compare null with null and count as home. The count is of consecutive days: after
    // 3 days at home, one update elsewhere sets it to 0.
    if (IsValid(Fiefdom) && Fiefdom == Seat)
    {
        ++DaysBeenHome;
        return;
    }
    DaysBeenHome = 0;
}

// Measures growth as the difference in total skill before and after, so a rise from 20 to 23 adds
// 3 to the statistics. The growth itself happens even when there is no game instance to record it.
void UCharacterBase::CheckAgeGroup()
{
    const int32 Before = GetTotalSkillValue();
    const int32 Age = GetAgeCallable();
    GrowSkillsWithAge(Age, UDaySettings::GetGameplay_ChildAge(this), UDaySettings::GetGameplay_YoungAge(this), UDaySettings::GetGameplay_AdultAge(this));
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        FCharacterStatistics& Stats = Instance->CharacterStatistics;
        Stats.SkillPointsFromGrowth += GetTotalSkillValue() - Before;
        for (const int32 Threshold : {UDaySettings::GetGameplay_ChildAge(this), UDaySettings::GetGameplay_YoungAge(this), UDaySettings::GetGameplay_AdultAge(this),
                                      UDaySettings::GetGameplay_MiddleAge(this), UDaySettings::GetGameplay_Elderly(this)})
        {
            if (Age == Threshold)
            {
                ++Stats.AgeGroupsReached;
                // Stops at the first match so that a birthday counts once even if two thresholds
                // are set to the same age.
                break;
            }
        }
    }
}

// The order of steps matters: family succession needs relations that are removed later, and
// deletion of a temporary character must come last because the object is used up to then. A second
// call on a dead character records an error and changes nothing, so the death is counted once.
void UCharacterBase::Death()
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (Dead)
    {
        if (Instance)
        {
            Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, "Tried to kill already dead character");
        }
        return;
    }
    if (UDelegationBase* Led = Delegation.Get())
    {
        Led->StopDelegation(EDelegationStatus::Failed);
    }
    if (const ATessaron_GameState* State = GetTessaronGameState())
    {
        if (AEENM_EventManager* Manager = AEENM_EventManager::FindEventManager(const_cast<ATessaron_GameState*>(State));
            Manager && Manager->Balancer)
        {
            Manager->Balancer->RemoveTargetWeights(this);
        }
    }
    // Set before a successor is sought, because SelectNewHeadOfFamily rejects characters that are
    // Dead.
    Dead = true;
    if (Instance)
    {
        ++Instance->CharacterStatistics.Deaths;
    }
    Health = 0.f;
    DeathDay = GetToday();
    if (UFamilyBase* Family = GetFamily())
    {
        // Must be read before the character leaves the family, as the removal may alter who is
        // recorded as head.
        const bool WasHead = Family->HeadOfFamily.Get() == this;
        Family->RemoveFamilyMember(this);
        if (!TemporaryCharacter)
        {
            Family->AddDeadFamilyMember(this);
        }
        if (WasHead)
        {
            SelectNewHeadOfFamily();
        }
    }
    // Comes after the succession, which finds spouse and children through these relations. Entries
    // that are invalid or have no data are dropped as well.
    Relations.RemoveAll([](const URelationBase* Relation) { return !IsValid(Relation) || !Relation->RelationData || !Relation->RelationData->KeepAfterDeath; });
    if (Instance)
    {
        // Loops over a copy, so a change to the instance's character list during the calls cannot
        // upset the iteration.
        const TArray<UCharacterBase*> Living = Instance->Characters;
        for (UCharacterBase* Character : Living)
        {
            if (!IsValid(Character) || Character == this)
            {
                continue;
            }
            // The data to end is gathered first and removed in a second loop, since removing
            // relations while iterating over the same array would invalidate the iteration.
            TArray<URelationData*> Ending;
            for (const URelationBase* Relation : Character->Relations)
            {
                if (IsValid(Relation) && Relation->RelationData && !Relation->RelationData->KeepAfterDeath && !Relation->IsFamilyRelation() &&
                    Relation->GetOtherCallable(Character) == this)
                {
                    Ending.AddUnique(Relation->RelationData);
                }
            }
            for (URelationData* Data : Ending)
            {
                Character->RemoveRelation(this, Data);
            }
        }
    }
    ClearCachedRelations();
    if (Instance)
    {
        Instance->MarkAsDeadCharacter(this);
    }
    OnValuesChanged();
    CleanUpOnDelete();
    if (TemporaryCharacter && Instance)
    {
        Instance->DeleteCharacter(this);
    }
}

// Cuts the character's links to other objects. GetCustodian works through Delegation, so the
// custodian has to be found and released before Delegation is reset.
void UCharacterBase::CleanUpOnDelete()
{
    ClearAllDelegates();
    AssignToCharacter(nullptr, "CleanUpOnDelete");
    if (UCharacterBase* Custodian = GetCustodian())
    {
        Custodian->AssignToCharacter(nullptr, "CleanUpOnDelete");
    }
    RemoveFromCaravan(true);
    if (UDelegationBase* Current = Delegation.Get())
    {
        Current->StopDelegation(EDelegationStatus::Failed);
    }
    Delegation.Reset();
    // The building is told to let go only if it still names this character; otherwise it would
    // lose somebody else's place.
    if (UProfessionData* Building = GetAssignedBuilding(); IsValid(Building) && Building->Character.Get() == this)
    {
        Building->RemoveCharacter();
    }
    AssignedBuilding.Reset();
    if (ANodeBase* Node = CurrentNode.Get())
    {
        Node->RemoveCharacter(this);
    }
    CurrentNode.Reset();
    // Runs after CurrentNode is cleared so that the province is worked out from the new state.
    UpdateCurrentProvince();
}

bool UCharacterBase::IsInEther() const
{
    return !IsValid(CurrentNode.Get());
}

// An emperor's family counts as home when the character is on no node at all. For others, a
// missing home gives false instead of matching a missing node.
bool UCharacterBase::IsAtHome() const
{
    const UFamilyBase* Family = GetFamily();
    if (Family && Family->IsEmperor())
    {
        return IsInEther();
    }
    const ALocationBase* Home = Family ? Family->GetHome() : nullptr;
    return Home && CurrentNode.Get() == Home;
}

UProfessionData* UCharacterBase::GetAssignedBuilding() const
{
    return Cast<UProfessionData>(AssignedBuilding.Get());
}

// Both sides must agree: the character delegation names the other character, and that character's
// AssignedCharacter points back here. A link held by one side only gives null.
UCharacterBase* UCharacterBase::GetCustodian() const
{
    const UDelegationBase* Current = Delegation.Get();
    UCharacterBase* Other = IsValid(Current) && Current->IsCharacterDelegation ? Current->OtherCharacter.Get() : nullptr;
    return IsValid(Other) && Other->AssignedCharacter.Get() == this ? Other : nullptr;
}

void UCharacterBase::MoveToProfession(UProfessionData* Building)
{
    UProfessionData* Previous = GetAssignedBuilding();
    if (!Building || Building == Previous)
    {
        return;
    }
    // Set before the old building is released, so anything that asks for the assigned building
    // during that release sees the new one.
    AssignedBuilding = Building;
    if (IsValid(Previous) && Previous->Character.Get() == this)
    {
        Previous->RemoveCharacter();
    }
    if (IsValid(Building))
    {
        // A building that refuses the character must not be named as its work.
        if (Building->Character.Get() != this && !Building->AddCharacter(this))
        {
            AssignedBuilding.Reset();
        }
        else
        {
            AssignedToBuilding.Broadcast();
        }
    }
    OnValuesChanged();
    RunDailyUpdate(false);
}

void UCharacterBase::OnProfessionChanged()
{
    if (IsValid(GetAssignedBuilding()))
    {
        AssignedBuilding.Reset();
        OnValuesChanged();
    }
}

// Setting the same value returns false with no notification or AI run, which also ends any chain
// of calls that reassigns the same character. Only this side is written; the other character's
// fields are left alone.
bool UCharacterBase::AssignToCharacter(UCharacterBase* InCharacter, const FString& DebuggingString)
{
    if (AssignedCharacter.Get() == InCharacter)
    {
        return false;
    }
    AssignedCharacter = InCharacter;
    // Only feeds a developer pop-up, which shows nothing in this build.
    ++DebuggingAssignedCounterDeleteMe;
    OnValuesChanged();
    AssignedAsCustodian.Broadcast();
    RunDailyUpdate(false);
    return true;
}

void UCharacterBase::PauseTravelFor(int32 Days)
{
    // Replaces an earlier pause instead of adding to it. Called on day 100 with 3, it stores day
    // 103, so travel is paused on days 100 to 102 and free again on 103.
    PauseDate = FTessaronDate(GetToday() + Days);
}

bool UCharacterBase::IsTravellingPaused() const
{
    return GetToday() < PauseDate.DateInDays;
}

bool UCharacterBase::GiveVitalityPoints(int32 Points)
{
    if (Points < 1)
    {
        return false;
    }
    VitalityPoints += Points;
    OnValuesChanged();
    return true;
}

bool UCharacterBase::UseVitalityPoints(int32 Points)
{
    // Amounts below 1 are refused because subtracting a negative number would raise the total.
    if (Points < 1 || Points >= VitalityPoints)
    {
        return false;
    }
    VitalityPoints -= Points;
    OnValuesChanged();
    return true;
}

// Only stores the pair for later and starts nothing. Both fields are overwritten together, so a
// character left from an earlier choice cannot stay attached to a new delegation.
void UCharacterBase::SetNextDelegation(UDelegationData* InDelegation, UCharacterBase* InCharacter)
{
    NextDelegation = InDelegation;
    NextDelegationOther = InCharacter;
}

void UCharacterBase::SetLastTimeDelegationWithOther()
{
    LastTimeDelegationWithOther = GetToday();
}
