#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "DataTable.h"
#include "Locations/LocationTypes.h"
#include "MaterialInterface.h"
#include "UObject/SoftObjectPath.h"
#include "BuildingSettings.generated.h"

class UProfessionData;
class UTraditionData;
class UUnitData;

// Row of the building screen a building stands in.
UENUM(BlueprintType)
enum class EUnlockRow : uint8
{
    None = 0,
    Bourg = 1,
    Keep = 2,
    Fortress = 3,
    Citadel = 4,
};

// Which professions a multiplier query compares against.
UENUM(BlueprintType)
enum class ERelevantProfession : uint8
{
    DontCheckMultipliers = 0,
    CompareToAnyProfession = 1,
    CompareToOnlyUnbuiltProfessions = 2,
    CompareToOnlyProfessionsWithUnbuiltBuildings = 3,
    CompareToOnlyBuiltProfessions = 4,
};

// A building ID (a row name) another building or a tier needs.
USTRUCT(BlueprintType)
struct FBuildingRequirement
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName BuildingRequirement;
};

USTRUCT(BlueprintType)
struct FResourceMultiplier
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    UResourceData* Resource = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    float Multiplier = 0.f;
};

// A wage tier: the resource per worker and day and the happiness it gives.
USTRUCT(BlueprintType)
struct FHappinessValue
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FResourceValue ResourceValue;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Happiness = 1.f;
};

// Work in hundredths of a worker-day.
USTRUCT(BlueprintType)
struct FWorkTime
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 Value = 0;
};

// What a building makes and uses per worker and day while it produces, in hundredths.
USTRUCT(BlueprintType)
struct FResourceProduction
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText ProductionName;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText ProductionDescription;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> ProductionIcon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FResourceValue> Requirements;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FResourceValue> Production;
};

// How a building is put up and what it adds once it stands.
USTRUCT(BlueprintType)
struct FBuildingUpgrade
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText UpgradeName;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText UpgradeDescription;
    // What it makes goes to the slot's production location.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool ProductionInProductionLocation = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EUnlockRow UnlockRow = EUnlockRow::None;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 UIPriority = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MaxPopulationIncrease = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MaxFiefdomPopulationIncrease = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FResourceValue> ResourceRequirements;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FBuildingRequirement> BuildingRequirements;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UTraditionData* TraditionRequirement = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float BuildingTime = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FWorkTime BuildingWorkTime{5000};
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FResourceMultiplier> ResourceProductionMultipliers;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FResourceMultiplier> ProductionConsumptionMultipliers;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<UUnitData*> Unlocks;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float SafetyProductionPerPopulation = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 SiegeRequiredDurationIncrease = 0;
};

// One building a profession can have; the row name is the building's ID.
USTRUCT(BlueprintType)
struct FBuildingSettings : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FResourceProduction Production;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool StartBuilt = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FBuildingUpgrade Upgrading;
    // Professions of the location this building unlocks once built (the exact classes).
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftClassPtr<UProfessionData>> UnlockProfessions;

    // Kept in a slot's copies for a row missing from its table, so later rows keep their index.
    UPROPERTY(Transient)
    bool IsMissing = false;
};
