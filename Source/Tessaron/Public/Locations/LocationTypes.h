#pragma once

#include "CoreMinimal.h"
#include "LocationTypes.generated.h"

class UResourceData;

// An amount of one resource, in hundredths.
USTRUCT(BlueprintType)
struct FResourceValue
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    UResourceData* Resource = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    int32 Value = 0;
};

// A per-resource cache of a location; a stamp of 0 makes the next read recompute it.
USTRUCT()
struct FCachedResource
{
    GENERATED_BODY()

    UPROPERTY(Transient)
    uint32 CacheValue = 0;
    UPROPERTY(Transient)
    TArray<int32> Cache;
};

// A tier of how hard a profession works: its effect on work and happiness, and its tooltip row.
USTRUCT(BlueprintType)
struct FWorkEffortTier
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float WorkMultiplier = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float HappinessMultiplier = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName TooltipID;
};
