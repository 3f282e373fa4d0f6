#include "ImageWrapper.h"

#include <cstddef>
#include <cstdint>

// PNG crests come from the player's disk: any bytes must be refused or decoded, never crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    auto Png = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
    if (Png->SetCompressed(Data, static_cast<int64>(Size)) && int64(Png->GetWidth()) * Png->GetHeight() <= 1 << 20)
    {
        TArray<uint8> Raw;
        if (Png->GetRaw(ERGBFormat::BGRA, 8, Raw) && Raw.Num() != Png->GetWidth() * Png->GetHeight() * 4)
        {
            __builtin_trap();
        }
    }
    return 0;
}
