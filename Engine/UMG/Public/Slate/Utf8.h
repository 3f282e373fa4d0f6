#pragma once

#include "CoreMinimal.h"

// UTF-8 helpers for text layout. Bad bytes decode as U+FFFD one byte at a time, so every
// input yields code points and byte offsets that cover it.
namespace FUtf8
{
// The code points of Text[Begin, End) and the byte offset where each starts.
void Decode(const FString& Text, int32 Begin, int32 End, TArray<uint32>& OutCodePoints, TArray<int32>* OutOffsets = nullptr);
void AppendCodePoint(FString& Out, uint32 CodePoint);
// The byte length of the character starting at Index (1 for a bad byte).
int32 CharLength(const FString& Text, int32 Index);
inline constexpr uint32 ZeroWidthSpace = 0x200B;
} // namespace FUtf8
