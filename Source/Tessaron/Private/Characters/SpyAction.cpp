// A spy's timed intrigue action: scheduling it, carrying it out once no event is active, and the
// incident it leaves with the victim's family.
#include "Characters/CharacterBase.h"
#include "Characters/IntrigueAction.h"
#include "Characters/SpyBase.h"
#include "EENM_EventBalancer.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/IncidentBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"

namespace
{
// Family, victim and character links can outlast their objects, so a plain null test is not
// enough.
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}
} // namespace

// Schedules the action. UpdateSpies starts it through DoSpyAction once the start day is reached.
void USpyBase::SetTimedIntrigue(FTimedIntrigue TimedIntrigue)
{
    if (!IsLive(Family.Get()))
    {
        return;
    }
    // Without this reset a spy that has acted before would leave DoSpyAction at its first check.
    SpyActionDone = false;
    TimedIntrigueAction = TimedIntrigue;
    TimedIntrigueAction.SetTarget(TimedIntrigue.GetTarget());
    // StartTime counts from today: 3 on day 40 gives day 43.
    TimedIntrigueStartDay = GetToday() + TimedIntrigue.StartTime;
    Activity = ESpyActivity::OnAssignment;
}

// Returns true when the caller has to stop, because an event is active and the chosen method is
// now bound to run once it is removed. Without an event manager there is nothing to wait for.
bool USpyBase::WaitWhileEventActive(ATessaron_EventManager* Events, bool bForAction)
{
    if (!Events)
    {
        return false;
    }
    // Drops both possible bindings first, so the spy waits for one callback at a time and none
    // outlives its wait.
    Events->OnActiveEventRemoved.RemoveAll(this);
    if (!Events->HasActiveEvents())
    {
        return false;
    }
    if (bForAction)
    {
        Events->OnActiveEventRemoved.AddUniqueDynamic(this, &USpyBase::DoSpyAction);
    }
    else
    {
        Events->OnActiveEventRemoved.AddUniqueDynamic(this, &USpyBase::CatchMonthlySpy);
    }
    return true;
}

// Runs from the daily pass or from the end of an active event, whichever comes first.
// SpyActionDone keeps a finished action from being carried out again.
void USpyBase::DoSpyAction()
{
    if (SpyActionDone)
    {
        return;
    }
    ATessaron_EventManager* Events = GetEventManager();
    if (WaitWhileEventActive(Events, true))
    {
        SpyActionPending = true;
        return;
    }
    SpyActionPending = false;
    // Leaving OnAssignment keeps the daily pass from starting this action again.
    // UpdateOwnerIntrigue follows the changes so that it works with the new state.
    Activity = ESpyActivity::LayLow;
    DetectionStatus = ESpyDetectionStatus::Spy_Undetected;
    UpdateOwnerIntrigue();

    const UIntrigueAction* Action = TimedIntrigueAction.IntrigueAction;
    UFamilyBase* Victim = GetOpposingFamily();
    // The incident is made before the event is chosen because it is one of the event's targets. It
    // stays null without a victim or an action.
    ResponsibleIncident = Victim && Action ? Victim->AddIncident(Action->IncidentData, this, false) : nullptr;
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (Instance)
    {
        ++Instance->SpyCounters.ActionsDone;
        Instance->SpyCounters.Incidents += ResponsibleIncident.IsValid() ? 1 : 0;
    }

    UFamilyBase* Owner = Family.Get();
    const FEENM_CollectionSelector* Selector = Action ? &Action->CollectionSelector : nullptr;
    if (!Selector || Selector->EventCollection.IsNull() || Selector->SubCategory.IsNone())
    {
        // Content's mistake: the action counts as done, without its event.
        ReportContentError(FString::Printf("Event collection is not valid in DoSpyAction! %s",
                                           Action ? *Action->Title.Text.ToString() : "no intrigue action"));
        // The incident and the counters above still stand in this case.
        SpyActionDone = true;
        return;
    }
    const AFiefdom* Home = GetLoadedFiefdom();
    UCharacterBase* Opposing = TimedIntrigueAction.OpposingCharacter.Get();
    // Missing objects stay in the list as null, so each target keeps its position.
    TArray<UObject*> Targets = {
        TimedIntrigueAction.GetTarget(),
        Owner ? Owner->Fiefdom.Get() : nullptr,
        const_cast<AFiefdom*>(Home),
        Owner ? Owner->HeadOfFamily.Get() : nullptr,
        this,
        IsLive(Opposing) ? Opposing : nullptr,
        ResponsibleIncident.Get(),
    };
    if (Events)
    {
        UEENM_EventBalancer* Balancer = Events->Balancer;
        if (Balancer)
        {
            // Names the owner for this selection only; the reset below has to follow on each path.
            Balancer->SetCategoryObject(Owner, IsPlayer());
        }
        const bool Selected = Events->SelectEventFromCollection(Selector->EventCollection, Selector->SubCategory, Targets, nullptr);
        // A living AI owner has its choices resolved at once. Other selected events go through
        // AnswerForHeadlessPlayer.
        if (Selected && !IsPlayer() && IsLive(Owner))
        {
            Events->ResolveAIChoices(Owner, false);
        }
        else if (Selected)
        {
            Events->AnswerForHeadlessPlayer(Owner);
        }
        if (Balancer)
        {
            Balancer->SetCategoryObject(nullptr, false);
        }
    }
    // Set even when no event was selected, so the action is not tried a second time.
    SpyActionDone = true;
}

// Records an incident with a given outcome, where DoSpyAction passes false. It replaces the spy's
// previous ResponsibleIncident, with null if no victim or action is known, and counts only an
// incident that was really made.
void USpyBase::CreateIncident(bool Success)
{
    const UIntrigueAction* Action = TimedIntrigueAction.IntrigueAction;
    UFamilyBase* Victim = GetOpposingFamily();
    ResponsibleIncident = Victim && Action ? Victim->AddIncident(Action->IncidentData, this, Success) : nullptr;
    if (UTessaron_GameInstance* Instance = GameInstance.Get(); Instance && ResponsibleIncident.IsValid())
    {
        ++Instance->SpyCounters.Incidents;
    }
}
