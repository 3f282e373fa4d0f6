#pragma once

#include "CoreMinimal.h"
#include "AutoText.h"
#include "Characters/RelationTypes.h"
#include "Characters/TraitData.h"
#include "Characters/UnitData.h"
#include "DataAsset.h"
#include "Internationalization/Text.h"
#include "PIL_PortraitPiece.h"
#include "PIL_Types.h"
#include "Strategy/StrategyTypes.h"
#include "UObject/CoreStructs.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "CharacterDataAssets.generated.h"

class UCharacterBase;
class UCompanionBase;
class UFamilyBase;
class UFamilyData;
class UMaterialInterface;
class URelationBase;
class UOverseerEffectData;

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

// One kind of relation between two characters or two families; listed as ("Relation", the
// asset's own name).
UCLASS(BlueprintType)
class URelationData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType RelationAssetType;

    URelationData();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<URelationBase> GameplayClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Name;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Description;
    // One object in both participants' lists.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Shared = false;
    // A dead character keeps and still receives it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool KeepAfterDeath = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ERelationType Type = ERelationType::None;

    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Name.Text; }
    UFUNCTION(BlueprintPure)
    FText GetDescription() const { return Description.Text; }
    UFUNCTION(BlueprintPure)
    bool GetShared() const { return Shared; }
    UFUNCTION(BlueprintCallable)
    static URelationData* LoadRelationData(const TSoftObjectPtr<URelationData>& RelationData);

    FPrimaryAssetId GetPrimaryAssetId() const override;
};

// One kind of companion; listed as ("Companion", the asset's own name).
UCLASS(BlueprintType)
class UCompanionData : public UUnitData
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType CompanionAssetType;

    UCompanionData();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Name;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UCompanionBase> GameplayClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> SurfaceIcon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText UnitTypeText;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<UCharacterTraitData*> Traits;

    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Name.Text; }
    bool IsCompanionData() const override { return true; }
    FText GetUnitTitle() const override { return Name.Text; }
    UFUNCTION(BlueprintCallable)
    static UCompanionData* LoadCompanionData(const TSoftObjectPtr<UCompanionData>& Data);

    FPrimaryAssetId GetPrimaryAssetId() const override;

protected:
    bool TakesSkillType(ESkillType Type) const override;
};

// The content of one character; listed as ("Character", the asset's own name).
UCLASS(BlueprintType)
class UCharacterData : public UUnitData
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType CharacterAssetType;

    UCharacterData();

    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    ECustomCharacterType CustomCharacterType = ECustomCharacterType::None;
    // Tags the character's portrait starts with, after its family's.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    FIL_TagSelector PortraitTags;
    // The first name as authored.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    FString CharacterName;
    // The class of the character object.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TSoftClassPtr<UCharacterBase> GameplayClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    ETextGender Gender = ETextGender::Masculine;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UFamilyData> Family;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    FTessaronDate Birthday;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UOverseerEffectData* OverseerData = nullptr;

    // Fills data made at run time: the class, the family's data, the birthday and gender, and
    // the default skills.
    virtual void Initialize(const TSoftClassPtr<UCharacterBase>& InCharacterClass, UFamilyBase* InFamily, ETextGender InGender, int32 InBirthday);

    UClass* LoadGameplayClass() const override;
    bool IsCharacterData() const override { return true; }
    FText GetUnitTitle() const override { return FText::AsCultureInvariant(CharacterName); }
    UFUNCTION(BlueprintCallable)
    static UCharacterData* LoadCharacterData(const TSoftObjectPtr<UCharacterData>& Data);

    FPrimaryAssetId GetPrimaryAssetId() const override;

protected:
    bool TakesSkillType(ESkillType Type) const override;
};
