#pragma once

#include "CoreMinimal.h"
#include "Families/BanditTypes.h"
#include "Locations/LocationBase.h"
#include "CampaignFiefdom.generated.h"

class UDataTable;

// The campaign's seats: an incident is a band of outlaws rising somewhere in the seat's province,
// drawn from the bandit-army table.
UCLASS()
class ACampaignFiefdom : public AFiefdom
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly)
    UDataTable* BanditArmies = nullptr;
    UPROPERTY(EditDefaultsOnly)
    EBanditsSize IncidentBanditsSize = EBanditsSize::Small;
    UPROPERTY(EditDefaultsOnly)
    int32 LeaderAgeMin = 20;
    UPROPERTY(EditDefaultsOnly)
    int32 LeaderAgeMax = 45;

    void SpawnIncident_Implementation() override;
};
