#pragma once

#include "CoreMinimal.h"

class UAudioComponent;
class UObject;
class USoundBase;
class USoundClass;
class USoundMix;

// The game's two-dimensional sound calls and sound-mix settings, for the gameplay statics to
// hand on. The world context is any object with a world.
class FAudioStatics
{
public:
    // Fire and forget: an interface sound that destroys itself when done.
    static void PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f,
                            float PitchMultiplier = 1.f, float StartTime = 0.f);
    // A playing 2D component. Kept across level transitions it is owned by the game instance
    // and must be held by the caller; otherwise it belongs to the world.
    static UAudioComponent* SpawnSound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f,
                                         float PitchMultiplier = 1.f, float StartTime = 0.f,
                                         bool bPersistAcrossLevelTransition = false, bool bAutoDestroy = true);
    // The same component, not yet playing.
    static UAudioComponent* CreateSound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f,
                                          float PitchMultiplier = 1.f, float StartTime = 0.f,
                                          bool bPersistAcrossLevelTransition = false, bool bAutoDestroy = true);

    static void SetSoundMixClassOverride(const UObject* WorldContextObject, USoundMix* InSoundMixModifier,
                                         USoundClass* InSoundClass, float Volume = 1.f, float Pitch = 1.f,
                                         float FadeInTime = 1.f, bool bApplyToChildren = true);
    static void ClearSoundMixClassOverride(const UObject* WorldContextObject, USoundMix* InSoundMixModifier,
                                           USoundClass* InSoundClass, float FadeOutTime = 1.f);
    static void PushSoundMixModifier(const UObject* WorldContextObject, USoundMix* InSoundMixModifier);
    static void PopSoundMixModifier(const UObject* WorldContextObject, USoundMix* InSoundMixModifier);
    static void ClearSoundMixModifiers(const UObject* WorldContextObject);
};
