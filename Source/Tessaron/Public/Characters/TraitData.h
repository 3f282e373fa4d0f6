#pragma once

#include "CoreMinimal.h"
#include "AutoText.h"
#include "Characters/TraitTypes.h"
#include "DataAsset.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "TraitData.generated.h"

class UMaterialInterface;
class USkillData;
class UTraitBase;

// The common base of character and family traits.
UCLASS(BlueprintType)
class UTraitDataBase : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    UTraitDataBase();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UTraitBase> GameplayClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Description;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText FlavorText;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool ConflictEffectSocial = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText ConflictEffectTitle;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText ConflictEffectDescription;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FTraitRelation> Relations;
    // Added to what any other character feels towards the holder.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RelationModifierToSelf = 0;
    // Added to what the holder feels towards any other character.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RelationModifierToOther = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RelationModifierToSelfOtherFamilyOnly = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RelationModifierToOtherOtherFamilyOnly = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 PlayerTradeMeterValue = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 OtherTradeMeterValue = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float DamageBoostInAutoResolve = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<USkillData*, int32> SkillChanges;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<ETraitMultiplier, int32> MultiplierPercentage;
    // Days a newly given trait lasts; 0 never expires.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Duration = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<UTraitDataBase>> OppositeTraits;
    // Replaces this trait when it is given again.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UTraitDataBase> DoubleTrait;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ETraitType Type = ETraitType::Personality;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool NotAtCharacterCreation = false;

    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Title.Text; }
    UFUNCTION(BlueprintPure)
    FText GetDescription() const { return Description.Text; }
    UFUNCTION(BlueprintPure)
    FText GetFlavorText() const { return FlavorText.Text; }
    UFUNCTION(BlueprintPure)
    FText GetConflictEffectTitle() const { return ConflictEffectTitle.Text; }
    UFUNCTION(BlueprintPure)
    FText GetConflictEffectDescription() const { return ConflictEffectDescription.Text; }
    UFUNCTION(BlueprintPure)
    TMap<USkillData*, int32> GetSkillChanges() const { return SkillChanges; }
    // The points of the first pairing with that trait; 0 without one.
    UFUNCTION(BlueprintPure)
    int32 GetRelation(const UTraitDataBase* InTrait);
    UFUNCTION(BlueprintCallable)
    static UTraitDataBase* LoadTraitData(const TSoftObjectPtr<UTraitDataBase>& TraitData);

    // Whether an opposite (resolved, never loaded) is that trait.
    bool ListsAsOpposite(const UTraitDataBase* InTrait) const;
    // The pairing's trait, resolved and cached as GetRelation does.
    static UTraitDataBase* ResolveRelationTrait(FTraitRelation& Relation);
};

// One kind of character trait; listed as ("CharacterTrait", the asset's own name).
UCLASS(BlueprintType)
class UCharacterTraitData : public UTraitDataBase
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType CharacterTraitAssetType;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};

// One kind of family trait; listed as ("FamilyTrait", the asset's own name).
UCLASS(BlueprintType)
class UFamilyTraitData : public UTraitDataBase
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType FamilyTraitAssetType;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};

// The weights a trait is drawn with as a starting trait, by what the parents have.
UCLASS(config = Game)
class UTraitSettings : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(Config) int32 BothParentsHaveOppositeTrait = 0;
    UPROPERTY(Config) int32 OtherParentHaveOppositeTrait = 0;
    UPROPERTY(Config) int32 BothParentsHaveTrait = 0;
    UPROPERTY(Config) int32 OtherParentHaveTrait = 0;
    UPROPERTY(Config) int32 Normal = 0;

    // A new object read from the Game ini on every call.
    static UTraitSettings* GetTraitSettings(UObject* Outer);
};
