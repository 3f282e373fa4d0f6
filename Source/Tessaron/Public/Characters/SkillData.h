#pragma once

#include "CoreMinimal.h"
#include "AutoText.h"
#include "DataAsset.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "SkillData.generated.h"

class UMaterialInterface;

// Which kinds of unit carry a skill.
UENUM(BlueprintType)
enum class ESkillType : uint8
{
    CharacterOnly = 0,
    CompanionOnly = 1,
    MilitaryUnitOnly = 2,
    All = 3,
    MilitaryUnitOrCompanion = 4,
};

// One skill; listed as ("Skill", the asset's own name).
UCLASS(BlueprintType)
class USkillData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType SkillAssetType;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    // Templates of the player's log when a skill rises or falls; empty sends nothing.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText IncreasedLogText;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText DecreasedLogText;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Min = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool ClampMin = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Max = 100;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool ClampMax = false;
    // The range of random starting values.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 DefaultMinValue = 5;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 DefaultMaxValue = 20;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ESkillType Type = ESkillType::CharacterOnly;

    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Title.Text; }
    UFUNCTION(BlueprintPure)
    TSoftObjectPtr<UMaterialInterface> GetIcon() const { return Icon; }
    UFUNCTION(BlueprintPure)
    FName GetSkillFName() const { return GetFName(); }
    UFUNCTION(BlueprintCallable)
    static USkillData* LoadSkillData(const TSoftObjectPtr<USkillData>& SkillData);

    // The chance in percent that a child's skill grows in a year: both parents' values, a
    // missing parent counting as the middle of the default range.
    int32 GetInheritedGrowthChance(const class UCharacterBase* Character) const;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};

// One skill of a unit and its value.
USTRUCT(BlueprintType)
struct FSkillValue
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    USkillData* Skill = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    int32 Value = 0;

    // Keeps the value inside the limits the skill's flags ask for.
    void ClampValue();
    // The value as reads see it: below 1 is 0.
    int32 GetReadValue() const { return Value < 1 ? 0 : Value; }
};
