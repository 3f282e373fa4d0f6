/*
 * Makes arbitrary bytes fit to show inside a one-line message. Printable ASCII and valid UTF-8
 * pass through, while control characters and bytes that are not valid UTF-8 become visible
 * escapes. QuoteForMessage walks the text one character at a time and shortens long input; it adds
 * no quotation marks itself.
 */
#include "Misc/MessageQuote.h"

#include <cstdio>

namespace
{
// The length of the valid UTF-8 sequence at Text[At], or 0.
size_t Utf8SequenceLength(std::string_view Text, size_t At, uint32& OutCodePoint)
{
    const unsigned char Lead = static_cast<unsigned char>(Text[At]);
    // 0xC0, 0xC1 and leads above 0xF4 could begin only overlong or out-of-range sequences, so they
    // count as invalid, like a stray continuation byte.
    const size_t Trail = Lead >= 0xC2 && Lead <= 0xDF ? 1 : Lead >= 0xE0 && Lead <= 0xEF ? 2 : Lead >= 0xF0 && Lead <= 0xF4 ? 3 : 0;
    if (Trail == 0 || At + Trail >= Text.size())
    {
        return 0;
    }
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
    // trailing bytes. For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
    uint32 CodePoint = Lead & (0x3F >> Trail);
    for (size_t Index = 1; Index <= Trail; ++Index)
    {
        const unsigned char Next = static_cast<unsigned char>(Text[At + Index]);
        if ((Next & 0xC0) != 0x80)
        {
            return 0;
        }
        CodePoint = (CodePoint << 6) | (Next & 0x3F);
    }
    // The smallest value that needs this length; E0 80 80 decodes to 0 and is refused as overlong.
    const uint32 Minimum = Trail == 1 ? 0x80 : Trail == 2 ? 0x800 : 0x10000;
    if (CodePoint < Minimum || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
    {
        return 0;
    }
    OutCodePoint = CodePoint;
    return Trail + 1;
}

std::string Escape(const char* Format, uint32 Value)
{
    char Buffer[16];
    std::snprintf(Buffer, sizeof(Buffer), Format, Value);
    return Buffer;
}

// How the character at Text[At] is shown, and how many bytes of Text it takes.
std::string ShowCharacter(std::string_view Text, size_t At, size_t& OutTaken)
{
    const unsigned char Byte = static_cast<unsigned char>(Text[At]);
    OutTaken = 1;
    if (Byte >= 0x20 && Byte < 0x7F)
    {
        return std::string(1, static_cast<char>(Byte));
    }
    switch (Byte)
    {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    uint32 CodePoint = 0;
    if (const size_t Length = Byte >= 0x80 ? Utf8SequenceLength(Text, At, CodePoint) : 0)
    {
        OutTaken = Length;
        // C1 controls steer terminals as the C0 ones do.
        return CodePoint <= 0x9F ? Escape("\\u%04x", CodePoint) : std::string(Text.substr(At, Length));
    }
    // OutTaken is still 1 here, so after an invalid byte decoding resumes at the very next one.
    return Escape("\\x%02x", Byte);
}
} // namespace

FString QuoteForMessage(std::string_view Text, int32 MaxBytes)
{
    std::string Result;
    size_t Taken = 0;
    for (size_t At = 0; At < Text.size(); At += Taken)
    {
        const std::string Shown = ShowCharacter(Text, At, Taken);
        // Checked before appending, so an escape or a multi-byte character is not cut in half. The
        // dots come on top of the limit: "abcdef" with MaxBytes 4 gives "abcd...".
        if (Result.size() + Shown.size() > static_cast<size_t>(MaxBytes))
        {
            Result += "...";
            break;
        }
        Result += Shown;
    }
    return FString(std::move(Result));
}
