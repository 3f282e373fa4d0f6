#pragma once

#include "CoreMinimal.h"
#include "Strategy/MapModeBase.h"
#include "CampaignMapModes.generated.h"

class AFiefdom;
class UFamilyBase;

// One colour of a mode's overlay and what it means, as the mode's panel lists it.
USTRUCT(BlueprintType)
struct FCampaignMapModeLegendRow
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    EProvinceState Colour = EProvinceState::Normal;
    UPROPERTY(BlueprintReadOnly)
    FText Meaning;
};

// The campaign's overlays colour a province by the fiefdoms in it: a province that holds several
// seats shows the colour of the one that comes first in the legend, which lists the colours by how
// much they tell; a province without a live fiefdom shows disabled. The panels read the legend and
// a fiefdom's line from the mode.
UCLASS(Abstract)
class UCampaignMapMode : public UMapModeBase
{
    GENERATED_BODY()

public:
    EProvinceState GetMapModeColor_Implementation(AProvince* InProvince) override;
    // The colours follow the days (owners, wars, safety) while the mode is active.
    void OnActivated_Implementation() override;
    void OnDeactivated_Implementation() override;

    UFUNCTION()
    void OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);

    // The colours this mode gives, in the order the panel lists them, the most telling first.
    virtual TArray<FCampaignMapModeLegendRow> GetLegend() const { return {}; }
    // The colour of a live fiefdom.
    virtual EProvinceState GetFiefdomColour(const AFiefdom& InFiefdom) const { return EProvinceState::Normal; }
    // What a fiefdom's widget says of the fiefdom in this mode: the legend's meaning of its colour.
    virtual FText DescribeFiefdom(const AFiefdom& InFiefdom) const;

protected:
    UFamilyBase* PlayerFamily() const;
};

// Whose the land is, seen from the player's house: its own, its vassals', its lords' and allies',
// its enemies'.
UCLASS()
class UCampaignRealmMapMode : public UCampaignMapMode
{
    GENERATED_BODY()

public:
    TArray<FCampaignMapModeLegendRow> GetLegend() const override;
    EProvinceState GetFiefdomColour(const AFiefdom& InFiefdom) const override;
};

// How safe each fiefdom is: its safety tier, the lowest red, the highest green.
UCLASS()
class UCampaignSafetyMapMode : public UCampaignMapMode
{
    GENERATED_BODY()

public:
    TArray<FCampaignMapModeLegendRow> GetLegend() const override;
    EProvinceState GetFiefdomColour(const AFiefdom& InFiefdom) const override;
};
