/*
 * Moves a volume from where it stands to a target over a set time. StartFade stores both ends, the
 * length and the curve; each Update advances the clock and places the volume between the ends;
 * SetVolume drops a running fade and jumps. Volumes asked for are held at zero or above, with NaN
 * taken as silence.
 */
#include "AudioFader.h"

#include "Math/MathUtility.h"

namespace
{
float Shape(EAudioFaderCurve Curve, float Alpha)
{
    switch (Curve)
    {
    case EAudioFaderCurve::Linear:
        break;
    case EAudioFaderCurve::Logarithmic:
        // Even steps in decibels over a 60 dB range, ending exactly on 1.
        return Alpha <= 0.f ? 0.f : FMath::Pow(10.f, 3.f * (Alpha - 1.f)) * Alpha;
    case EAudioFaderCurve::SCurve:
        return Alpha * Alpha * (3.f - 2.f * Alpha);
    case EAudioFaderCurve::Sin:
        return FMath::Sin(Alpha * HALF_PI);
    }
    return Alpha;
}
} // namespace

void FAudioFader::StartFade(float InTargetVolume, float InDuration, EAudioFaderCurve InCurve)
{
    const float Target = FMath::IsNaN(InTargetVolume) ? 0.f : FMath::Max(0.f, InTargetVolume);
    StartVolume = Volume;
    TargetVolume = Target;
    Curve = InCurve;
    Elapsed = 0.f;
    // A negative or NaN duration fails the comparison and becomes 0, so the volume jumps at once.
    Duration = InDuration > 0.f ? InDuration : 0.f;
    if (Duration == 0.f)
    {
        Volume = Target;
    }
}

void FAudioFader::SetVolume(float InVolume)
{
    Volume = StartVolume = TargetVolume = FMath::IsNaN(InVolume) ? 0.f : FMath::Max(0.f, InVolume);
    Duration = Elapsed = 0.f;
}

void FAudioFader::Update(float DeltaTime)
{
    // Written as a negation so that a NaN step is refused too.
    if (!IsFading() || !(DeltaTime > 0.f))
    {
        return;
    }
    Elapsed = FMath::Min(Duration, Elapsed + DeltaTime);
    const float Alpha = Shape(Curve, Elapsed / Duration);
    // The last step takes the target itself, so no rounding error stays behind.
    Volume = Elapsed >= Duration ? TargetVolume : StartVolume + (TargetVolume - StartVolume) * Alpha;
}
