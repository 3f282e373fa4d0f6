#include "Characters/CampaignDelegation.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"

void UCampaignDelegation::OnStarted_Implementation()
{
    MarkStarted();
    StartTravelling(GetTravellingTarget(), false);
}

void UCampaignDelegation::OnDayLimitReached_Implementation()
{
    UpdateEnabledRelation();
    TryTriggerEvents();
}

void UCampaignDelegation::OnTriggerEvent_Implementation()
{
    TriggerEvents(PlayerEvents, AIEvents, false);
    RideHome();
}

void UCampaignDelegation::RideHome()
{
    ReturningHome = true;
    ALocationBase* Home = GetHome();
    if (Home && !IsTravelling() && CurrentNode.Get() != Home)
    {
        StartTravelling(Home, false);
    }
}

// The visit ends on the day step rather than inside the caravan's arrival, which still holds it.
void UCampaignDelegation::OnDayChanged_Implementation()
{
    if (Stopped)
    {
        return;
    }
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
        Leader->ChangeCurrentNode(Home);
    }
}
