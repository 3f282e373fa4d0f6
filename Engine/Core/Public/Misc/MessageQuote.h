#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"

#include <string>
#include <string_view>

// Outside text (a line of a file, a value read from it, an argument) as a message quotes it:
// at most MaxQuotedBytes of it, cut at a character and followed by "..." when longer, with
// control characters, DEL and bytes that are not UTF-8 written as escapes (\n, \t, \x1b,
// \u009b). A quote can neither flood the log nor steer the terminal it is shown on. Paths of
// files found on the disk are quoted whole unless absurdly long.
inline constexpr int32 MaxQuotedBytes = 80;
inline constexpr int32 MaxQuotedPathBytes = 4096;
FString QuoteForMessage(std::string_view Text, int32 MaxBytes = MaxQuotedBytes);
inline FString QuoteForMessage(const FString& Text, int32 MaxBytes = MaxQuotedBytes)
{
    return QuoteForMessage(Text.View(), MaxBytes);
}
inline FString QuoteForMessage(const std::string& Text, int32 MaxBytes = MaxQuotedBytes)
{
    return QuoteForMessage(std::string_view(Text), MaxBytes);
}
inline FString QuoteForMessage(const char* Text, int32 MaxBytes = MaxQuotedBytes)
{
    return QuoteForMessage(std::string_view(Text ? Text : ""), MaxBytes);
}
