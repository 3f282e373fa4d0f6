#pragma once

#include "CoreMinimal.h"
#include "Map/CaravanBase.h"
#include "CampaignCaravan.generated.h"

// The campaign's caravans: meetings on the road and arrivals at foreign towns raise the road's
// events through the caravan triggers.
UCLASS()
class UCampaignCaravan : public UCaravanBase
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly)
    FEENM_CollectionSelector MeetArmyEvents;
    UPROPERTY(EditDefaultsOnly)
    FEENM_CollectionSelector MeetDelegationEvents;
    UPROPERTY(EditDefaultsOnly)
    FEENM_CollectionSelector ArrivalEvents;

    void OnMeetArmyCaravan_Implementation(UCaravanBase* OtherCaravan) override;
    void OnMeetDelegation_Implementation(UDelegationBase* OtherDelegation, UCaravanBase* OtherCaravan) override;
    void OnReachedGoal_Implementation() override;
};
