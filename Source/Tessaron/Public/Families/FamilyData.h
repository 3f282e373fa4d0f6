#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "Families/FamilyTypes.h"
#include "UObject/PrimaryAssetId.h"
#include "FamilyData.generated.h"

// The content of one family; listed by the asset manager as ("Family", the asset's own name).
UCLASS(BlueprintType)
class UFamilyData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType FamilyAssetType;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EFamilyType FamilyType = EFamilyType::Normal;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};
