#pragma once

#include "CoreMinimal.h"
#include "Widgets/RankWidgets.h"
#include "CampaignRankWidgets.generated.h"

// One rank: its title in "RankTitle" (a text) and a row a slot in "RankSlots" (a panel), the
// contender's name or "Free", in slot order.
UCLASS()
class UCampaignRankWidget : public URankWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnRankObjectChanged_Implementation() override;
    void OnSlotsChanged_Implementation() override;

private:
    void ShowRank();
};

// The ranks of the game instance, the families' first, one RankClass widget each in "RankRows"
// (a panel); a change of any rank's contenders redraws them all.
UCLASS()
class UCampaignRankListWidget : public URankListWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<URankWidget> RankClass;

    void Setup_Implementation(URankStateWidget* InRankStateWidget, UTessaron_GameInstance* InGameInstance,
                              ERankStateType InRankStateType) override;
    void OnRankObjectChanged_Implementation() override;

private:
    void ShowRanks();
};
