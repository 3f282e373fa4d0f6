#pragma once

#include "CoreMinimal.h"

class UAudioComponent;
class UObject;
class USoundBase;

// Music that plays on across level changes, held by the game instance: a non-spatial player
// kept through level transitions. A controller's own music takes over from it.
struct FPersistentMusic
{
    // Fades Current out over a second and returns a new player of Sound at Volume, started
    // from the beginning (null when it cannot be made: no sound, no world).
    static UAudioComponent* Play(const UObject* WorldContextObject, UAudioComponent* Current, USoundBase* Sound, float Volume);
    // Fades Current out over FadeOut seconds; it goes away by itself once silent. The caller
    // forgets it in every case.
    static void Stop(UAudioComponent* Current, float FadeOut);
    // Whether Current exists and plays Sound.
    static bool IsPlaying(const UAudioComponent* Current, const USoundBase* Sound);
};
