#pragma once

#include "CoreMinimal.h"
#include "Strategy/MapModeBase.h"
#include "Strategy/MapModeWidget.h"
#include "Widgets/CaravanWidget.h"
#include "Widgets/LocationWidget.h"
#include "CampaignMapWidgets.generated.h"

// The campaign's map widgets show their object's title in "MapTitle" (a text). A seat's widget
// also lists the armies drawn inside it: its defenders in "MapDefenders", the armies at war with
// its owner in "MapAttackers", and, while a map mode colours the map, the mode's fiefdom panel in
// "MapModeBox".

// Over a caravan or an army on the map.
UCLASS()
class UCampaignCaravanWidget : public UCaravanWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    // The caravan's own title, or whose it is and what it is when nobody gave it one.
    static FText GetShownTitle(const UCaravanBase& Shown);
};

// Over a location on the map. A left click on it while the map screen's delegation panel asks for
// a seat picks this one.
UCLASS()
class UCampaignLocationWidget : public ULocationWidget
{
    GENERATED_BODY()

public:
    FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
    void OnFamilyChanged_Implementation() override;

    UFUNCTION()
    void OnMapModeChanged(UMapModeBase* InMapMode);

private:
    UPROPERTY(Transient)
    UMapModeWidget* MapModePanel = nullptr;
};
