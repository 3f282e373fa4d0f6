#pragma once

#include "CoreMinimal.h"
#include "DataTable.h"
#include "LocationArmy.generated.h"

class UMilitaryUnitData;

// A unit a garrison may draw, and how often.
USTRUCT(BlueprintType)
struct FWeightedUnit
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    UMilitaryUnitData* Unit = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 Weight = 10;
};

// The garrison of locations from a population up: its size per inhabitant, its cap and the units
// it draws from.
USTRUCT(BlueprintType)
struct FLocationArmy : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 NeededPopulation = 1;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float ArmySizeMultiplier = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 MaxArmySize = 10;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TArray<FWeightedUnit> AlwaysAllowedUnits;
    // Drawn only once the location, its owner's rank or one of its traditions unlocked them.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TArray<FWeightedUnit> UnitsThatRequireHavingBeenUnlocked;
};
