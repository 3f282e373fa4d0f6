#pragma once

#include "CoreMinimal.h"
#include "AutoText.h"
#include "Characters/SkillData.h"
#include "DataAsset.h"
#include "DataTable.h"
#include "GameplayTagContainer.h"
#include "Locations/LocationTypes.h"
#include "UObject/SoftObjectPath.h"
#include "UnitData.generated.h"

class APlaygroundUnit;
class UMaterialInterface;
class USpecialAbility;

// Common base of the data of characters, companions, military units and objectives.
UCLASS(BlueprintType)
class UUnitData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TArray<FSkillValue> DefaultSkills;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> BigIcon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Tier = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText MechanicalDescription;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText LoreText;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float PlaygroundAttackDelay = 0.8f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 PlaygroundAttacksToTarget = 10;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 PlaygroundHealth = 200;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 PlaygroundSocialStamina = 200;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 PlaygroundMorale = 10;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float PlaygroundMovementSpeed = 2.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float PlaygroundAttack = 25.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float PlaygroundDefense = 20.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FGameplayTagContainer PlaygroundTags;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<USpecialAbility>> PlaygroundSpecialAbilities;
    // The unit's actor on the conflict screen; the conflict's own class when unset.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<APlaygroundUnit> UnitBlueprint;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FResourceValue> UpkeepCost;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FResourceValue> RaiseCost;

    UUnitData();

    virtual UClass* LoadGameplayClass() const { return nullptr; }
    virtual bool IsCharacterData() const { return false; }
    virtual bool IsCompanionData() const { return false; }
    virtual bool IsMilitaryUnitData() const { return false; }
    // The unit's display name.
    virtual FText GetUnitTitle() const { return FText(); }

    UFUNCTION(BlueprintPure)
    int32 GetTier() const { return Tier; }
    UFUNCTION(BlueprintCallable)
    bool GetRaiseCosts(TArray<FResourceValue>& RaiseCosts) const;
    // The texts of the data's own playground tags, as a unit's are read.
    UFUNCTION(BlueprintCallable)
    bool GetPlaygroundTagTexts(UDataTable* InDataTable, TArray<FText>& OutTexts) const;
    UFUNCTION(BlueprintCallable)
    bool GetPlaygroundTagText(UDataTable* InDataTable, const FText& Seperator, FText& OutText) const;

    // Fills DefaultSkills with every loaded skill that applies to this kind of unit, each drawn in
    // its default range; entries of other skills and repeats go.
    void InitializeSkills();

protected:
    // Whether a unit of this data carries skills of the type.
    virtual bool TakesSkillType(ESkillType Type) const { return false; }
};
