#pragma once

#include "CoreMinimal.h"

// The draws of the daily relation change at a location, each a pure function of one 15-bit
// number of the runtime generator (R is masked to 0..32767 and read as R / 32767).
namespace LocationRelationPicks
{
// min(Count - 1, trunc(fraction x Count)); 0 without entries.
int32 Index(int32 R, int32 Count);
// Min + min(Max - Min, trunc(fraction x (Max - Min + 1))); Min when Max < Min.
int32 Range(int32 R, int32 Min, int32 Max);
// Whether min(99, trunc(R x 100 / 32767)) is below the chance in percent.
bool Roll(int32 R, int32 Chance);
// The first entry whose running total reaches Pick; INDEX_NONE when none does.
int32 Weighted(int32 Pick, const TArray<int32>& Weights);
} // namespace LocationRelationPicks
