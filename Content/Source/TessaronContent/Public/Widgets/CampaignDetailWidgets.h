#pragma once

#include "CoreMinimal.h"
#include "Widgets/BuildingDetailsWidget.h"
#include "Widgets/CaravanDetailsWidget.h"
#include "CampaignDetailWidgets.generated.h"

class ALocationBase;

// A building of a place: its title in "BuildingName" and how many of it stand in
// "BuildingCount" (texts).
UCLASS()
class UCampaignBuildingRow : public UBuildingDetailsWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
};

// The buildings standing at a place, a row each in "Buildings" (a panel).
UCLASS()
class UCampaignBuildingList : public UBuildingDetailsList
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UBuildingDetailsWidget> RowClass;

    // False when nothing stands there.
    UFUNCTION(BlueprintCallable)
    bool ShowLocation(ALocationBase* InLocation);
};

// A caravan at a place: whose it is and what it is in "CaravanName" (a text).
UCLASS()
class UCampaignCaravanRow : public UCaravanDetailsWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
};

// The caravans standing at the list's place, a row each in "Caravans" (a panel), listed again
// the tick after they change.
UCLASS()
class UCampaignCaravanList : public UCaravanDetailsList
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UCaravanDetailsWidget> RowClass;

    void Update_Implementation() override;
};
