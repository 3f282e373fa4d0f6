/*
 * Mixes the engine's active sound components into one interleaved float buffer per frame and
 * pushes it onto SDL's audio queue. MixFrame turns the frame time into a whole number of samples,
 * finds each component's decoded sound and voice, adds its samples under a volume ramp and queues
 * the clamped sum unless the device is too far behind. Voices carry position and volume from frame
 * to frame, and decoded files stay cached by path until Close. Without a successful Open, MixFrame
 * does nothing.
 */
#include "SDLAudioMixer.h"

#include "AudioComponent.h"
#include "AudioDevice.h"
#include "Sound.h"

#include <SDL.h>

#include <cmath>
#include <utility>

DEFINE_LOG_CATEGORY_STATIC(LogSDLAudio, Log, All);

namespace
{
// More than this queued means the device lags the game: the frame's samples are dropped, not
// heard ever later.
constexpr double MaxQueuedSeconds = 0.5;
// The component's clock and the samples played may part by this much before the samples jump
// to the clock (a seek or a restart there).
constexpr double ResyncSeconds = 0.1;
// Queued ahead of the first samples, and again whenever the device ran dry, so it never takes a
// buffer that is half filled (it pads one with silence, a gap in the sound).
constexpr double LeadSeconds = 0.05;
} // namespace

bool FSDLAudioMixer::Open(FString& OutError)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        OutError = FString::Printf("no sound (%s)", SDL_GetError());
        return false;
    }
    SDL_AudioSpec Wanted{};
    Wanted.freq = Rate;
    Wanted.format = AUDIO_F32SYS;
    Wanted.channels = Channels;
    Wanted.samples = 1024;
    // With no callback in Wanted, samples are pushed by SDL_QueueAudio. Allowing no changes makes
    // SDL convert to the hardware's format itself, so Rate and Channels hold throughout the mixer.
    Device = SDL_OpenAudioDevice(nullptr, 0, &Wanted, nullptr, 0);
    if (Device == 0)
    {
        OutError = FString::Printf("no sound device (%s)", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; without this the queue would never drain.
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

void FSDLAudioMixer::Close()
{
    // Makes a repeated Close a no-op, as the destructor calls it too, and keeps SDL_QuitSubSystem
    // paired with one successful init.
    if (Device == 0)
    {
        return;
    }
    SDL_CloseAudioDevice(Device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Device = 0;
    Voices.Empty();
    Sounds.clear();
}

const FDecodedSound* FSDLAudioMixer::SoundOf(const USoundWave* Wave)
{
    FString Error;
    const FString File = Wave->GetSourceFilePath(Error);
    if (File.IsEmpty())
    {
        if (!Error.IsEmpty())
        {
            UE_LOG(LogSDLAudio, Warning, "%s: %s", *Wave->GetPathName(), *Error);
        }
        return nullptr;
    }
    // A new path starts with a null pointer. A failed decode leaves it null, so later frames find
    // the entry and neither decode nor warn again.
    const auto [Found, bNew] = Sounds.try_emplace(File.ToStdString());
    if (bNew)
    {
        auto Decoded = std::make_shared<FDecodedSound>();
        if (SoundFileDecoder::Decode(File, Rate, Channels, *Decoded, Error) && Decoded->NumFrames() > 0)
        {
            Found->second = std::move(Decoded);
        }
        else
        {
            UE_LOG(LogSDLAudio, Warning, "%s: the sound file %s cannot be played: %s", *Wave->GetPathName(),
                   *Wave->SourceFile, Error.IsEmpty() ? "it holds no samples" : *Error);
        }
    }
    return Found->second.get();
}

// Finds the component's voice or adds one. The reference points into Voices, which a later call
// may reallocate, so it must not be held across calls; MixFrame works on a copy.
FSDLAudioMixer::FVoice& FSDLAudioMixer::VoiceOf(UAudioComponent* Component)
{
    for (FVoice& Voice : Voices)
    {
        if (Voice.Component.Get() == Component)
        {
            return Voice;
        }
    }
    FVoice& Voice = Voices.AddDefaulted_GetRef();
    Voice.Component = Component;
    return Voice;
}

double FSDLAudioMixer::GetQueuedSeconds() const
{
    // Queued bytes over bytes per second: 48000 * 2 * 4 is 384000, so 192000 queued bytes are 0.5
    // s.
    return Device == 0 ? 0.0 : static_cast<double>(SDL_GetQueuedAudioSize(Device)) / (Rate * Channels * sizeof(float));
}

void FSDLAudioMixer::MixFrame(float DeltaSeconds)
{
    // The negated comparison turns away a NaN frame time as well as zero and negative ones.
    if (Device == 0 || !(DeltaSeconds > 0.f))
    {
        return;
    }
    // The leftover fraction of a sample moves to the next frame, so rounding never adds up to
    // drift. At 10.1 ms a frame is 484.8 samples: 484 are mixed, then 485 out of 485.6.
    FrameCarry += static_cast<double>(DeltaSeconds) * Rate;
    const int64 Frames = static_cast<int64>(FrameCarry);
    FrameCarry -= static_cast<double>(Frames);
    if (Frames <= 0)
    {
        return;
    }
    Mix.SetNumZeroed(static_cast<int32>(Frames * Channels));
    // Mix keeps its elements between frames and SetNumZeroed clears only the ones it adds, so last
    // frame's samples are wiped here.
    for (float& Sample : Mix)
    {
        Sample = 0.f;
    }

    // Collects the voices met this frame. Those of components that stopped, went away or have no
    // playable sound are left out, and so vanish when Kept replaces Voices.
    TArray<FVoice> Kept;
    for (UAudioComponent* Component : FAudioDevice::Get().GetActiveComponents())
    {
        const USoundWave* Wave = Cast<USoundWave>(Component->Sound);
        const FDecodedSound* Sound = Wave && Component->IsPlaying() ? SoundOf(Wave) : nullptr;
        if (!Sound)
        {
            continue;
        }
        FVoice Voice = VoiceOf(Component);
        const bool bPaused = Component->GetPlayState() == EAudioComponentPlayState::Paused;
        // The component has already advanced by this frame: its samples end at its clock.
        const int64 ClockEnd = static_cast<int64>(std::llround(static_cast<double>(Component->GetPlaybackTime()) * Rate));
        const int64 Length = Sound->NumFrames();
        // A mismatch, as with a new voice still at -1, starts the voice from the component's
        // clock: at 1 s with 800 frames to mix, it begins at 48000 - 800 = 47200. Volume starts at
        // its target, so the first frame has no ramp.
        if (Voice.TimePlayed != Component->TimeAudioComponentPlayed)
        {
            Voice.TimePlayed = Component->TimeAudioComponentPlayed;
            Voice.Frame = FMath::Max<int64>(0, ClockEnd - Frames);
            Voice.Volume = Component->GetEffectiveVolume();
        }
        else if (!Wave->IsLooping() && std::llabs(Voice.Frame + Frames - ClockEnd) > static_cast<int64>(ResyncSeconds * Rate))
        {
            // Looping voices skip this correction, as their Frame is wrapped to the sound's
            // length. For the others the limit is 0.1 * 48000 = 4800 samples.
            Voice.Frame = FMath::Max<int64>(0, ClockEnd - Frames);
        }
        const float Target = bPaused ? 0.f : Component->GetEffectiveVolume();
        // A paused voice adds nothing and keeps its Frame, but its Volume falls to 0 below, so
        // resuming from the same place ramps up from silence.
        if (!bPaused)
        {
            for (int64 Frame = 0; Frame < Frames; ++Frame)
            {
                int64 At = Voice.Frame + Frame;
                if (At >= Length)
                {
                    if (!Wave->IsLooping())
                    {
                        break;
                    }
                    // Wrapped for each sample, so a loop shorter than the frame repeats within it.
                    At %= Length;
                }
                // Reaches Target exactly on the last sample: from 0 to 1 over 800 frames, the
                // first gets 1/800 and the last 1.
                const float Volume = Voice.Volume + (Target - Voice.Volume) * static_cast<float>(Frame + 1) / static_cast<float>(Frames);
                for (int32 Channel = 0; Channel < Channels; ++Channel)
                {
                    Mix[static_cast<int32>(Frame * Channels + Channel)] += Sound->Samples[static_cast<int32>(At * Channels + Channel)] * Volume;
                }
            }
            Voice.Frame += Frames;
            if (Wave->IsLooping() && Length > 0)
            {
                Voice.Frame %= Length;
            }
        }
        Voice.Volume = Target;
        Kept.Add(Voice);
    }
    Voices = std::move(Kept);
    for (float& Sample : Mix)
    {
        // Voices add up, two at 0.7 making 1.4, so the limit is applied once all of them are in.
        Sample = FMath::Clamp(Sample, -1.f, 1.f);
    }

    // Tested after mixing, so the voices have moved on with their components even when this
    // frame's samples are dropped.
    if (GetQueuedSeconds() > MaxQueuedSeconds)
    {
        return;
    }
    if (GetQueuedSeconds() <= 0.0)
    {
        TArray<float> Lead;
        // 0.05 * 48000 is 2400 frames, or 4800 floats of silence over two channels.
        Lead.SetNumZeroed(static_cast<int32>(LeadSeconds * Rate) * Channels);
        SDL_QueueAudio(Device, Lead.GetData(), static_cast<Uint32>(Lead.Num() * static_cast<int32>(sizeof(float))));
    }
    SDL_QueueAudio(Device, Mix.GetData(), static_cast<Uint32>(Mix.Num() * static_cast<int32>(sizeof(float))));
}
