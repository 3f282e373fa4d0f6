/*
 * Raises the spy recruitment event and turns for home at once.
 */
#include "Characters/CampaignSpyRecruitDelegation.h"

void UCampaignSpyRecruitDelegation::OnTriggerEvent_Implementation()
{
    TriggerSpyRecruitEvent(PlayerEvents, DisguisedEvents);
    RideHome();
}
