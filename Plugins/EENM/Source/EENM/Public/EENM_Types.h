#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "EENM_Types.generated.h"

class UFunction;
class UMaterialInterface;

// How an outcome changes a real number.
UENUM(BlueprintType)
enum class EEENM_ValueChange : uint8
{
    Set = 0,
    Increase = 1,
    Decrease = 2,
    Multiply = 3,
    Divide = 4,
};

// How an outcome changes a boolean.
UENUM(BlueprintType)
enum class EEENM_BooleanChange : uint8
{
    SetToTrue = 0,
    SetToFalse = 1,
    Toggle = 2,
};

// Which part of an event a node belongs to; kept for the authoring tools only.
UENUM(BlueprintType)
enum class EEENM_FormulaContext : uint8
{
    BASIC_SETTINGS = 0,
    TRIGGERS = 1,
    PRIMARY_TARGET = 2,
    OTHER_TARGETS = 3,
    CUSTOM_DATA = 4,
    WEIGHT = 5,
    CHOICES = 6,
    OUTCOME = 7,
};

// Comparison of a formula requirement.
UENUM(BlueprintType)
enum class EEENM_Method : uint8
{
    Equal = 0,
    NotEqual = 1,
    Bigger = 2,
    BiggerOrEqual = 3,
    Smaller = 4,
    SmallerOrEqual = 5,
};

USTRUCT(BlueprintType)
struct FEENM_LocalizeText
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FText Text;
};

USTRUCT(BlueprintType)
struct FEENM_ImageFinder
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Material;
};

// A game function named in content; the resolved function is cached weakly.
USTRUCT(BlueprintType)
struct FEENM_NamedFunction
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName FunctionName;

    UPROPERTY(Transient)
    TWeakObjectPtr<UFunction> FunctionPtr;
};

USTRUCT(BlueprintType)
struct FEENM_TargetFloatGetter : public FEENM_NamedFunction
{
    GENERATED_BODY()
};

USTRUCT(BlueprintType)
struct FEENM_TargetFloatSetter : public FEENM_NamedFunction
{
    GENERATED_BODY()
};

USTRUCT(BlueprintType)
struct FEENM_TargetBooleanGetter : public FEENM_NamedFunction
{
    GENERATED_BODY()
};

USTRUCT(BlueprintType)
struct FEENM_TargetBooleanSetter : public FEENM_NamedFunction
{
    GENERATED_BODY()
};

USTRUCT(BlueprintType)
struct FEENM_SingleFloatGetter : public FEENM_NamedFunction
{
    GENERATED_BODY()
};

USTRUCT(BlueprintType)
struct FEENM_SingleFloatSetter : public FEENM_NamedFunction
{
    GENERATED_BODY()
};

// An event target by name, optionally replaced by what a function of that object returns.
USTRUCT(BlueprintType)
struct FEENM_TargetSelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName TargetName;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName OverrideFunction;

    UPROPERTY(Transient)
    TWeakObjectPtr<UFunction> FunctionPtr;
};

USTRUCT(BlueprintType)
struct FEENM_TargetFloatSelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName TargetName;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName FloatName;

    UPROPERTY(Transient)
    TWeakObjectPtr<UFunction> FunctionPtr;
};

USTRUCT(BlueprintType)
struct FEENM_TargetBooleanSelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName TargetName;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName BooleanName;

    UPROPERTY(Transient)
    TWeakObjectPtr<UFunction> FunctionPtr;
};

// A function of another target of the event that supplies a float.
USTRUCT(BlueprintType)
struct FEENM_TargetFunction
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName TargetName;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName FunctionName;

    UPROPERTY(Transient)
    TWeakObjectPtr<UFunction> FunctionPtr;
};

USTRUCT(BlueprintType)
struct FEENM_TargetTagSelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName TargetName;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName TagName;
};

USTRUCT(BlueprintType)
struct FEENM_GlobalDataSelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName Name;
};

// A constant, unless CustomValue names a custom value of the event.
USTRUCT(BlueprintType)
struct FEENM_CustomFloatSelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Value = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName CustomValue;
};

// One group of a target's related objects.
USTRUCT(BlueprintType)
struct FEENM_TargetObjects
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName GroupName;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TArray<UObject*> Objects;
};
