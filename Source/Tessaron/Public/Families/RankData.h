#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "DataAsset.h"
#include "DataTable.h"
#include "Families/FamilyTypes.h"
#include "Locations/LocationTypes.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SubclassOf.h"
#include "RankData.generated.h"

class UCompanionData;
class UMaterialInterface;
class UMilitaryUnitData;
class UProfessionData;
class URankBase;
class USkillData;

UENUM(BlueprintType)
enum class EViceroyRankPower : uint8
{
    NoPower = 0,
    Small = 1,
    Medium = 2,
    Big = 3,
};

// A modifier the holder of a rank gets.
USTRUCT(BlueprintType)
struct FModifierForRank
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    EModifierEffectType ModifierEffectType = EModifierEffectType::HappinessConsumptionMultiplier;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    float Value = 0.f;
};

// Points for each built building of a profession.
USTRUCT(BlueprintType)
struct FRankProfessionPoints
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UProfessionData> Profession;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Points = 0;
};

// A row of the "Rank points" table: what each kind of merit is worth.
USTRUCT(BlueprintType)
struct FFamilyRankPoints : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FRankProfessionPoints> ProfessionUpgrades;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 OffensiveWarsParticipate = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 OffensiveWarsWin = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 DefensiveWarsParticipate = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 DefensiveWarsWin = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 IntrigueAction = 0;
    // Per month a member spent at another court.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 CharacterStationedInOtherCourts = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 OrganizeEvent = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<EFeudalLevel, int32> Appeal;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<USkillData*, int32> FamilyHeadSkill;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<EViceroyRankPower, int32> ViceroyRankPower;
};

// An icon that shows one effect of a rank.
UCLASS(BlueprintType)
class URankEffectIcon : public UDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FDataTableRowHandle Tooltip;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 EffectValue = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText EffectTitle;
};

// One rank: its title, effects, starting power, the class of its live object and its row of
// rank points. Listed as ("RankData", the asset's own name). A missing row reads as zeros.
UCLASS(BlueprintType)
class URankData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType RankDataAssetType;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FModifierForRank> Modifiers;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<UMilitaryUnitData*> UnlockedMilitaryUnits;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<UCompanionData*> UnlockedCompanionUnits;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Effects;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Level = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 StartPower = 0;
    // The asset manager lists ranks by it, highest first.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 SortOrder = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<URankEffectIcon*> EffectIcons;
    // Its family or character base decides the kind of rank.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSubclassOf<URankBase> RankClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FDataTableRowHandle RankPoints;

    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Title.Text; }
    UFUNCTION(BlueprintPure)
    FText GetEffects() const { return Effects.Text; }
    UFUNCTION(BlueprintPure)
    int32 GetStartPower() const { return StartPower; }
    // A copy of the row; a row of defaults when there is none.
    UFUNCTION(BlueprintCallable)
    FFamilyRankPoints GetRankPointsData() const;
    UFUNCTION(BlueprintPure)
    int32 GetAppealPoints(EFeudalLevel FeudalLevel) const;
    UFUNCTION(BlueprintPure)
    int32 GetHeadOfHousePoints(USkillData* InSkill) const;
    // The first entry whose class is exactly the profession's class.
    UFUNCTION(BlueprintPure)
    int32 GetProfessionPoints(UProfessionData* InProfession) const;
    UFUNCTION(BlueprintPure)
    int32 GetIntriguePoints() const;
    UFUNCTION(BlueprintPure)
    int32 GetStationedPoints() const;
    UFUNCTION(BlueprintPure)
    int32 GetRankOffensiveWarsParticipatePoints() const;
    UFUNCTION(BlueprintPure)
    int32 GetRankOffensiveWarsWinPoints() const;
    UFUNCTION(BlueprintPure)
    int32 GetRankDefensiveWarsParticipatePoints() const;
    UFUNCTION(BlueprintPure)
    int32 GetRankDefensiveWarsWinPoints() const;

    // The row, or null when the handle leads to none.
    const FFamilyRankPoints* FindRow() const;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};
