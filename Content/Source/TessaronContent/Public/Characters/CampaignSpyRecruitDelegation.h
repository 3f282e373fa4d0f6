#pragma once

#include "Characters/CampaignDelegation.h"
#include "CoreMinimal.h"
#include "CampaignSpyRecruitDelegation.generated.h"

// The campaign's spy recruitment: when the envoy's days at the other court are up, he tries to win
// an informer there (PlayerEvents, for whichever house sends); when the house worked on is the
// player's, the player sees only curious guests (DisguisedEvents). Then he rides home.
UCLASS()
class UCampaignSpyRecruitDelegation : public UCampaignDelegation
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly)
    FEENM_CollectionSelector DisguisedEvents;

    void OnTriggerEvent_Implementation() override;
};
