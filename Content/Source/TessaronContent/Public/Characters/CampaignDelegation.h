#pragma once

#include "Characters/DelegationBase.h"
#include "CoreMinimal.h"
#include "CampaignDelegation.generated.h"

// The campaign's delegations: the leader travels to the target, stays the kind's days, raises the
// kind's event, stays StayAfterEventDays more and rides home, where the delegation succeeds. One
// that has not come home after GiveUpAfterDays fails and its leader is back at his seat. A
// delegation that concerns the player's house is written in the system log when it sets out.
UCLASS()
class UCampaignDelegation : public UDelegationBase
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly)
    FEENM_CollectionSelector PlayerEvents;
    // For an outsider's delegation to the player.
    UPROPERTY(EditDefaultsOnly)
    FEENM_CollectionSelector AIEvents;
    UPROPERTY(EditDefaultsOnly)
    int32 GiveUpAfterDays = 120;
    // A member placed at another court stays on after the event.
    UPROPERTY(EditDefaultsOnly)
    int32 StayAfterEventDays = 0;

    UPROPERTY(SaveGame)
    bool ReturningHome = false;
    UPROPERTY(SaveGame)
    bool EventRaised = false;
    // The active day the event was raised on; the stay after it counts from there.
    UPROPERTY(SaveGame)
    int32 EventDay = 0;

    void OnStarted_Implementation() override;
    void OnDayLimitReached_Implementation() override;
    void OnTriggerEvent_Implementation() override;
    void OnDayChanged_Implementation() override;

protected:
    // Rides home at once, or once the stay after the event is over.
    void RideHomeAfterEvent();
    void RideHome();
    // Ends the delegation and takes the leader out of its caravan at his seat.
    void EndAtHome(EDelegationStatus InStatus);
};
