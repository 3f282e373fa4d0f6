#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "Families/FamilyTypes.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "FamilyData.generated.h"

class UCaravanBase;
class UCharacterData;
class UFamilyBase;
class UMaterialInterface;

// The content of one family; listed by the asset manager as ("Family", the asset's own name).
UCLASS(BlueprintType)
class UFamilyData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType FamilyAssetType;

    UFamilyData();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EFamilyType FamilyType = EFamilyType::Normal;

    // The class of the family object, of its caravans, and the character data its generated
    // members are made from (none: made at run time).
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UFamilyBase> GameplayClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UCaravanBase> CaravanClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UCharacterData> CharacterTemplate;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};
