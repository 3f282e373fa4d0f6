#include "ImageWrapper.h"

#include <cstddef>
#include <cstdint>

// PNG crests come from the player's disk: any bytes must be refused or decoded, never crash.
//
// libpng is the system's library, built without coverage, so the fuzzer cannot see into the
// decoder and steers by the wrapper's own checks instead: the first byte picks the pixels
// asked for (layout, depth) and whether a decoded image goes round through the encoder; the
// rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
    {
        return 0;
    }
    const uint8 Choice = Data[0];
    const uint8* File = Data + 1;
    const int64 FileSize = static_cast<int64>(Size - 1);
    const ERGBFormat Formats[] = {ERGBFormat::BGRA, ERGBFormat::RGBA, ERGBFormat::Gray, ERGBFormat::Invalid};
    const ERGBFormat Format = Formats[Choice & 3];
    const int32 Depth = (Choice & 4) != 0 ? 16 : 8;
    const bool bRoundTrip = (Choice & 8) != 0;

    IImageWrapperModule& Module = IImageWrapperModule::Get();
    auto Png = Module.CreateImageWrapper(EImageFormat::PNG);
    if (!Png->SetCompressed(File, FileSize))
    {
        if (Png->GetError().IsEmpty() || Png->GetWidth() != 0)
        {
            __builtin_trap();
        }
        return 0;
    }
    if (Module.DetectImageFormat(File, FileSize) != EImageFormat::PNG)
    {
        __builtin_trap();
    }
    const int32 Width = Png->GetWidth();
    const int32 Height = Png->GetHeight();
    if (int64(Width) * Height > 1 << 20)
    {
        return 0;
    }
    TArray<uint8> Raw;
    if (!Png->GetRaw(Format, Depth, Raw))
    {
        if (Png->GetError().IsEmpty() || !Raw.IsEmpty())
        {
            __builtin_trap();
        }
        return 0;
    }
    const int32 Channels = Format == ERGBFormat::Gray ? 1 : 4;
    if (Format == ERGBFormat::Invalid || Depth != 8 || Raw.Num() != Width * Height * Channels)
    {
        __builtin_trap();
    }
    if (!bRoundTrip)
    {
        return 0;
    }
    // 8-bit pixels come back from the encoder as they went in.
    auto Encoder = Module.CreateImageWrapper(EImageFormat::PNG);
    if (!Encoder->SetRaw(Raw.GetData(), Raw.Num(), Width, Height, Format, 8))
    {
        __builtin_trap();
    }
    const TArray<uint8> Encoded = Encoder->GetCompressed();
    auto Decoder = Module.CreateImageWrapper(EImageFormat::PNG);
    TArray<uint8> Back;
    if (Encoded.IsEmpty() || !Decoder->SetCompressed(Encoded.GetData(), Encoded.Num()) || Decoder->GetWidth() != Width ||
        Decoder->GetHeight() != Height || !Decoder->GetRaw(Format, 8, Back) || Back != Raw)
    {
        __builtin_trap();
    }
    return 0;
}
