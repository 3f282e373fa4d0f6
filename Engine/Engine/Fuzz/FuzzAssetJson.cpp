#include "AssetFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes given as an asset file are either read or refused with a message; never a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    FAssetFile File;
    FString Error;
    if (!FAssetFileReader::ParseText(Text, "Fuzz.json", "/Game/Fuzz/Asset", File, Error) && Error.IsEmpty())
    {
        __builtin_trap();
    }
    return 0;
}
