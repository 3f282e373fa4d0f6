/*
 * Supplies the arithmetic of a camera transition: a time fraction becomes a blend weight, and a
 * weight moves one view towards another.
 */
#include "CameraTypes.h"

float FViewTargetTransitionParams::GetBlendAlpha(float TimePct) const
{
    const float T = FMath::Clamp(TimePct, 0.f, 1.f);
    // EaseOut divides by the exponent, so one near zero is replaced by 1, which makes the easing
    // linear.
    const float Exp = FMath::IsNearlyZero(BlendExp) ? 1.f : BlendExp;
    switch (BlendFunction)
    {
    case VTBlend_Linear:
        return T;
    case VTBlend_Cubic:
        return T * T * (3.f - 2.f * T);
    case VTBlend_EaseIn:
        return FMath::Pow(T, Exp);
    case VTBlend_EaseOut:
        return FMath::Pow(T, 1.f / Exp);
    case VTBlend_EaseInOut:
        // Two mirrored halves that meet at 0.5: with exponent 2, T = 0.25 gives 0.125 and T = 0.75
        // gives 0.875.
        return T < 0.5f ? 0.5f * FMath::Pow(2.f * T, Exp) : 1.f - 0.5f * FMath::Pow(2.f * (1.f - T), Exp);
    }
    return T;
}

void FMinimalViewInfo::BlendViewInfo(const FMinimalViewInfo& Other, float Alpha)
{
    Location = Location + (Other.Location - Location) * Alpha;
    // Normalising the difference takes the short way round: yaw 170 to -170 turns by 20 degrees,
    // not by -340.
    Rotation = Rotation + (Other.Rotation - Rotation).GetNormalized() * Alpha;
    FOV = FMath::Lerp(FOV, Other.FOV, Alpha);
    OrthoWidth = FMath::Lerp(OrthoWidth, Other.OrthoWidth, Alpha);
    OrthoNearClipPlane = FMath::Lerp(OrthoNearClipPlane, Other.OrthoNearClipPlane, Alpha);
    OrthoFarClipPlane = FMath::Lerp(OrthoFarClipPlane, Other.OrthoFarClipPlane, Alpha);
    AspectRatio = FMath::Lerp(AspectRatio, Other.AspectRatio, Alpha);
    // A flag cannot be mixed, so it switches halfway, as the post process settings do below.
    bConstrainAspectRatio = Alpha < 0.5f ? bConstrainAspectRatio : Other.bConstrainAspectRatio;
    PostProcessBlendWeight = FMath::Lerp(PostProcessBlendWeight, Other.PostProcessBlendWeight, Alpha);
    if (Alpha >= 0.5f)
    {
        PostProcessSettings = Other.PostProcessSettings;
    }
}
