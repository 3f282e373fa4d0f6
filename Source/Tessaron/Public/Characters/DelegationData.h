#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "UObject/PrimaryAssetId.h"
#include "DelegationData.generated.h"

// One kind of delegation; listed by the asset manager as ("Delegation", the asset's own name).
UCLASS(BlueprintType)
class UDelegationData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType DelegationAssetType;

    // Days a delegation of this kind stays at its target.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 DayLimit = 0;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};
