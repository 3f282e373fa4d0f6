#pragma once

#include "CoreMinimal.h"
#include "Strategy/StrategyPlayerController.h"
#include "CampaignPlayerController.generated.h"

// The campaign's controller: Back opens the main menu, and closes it again (after the widget the
// menu opened, when one is open over it).
UCLASS()
class ACampaignPlayerController : public AStrategyPlayerController
{
    GENERATED_BODY()

public:
    void OnBack_Implementation() override;
};
