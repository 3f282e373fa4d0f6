#include "PluginManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A descriptor comes with a mod, so any bytes are read or refused with a message, never a
// crash; a refused text leaves the descriptor as it was.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const FString Text(std::string(reinterpret_cast<const char*>(Data), Size));
    FPluginDescriptor Descriptor;
    Descriptor.FriendlyName = "Untouched";
    FString Error;
    if (!Descriptor.Read(Text, Error))
    {
        if (Error.IsEmpty() || Descriptor.FriendlyName != FString("Untouched"))
        {
            __builtin_trap();
        }
    }
    return 0;
}
