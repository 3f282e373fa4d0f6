#pragma once

#include "CoreMinimal.h"

// A sound file's samples as the mixer plays them: interleaved 32-bit floats at the mixer's rate
// and channel count.
struct FDecodedSound
{
    TArray<float> Samples;
    int32 Channels = 0;

    int64 NumFrames() const { return Channels > 0 ? Samples.Num() / Channels : 0; }
};

namespace SoundFileDecoder
{
// Reads a WAV (through SDL) or an OGG Vorbis file (through libvorbisfile), by its extension,
// and converts it to Rate and Channels; false with the reason for a file that is missing,
// unreadable or of another kind.
bool Decode(const FString& File, int32 Rate, int32 Channels, FDecodedSound& OutSound, FString& OutError);
} // namespace SoundFileDecoder
