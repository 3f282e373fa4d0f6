/*
 * Runs the playback of one sound: start, fades, pause, position and end. Play and FadeIn share
 * StartPlaying, which enters the component in the audio device's list; the device then calls
 * AdvanceAudio with the time passed, and that moves the fade and the position and stops the sound
 * when due. Stop ends in Finish, which tells the listeners, while restarts and teardown leave the
 * device silently. PlayState and the place in the device's list must change together.
 */
#include "AudioComponent.h"

#include "AudioDevice.h"
#include "Sound.h"
#include "World.h"

UAudioComponent::UAudioComponent()
{
    bAutoActivate = true;
}

// A playing component starts again through Play, so a running fade or a pause is not carried over.
// If the new sound is invalid, Play does nothing and the component stays stopped.
void UAudioComponent::SetSound(USoundBase* NewSound)
{
    const bool bWasPlaying = IsPlaying();
    if (bWasPlaying)
    {
        // A silent swap: the old sound is not reported as finished.
        PlayState = EAudioComponentPlayState::Stopped;
        FAudioDevice::Get().RemoveActiveComponent(this);
    }
    Sound = NewSound;
    if (bWasPlaying)
    {
        Play();
    }
}

void UAudioComponent::StartPlaying(float StartTime, float FadeVolume, float FadeDuration, float TargetVolume,
                                   EAudioFaderCurve Curve)
{
    // Checked before anything is touched, so a failed start leaves the component as it was.
    if (!IsValid(Sound))
    {
        return;
    }
    if (IsPlaying())
    {
        PlayState = EAudioComponentPlayState::Stopped;
        FAudioDevice::Get().RemoveActiveComponent(this);
    }
    PlaybackTime = FMath::Max(0.f, StartTime);
    TimeAudioComponentPlayed = FAudioDevice::Get().GetAudioTimeSeconds();
    Fader.SetVolume(FadeVolume);
    // The fade must begin before PlayState is chosen, as the state depends on whether a fade is
    // now running.
    Fader.StartFade(TargetVolume, FadeDuration, Curve);
    // Left over from an earlier FadeOut, this flag would stop the new sound as soon as its own
    // fade ended.
    bFadeStops = false;
    PlayState = Fader.IsFading() ? EAudioComponentPlayState::FadingIn : EAudioComponentPlayState::Playing;
    bIsActive = true;
    FAudioDevice::Get().AddActiveComponent(this);
}

void UAudioComponent::Play(float StartTime)
{
    StartPlaying(StartTime, 1.f, 0.f, 1.f, EAudioFaderCurve::Linear);
}

void UAudioComponent::FadeIn(float FadeInDuration, float FadeVolumeLevel, float StartTime, EAudioFaderCurve FadeCurve)
{
    StartPlaying(StartTime, 0.f, FadeInDuration, FadeVolumeLevel, FadeCurve);
}

void UAudioComponent::Stop()
{
    if (!IsPlaying())
    {
        return;
    }
    Finish();
}

// The state is cleared before the broadcast, so a listener that calls Stop returns early and does
// not set off a second broadcast.
void UAudioComponent::Finish()
{
    PlayState = EAudioComponentPlayState::Stopped;
    bIsActive = false;
    bFadeStops = false;
    FAudioDevice::Get().RemoveActiveComponent(this);
    OnAudioFinished.Broadcast();
    if (bAutoDestroy && !IsBeingDestroyed())
    {
        DestroyComponent();
    }
}

// A fade to silence stops the sound at its end; a fade to 0.5, say, leaves it playing at that
// level. A fade that is over at once either stops the sound here or just sets the volume.
void UAudioComponent::FadeOut(float FadeOutDuration, float FadeVolumeLevel, EAudioFaderCurve FadeCurve)
{
    if (!IsPlaying())
    {
        return;
    }
    Fader.StartFade(FadeVolumeLevel, FadeOutDuration, FadeCurve);
    if (!Fader.IsFading())
    {
        if (Fader.GetVolume() <= SMALL_NUMBER)
        {
            Stop();
        }
        return;
    }
    bFadeStops = Fader.GetTargetVolume() <= SMALL_NUMBER;
    // A paused sound stays paused. Its fade waits too, and bFadeStops still ends the sound after
    // it resumes.
    if (PlayState != EAudioComponentPlayState::Paused)
    {
        PlayState = EAudioComponentPlayState::FadingOut;
    }
}

// Unlike FadeOut this does not stop the sound, not even at level 0, and it calls off a stop that a
// FadeOut had planned.
void UAudioComponent::AdjustVolume(float AdjustVolumeDuration, float AdjustVolumeLevel, EAudioFaderCurve FadeCurve)
{
    if (!IsPlaying())
    {
        return;
    }
    // Read before StartFade, because a fade that is over at once has already replaced the volume.
    const bool bRising = AdjustVolumeLevel > Fader.GetVolume();
    Fader.StartFade(AdjustVolumeLevel, AdjustVolumeDuration, FadeCurve);
    bFadeStops = false;
    if (PlayState != EAudioComponentPlayState::Paused)
    {
        PlayState = !Fader.IsFading() ? EAudioComponentPlayState::Playing
                    : bRising         ? EAudioComponentPlayState::FadingIn
                                      : EAudioComponentPlayState::FadingOut;
    }
}

void UAudioComponent::SetVolumeMultiplier(float NewVolumeMultiplier)
{
    // NaN becomes silence here, while a NaN pitch falls back to the neutral 1.
    VolumeMultiplier = FMath::IsNaN(NewVolumeMultiplier) ? 0.f : FMath::Max(0.f, NewVolumeMultiplier);
}

void UAudioComponent::SetPitchMultiplier(float NewPitchMultiplier)
{
    PitchMultiplier = FMath::IsNaN(NewPitchMultiplier) ? 1.f : FMath::Max(0.f, NewPitchMultiplier);
}

void UAudioComponent::SetPaused(bool bPause)
{
    // A second pause must be ignored: it would save Paused as StateBeforePause, and resuming would
    // then leave the sound paused.
    if (!IsPlaying() || bPause == (PlayState == EAudioComponentPlayState::Paused))
    {
        return;
    }
    if (bPause)
    {
        StateBeforePause = PlayState;
        PlayState = EAudioComponentPlayState::Paused;
    }
    else
    {
        PlayState = StateBeforePause;
    }
}

float UAudioComponent::GetEffectiveVolume() const
{
    if (!IsPlaying() || !IsValid(Sound))
    {
        return 0.f;
    }
    return VolumeMultiplier * Fader.GetVolume() * Sound->Volume * FAudioDevice::Get().GetSoundClassVolume(Sound->GetSoundClass());
}

void UAudioComponent::AdvanceAudio(float DeltaTime)
{
    // Written as a negated comparison so that a NaN DeltaTime is turned away as well.
    if (!IsPlaying() || PlayState == EAudioComponentPlayState::Paused || !(DeltaTime > 0.f))
    {
        return;
    }
    if (!IsValid(Sound))
    {
        Stop();
        return;
    }
    Fader.Update(DeltaTime);
    if (!Fader.IsFading())
    {
        if (bFadeStops)
        {
            Stop();
            // Nothing may follow Stop here, as a listener may have restarted the sound or the
            // component may have been destroyed.
            return;
        }
        PlayState = EAudioComponentPlayState::Playing;
    }
    PlaybackTime += DeltaTime;
    if (Sound->IsLooping())
    {
        if (Sound->Duration > 0.f)
        {
            // Wraps the position: with a duration of 2 s, 1.9 + 0.3 = 2.2 becomes 0.2. The check
            // above avoids a remainder by zero.
            PlaybackTime = FMath::Fmod(PlaybackTime, Sound->Duration);
        }
    }
    else if (PlaybackTime >= Sound->Duration)
    {
        // Clamped before Stop, so listeners see the position at the end of the sound and not
        // beyond it.
        PlaybackTime = Sound->Duration;
        Stop();
    }
}

void UAudioComponent::Activate(bool bReset)
{
    if (bReset || !IsPlaying())
    {
        Play();
    }
    // Follows what really happened: without a valid sound Play starts nothing and the component is
    // not active.
    bIsActive = IsPlaying();
}

void UAudioComponent::Deactivate()
{
    Stop();
    // Stop returns early when nothing plays, so the flag is cleared here as well.
    bIsActive = false;
}

void UAudioComponent::OnUnregister()
{
    // A sound exempt by either flag stays in the device's list and plays on after its owner is
    // gone.
    if (bStopWhenOwnerDestroyed && !bIgnoreForFlushing)
    {
        // Going with the owner is not a stop the listeners hear about.
        PlayState = EAudioComponentPlayState::Stopped;
        FAudioDevice::Get().RemoveActiveComponent(this);
    }
    Super::OnUnregister();
}

void UAudioComponent::BeginDestroy()
{
    PlayState = EAudioComponentPlayState::Stopped;
    FAudioDevice::Get().RemoveActiveComponent(this);
    Super::BeginDestroy();
}

UWorld* UAudioComponent::GetWorld() const
{
    if (UWorld* World = Super::GetWorld())
    {
        return World;
    }
    // A sound without a world of its own uses the one given to SetAudioWorld; the device needs it
    // to find the sounds of a world being cleaned up.
    return AudioWorld.Get();
}

void UAudioComponent::SetAudioWorld(UWorld* InWorld)
{
    AudioWorld = InWorld;
}
