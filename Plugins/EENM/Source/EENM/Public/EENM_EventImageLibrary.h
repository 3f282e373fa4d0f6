/*
 * Pairs softly referenced materials with the categories they belong to, so holding the library
 * does not by itself load the pictures. Each image carries its own list of category and
 * sub-category pairs, which lets one material be filed under several without repeating its entry.
 */
#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "UObject/SoftObjectPath.h"
#include "EENM_EventImageLibrary.generated.h"

class UMaterialInterface;

USTRUCT(BlueprintType)
struct FEENM_ImageCategory
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName Category;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName SubCategory;
};

USTRUCT(BlueprintType)
struct FEENM_Image
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Material;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_ImageCategory> Categories;
};

// Event pictures by category and sub-category.
UCLASS(BlueprintType)
class UEENM_EventImageLibrary : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_Image> Images;
};
