#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "UtilityAITypes.generated.h"

class UDataAsset;
class UFunction;

UENUM(BlueprintType)
enum class EUtilityAI_ValueChange : uint8
{
    Set,
    Increase,
    Decrease,
    Multiply,
    Divide,
    Min,
    Max,
};

UENUM(BlueprintType)
enum class EUtilityAI_Method : uint8
{
    Equal,
    NotEqual,
    Bigger,
    BiggerOrEqual,
    Smaller,
    SmallerOrEqual,
};

// Kept for the authoring tool; the running system never reads them.
UENUM(BlueprintType)
enum class EConditionSelected : uint8
{
    NotSelected,
    SelectedFalse,
    SelectedTrue,
};

UENUM(BlueprintType)
enum class EUtilityAI_Connection : uint8
{
    Neutral,
    Positive,
    Negative,
};

UENUM(BlueprintType)
enum class EModifierType : uint8
{
    Base,
    SingleValue,
    ScaledValue,
};

UENUM(BlueprintType)
enum class EAICurve : uint8
{
    Linear,
    LinearReverse,
    SmoothStart2,
    SmoothStart2Reverse,
    SmoothStop2,
    SmoothStop2Reverse,
    SmoothStep,
    SmoothStepReverse,
};

// A change of a controller's int32 variable after an action was performed.
USTRUCT(BlueprintType)
struct FControllerVariableModify
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Variable;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) EUtilityAI_ValueChange Method = EUtilityAI_ValueChange::Set;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Value = 0;
};

// A comparison of a controller's int32 variable with a value.
USTRUCT(BlueprintType)
struct FControllerVariableChecker
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Variable;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) EUtilityAI_Method Method = EUtilityAI_Method::Equal;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Value = 0;
};

// Kept for the authoring tool; the running system never reads it.
USTRUCT(BlueprintType)
struct FDisabledAIModifier
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere) FString FunctionsThatStartWith;
    UPROPERTY(EditAnywhere) FName RequiredVariable;
    UPROPERTY(EditAnywhere) TArray<FName> RequiredImplementations;
};

// One term of a node's score: the fixed Score when Name is None, else the result of the
// node's or the controller's function of that name.
USTRUCT(BlueprintType)
struct FAIModifier
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Name;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Score = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float Min = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float Max = 1.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) EAICurve Curve = EAICurve::Linear;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) EModifierType Type = EModifierType::Base;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool NodeFunction = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) UDataAsset* DataAsset = nullptr;

    // The function found by Name, kept until it goes away.
    TWeakObjectPtr<UFunction> FunctionPtr;
};

// The counter, seed and bounds of a timer node.
USTRUCT(BlueprintType)
struct FTimerFunction
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName IncreasingValue;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName TimeFunction;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName RandomSeed;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Min = 3;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName MinFunction;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Max = 8;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName MaxFunction;

    TWeakObjectPtr<UFunction> TimeFunctionPointer;
    TWeakObjectPtr<UFunction> MinFunctionPointer;
    TWeakObjectPtr<UFunction> MaxFunctionPointer;
};
