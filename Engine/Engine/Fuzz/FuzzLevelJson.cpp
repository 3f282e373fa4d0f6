#include "LevelLoader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes given as a level file are either read or refused with a message; never a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    FLevelData Level;
    FString Error;
    if (!FLevelLoader::ParseText(Text, "Fuzz.json", Level, Error) && Error.IsEmpty())
    {
        __builtin_trap();
    }
    return 0;
}
