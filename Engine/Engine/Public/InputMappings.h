#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "InputMappings.generated.h"

// An action name bound to a key, with the modifier keys that must be held with it. The ini form:
//   +ActionMappings=(ActionName="Back",bShift=False,bCtrl=False,bAlt=False,bCmd=False,Key=Escape)
USTRUCT(BlueprintType)
struct FInputActionKeyMapping
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName ActionName;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bShift = false;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bCtrl = false;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bAlt = false;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bCmd = false;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FKey Key;

    FInputActionKeyMapping() = default;
    FInputActionKeyMapping(FName InActionName, const FKey& InKey, bool bInShift = false, bool bInCtrl = false, bool bInAlt = false,
                           bool bInCmd = false)
        : ActionName(InActionName), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd), Key(InKey)
    {
    }

    bool operator==(const FInputActionKeyMapping& Other) const
    {
        return ActionName == Other.ActionName && Key == Other.Key && bShift == Other.bShift && bCtrl == Other.bCtrl && bAlt == Other.bAlt &&
               bCmd == Other.bCmd;
    }
};

// An axis name fed by a key, its value multiplied by Scale. The ini form:
//   +AxisMappings=(AxisName="MoveForward",Scale=1.0,Key=W)
USTRUCT(BlueprintType)
struct FInputAxisKeyMapping
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName AxisName;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Scale = 1.f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FKey Key;

    FInputAxisKeyMapping() = default;
    FInputAxisKeyMapping(FName InAxisName, const FKey& InKey, float InScale = 1.f) : AxisName(InAxisName), Scale(InScale), Key(InKey) {}

    bool operator==(const FInputAxisKeyMapping& Other) const
    {
        return AxisName == Other.AxisName && Key == Other.Key && Scale == Other.Scale;
    }
};

// How an analog key's raw value becomes its value: values inside the dead zone are 0, the rest
// is rescaled to [0, 1], raised to Exponent, multiplied by Sensitivity and negated by bInvert.
USTRUCT(BlueprintType)
struct FInputAxisProperties
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float DeadZone = 0.2f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Sensitivity = 1.f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Exponent = 1.f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bInvert = false;

    bool operator==(const FInputAxisProperties& Other) const = default;
};

// The axis properties of one analog key. The ini form:
//   +AxisConfig=(AxisKeyName="Gamepad_LeftX",AxisProperties=(DeadZone=0.25,Sensitivity=1.0,Exponent=1.0,bInvert=False))
USTRUCT(BlueprintType)
struct FInputAxisConfigEntry
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName AxisKeyName;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FInputAxisProperties AxisProperties;

    bool operator==(const FInputAxisConfigEntry& Other) const = default;
};
