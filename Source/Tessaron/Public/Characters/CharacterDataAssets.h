#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "UObject/PrimaryAssetId.h"
#include "CharacterDataAssets.generated.h"

// One kind of relation between two characters; listed as ("Relation", the asset's own name).
UCLASS(BlueprintType)
class URelationData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType RelationAssetType;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};

// One kind of character trait; listed as ("CharacterTrait", the asset's own name).
UCLASS(BlueprintType)
class UCharacterTraitData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType CharacterTraitAssetType;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};

// One kind of companion; listed as ("Companion", the asset's own name).
UCLASS(BlueprintType)
class UCompanionData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType CompanionAssetType;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};

// The content of one character; listed as ("Character", the asset's own name).
UCLASS(BlueprintType)
class UCharacterData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType CharacterAssetType;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};
