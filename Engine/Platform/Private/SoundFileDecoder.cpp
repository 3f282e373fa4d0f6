/*
 * Loads a sound file whole and hands back its samples in the mixer's format. The extension picks
 * the decoder, and both decoders end in Convert, where an SDL audio stream changes sample format,
 * rate and channel count in one pass. Failures return false with a reason and leave the output
 * sound empty.
 */
#include "SoundFileDecoder.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <memory>

namespace
{
// Source samples of any SDL format to the mixer's floats, rate and channels.
bool Convert(const void* Data, int32 Bytes, SDL_AudioFormat Format, int32 Channels, int32 Rate, int32 OutRate,
             int32 OutChannels, FDecodedSound& OutSound, FString& OutError)
{
    std::unique_ptr<SDL_AudioStream, void (*)(SDL_AudioStream*)> Stream(
        SDL_NewAudioStream(Format, static_cast<Uint8>(Channels), Rate, AUDIO_F32SYS, static_cast<Uint8>(OutChannels), OutRate),
        &SDL_FreeAudioStream);
    // The flush pushes out the samples the resampler still holds back; without it the end of the
    // sound would be missing.
    if (!Stream || SDL_AudioStreamPut(Stream.get(), Data, Bytes) != 0 || SDL_AudioStreamFlush(Stream.get()) != 0)
    {
        OutError = FString::Printf("its samples cannot be converted (%s)", SDL_GetError());
        return false;
    }
    const int Available = SDL_AudioStreamAvailable(Stream.get());
    OutSound.Channels = OutChannels;
    // Available counts bytes: one second at 48000 Hz in stereo is 384000 bytes, so 96000 floats.
    OutSound.Samples.SetNumZeroed(Available / static_cast<int>(sizeof(float)));
    const int Got = SDL_AudioStreamGet(Stream.get(), OutSound.Samples.GetData(), Available);
    OutSound.Samples.SetNum(FMath::Max(0, Got) / static_cast<int>(sizeof(float)));
    return true;
}

bool DecodeWav(const FString& File, int32 Rate, int32 Channels, FDecodedSound& OutSound, FString& OutError)
{
    SDL_AudioSpec Spec{};
    Uint8* Buffer = nullptr;
    Uint32 Length = 0;
    if (!SDL_LoadWAV(*File, &Spec, &Buffer, &Length))
    {
        OutError = FString::Printf("not a readable WAV file (%s)", SDL_GetError());
        return false;
    }
    const bool bDone = Convert(Buffer, static_cast<int32>(Length), Spec.format, Spec.channels, Spec.freq, Rate, Channels,
                               OutSound, OutError);
    // SDL allocated the buffer, so it is released here whether or not the conversion worked.
    SDL_FreeWAV(Buffer);
    return bDone;
}

bool DecodeOgg(const FString& File, int32 Rate, int32 Channels, FDecodedSound& OutSound, FString& OutError)
{
    OggVorbis_File Vorbis;
    if (ov_fopen(*File, &Vorbis) != 0)
    {
        OutError = "not a readable OGG Vorbis file";
        return false;
    }
    const vorbis_info* Info = ov_info(&Vorbis, -1);
    if (!Info || Info->channels <= 0 || Info->channels > 8)
    {
        ov_clear(&Vorbis);
        OutError = "an OGG Vorbis file without a usable stream";
        return false;
    }
    // Copied out because Info belongs to Vorbis and is gone after ov_clear, while Convert needs
    // both values later.
    const int32 SourceChannels = Info->channels;
    const int32 SourceRate = static_cast<int32>(Info->rate);
    TArray<float> Interleaved;
    int Section = 0;
    for (;;)
    {
        float** Planes = nullptr;
        const long Frames = ov_read_float(&Vorbis, &Planes, 4096, &Section);
        // OV_HOLE is itself negative, so it has to be tested before the general error check below.
        if (Frames == OV_HOLE)
        {
            // A gap in the stream: what follows still plays.
            continue;
        }
        if (Frames < 0)
        {
            ov_clear(&Vorbis);
            OutError = "a damaged OGG Vorbis stream";
            return false;
        }
        if (Frames == 0)
        {
            break;
        }
        // Vorbis delivers one array per channel, the mixer wants them interleaved: left {a, b} and
        // right {c, d} become a, c, b, d.
        for (long Frame = 0; Frame < Frames; ++Frame)
        {
            for (int32 Channel = 0; Channel < SourceChannels; ++Channel)
            {
                Interleaved.Add(Planes[Channel][Frame]);
            }
        }
    }
    ov_clear(&Vorbis);
    return Convert(Interleaved.GetData(), Interleaved.Num() * static_cast<int32>(sizeof(float)), AUDIO_F32SYS,
                   SourceChannels, SourceRate, Rate, Channels, OutSound, OutError);
}
} // namespace

namespace SoundFileDecoder
{
bool Decode(const FString& File, int32 Rate, int32 Channels, FDecodedSound& OutSound, FString& OutError)
{
    OutSound = FDecodedSound();
    // Lower case serves the extension test only, so "Tone.WAV" is accepted; the file is opened
    // under its original spelling, which matters where file names are case-sensitive.
    const FString Lower = File.ToLower();
    if (Lower.EndsWith(".wav"))
    {
        return DecodeWav(File, Rate, Channels, OutSound, OutError);
    }
    if (Lower.EndsWith(".ogg"))
    {
        return DecodeOgg(File, Rate, Channels, OutSound, OutError);
    }
    OutError = "neither a WAV nor an OGG file";
    return false;
}
} // namespace SoundFileDecoder
