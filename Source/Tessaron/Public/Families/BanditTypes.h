#pragma once

#include "CoreMinimal.h"
#include "DataTable.h"
#include "UObject/SoftObjectPath.h"
#include "BanditTypes.generated.h"

class UMaterialInterface;
class UMilitaryUnitData;

UENUM(BlueprintType)
enum class EBanditsSize : uint8
{
    Small = 0,
    Big = 1,
};

UENUM(BlueprintType)
enum class EBanditsType : uint8
{
    Default = 0,
};

// A row of a bandit-army table: the units of one size and type of bandit army.
USTRUCT(BlueprintType)
struct FBanditContainer : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EBanditsSize InSize = EBanditsSize::Small;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EBanditsType InType = EBanditsType::Default;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<UMilitaryUnitData*> Units;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
};
