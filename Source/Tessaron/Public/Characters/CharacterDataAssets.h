#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "Internationalization/Text.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "CharacterDataAssets.generated.h"

class UCharacterBase;
class UFamilyBase;
class UFamilyData;

// A designer-made character that exists once (None: any number of characters share the data).
UENUM(BlueprintType)
enum class ECustomCharacterType : uint8
{
    None = 0,
    HeadOfFamily = 1,
    GrandMother = 2,
    GrandFather = 3,
    Children = 4,
    Spouses = 5,
    GrandChildren = 6,
};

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

    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    ECustomCharacterType CustomCharacterType = ECustomCharacterType::None;
    // The class of the character object.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TSoftClassPtr<UCharacterBase> GameplayClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UFamilyData> Family;

    // Fills data made at run time. The base takes the class and the family's data; the character
    // subsystem builds the rest.
    virtual void Initialize(const TSoftClassPtr<UCharacterBase>& InCharacterClass, UFamilyBase* InFamily, ETextGender InGender, int32 InBirthday);

    FPrimaryAssetId GetPrimaryAssetId() const override;
};
