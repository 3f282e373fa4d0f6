#pragma once

#include "UObject/Object.h"
#include "UObject/PrimaryAssetId.h"
#include "DataAsset.generated.h"

// An asset that only holds data: content fills its properties.
UCLASS(Abstract)
class UDataAsset : public UObject
{
    GENERATED_BODY()
};

// A data asset the asset manager lists and loads by its primary asset id: the type its class
// reports and the asset's own name. The type is the name of the nearest C++ class of the
// asset's class unless a subclass reports a fixed one.
UCLASS(Abstract)
class UPrimaryDataAsset : public UDataAsset
{
    GENERATED_BODY()
public:
    FPrimaryAssetId GetPrimaryAssetId() const override;
};
