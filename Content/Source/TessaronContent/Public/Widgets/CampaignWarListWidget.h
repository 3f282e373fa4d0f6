#pragma once

#include "CoreMinimal.h"
#include "Widgets/WarListWidget.h"
#include "CampaignWarListWidget.generated.h"

// The player's armies while at war: one title a row in "WarArmies" (a panel), in the family's
// order, kept in step with the family's war caravans; and one ButtonClass widget a war the family
// fights in "WarButtons" (a panel).
UCLASS()
class UCampaignWarListWidget : public UWarListWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<UWarButtonWidget> ButtonClass;

    void OnCaravansChanged_Implementation() override;

private:
    void ShowWars();
};
