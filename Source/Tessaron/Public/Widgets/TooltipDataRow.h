#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "DataTable.h"
#include "MaterialInterface.h"
#include "UObject/SoftObjectPath.h"
#include "TooltipDataRow.generated.h"

// A static tooltip, keyed by its ID. Title and text are format patterns; each key of Icons
// names a placeholder that becomes an inline image of that material.
USTRUCT(BlueprintType)
struct FTooltipDataRow : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FAutoText TooltipTitle;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FAutoText TooltipText;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TSoftObjectPtr<UMaterialInterface> TooltipImage;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TMap<FString, TSoftObjectPtr<UMaterialInterface>> Icons;
};
