/*
 * Swaps 2D music tracks: the old component fades out over one second while the new one starts at
 * once, so the two overlap.
 */
#include "PersistentMusic.h"

#include "AudioComponent.h"
#include "AudioStatics.h"

UAudioComponent* FPersistentMusic::Play(const UObject* WorldContextObject, UAudioComponent* Current, USoundBase* Sound, float Volume)
{
    Stop(Current, 1.f);
    UAudioComponent* Player = FAudioStatics::CreateSound2D(WorldContextObject, Sound, Volume, 1.f, 0.f, true, false);
    if (Player)
    {
        Player->Play(0.f);
    }
    return Player;
}

void FPersistentMusic::Stop(UAudioComponent* Current, float FadeOut)
{
    if (!IsValid(Current))
    {
        return;
    }
    // Set before the fade so the component destroys itself once its sound has ended.
    Current->bAutoDestroy = true;
    Current->FadeOut(FadeOut, 0.f);
}

bool FPersistentMusic::IsPlaying(const UAudioComponent* Current, const USoundBase* Sound)
{
    return IsValid(Current) && Current->Sound == Sound && Current->IsPlaying();
}
