#pragma once

#include "Characters/DelegationBase.h"
#include "CoreMinimal.h"
#include "CampaignDelegation.generated.h"

// The campaign's visits and court summons: the leader travels to the target, stays the kind's days, raises the
// visit's event and rides home, where the visit succeeds. A visit that has not come home after
// GiveUpAfterDays fails and its leader is back at his seat.
UCLASS()
class UCampaignDelegation : public UDelegationBase
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly)
    FEENM_CollectionSelector PlayerEvents;
    // For an outsider's visit to the player.
    UPROPERTY(EditDefaultsOnly)
    FEENM_CollectionSelector AIEvents;
    UPROPERTY(EditDefaultsOnly)
    int32 GiveUpAfterDays = 120;

    UPROPERTY(SaveGame)
    bool ReturningHome = false;

    void OnStarted_Implementation() override;
    void OnDayLimitReached_Implementation() override;
    void OnTriggerEvent_Implementation() override;
    void OnDayChanged_Implementation() override;

private:
    void RideHome();
    // Ends the visit and takes the leader out of its caravan at his seat.
    void EndAtHome(EDelegationStatus InStatus);
};
