/*
 * Converts between UTF-8 bytes and code points for text stored as a std::string. Decode walks a
 * byte range and CharLength measures one character; both go through DecodeAt, so they agree on
 * where characters end and how bad bytes count. AppendCodePoint goes the other way. Indices are
 * byte positions, not character counts.
 */
#include "Slate/Utf8.h"

namespace
{
// The code point at Index and its byte length; a bad sequence is U+FFFD of length 1.
uint32 DecodeAt(const std::string& S, size_t Index, int32& OutLength)
{
    const uint8 Lead = static_cast<uint8>(S[Index]);
    // Set before any return, so each rejected sequence reports one byte and the caller's walk
    // always advances.
    OutLength = 1;
    if (Lead < 0x80)
    {
        return Lead;
    }
    int32 Length = 0;
    uint32 CodePoint = 0;
    // Smallest value that needs this length; it exposes overlong forms. C0 80 yields 0, below
    // 0x80, so it is refused.
    uint32 Minimum = 0;
    if ((Lead & 0xE0) == 0xC0)
    {
        Length = 2;
        CodePoint = Lead & 0x1F;
        Minimum = 0x80;
    }
    else if ((Lead & 0xF0) == 0xE0)
    {
        Length = 3;
        CodePoint = Lead & 0x0F;
        Minimum = 0x800;
    }
    else if ((Lead & 0xF8) == 0xF0)
    {
        Length = 4;
        CodePoint = Lead & 0x07;
        Minimum = 0x10000;
    }
    else
    {
        return 0xFFFD;
    }
    // Checked before the loop reads, so a sequence cut off by the end of the string is never read
    // past it.
    if (Index + static_cast<size_t>(Length) > S.size())
    {
        return 0xFFFD;
    }
    for (int32 i = 1; i < Length; ++i)
    {
        const uint8 Next = static_cast<uint8>(S[Index + static_cast<size_t>(i)]);
        if ((Next & 0xC0) != 0x80)
        {
            return 0xFFFD;
        }
        CodePoint = (CodePoint << 6) | (Next & 0x3F);
    }
    // Surrogates D800 to DFFF and values above 10FFFF are not valid code points, even when the bit
    // pattern is well formed.
    if (CodePoint < Minimum || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
    {
        return 0xFFFD;
    }
    OutLength = Length;
    return CodePoint;
}
} // namespace

// Appends to both arrays without clearing them. A character that starts before End is decoded
// whole, even if its last bytes lie beyond End.
void FUtf8::Decode(const FString& Text, int32 Begin, int32 End, TArray<uint32>& OutCodePoints, TArray<int32>* OutOffsets)
{
    const std::string& S = Text.ToStdString();
    size_t Index = static_cast<size_t>(FMath::Clamp(Begin, 0, Text.Len()));
    const size_t Stop = static_cast<size_t>(FMath::Clamp(End, 0, Text.Len()));
    while (Index < Stop)
    {
        int32 Length = 1;
        const uint32 CodePoint = DecodeAt(S, Index, Length);
        OutCodePoints.Add(CodePoint);
        if (OutOffsets)
        {
            OutOffsets->Add(static_cast<int32>(Index));
        }
        Index += static_cast<size_t>(Length);
    }
}

void FUtf8::AppendCodePoint(FString& Out, uint32 CodePoint)
{
    std::string& S = Out.GetStdString();
    if (CodePoint < 0x80)
    {
        S += static_cast<char>(CodePoint);
    }
    else if (CodePoint < 0x800)
    {
        S += static_cast<char>(0xC0 | (CodePoint >> 6));
        S += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
    else if (CodePoint < 0x10000)
    {
        // For example, U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        S += static_cast<char>(0xE0 | (CodePoint >> 12));
        S += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        S += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
    else
    {
        S += static_cast<char>(0xF0 | (CodePoint >> 18));
        S += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
        S += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        S += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
}

int32 FUtf8::CharLength(const FString& Text, int32 Index)
{
    if (Index < 0 || Index >= Text.Len())
    {
        // Out of range still gives 1, so a caller stepping by the result keeps moving.
        return 1;
    }
    int32 Length = 1;
    DecodeAt(Text.ToStdString(), static_cast<size_t>(Index), Length);
    return Length;
}
