#pragma once

#include "Characters/CampaignDelegation.h"
#include "Characters/TradeMeter.h"
#include "CoreMinimal.h"
#include "CampaignTradeDelegation.generated.h"

class UProfessionData;
class UResourceData;

// The campaign's trades. The AI looks for the best partner near its seat and a deal it and the
// partner accept; the envoy rides to the partner's producing building, and when his days there
// are up both sides hand over their lists, as far as their stocks go, and he rides home.
UCLASS()
class UCampaignTradeDelegation : public UCampaignDelegation
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly)
    ETradeSetting TradeSetting = ETradeSetting::AttemptTradeFairForBoth;
    // Empty: any building, any resource.
    UPROPERTY(EditDefaultsOnly)
    TArray<TSubclassOf<UProfessionData>> AllowedBuildings;
    UPROPERTY(EditDefaultsOnly)
    TArray<UResourceData*> AllowedResources;
    // The lowest meter the sender's side accepts.
    UPROPERTY(EditDefaultsOnly)
    int32 MyTradeMeterMin = 0;

    UPROPERTY(SaveGame)
    bool Settled = false;

    // Sends the envoy with the deal the AI finds for a trade of Kind; null when none is found or
    // he may not go.
    static UDelegationBase* SendForAI(UCharacterBase* Envoy, UDelegationData* Kind);
    // Whether SendForAI would find a deal the envoy may set out with.
    static bool HasDealForAI(UCharacterBase* Envoy, UDelegationData* Kind);
    // Both sides give their list to the other, each entry as far as the giver's stock goes; once.
    // True when anything changed hands.
    bool SettleDeal();

    void OnTriggerEvent_Implementation() override;
};
