#pragma once

#include "CoreMinimal.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

class UObject;

enum EViewTargetBlendFunction : uint8
{
    VTBlend_Linear,
    VTBlend_Cubic,
    VTBlend_EaseIn,
    VTBlend_EaseOut,
    VTBlend_EaseInOut,
};

// How a change of view target blends from the old view to the new one.
struct FViewTargetTransitionParams
{
    float BlendTime = 0.f;
    EViewTargetBlendFunction BlendFunction = VTBlend_Cubic;
    // Exponent of the ease functions.
    float BlendExp = 2.f;
    // Keep the outgoing view where it was instead of following the old target.
    bool bLockOutgoing = false;

    // The share of the new view after TimePct (0 to 1) of the blend.
    float GetBlendAlpha(float TimePct) const;
};

struct FWeightedBlendable
{
    float Weight = 0.f;
    UObject* Object = nullptr;
};

struct FWeightedBlendables
{
    TArray<FWeightedBlendable> Array;
};

struct FPostProcessSettings
{
    FWeightedBlendables WeightedBlendables;
};

// What a camera sees: the point of view a camera component or a camera manager hands on.
struct FMinimalViewInfo
{
    FVector Location = FVector::ZeroVector;
    FRotator Rotation = FRotator::ZeroRotator;
    // Horizontal field of view in degrees.
    float FOV = 90.f;
    float OrthoWidth = 512.f;
    float OrthoNearClipPlane = 0.f;
    float OrthoFarClipPlane = 2097152.f;
    float AspectRatio = 1.33333333f;
    bool bConstrainAspectRatio = false;
    float PostProcessBlendWeight = 0.f;
    FPostProcessSettings PostProcessSettings;

    // Moves this view towards Other by Alpha: positions and settings linearly, rotations
    // along the shortest way round.
    void BlendViewInfo(const FMinimalViewInfo& Other, float Alpha);
};
