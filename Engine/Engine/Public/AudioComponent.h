#pragma once

#include "AudioFader.h"
#include "CoreMinimal.h"
#include "SceneComponent.h"
#include "AudioComponent.generated.h"

class USoundBase;

UENUM()
enum class EAudioComponentPlayState : uint8
{
    Playing,
    Stopped,
    Paused,
    FadingIn,
    FadingOut,
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnAudioFinished);

// Plays one sound as state: playing or not, play position, fade volume. No device output; the
// audio device advances every playing component with the real (undilated) frame time.
UCLASS()
class UAudioComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    UAudioComponent();

    UPROPERTY()
    USoundBase* Sound = nullptr;

    UPROPERTY()
    float VolumeMultiplier = 1.f;

    UPROPERTY()
    float PitchMultiplier = 1.f;

    // Destroys itself once it stops or finishes.
    UPROPERTY()
    bool bAutoDestroy = false;

    UPROPERTY()
    bool bIsUISound = false;

    UPROPERTY()
    bool bAllowSpatialization = true;

    UPROPERTY()
    bool bStopWhenOwnerDestroyed = true;

    // Survives level transitions (it is not stopped when its world goes).
    UPROPERTY()
    bool bIgnoreForFlushing = false;

    // Broadcast when the sound ends by itself or is stopped.
    UPROPERTY()
    FOnAudioFinished OnAudioFinished;

    // The audio clock when the sound last started (FAudioDevice::GetAudioTimeSeconds).
    double TimeAudioComponentPlayed = 0.0;

    void SetSound(USoundBase* NewSound);
    // Starts (or restarts) the sound at StartTime seconds into it, at full fade volume.
    virtual void Play(float StartTime = 0.f);
    virtual void Stop();
    void FadeIn(float FadeInDuration, float FadeVolumeLevel = 1.f, float StartTime = 0.f,
                EAudioFaderCurve FadeCurve = EAudioFaderCurve::Linear);
    // Fades to FadeVolumeLevel; a fade to silence stops the sound when it ends.
    void FadeOut(float FadeOutDuration, float FadeVolumeLevel, EAudioFaderCurve FadeCurve = EAudioFaderCurve::Linear);
    // Fades to a level and keeps playing, also at silence.
    void AdjustVolume(float AdjustVolumeDuration, float AdjustVolumeLevel,
                      EAudioFaderCurve FadeCurve = EAudioFaderCurve::Linear);
    void SetVolumeMultiplier(float NewVolumeMultiplier);
    void SetPitchMultiplier(float NewPitchMultiplier);
    void SetPaused(bool bPause);

    bool IsPlaying() const { return PlayState != EAudioComponentPlayState::Stopped; }
    EAudioComponentPlayState GetPlayState() const { return PlayState; }
    // Seconds into the sound (within one loop of a looping sound).
    float GetPlaybackTime() const { return PlaybackTime; }
    float GetFadeVolume() const { return Fader.GetVolume(); }
    // What the listener would hear: multiplier, fade, the sound's own volume and its class's.
    float GetEffectiveVolume() const;

    void Activate(bool bReset = false) override;
    void Deactivate() override;
    void OnUnregister() override;
    void BeginDestroy() override;
    UWorld* GetWorld() const override;

    // Set by the 2D sound helpers for a component without an owner.
    void SetAudioWorld(UWorld* InWorld);
    // Called by the audio device.
    void AdvanceAudio(float DeltaTime);

private:
    EAudioComponentPlayState PlayState = EAudioComponentPlayState::Stopped;
    EAudioComponentPlayState StateBeforePause = EAudioComponentPlayState::Playing;
    FAudioFader Fader;
    float PlaybackTime = 0.f;
    bool bFadeStops = false;
    TWeakObjectPtr<UWorld> AudioWorld;

    void StartPlaying(float StartTime, float FadeVolume, float FadeDuration, float TargetVolume, EAudioFaderCurve Curve);
    void Finish();
};
