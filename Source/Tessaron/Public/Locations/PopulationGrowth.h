#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "PopulationGrowth.generated.h"

// The population growth constants of the Game ini. One object is the process-wide singleton.
UCLASS(config = Game)
class UPopulationGrowth : public UObject
{
    GENERATED_BODY()

public:
    // Growth points per inhabitant for each profession happiness level (index = level).
    UPROPERTY(Config) TArray<int32> PopulationGrowthPerHappinessLevel;
    UPROPERTY(Config) int32 PopulationGrowthHappinessRange = 25;
    // The growth needed for one inhabitant: the base plus so much per current inhabitant.
    UPROPERTY(Config) int32 BaseMaxGrowth = 1000;
    UPROPERTY(Config) int32 PerPopulationMaxGrowth = 500;

    // The singleton, made with Outer (its ini values loaded) when unset.
    static UPopulationGrowth* CreateCachedPopulationGrowth(UObject* Outer);
    static void ClearCachedPopulationGrowth();
    // The singleton; without one a fresh object with the ini values, not kept.
    static UPopulationGrowth* GetPopulationGrowth(UObject* Outer);
};
