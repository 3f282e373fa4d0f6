#pragma once

#include "CoreMinimal.h"
#include "UtilityAITypes.h"

class UUtilityAIBaseNode;

// The arithmetic of utility scores and of the weighted choice, free of any tree.
namespace UtilityAIScoring
{
// Content values are int32; sums and products are made in 64 bits and saturated back.
int32 Saturate(int64 Value);

// (Value - Min) / (Max - Min) clamped to [0, 1]; NaN gives 0. With Max = Min the answer is
// 1 above Min and 0 otherwise.
float ScaleToUnit(float Value, float Min, float Max);
// The response curve at T in [0, 1]; a value outside the enumeration acts as Linear.
float ApplyCurve(EAICurve Curve, float T);
// Score x T in single precision, truncated toward zero and saturated to int32.
int32 ScaleScore(int32 Score, float T);

// A 15-bit draw scaled to [0, Count): trunc(float(Random15 & 0x7FFF) x C x float(Count)),
// at most Count - 1, where C is the float whose bits are 0x38000100 (nearest to 1/32767).
// 0 when Count <= 0.
int32 ScaleDraw15(int32 Random15, int32 Count);
// The same draw from the C-library generator: the uniform pick of AI selections.
int32 RandomIndex15(int32 Count);

struct FScoredChild
{
    UUtilityAIBaseNode* Node = nullptr;
    int32 Score = 0;
};
// The weighted choice among scored children (in child order) for a given 15-bit draw:
// scores below 1 are dropped; a single entry is chosen as it is; otherwise children that want
// to be the only choice are dropped; a child's chance is its score over the total. Null when
// nothing is left or the total is not positive.
UUtilityAIBaseNode* PickWeighted(const TArray<FScoredChild>& Children, int32 Random15);
// The same with a draw from the C-library generator, taken only when there is a choice.
UUtilityAIBaseNode* DrawWeighted(const TArray<FScoredChild>& Children);
} // namespace UtilityAIScoring
