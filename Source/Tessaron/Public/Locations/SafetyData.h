#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "SafetyData.generated.h"

// One step of a fiefdom's safety: reached when the effective safety is above its amount.
USTRUCT(BlueprintType)
struct FSafetyTier
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float SafetyAmount = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float IntrigueActionChance = 0.f;
};

// How a fiefdom's people use up safety and the tiers it buys, in rising amounts.
UCLASS(BlueprintType)
class USafetyData : public UDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FSafetyTier> SafetyTiers;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float SafetyConsumptionPerPopulationPerDay = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float SafetyConsumptionIncreasePerPopulation = 0.f;
    // Room above the last tier's amount that safety may still fill.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float LastTierSafetyBuffer = 0.f;
};
