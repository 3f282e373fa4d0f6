/*
 * Carries a delegation from its departure to its end. It sets out on start, raises its events when
 * the parent's triggers fire, waits the days it is told to stay, rides home and is then closed.
 * EventRaised, EventDay and ReturningHome hold the progress between these calls, and the day step
 * reads them to decide what comes next. EndAtHome does the closing for success and failure alike.
 */
#include "Characters/CampaignDelegation.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Prompts/NotificationsSystem.h"

namespace
{
bool IsPlayers(const UFamilyBase* Family)
{
    return IsValid(Family) && Family->bIsPlayer;
}
} // namespace

void UCampaignDelegation::OnStarted_Implementation()
{
    MarkStarted();
    StartTravelling(GetTravellingTarget(), false);
    UNotificationsSystem* Log = NotificationSystem.Get();
    if (Log && Log->Tessaron_GameState.IsValid() && DelegationData && !DelegationData->SystemLogMessage.Text.IsEmpty() && (IsPlayers(FamilyBase.Get()) || IsPlayers(OtherFamilyBase.Get())))
    {
        Log->AddSystemLogMessageWithDelegation(this);
    }
}

void UCampaignDelegation::OnDayLimitReached_Implementation()
{
    UpdateEnabledRelation();
    TryTriggerEvents();
}

void UCampaignDelegation::OnTriggerEvent_Implementation()
{
    TriggerEvents(PlayerEvents, AIEvents, false);
    RideHomeAfterEvent();
}

void UCampaignDelegation::RideHomeAfterEvent()
{
    EventRaised = true;
    // The stay is counted from the event, not from departure: an event on day 5 with
    // StayAfterEventDays at 2 sends the delegation home on day 7.
    EventDay = DaysActive;
    if (StayAfterEventDays <= 0)
    {
        RideHome();
    }
}

void UCampaignDelegation::RideHome()
{
    // Set even when no journey is needed, because the day step asks for this flag before it ends
    // the delegation as a success.
    ReturningHome = true;
    ALocationBase* Home = GetHome();
    if (Home && !IsTravelling() && CurrentNode.Get() != Home)
    {
        StartTravelling(Home, false);
    }
}

// The delegation ends on the day step rather than inside the caravan's arrival, which still holds it.
void UCampaignDelegation::OnDayChanged_Implementation()
{
    if (Stopped)
    {
        return;
    }
    if (!ReturningHome && EventRaised && DaysActive - EventDay >= StayAfterEventDays)
    {
        RideHome();
    }
    // Success is tested before the time limit, so a delegation already home on a late day does not
    // fail. A limit of 30 fails on day 31, and zero or less means no limit.
    if (ReturningHome && InHome && !IsTravelling())
    {
        EndAtHome(EDelegationStatus::Success);
    }
    else if (GiveUpAfterDays > 0 && DaysActive > GiveUpAfterDays)
    {
        EndAtHome(EDelegationStatus::Failed);
    }
}

void UCampaignDelegation::EndAtHome(EDelegationStatus InStatus)
{
    // Caravan, leader and home are read before StopDelegation, so the clean-up below does not
    // depend on what the stop leaves set.
    UCaravanBase* Ridden = Caravan.Get();
    UCharacterBase* Leader = CharacterBase.Get();
    ALocationBase* Home = GetHome();
    StopDelegation(InStatus);
    if (IsValid(Ridden) && !Ridden->Delegation.IsValid())
    {
        Ridden->Destroy();
    }
    if (IsValid(Leader) && !Leader->Dead && Home && Leader->CurrentNode.Get() != Home)
    {
        // He may ride a caravan the delegation no longer holds: set down at his seat, he leaves it,
        // and a caravan left empty ends rather than riding on without anyone.
        if (const UCaravanBase* Riding = Leader->Caravan.Get(); IsValid(Riding) && Riding->CaravanType != ECaravanType::Army)
        {
            Leader->RemoveFromCaravan(true);
        }
        Leader->ChangeCurrentNode(Home);
    }
}
