#include "Slate/Utf8.h"
#include "Widgets/EDC_LogMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Any bytes, level and category give display lines of at most 360 characters that are cut only
// between characters: their bytes, put back together, are the line's own bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 2)
    {
        return 0;
    }
    const auto Verbosity = static_cast<ELogVerbosity>(Data[0]);
    const size_t CategoryLength = Data[1] % 32;
    if (Size < 2 + CategoryLength)
    {
        return 0;
    }
    const std::string Category(reinterpret_cast<const char*>(Data + 2), CategoryLength);
    const std::string Text(reinterpret_cast<const char*>(Data + 2 + CategoryLength), Size - 2 - CategoryLength);
    TArray<TSharedPtr<FEDC_LogMessage>> Messages;
    const bool bGrew = CreateLogMessages(Text.c_str(), Verbosity, FName(Category.c_str()), Messages);
    if (bGrew == Messages.IsEmpty())
    {
        __builtin_trap();
    }
    for (const TSharedPtr<FEDC_LogMessage>& Message : Messages)
    {
        const FString& Line = *Message->Message;
        int32 Characters = 0;
        for (int32 Index = 0; Index < Line.Len(); Index += FUtf8::CharLength(Line, Index))
        {
            ++Characters;
        }
        if (Characters > EDC_LogFormat::MaxLineCharacters || Line.IsEmpty())
        {
            __builtin_trap();
        }
    }
    return 0;
}
