/*
 * Keeps a list of tiers as editable asset data that Blueprints can read but not set.
 */
#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "Locations/LocationTypes.h"
#include "WorkEffortData.generated.h"

// The work-effort tiers of a profession.
UCLASS(BlueprintType)
class UWorkEffortData : public UDataAsset
{
    GENERATED_BODY()

public:
    // Empty in a new asset.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FWorkEffortTier> WorkEffortDatas;
};
