#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "UObject/PrimaryAssetId.h"
#include "NamesDataAsset.generated.h"

// Lists of names; every loaded asset's lists are pooled. Listed as ("NamesData", its name).
UCLASS(BlueprintType)
class UNamesDataAsset : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType NamesAssetType;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FString> Surnames;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FString> FemaleFirstNames;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FString> MaleFirstNames;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};
