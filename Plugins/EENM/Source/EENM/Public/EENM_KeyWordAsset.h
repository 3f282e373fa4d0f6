#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "DataTable.h"
#include "UObject/SoftObjectPath.h"
#include "EENM_KeyWordAsset.generated.h"

class UMaterialInterface;

USTRUCT(BlueprintType)
struct FEENM_Keyword
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FText Word;
};

// A row of the keyword-category table.
USTRUCT(BlueprintType)
struct FEENM_KeyWordCategory : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
};

// A keyword shown with an event or a choice; its category row gives the icon.
UCLASS(BlueprintType)
class UEENM_KeyWordAsset : public UDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_Keyword Text;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FDataTableRowHandle Category;
};
