#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "MaterialInterface.h"
#include "DataAsset.h"
#include "Locations/LocationTypes.h"
#include "UObject/PrimaryAssetId.h"
#include "ResourceData.generated.h"

// A kind of resource; listed as ("Resource", the asset's own name).
UCLASS(BlueprintType)
class UResourceData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType ResourceAssetType;

    // The resource's position in per-resource arrays (stocks, prices).
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Index = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool UseFixedPrice = false;
    // Whole units.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Min = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Max = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool ClampMin = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool ClampMax = false;

    // ---- Shown by the interface (rich-text runs, tooltips) ----
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;

    FPrimaryAssetId GetPrimaryAssetId() const override;

    // --- Values (controller services) ----------------------------------------------------
    // Stores Value whole units as hundredths (single precision, rounded down; out of range gives
    // the smallest int32), then applies the resource's clamps.
    UFUNCTION(BlueprintCallable)
    static void SetResourceValue(UPARAM(ref) FResourceValue& ResourceValue, int32 Value);
};
