#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"

#include "SaveData.generated.h"

// The saved texts of one dynamic or fixed-size array property, in index order.
USTRUCT(BlueprintType)
struct FArrayData
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    TArray<FString> Data;
};

// The saved key and value texts of one map property, in the map's order.
USTRUCT(BlueprintType)
struct FMapData
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    TMap<FString, FString> Data;
};

// The saved properties of one object as texts (see USaveUtils). Keys are property names,
// in the order the properties were visited.
USTRUCT(BlueprintType)
struct FSaveData
{
    GENERATED_BODY()

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly, SaveGame)
    TSoftClassPtr<UObject> Class;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    TMap<FName, FString> Single;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    TMap<FName, FArrayData> Array;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    TMap<FName, FMapData> Map;
};
