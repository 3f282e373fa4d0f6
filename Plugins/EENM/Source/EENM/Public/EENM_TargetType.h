#pragma once

#include "CoreMinimal.h"
#include "EENM_Types.h"
#include "UObject/SubclassOf.h"
#include "EENM_TargetType.generated.h"

// A named real number of a target type, read and written through game functions.
USTRUCT(BlueprintType)
struct FEENM_TargetFloat
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName Name;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FText Title;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IncludeIconInTitle = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_TargetFloatGetter Getter;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_TargetFloatGetter BaseGetter;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_TargetFloatSetter Setter;
};

USTRUCT(BlueprintType)
struct FEENM_TargetBoolean
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName Name;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FText Title;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_TargetBooleanGetter Getter;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_TargetBooleanSetter Setter;
};

// A kind of target object: its class and the variables events may use on it.
USTRUCT(BlueprintType)
struct FEENM_TargetType
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSubclassOf<UObject> Class;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AllowForRegularSelection = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AllowAsChildEventTarget = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AllowDisplayed = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName TargetType;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_TargetFloat> Floats;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_TargetBoolean> Booleans;
};

// A named real number of the world, read and written through functions of the manager.
// Every field is saved so that a restored entry keeps its functions with its name.
USTRUCT(BlueprintType)
struct FEENM_GlobalData
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    float CachedValue = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    FName Name;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    FText Title;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UMaterialInterface> Icon;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    bool IncludeIconInTitle = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    FEENM_SingleFloatGetter Getter;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    FEENM_SingleFloatSetter Setter;
};

// Per category: how likely the balancer picks it, and a manager function that tests a primary target.
USTRUCT(BlueprintType)
struct FEENM_CategoryFunction
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName CategoryName;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float CategoryProbabilityScale = 1.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName FunctionName;

    UPROPERTY(Transient)
    TWeakObjectPtr<UFunction> FunctionPtr;
};
