#pragma once

#include "Characters/CampaignDelegation.h"
#include "CoreMinimal.h"
#include "CampaignAccuseDelegation.generated.h"

class UIncidentBase;

// The campaign's accusations. An envoy takes one of his house's incidents to a house it may still
// be laid at and, when his days there are up, raises the accusation (PlayerEvents) and rides home.
// One whose incident is gone or can no longer be laid at that house fails at once.
UCLASS()
class UCampaignAccuseDelegation : public UCampaignDelegation
{
    GENERATED_BODY()

public:
    // The first incident of the envoy's house that may be laid at another house whose head he may
    // reach, sent with it; null when there is none.
    static UDelegationBase* SendForAI(UCharacterBase* Envoy, UDelegationData* Kind);

    void OnTriggerEvent_Implementation() override;
};
