#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "ActionPromptData.generated.h"

class UActionPrompt;

// Names one prompt class; listed by the asset manager as ("ActionPrompt", the asset's own name).
UCLASS(BlueprintType)
class UActionPromptData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly, AssetRegistrySearchable)
    TSoftClassPtr<UActionPrompt> GameplayClass;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};
