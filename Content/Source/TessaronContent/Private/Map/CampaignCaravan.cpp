/*
 * Raises story events when a caravan meets an army, meets a delegation or reaches its goal. Each
 * hook first makes sure that its event collection is set, so a caravan without one passes quietly.
 */
#include "Map/CampaignCaravan.h"

#include "Characters/DelegationBase.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"

void UCampaignCaravan::OnMeetArmyCaravan_Implementation(UCaravanBase* OtherCaravan)
{
    if (IsValid(OtherCaravan) && !MeetArmyEvents.EventCollection.IsNull())
    {
        TriggerCaravansMeetsEvent(OtherCaravan, MeetArmyEvents, nullptr, false);
    }
}

void UCampaignCaravan::OnMeetDelegation_Implementation(UDelegationBase* OtherDelegation, UCaravanBase* OtherCaravan)
{
    if (IsValid(OtherDelegation) && IsValid(OtherCaravan) && !MeetDelegationEvents.EventCollection.IsNull())
    {
        TriggerArmyMeetsDelegationEvent(OtherDelegation, OtherCaravan, MeetDelegationEvents);
    }
}

void UCampaignCaravan::OnReachedGoal_Implementation()
{
    // Only a visit abroad makes a story: coming home is the everyday.
    const auto* Location = Cast<ALocationBase>(CurrentNode.Get());
    // A plain map node fails the cast and raises nothing, and neither does a location without an
    // owner.
    if (Location && Location->OwnerFamilyBase.IsValid() && Location->OwnerFamilyBase.Get() != Family.Get() && !ArrivalEvents.EventCollection.IsNull())
    {
        TriggerCaravanEvent(ArrivalEvents, false);
    }
}
