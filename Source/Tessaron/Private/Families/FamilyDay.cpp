/*
 * Drives what happens to a family as time passes. DayChanged marks prices for recalculation and
 * updates modifiers, then runs events, delegations and death rolls, drops lapsed betrothals, and
 * goes on to armies, wars, upkeep, spies and claims; the player's hook comes last. OnMonthChanged
 * runs the spy checks and reports building upgrades. RunAI sends caravans home and lets a family
 * not run by the player perform one action from its tree. RefreshRegent picks the member who
 * stands in for the head. Lists that lose entries during a pass are walked backwards or copied.
 */
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/SpyBase.h"
#include "EENM_ChildEvent.h"
#include "AI/FamilyAIActionNode.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/IncidentBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "UtilityAITree.h"

namespace
{
constexpr int32 IncidentLifetimeDays = 300;

bool IsPlayerMember(const UCharacterBase* Character)
{
    const UFamilyBase* Family = Character ? Character->GetFamily() : nullptr;
    return Family && Family->bIsPlayer;
}

// The day of the month a member rolls for death. It comes from the birthday, which the save
// keeps, not from the object's index: that index moves with whatever the process made before,
// so a seed would not decide the campaign alone.
int32 DeathRollDay(const UCharacterBase& Member, int32 DaysInMonth)
{
    // The remainder of a negative birthday is negative, so it is shifted into the range 0 to
    // DaysInMonth - 1. With 30 days a birthday of 65 gives 5, and one of -5 gives 25.
    const int32 Day = Member.Birthday.DateInDays % DaysInMonth;
    return Day < 0 ? Day + DaysInMonth : Day;
}
} // namespace

void UFamilyBase::DayChanged()
{
    ATessaron_GameState* State = GameState.Get();
    const int32 Today = State ? State->GetTotalDays() : 0;

    for (bool& Dirty : DirtyPrices)
    {
        Dirty = true;
    }
    Modifiers.UpdateModifiers();
    if (!CachedFearValues.IsEmpty())
    {
        CachedFearValues.Empty();
    }
    for (UEENM_ChildEvent* ChildEvent : ChildEvents)
    {
        if (ChildEvent)
        {
            ChildEvent->UpdateTimer();
        }
    }
    // A delegation's day may end it and take it off the list.
    const TArray<UDelegationBase*> Running = Delegations;
    for (UDelegationBase* Delegation : Running)
    {
        if (IsValid(Delegation))
        {
            Delegation->DayChanged();
            Delegation->OnRunAI(false);
        }
    }
    RunDeathRolls();

    for (int32 Index = ArrangeableMarriages.Num() - 1; Index >= 0; --Index)
    {
        const FArrangeableMarriage Marriage = ArrangeableMarriages[Index];
        // The limit day itself is still in time: a limit of 50 survives day 50 and lapses on day
        // 51.
        if (Marriage.DayLimit >= Today)
        {
            continue;
        }
        UCharacterBase* First = Marriage.Character1.Get();
        UCharacterBase* Second = Marriage.Character2.Get();
        // The failure event is raised only when a player's family member is involved. The
        // betrothal is removed and the failure counted for other families too.
        if ((IsPlayerMember(First) || IsPlayerMember(Second)) && GameInstance.IsValid())
        {
            AStrategyPlayerController* Strategy = Controller.Get();
            GameInstance->AddSystemEventCustom(ArrangeWeddingFailEvents, Strategy ? Strategy->GetPlayerFamilyBase() : nullptr, {First, Second});
        }
        RemoveBetrothal(First, Second);
        ArrangeableMarriages.RemoveAt(Index);
        if (GameInstance.IsValid())
        {
            ++GameInstance->DiplomacyCounters.MarriagesFailed;
        }
    }

    // Matches only the first day after the exemption, so the notice appears once. An end day of
    // 130 gives it on day 131, when HasTaxExemption first returns false.
    if (TaxExemptDuration + 1 == Today && State && State->NotificationsSystem)
    {
        State->NotificationsSystem->AddNotificationWithDate(State->NotificationsSystem->TaxExemptionNotification.Text);
    }
    RunArmyDay();
    GiveDailyWarScore();
    UpdateRelations();
    UpdateWarWeariness();
    PayArmyUpkeep();
    for (int32 Index = Incidents.Num() - 1; Index >= 0; --Index)
    {
        const UIncidentBase* Incident = Incidents[Index];
        // An incident of day 10 is dropped on day 310, the first day on which its age reaches the
        // limit.
        if (Incident && Today - Incident->Timestamp >= IncidentLifetimeDays)
        {
            Incidents.RemoveAt(Index);
        }
    }
    UpdatePlans();
    UpdateSpies();
    UpdateReparations();
    for (int32 Index = ClaimToTitle.Num() - 1; Index >= 0; --Index)
    {
        // A claim is valid through its end date and goes the day after.
        if (ClaimToTitle[Index].EndDate.DateInDays < Today)
        {
            ClaimToTitle.RemoveAt(Index);
            if (GameInstance.IsValid())
            {
                ++GameInstance->DiplomacyCounters.ClaimsExpired;
            }
        }
    }
    if (bIsPlayer)
    {
        OnPlayerDayChanged();
    }
}

void UFamilyBase::OnPlayerDayChanged_Implementation()
{
}

void UFamilyBase::OnMonthChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    RunMonthlySpyChecks();
    if (UpgradedThisMonth && GameInstance.IsValid())
    {
        const AFiefdom* Home = Fiefdom.Get();
        TMap<FString, FString> Attributes;
        // The month that has just begun is passed in, so one is subtracted to name the month in
        // which the upgrade took place.
        Attributes.Add("cd2", FString::FromInt(NewMonth - 1));
        Attributes.Add("cd5", Home ? Home->FiefdomID : FString());
        GameInstance->RecordStructuredEvent("Building", "Started", "None", Attributes);
    }
    // Cleared even when nothing could be recorded, so an upgrade is not carried over into the next
    // month's report.
    UpgradedThisMonth = false;
}

void UFamilyBase::RunAI()
{
    TArray<UCaravanBase*> Own;
    if (GameInstance.IsValid())
    {
        GameInstance->GetFamilyCaravans(Own, this);
    }
    // Caravans are called back for the player's family as well; only the tree and the siege
    // defenders below are limited to the others.
    for (UCaravanBase* Caravan : Own)
    {
        if (IsValid(Caravan))
        {
            Caravan->ReturnHome();
        }
    }
    if (!bIsPlayer && LoadedAITree)
    {
        LoadedAITree->ResetSelectionState(this);
        if (auto* Action = Cast<UFamilyAIActionNode>(LoadedAITree->DoSelectAction(this)))
        {
            LatestActionClass = Action->GetClass();
            LatestActionTree = Action->GetTree();
            // The action needs to know its family while it performs and while its variable changes
            // are applied. It is cleared afterwards, so the action does not keep pointing at this
            // family.
            Action->ActingFamily = this;
            Action->PerformAction(this);
            ++Action->TimesPerformed;
            Action->ApplyPostActionVariableChanges(this);
            Action->ActingFamily.Reset();
        }
        LoadedAITree->ResetSelectionCache(this);
    }
    if (AFiefdom* Home = Fiefdom.Get(); Home && !bIsPlayer)
    {
        Home->OnCreatedSiegeDefenderArmy();
    }
}

void UFamilyBase::RunDeathRolls()
{
    const ATessaron_GameState* State = GameState.Get();
    if (GetFamilyType() != EFamilyType::Normal || !State)
    {
        return;
    }
    // Without a usable month length there is no roll, which also keeps DeathRollDay from dividing
    // by zero.
    const int32 DaysInMonth = UDaySettings::GetDaysInMonth(this, State->Months);
    if (DaysInMonth < 1)
    {
        return;
    }
    for (int32 Index = Members.Num() - 1; Index >= 0; --Index)
    {
        // A death may take members off the list, possibly more than one, so the index is tested
        // again on each step.
        UCharacterBase* Member = Members.IsValidIndex(Index) ? Members[Index].Get() : nullptr;
        if (!Member || Member->Dead || DeathRollDay(*Member, DaysInMonth) != State->Days)
        {
            continue;
        }
        // The fraction is cut off, so a probability of 0.9 becomes 0 and the member is not rolled
        // for at all.
        const int32 Chance = FMath::TruncToInt(Member->CalculateDeathProbability());
        if (Chance < 1)
        {
            continue;
        }
        // Scales the random number to 0 to 99. The top value 32767 would give 100, and the cap
        // keeps it at 99, so a chance of 100 always kills and a chance of 1 needs a roll of 0.
        const int32 Roll = FMath::Min(99, FMath::Rand() * 100 / 32767);
        if (Roll >= Chance)
        {
            continue;
        }
        Member->Death();
        if (GameInstance.IsValid())
        {
            ++GameInstance->EventCounters.MembersDied;
        }
        // Checked again because Death has just run on this member, and the event needs a valid
        // character.
        if (IsValid(Member) && GameInstance.IsValid())
        {
            GameInstance->AddSystemEventCustom(State->CharacterDied, Member->GetFamily(), {Member});
        }
    }
}

void UFamilyBase::RemoveBetrothal(UCharacterBase* First, UCharacterBase* Second)
{
    if (First && Second)
    {
        First->RemoveRelationOfType(Second, ERelationType::Betrothed);
    }
}

void UFamilyBase::RefreshRegent()
{
    const UCharacterBase* Head = HeadOfFamily.Get();
    // Without a head the current regent stays as he is.
    if (!Head)
    {
        return;
    }
    UCharacterBase* Choice = nullptr;
    bool bChoiceFunctional = false;
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Members)
    {
        UCharacterBase* Candidate = Entry.Get();
        if (!Candidate || Candidate == Head || Candidate->IsToddler() || !Candidate->IsAtHome() || Candidate->Delegation.IsValid())
        {
            continue;
        }
        const bool bFunctional = Candidate->GetIsFunctional();
        // A functional candidate beats one who is not, whatever their ages: 20 and functional wins
        // over 50 and not. Within the same group the older one wins, and on equal age the earlier
        // in Members stays.
        if (!Choice || (bFunctional && !bChoiceFunctional) ||
            (bFunctional == bChoiceFunctional && Candidate->GetAgeCallable() > Choice->GetAgeCallable()))
        {
            Choice = Candidate;
            bChoiceFunctional = bFunctional;
        }
    }
    // Stops here when nothing changes, so the counter and the notifications stand for real
    // changes. With no suitable member Choice is null, and the post is left empty.
    if (Choice == Regent.Get())
    {
        return;
    }
    UCharacterBase* Previous = Regent.Get();
    // The new regent is stored before either character is notified, so both see the finished
    // change when they refresh.
    Regent = Choice;
    if (GameInstance.IsValid())
    {
        ++GameInstance->EventCounters.RegentChanges;
    }
    if (Previous)
    {
        Previous->OnValuesChanged();
    }
    if (Choice)
    {
        Choice->OnValuesChanged();
    }
}
