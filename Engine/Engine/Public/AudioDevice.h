#pragma once

#include "AudioFader.h"
#include "CoreMinimal.h"
#include "UObject/Object.h"

class UAudioComponent;
class USoundClass;
class USoundMix;
class UWorld;

// The one audio device: keeps the playing components, the pushed sound mixes and their class
// overrides, and its own clock. The engine loop calls Update every frame with the real frame
// time; a level teardown calls OnWorldCleanup.
class FAudioDevice
{
public:
    static FAudioDevice& Get();

    void Update(float DeltaTime);
    double GetAudioTimeSeconds() const { return AudioTime; }

    // Stops every sound of the world except those kept across level transitions.
    void OnWorldCleanup(UWorld* World);

    void PushSoundMixModifier(USoundMix* Mix);
    void PopSoundMixModifier(USoundMix* Mix);
    void ClearSoundMixModifiers();
    bool IsSoundMixActive(const USoundMix* Mix) const;
    // Sets the mix's adjustment of a class (adding it when the mix has none), fading from the
    // current value; it is heard while the mix is pushed.
    void SetSoundMixClassOverride(USoundMix* Mix, USoundClass* SoundClass, float Volume, float Pitch, float FadeInTime,
                                  bool bApplyToChildren);
    void ClearSoundMixClassOverride(USoundMix* Mix, USoundClass* SoundClass, float FadeOutTime);
    // The class's volume with its parents' and every active adjustment.
    float GetSoundClassVolume(const USoundClass* SoundClass) const;

    // Called by audio components.
    void AddActiveComponent(UAudioComponent* Component);
    void RemoveActiveComponent(UAudioComponent* Component);
    int32 NumActiveComponents() const;
    // The components playing (or paused) now, in the order they started.
    TArray<UAudioComponent*> GetActiveComponents() const;

    // Stops everything and forgets all state (engine shutdown, tests).
    void Reset();

private:
    struct FClassOverride
    {
        TWeakObjectPtr<USoundClass> SoundClass;
        FAudioFader Volume;
        float Pitch = 1.f;
        bool bApplyToChildren = false;
        bool bClearing = false;
    };
    struct FMixState
    {
        TWeakObjectPtr<USoundMix> Mix;
        int32 PushCount = 0;
        TArray<FClassOverride> Overrides;
    };

    FAudioDevice();
    FMixState* FindMix(const USoundMix* Mix);
    const FMixState* FindMix(const USoundMix* Mix) const;
    FMixState& FindOrAddMix(USoundMix* Mix);

    TArray<TWeakObjectPtr<UAudioComponent>> ActiveComponents;
    TArray<FMixState> Mixes;
    double AudioTime = 0.0;
};
