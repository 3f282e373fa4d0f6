#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "CurveFloat.generated.h"

// How the curve runs from a key to the next one.
UENUM(BlueprintType)
enum ERichCurveInterpMode : uint8
{
    RCIM_Linear,
    // The key's value holds until the next key.
    RCIM_Constant,
    // A cubic Hermite segment through the keys' values with the keys' tangents.
    RCIM_Cubic,
};

// Where a cubic key's tangents come from.
UENUM(BlueprintType)
enum ERichCurveTangentMode : uint8
{
    // The slope between the neighbouring keys; flat at the first and the last key.
    RCTM_Auto,
    // ArriveTangent and LeaveTangent as given.
    RCTM_User,
};

// One key: a value at a time. Tangents are slopes, value per unit of time.
USTRUCT(BlueprintType)
struct FRichCurveKey
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere) ERichCurveInterpMode InterpMode = RCIM_Linear;
    UPROPERTY(EditAnywhere) ERichCurveTangentMode TangentMode = RCTM_Auto;
    UPROPERTY(EditAnywhere) float Time = 0.f;
    UPROPERTY(EditAnywhere) float Value = 0.f;
    UPROPERTY(EditAnywhere) float ArriveTangent = 0.f;
    UPROPERTY(EditAnywhere) float LeaveTangent = 0.f;
};

// Keys in time order. Outside the keys the curve holds the first and the last value; a curve
// without keys is DefaultValue everywhere. Keys at one time make a step: from that time on the
// last of them counts.
USTRUCT(BlueprintType)
struct FRichCurve
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere) TArray<FRichCurveKey> Keys;
    UPROPERTY(EditAnywhere) float DefaultValue = 0.f;

    // Inserts a key after any key of the same time; refreshes the automatic tangents.
    void AddKey(float InTime, float InValue, ERichCurveInterpMode InInterpMode = RCIM_Linear);
    // Puts the keys in time order (keys of one time keep their order) and computes the
    // tangents of RCTM_Auto keys.
    void SortAndUpdateTangents();
    float Eval(float InTime) const;
    void GetTimeRange(float& OutMinTime, float& OutMaxTime) const;
};

// A float curve asset ("/Script/Engine.CurveFloat"), for values that content shapes by hand.
UCLASS(BlueprintType)
class UCurveFloat : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    FRichCurve FloatCurve;

    UFUNCTION(BlueprintCallable)
    float GetFloatValue(float InTime) const { return FloatCurve.Eval(InTime); }
    void GetTimeRange(float& OutMinTime, float& OutMaxTime) const { FloatCurve.GetTimeRange(OutMinTime, OutMaxTime); }

    // Content may list keys in any order.
    void PostLoad() override;
};
