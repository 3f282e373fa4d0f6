/*
 * Entry points for playing sounds without a position and for changing sound mixes. PlaySound2D
 * runs through SpawnSound2D, which has CreateSound2D build and configure the component and then
 * starts it. A caller that wants to adjust the component before it is heard uses CreateSound2D and
 * calls Play itself. The sound mix functions hand their arguments on to the one audio device.
 */
#include "AudioStatics.h"

#include "AudioComponent.h"
#include "AudioDevice.h"
#include "Sound.h"
#include "World.h"

namespace
{
UWorld* WorldOf(const UObject* WorldContextObject)
{
    return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
}
} // namespace

UAudioComponent* FAudioStatics::CreateSound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier,
                                              float PitchMultiplier, float StartTime, bool bPersistAcrossLevelTransition,
                                              bool bAutoDestroy)
{
    UWorld* World = WorldOf(WorldContextObject);
    // A null context object ends here as well, because WorldOf turns it into a null world. Callers
    // must be ready for a null component.
    if (!IsValid(Sound) || !World)
    {
        return nullptr;
    }
    UObject* Outer = World;
    // The outer decides what the component belongs to. Under the game instance it does not hang on
    // the world that is left behind; without a game instance the world remains the outer.
    if (bPersistAcrossLevelTransition && World->OwningGameInstance)
    {
        Outer = World->OwningGameInstance;
    }
    UAudioComponent* Component = NewObject<UAudioComponent>(Outer);
    Component->SetAudioWorld(World);
    Component->Sound = Sound;
    Component->bAllowSpatialization = false;
    Component->bIsUISound = true;
    Component->bAutoDestroy = bAutoDestroy;
    // Follows the caller's request and not the outer chosen above, so it is also set when the
    // world had no game instance.
    Component->bIgnoreForFlushing = bPersistAcrossLevelTransition;
    Component->SetVolumeMultiplier(VolumeMultiplier);
    Component->SetPitchMultiplier(PitchMultiplier);
    return Component;
}

UAudioComponent* FAudioStatics::SpawnSound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier,
                                             float PitchMultiplier, float StartTime, bool bPersistAcrossLevelTransition,
                                             bool bAutoDestroy)
{
    UAudioComponent* Component = CreateSound2D(WorldContextObject, Sound, VolumeMultiplier, PitchMultiplier, StartTime,
                                               bPersistAcrossLevelTransition, bAutoDestroy);
    if (Component)
    {
        // The start time takes effect here, as an argument of Play; it is not stored on the
        // component.
        Component->Play(StartTime);
    }
    return Component;
}

void FAudioStatics::PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier,
                                float PitchMultiplier, float StartTime)
{
    // The caller gets no pointer back and so could not clean up: the component has to destroy
    // itself, and it does not outlive a level change.
    SpawnSound2D(WorldContextObject, Sound, VolumeMultiplier, PitchMultiplier, StartTime, false, true);
}

void FAudioStatics::SetSoundMixClassOverride(const UObject* WorldContextObject, USoundMix* InSoundMixModifier,
                                             USoundClass* InSoundClass, float Volume, float Pitch, float FadeInTime,
                                             bool bApplyToChildren)
{
    FAudioDevice::Get().SetSoundMixClassOverride(InSoundMixModifier, InSoundClass, Volume, Pitch, FadeInTime, bApplyToChildren);
}

void FAudioStatics::ClearSoundMixClassOverride(const UObject* WorldContextObject, USoundMix* InSoundMixModifier,
                                               USoundClass* InSoundClass, float FadeOutTime)
{
    FAudioDevice::Get().ClearSoundMixClassOverride(InSoundMixModifier, InSoundClass, FadeOutTime);
}

void FAudioStatics::PushSoundMixModifier(const UObject* WorldContextObject, USoundMix* InSoundMixModifier)
{
    FAudioDevice::Get().PushSoundMixModifier(InSoundMixModifier);
}

void FAudioStatics::PopSoundMixModifier(const UObject* WorldContextObject, USoundMix* InSoundMixModifier)
{
    FAudioDevice::Get().PopSoundMixModifier(InSoundMixModifier);
}

void FAudioStatics::ClearSoundMixModifiers(const UObject* WorldContextObject)
{
    FAudioDevice::Get().ClearSoundMixModifiers();
}
