/*
 * Stores a curve as keys ordered by time and evaluates it between them. AddKey and PostLoad go
 * through SortAndUpdateTangents, since Eval searches by bisection and relies on that order. Code
 * that edits the keys directly must call it again before Eval.
 */
#include "CurveFloat.h"

#include <algorithm>
#include <cmath>

void FRichCurve::AddKey(float InTime, float InValue, ERichCurveInterpMode InInterpMode)
{
    FRichCurveKey Key;
    Key.Time = InTime;
    Key.Value = InValue;
    Key.InterpMode = InInterpMode;
    auto& Items = Keys.GetStdVector();
    // upper_bound places the key behind those of the same time, and the stable sort keeps that
    // order.
    const auto At = std::upper_bound(Items.begin(), Items.end(), InTime, [](float Time, const FRichCurveKey& Other) { return Time < Other.Time; });
    Items.insert(At, Key);
    SortAndUpdateTangents();
}

void FRichCurve::SortAndUpdateTangents()
{
    auto& Items = Keys.GetStdVector();
    std::stable_sort(Items.begin(), Items.end(), [](const FRichCurveKey& A, const FRichCurveKey& B) { return A.Time < B.Time; });
    const int32 Count = Keys.Num();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FRichCurveKey& Key = Keys[Index];
        if (Key.TangentMode != RCTM_Auto)
        {
            continue;
        }
        // An automatic tangent is the slope between the two neighbours: (0, 0) and (4, 8) give 2.
        // The first and last key, and a key whose neighbours share one time, get 0.
        float Slope = 0.f;
        if (Index > 0 && Index + 1 < Count)
        {
            const FRichCurveKey& Previous = Keys[Index - 1];
            const FRichCurveKey& Next = Keys[Index + 1];
            const float Span = Next.Time - Previous.Time;
            Slope = Span > 0.f ? (Next.Value - Previous.Value) / Span : 0.f;
        }
        Key.ArriveTangent = Slope;
        Key.LeaveTangent = Slope;
    }
}

float FRichCurve::Eval(float InTime) const
{
    const int32 Count = Keys.Num();
    if (Count == 0)
    {
        return DefaultValue;
    }
    // NaN compares false with everything, so upper_bound would return the end and *After would
    // read past the keys.
    if (std::isnan(InTime) || InTime <= Keys[0].Time)
    {
        return Keys[0].Value;
    }
    if (InTime >= Keys[Count - 1].Time)
    {
        return Keys[Count - 1].Value;
    }
    // The segment starts at the last key at or before InTime, so the later of two keys of one
    // time wins and a segment of no length is never entered.
    const auto& Items = Keys.GetStdVector();
    // The range checks above guarantee a key on each side. For time 2.5 between keys (1, 10) and
    // (3, 20), Alpha is 0.75 and linear mode gives 17.5.
    const auto After = std::upper_bound(Items.begin(), Items.end(), InTime, [](float Time, const FRichCurveKey& Key) { return Time < Key.Time; });
    const FRichCurveKey& Start = *(After - 1);
    const FRichCurveKey& End = *After;
    const float Span = End.Time - Start.Time;
    const float Alpha = (InTime - Start.Time) / Span;
    switch (Start.InterpMode)
    {
    case RCIM_Constant:
        return Start.Value;
    case RCIM_Cubic:
    {
        const float A2 = Alpha * Alpha;
        const float A3 = A2 * Alpha;
        const float H00 = 2.f * A3 - 3.f * A2 + 1.f;
        const float H10 = A3 - 2.f * A2 + Alpha;
        const float H01 = -2.f * A3 + 3.f * A2;
        const float H11 = A3 - A2;
        // Tangents are slopes per unit of time, so Span scales them to the 0 to 1 range of Alpha.
        // At Alpha 0.5 the four weights are 0.5, 0.125, 0.5 and -0.125.
        return H00 * Start.Value + H10 * Span * Start.LeaveTangent + H01 * End.Value + H11 * Span * End.ArriveTangent;
    }
    case RCIM_Linear:
    default:
        return Start.Value + (End.Value - Start.Value) * Alpha;
    }
}

void FRichCurve::GetTimeRange(float& OutMinTime, float& OutMaxTime) const
{
    OutMinTime = Keys.IsEmpty() ? 0.f : Keys[0].Time;
    OutMaxTime = Keys.IsEmpty() ? 0.f : Keys.Last().Time;
}

void UCurveFloat::PostLoad()
{
    Super::PostLoad();
    FloatCurve.SortAndUpdateTangents();
}
