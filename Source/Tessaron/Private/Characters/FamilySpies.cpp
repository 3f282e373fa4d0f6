// The family's side of its spies: making them, the lists, the daily pass, the month's check and
// the accusation over an incident.
#include "Characters/SpyBase.h"
#include "EENM_EventBalancer.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/IncidentBase.h"
#include "GameInstance/AnalyticsBridge.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
// The lists can hold null or dying spies, so the walks below test each entry before using it.
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}
} // namespace

// The spy is listed and given its links here, starting unassigned. A failed creation leaves the
// list and the recruit counter untouched.
USpyBase* UFamilyBase::CreateSpy(TSoftClassPtr<USpyBase> SpyClass)
{
    USpyBase* Spy = USpyBase::CreateSpyObject(GameInstance.Get(), SpyClass, this);
    if (!Spy)
    {
        return nullptr;
    }
    Spies.Add(Spy);
    Spy->GameInstance = GameInstance;
    Spy->Family = this;
    Spy->PlayerController = Controller;
    Spy->Activity = ESpyActivity::NotAssigned;
    if (GameInstance.IsValid())
    {
        ++GameInstance->SpyCounters.Recruited;
    }
    return Spy;
}

// Copies the list as it stands, without the liveness test that GetAssignedSpies applies, so
// callers must check the entries themselves.
bool UFamilyBase::GetAllSpies(TArray<USpyBase*>& OutSpies) const
{
    OutSpies = Spies;
    return !OutSpies.IsEmpty();
}

bool UFamilyBase::GetAssignedSpies(TArray<USpyBase*>& OutSpies) const
{
    OutSpies.Reset();
    for (USpyBase* Spy : Spies)
    {
        if (IsLive(Spy) && Spy->IsAssigned())
        {
            OutSpies.Add(Spy);
        }
    }
    return !OutSpies.IsEmpty();
}

// Sorts the living spies of one location: each goes into OutSpies and into exactly one of the idle
// and busy lists. Only NotAssigned counts as idle, so a spy lying low is busy.
bool UFamilyBase::GetSpiesInLocation(ALocationBase* InLocation, TArray<USpyBase*>& OutIdleSpies, TArray<USpyBase*>& OutBusySpies,
                                     TArray<USpyBase*>& OutSpies) const
{
    OutSpies.Reset();
    OutIdleSpies.Reset();
    // Emptied as well, so a caller's reused list holds only this answer.
    OutBusySpies.Reset();
    if (!InLocation)
    {
        return false;
    }
    // Comparing paths finds the match without loading the fiefdom a spy points to.
    const FSoftObjectPath Path(InLocation);
    for (USpyBase* Spy : Spies)
    {
        if (!IsLive(Spy) || Spy->Fiefdom.ToSoftObjectPath() != Path)
        {
            continue;
        }
        OutSpies.Add(Spy);
        (Spy->Activity == ESpyActivity::NotAssigned ? OutIdleSpies : OutBusySpies).Add(Spy);
    }
    return !OutSpies.IsEmpty();
}

bool UFamilyBase::HasSpyIn(const ALocationBase* Location) const
{
    if (!Location || Spies.IsEmpty())
    {
        return false;
    }
    const FSoftObjectPath Path(Location);
    return Spies.ContainsByPredicate([&Path](const USpyBase* Spy) { return IsLive(Spy) && Spy->Fiefdom.ToSoftObjectPath() == Path; });
}

// The daily pass. Each spy goes through its due steps in a fixed order: removal if caught, the
// intrigue action, the detection roll, the catch set by the monthly check, and the return from
// lying low.
void UFamilyBase::UpdateSpies()
{
    const int32 Today = [this]
    {
        const ATessaron_GameState* State = GameState.Get();
        return State ? State->GetTotalDays() : 0;
    }();
    // A spy may leave the list during its turn: the pass walks what the list held at its start.
    const TArray<USpyBase*> Visiting = Spies;
    for (USpyBase* Spy : Visiting)
    {
        // An earlier spy's turn may have ended this one or taken it out of the family since the
        // copy was made.
        if (!IsLive(Spy) || Spy->Family.Get() != this)
        {
            continue;
        }
        // A caught spy is destroyed on the next pass that meets it and takes none of the later
        // steps.
        if (Spy->DetectionStatus == ESpyDetectionStatus::Spy_Caught)
        {
            Spy->Destroy();
            continue;
        }
        // Comparing with "at or after" lets a late action still happen. While an event is active
        // DoSpyAction leaves the activity unchanged, so the next pass asks again.
        if (Spy->Activity == ESpyActivity::OnAssignment && Today >= Spy->TimedIntrigueStartDay)
        {
            Spy->DoSpyAction();
        }
        // Only the first entry is compared, so the earliest day has to stand at the front.
        if (!Spy->DaysToRollSpyDetection.IsEmpty() && Today >= Spy->DaysToRollSpyDetection[0])
        {
            Spy->RollSpyDetection(0.f);
        }
        // A date of 0 or below means that no catch is scheduled.
        if (Spy->SpyCaughtDate > 0 && Today >= Spy->SpyCaughtDate)
        {
            Spy->CatchMonthlySpy();
        }
        const UIncidentBase* Incident = Spy->ResponsibleIncident.Get();
        // The rest is measured from the incident, not from the assignment: with LayLowDays at 10
        // the spy is free again once the incident is 10 days old.
        if (Spy->Activity == ESpyActivity::LayLow && IsLive(Incident) && Incident->GetDaysSinceIncident() >= Spy->LayLowDays)
        {
            Spy->Activity = ESpyActivity::NotAssigned;
            Spy->UpdateOwnerIntrigue();
        }
    }
}

// Only sets the day of the catch. UpdateSpies carries it out through CatchMonthlySpy when that day
// comes.
void UFamilyBase::RunMonthlySpyChecks()
{
    const ATessaron_GameState* State = GameState.Get();
    const int32 Today = State ? State->GetTotalDays() : 0;
    for (USpyBase* Spy : Spies)
    {
        bool Caught = false;
        if (IsLive(Spy) && Spy->MonthlyDetectionCheck(Caught) && Caught)
        {
            // Spreads the catch over the next 30 days, today included. A draw of 16384 gives
            // 491520 / 32767 = 15 days. The top draw, 32767, would give 30, which Min brings down
            // to 29.
            Spy->SpyCaughtDate = Today + FMath::Min(29, (FMath::Rand() & 32767) * 30 / 32767);
        }
    }
}

// Returns true only when an event was selected. An empty collection is tested first, so that
// mistake in the content is reported even if the families would not qualify.
bool UFamilyBase::TriggerAccuseEvent(UFamilyBase* OtherFamily, UIncidentBase* InIncident, FEENM_CollectionSelector Collection)
{
    if (Collection.EventCollection.IsNull())
    {
        if (GameInstance.IsValid())
        {
            GameInstance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, "Delegation has null event collection in Trigger Accuse Event!");
        }
        return false;
    }
    ATessaron_EventManager* Events = EventManager.Get();
    if (!IsLive(OtherFamily) || OtherFamily == this || !InIncident || !Events)
    {
        return false;
    }
    // The accused family's head and fiefdom each stand before the accuser's own, and the incident
    // comes last.
    TArray<UObject*> Targets = {OtherFamily->HeadOfFamily.Get(), HeadOfFamily.Get(), OtherFamily->Fiefdom.Get(), Fiefdom.Get(), InIncident};
    UEENM_EventBalancer* Balancer = Events->Balancer;
    if (Balancer)
    {
        // The balancer refers to this family only during the selection. No return may be placed
        // between here and the reset below, or the family would stay set for later selections.
        Balancer->SetCategoryObject(this, bIsPlayer);
    }
    const bool Selected = Events->SelectEventFromCollection(Collection.EventCollection, Collection.SubCategory, Targets, nullptr);
    // Between two AI families nobody is there to choose, so the choices are resolved at once. With
    // a player on either side the event goes through AnswerForHeadlessPlayer instead.
    if (Selected && !bIsPlayer && !OtherFamily->bIsPlayer)
    {
        Events->ResolveAIChoices(OtherFamily, false);
    }
    else if (Selected)
    {
        Events->AnswerForHeadlessPlayer(this);
    }
    if (Balancer)
    {
        Balancer->SetCategoryObject(nullptr, false);
    }
    if (Selected && GameInstance.IsValid())
    {
        ++GameInstance->SpyCounters.Accusations;
    }
    return Selected;
}
