// Whether a spy is found out: the roll after its action, the rolls of an investigation, the
// monthly check of an idle spy, being caught, and the child events each outcome hands on.
#include "Characters/CharacterBase.h"
#include "Characters/SpyBase.h"
#include "EENM_ChildEvent.h"
#include "EENM_EventBalancer.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/IncidentBase.h"
#include "Families/IntrigueSettings.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Strategy/DaySettings.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// HandChildEventsToFamily compares these names with the IDs of the child events a spy holds; an
// event under any other ID is not handed on by the methods here.
const FName SpyInvestigationID("SpyInvestigation");
const FName AllySpyCaughtID("AllySpyCaught");
const FName EnemySpyCaughtID("EnemySpyCaught");
const FName SpySuspicionID("SpySuspicion");
const FName SpyNotDetectedID("SpyNotDetected");

FString NameOrNull(const UObject* Object)
{
    return Object ? Object->GetName() : FString("NULL");
}
} // namespace

// Only computes the status; the caller stores it and acts on it.
ESpyDetectionStatus USpyBase::RollDetectionStatus(float SpyDetectionModifier) const
{
    const UIntrigueSettings* Settings = UIntrigueSettings::GetIntrigueSettings();
    // A spy outside any fiefdom has nothing to be found in: its status stands.
    if (!Settings || !GetLoadedFiefdom())
    {
        return DetectionStatus;
    }
    // A higher X is worse for the spy. With thresholds 0 for no information and 0.3 for suspicion,
    // a modifier of 0.8 and a draw of 0.2 leave 0.6: caught. A draw of 0.6 leaves 0.2: suspicious.
    // A draw of 0.9 leaves -0.1: undetected.
    const float X = GetSpyCaughtModifier() + SpyDetectionModifier - FMath::FRand();
    if (X > Settings->Threshold_NoInformationKnown && X > Settings->Threshold_Suspicion)
    {
        return ESpyDetectionStatus::Spy_Caught;
    }
    if (X > Settings->Threshold_NoInformationKnown)
    {
        return ESpyDetectionStatus::Spy_Suspicious;
    }
    return ESpyDetectionStatus::Spy_Undetected;
}

// An ID of None hands on everything the spy holds. The events also stay in the spy's own list, so
// nothing is used up here.
void USpyBase::HandChildEventsToFamily(FName ID, UFamilyBase* InFamily)
{
    if (!IsLive(InFamily))
    {
        return;
    }
    bool Handed = false;
    for (int32 Index = ChildEvents.Num() - 1; Index >= 0; --Index)
    {
        UEENM_ChildEvent* Child = ChildEvents[Index];
        if (!Child || (!ID.IsNone() && Child->ID != ID))
        {
            continue;
        }
        // Set before the family receives the event, because the trigger check below may follow at
        // once.
        Child->OwnerFamilyResolves = true;
        Handed |= InFamily->AddChildEvent_Implementation(Child);
    }
    // The check runs once after the whole batch, and only if the family accepted at least one
    // event.
    if (Handed)
    {
        InFamily->CheckTriggerChildEvents();
    }
}

// On day 40 with 10 days to accuse, the deadline is day 50. Without settings it is the current
// day. A null incident is ignored.
void USpyBase::SetAccusationDeadline(UIncidentBase* Incident) const
{
    const UIntrigueSettings* Settings = UIntrigueSettings::GetIntrigueSettings();
    if (Incident)
    {
        Incident->AccusationValidUntil = GetToday() + (Settings ? Settings->AccuseTimeInDays : 0);
    }
}

// A spy already caught is not rolled again, so its outcome is not handed on twice. Suspicious and
// undetected lead to the same step here: the opposing family gets the investigation event.
void USpyBase::TriggerAfterSpyActionEvent(float SpyDetectionModifier)
{
    if (DetectionStatus == ESpyDetectionStatus::Spy_Caught)
    {
        return;
    }
    DetectionStatus = RollDetectionStatus(SpyDetectionModifier);
    if (DetectionStatus != ESpyDetectionStatus::Spy_Caught)
    {
        HandChildEventsToFamily(SpyInvestigationID, GetOpposingFamily());
        return;
    }
    // A caught spy settles the question of guilt, so the instigator becomes the accusable family.
    if (UIncidentBase* Incident = ResponsibleIncident.Get())
    {
        Incident->SetAccusableFamilyToInstigator();
        SetAccusationDeadline(Incident);
    }
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        ++Instance->SpyCounters.CaughtAfterAction;
    }
    HandChildEventsToFamily(AllySpyCaughtID, Family.Get());
    HandChildEventsToFamily(EnemySpyCaughtID, GetOpposingFamily());
}

void USpyBase::StartInvestigating(int32 Months)
{
    const int32 Today = GetToday();
    const UWorld* World = GameInstance.IsValid() ? GameInstance->GetWorld() : nullptr;
    const auto* State = World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
    const UFamilyBase* Owner = Family.Get();
    // The family's game state takes precedence over the world's, the same order GetToday uses, so
    // the day and the month length come from the same state.
    if (Owner && Owner->GameState.IsValid())
    {
        State = Owner->GameState.Get();
    }
    // Every roll is a whole current month after the previous one.
    const int32 DaysInMonth = State ? UDaySettings::GetDaysInMonth(State, State->Months) : 0;
    for (int32 Step = 1; Step <= Months; ++Step)
    {
        // Starting on day 100 in a 30-day month, three months add days 130, 160 and 190. The order
        // matters because RollSpyDetection takes the first entry as the one now due. Zero or
        // negative months add nothing.
        DaysToRollSpyDetection.Add(Today + Step * DaysInMonth);
    }
}

// The incident must not be null. The true instigator goes in first, so it is among the suspects
// whenever it is live, and up to two others are drawn around it.
void USpyBase::ChooseSuspects(UIncidentBase* Incident) const
{
    TArray<UFamilyBase*> Suspects;
    if (UFamilyBase* Instigator = Incident->InstigatorFamily.Get(); IsLive(Instigator))
    {
        Suspects.Add(Instigator);
    }
    if (const UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        for (int32 Draw = 0; Draw < 2; ++Draw)
        {
            // Each draw excludes the families already chosen, the spy's own family and the victim,
            // so none of them can be drawn as an extra suspect.
            TArray<UFamilyBase*> Excluded = Suspects;
            Excluded.Add(Family.Get());
            Excluded.Add(GetFiefdomOwner());
            // With fewer families than suspects the list stays short.
            UFamilyBase* Drawn = Instance->GetRandomFamily(Excluded);
            if (!Drawn)
            {
                break;
            }
            Suspects.Add(Drawn);
        }
    }
    // The instigator was added first; mixing the list keeps its position from giving it away where
    // suspects are shown by index.
    for (int32 Index = 0; Index < Suspects.Num(); ++Index)
    {
        Suspects.Swap(Index, FMath::RandHelper(Suspects.Num()));
    }
    Incident->SetAccusableFamilies(Suspects);
    SetAccusationDeadline(Incident);
}

void USpyBase::RollSpyDetection(float SpyDetectionModifier)
{
    UIncidentBase* Incident = ResponsibleIncident.Get();
    // Without an incident there is nothing left to investigate: the remaining rolls are dropped
    // and the spy is free again, its detection status unchanged.
    if (!IsLive(Incident))
    {
        DaysToRollSpyDetection.Reset();
        Activity = ESpyActivity::NotAssigned;
        return;
    }
    if (!DaysToRollSpyDetection.IsEmpty())
    {
        // The roll now due is removed before the result is judged, so an empty list below means
        // this was the last one.
        DaysToRollSpyDetection.RemoveAt(0);
    }
    DetectionStatus = RollDetectionStatus(SpyDetectionModifier);
    UTessaron_GameInstance* Instance = GameInstance.Get();
    switch (DetectionStatus)
    {
    // Being caught takes effect at once, even with rolls still to come. The other two results wait
    // for the last roll, and each roll overwrites the status, so a spy suspected in the first
    // month but undetected in the last ends as undetected.
    case ESpyDetectionStatus::Spy_Caught:
        HandChildEventsToFamily(AllySpyCaughtID, Family.Get());
        HandChildEventsToFamily(EnemySpyCaughtID, GetOpposingFamily());
        SetAccusationDeadline(Incident);
        Incident->SetAccusableFamilyToInstigator();
        if (Instance)
        {
            ++Instance->SpyCounters.CaughtAfterAction;
        }
        return;
    case ESpyDetectionStatus::Spy_Suspicious:
        if (!DaysToRollSpyDetection.IsEmpty())
        {
            return;
        }
        Activity = ESpyActivity::NotAssigned;
        ChooseSuspects(Incident);
        if (Instance)
        {
            ++Instance->SpyCounters.Suspects;
        }
        HandChildEventsToFamily(SpySuspicionID, GetOpposingFamily());
        return;
    case ESpyDetectionStatus::Spy_Undetected:
        if (!DaysToRollSpyDetection.IsEmpty())
        {
            return;
        }
        Activity = ESpyActivity::NotAssigned;
        HandChildEventsToFamily(SpyNotDetectedID, GetOpposingFamily());
        return;
    }
}

// The return value tells whether the check applied at all, and Caught is written only then. Spies
// that are busy, or without a live family or loaded fiefdom, are passed over.
bool USpyBase::MonthlyDetectionCheck(bool& Caught) const
{
    const UIntrigueSettings* Settings = UIntrigueSettings::GetIntrigueSettings();
    const UFamilyBase* Owner = Family.Get();
    const AFiefdom* Home = GetLoadedFiefdom();
    if (!Settings || !IsLive(Owner) || !Home || Activity != ESpyActivity::NotAssigned)
    {
        return false;
    }
    const float Intrigue = static_cast<float>(Owner->GetIntrigue(GetFiefdomOwner()));
    const float Limit = 1.f - Settings->BaseSpyDetection + static_cast<float>(Home->SafetyTier) * Settings->FiefdomSafetyLevelPenalty +
                        Intrigue * Settings->AttackerIntrigueLevelBonus;
    // The draw must exceed the limit. With a base detection of 0.1, an intrigue term of 0.05 and
    // no safety term the limit is 0.95, so about one check in twenty catches the spy.
    Caught = FMath::FRand() > Limit;
    return true;
}

void USpyBase::CatchMonthlySpy()
{
    // The status is set before the possible wait, so the spy already counts as caught while an
    // active event holds up the rest.
    DetectionStatus = ESpyDetectionStatus::Spy_Caught;
    ATessaron_EventManager* Events = GetEventManager();
    if (WaitWhileEventActive(Events, false))
    {
        return;
    }
    UFamilyBase* Owner = Family.Get();
    // A deferred catch may find the spy destroyed already: it counts as caught, nothing more.
    if (!IsLive(Owner))
    {
        return;
    }
    AFiefdom* Home = GetLoadedFiefdom();
    if (!Home)
    {
        ReportContentError(FString::Printf("No fiefdom! Family %s Fiefdom %s activity %d Target %s", *NameOrNull(Owner), *NameOrNull(Home),
                                           static_cast<int32>(Activity), *NameOrNull(TimedIntrigueAction.GetTarget())));
        return;
    }
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        ++Instance->SpyCounters.CaughtMonthly;
    }
    // The last place belongs to the head of the family that resolves the event. That is the
    // fiefdom's head by default, and the swap below puts the player's own head there when the
    // player's spy is caught.
    TArray<UObject*> Targets = {Home, Owner->HeadOfFamily.Get(), Home->GetHeadOfFamily()};
    UFamilyBase* Resolving = Owner;
    bool PlayerFlag = true;
    const FEENM_CollectionSelector* Selector = &Owner->AllySpyCaughtEvents;
    if (IsPlayer())
    {
        Targets.Swap(1, 2);
    }
    else
    {
        Resolving = Home->OwnerFamilyBase.Get();
        PlayerFlag = Home->IsPlayer;
        // Both collections come from the spy's owner; what changes is whether the event tells of
        // an own spy caught or of a foreign one.
        Selector = &Owner->EnemySpyCaughtEvents;
    }
    // The catch has been counted by now, so a missing manager or collection costs only the event.
    if (!Events || Selector->EventCollection.IsNull())
    {
        return;
    }
    UEENM_EventBalancer* Balancer = Events->Balancer;
    if (Balancer)
    {
        // The balancer keeps this family only for the selection and the answers; it is cleared at
        // the end so that later selections do not inherit it.
        Balancer->SetCategoryObject(Resolving, PlayerFlag);
    }
    const bool Selected = Events->SelectEventFromCollection(Selector->EventCollection, Selector->SubCategory, Targets, nullptr);
    // Between two AI families nobody is there to choose, so the answers are resolved right away.
    if (Selected && !IsPlayer() && !Home->IsPlayer && IsLive(Resolving))
    {
        Events->ResolveAIChoices(Resolving, false);
    }
    else if (Selected)
    {
        Events->AnswerForHeadlessPlayer(Resolving);
    }
    if (Balancer)
    {
        Balancer->SetCategoryObject(nullptr, false);
    }
}
