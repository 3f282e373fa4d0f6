#pragma once

#include "CoreMinimal.h"
#include "Widgets/WarListWidget.h"
#include "CampaignWarListWidget.generated.h"

// The player's armies while at war: one title a row in "WarArmies" (a panel), in the family's
// order, kept in step with the family's war caravans.
UCLASS()
class UCampaignWarListWidget : public UWarListWidget
{
    GENERATED_BODY()

public:
    void OnCaravansChanged_Implementation() override;
};
