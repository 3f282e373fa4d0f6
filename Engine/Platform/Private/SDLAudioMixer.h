#pragma once

#include "CoreMinimal.h"
#include "SoundFileDecoder.h"
#include "UObject/WeakObjectPtr.h"

#include <memory>
#include <string>
#include <unordered_map>

class UAudioComponent;
class USoundWave;

// Plays what the engine's audio device keeps playing: every frame, each playing component's
// sound file gets the frame time's worth of samples, at the component's effective volume (its
// multiplier, fade, sound and sound class volumes), ramped from the last frame's so a fade is
// smooth, and the mix is queued on SDL's output device. The engine's components keep the play
// state; a seek, a restart or a pause there moves or holds the samples here.
class FSDLAudioMixer
{
public:
    static constexpr int32 Rate = 48000;
    static constexpr int32 Channels = 2;

    FSDLAudioMixer() = default;
    FSDLAudioMixer(const FSDLAudioMixer&) = delete;
    FSDLAudioMixer& operator=(const FSDLAudioMixer&) = delete;
    ~FSDLAudioMixer() { Close(); }

    // Opens SDL's default output device; false with the reason (then nothing is played).
    bool Open(FString& OutError);
    void Close();
    bool IsOpen() const { return Device != 0; }

    // After the engine's frame of DeltaSeconds.
    void MixFrame(float DeltaSeconds);
    // Seconds of mixed sound the device has yet to play.
    double GetQueuedSeconds() const;

private:
    struct FVoice
    {
        TWeakObjectPtr<UAudioComponent> Component;
        double TimePlayed = -1.0;
        int64 Frame = 0;
        float Volume = 0.f;
    };

    uint32 Device = 0;
    double FrameCarry = 0.0;
    TArray<FVoice> Voices;
    TArray<float> Mix;
    // Decoded files by path; null for one that cannot be played (reported once).
    std::unordered_map<std::string, std::shared_ptr<const FDecodedSound>> Sounds;

    const FDecodedSound* SoundOf(const USoundWave* Wave);
    FVoice& VoiceOf(UAudioComponent* Component);
};
