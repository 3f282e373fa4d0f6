#pragma once

#include "CoreMinimal.h"

enum class EAudioFaderCurve : uint8
{
    Linear,
    Logarithmic,
    SCurve,
    Sin,
};

// A volume that moves to a target over a time along a curve. It is advanced with the audio
// clock (real time, not the world's dilated time).
class FAudioFader
{
    float Volume = 1.f;
    float StartVolume = 1.f;
    float TargetVolume = 1.f;
    float Duration = 0.f;
    float Elapsed = 0.f;
    EAudioFaderCurve Curve = EAudioFaderCurve::Linear;

public:
    // Starts a fade from the current volume; a duration of 0 or less jumps at once.
    void StartFade(float InTargetVolume, float InDuration, EAudioFaderCurve InCurve = EAudioFaderCurve::Linear);
    void SetVolume(float InVolume);
    void Update(float DeltaTime);

    float GetVolume() const { return Volume; }
    float GetTargetVolume() const { return TargetVolume; }
    bool IsFading() const { return Elapsed < Duration; }
};
