#pragma once

#include "CoreMinimal.h"
#include "Math/Vector.h"

namespace ESplinePointType
{
enum Type : uint8
{
    Linear,
    Curve,
    Constant,
    CurveClamped,
    CurveCustomTangent,
};
}

struct FSplineCurvePoint
{
    FVector Position = FVector::ZeroVector;
    FVector ArriveTangent = FVector::ZeroVector;
    FVector LeaveTangent = FVector::ZeroVector;
    ESplinePointType::Type Type = ESplinePointType::Curve;
};

// The position curve of a spline in its own space. Point i sits at input key i; a closed loop
// adds the segment from the last point back to the first. Curve points get tangents that
// follow their neighbours (Catmull-Rom) when Update runs; segments are cubic Hermite curves.
// Lengths and distances come from Gauss-Legendre quadrature, so a straight segment measures
// exactly its chord.
class FSplineCurve
{
    TArray<FSplineCurvePoint> Points;
    TArray<double> CumulativeLength; // distance along the curve at each segment start, plus the total
    bool bClosedLoop = false;

    FVector SegmentPosition(int32 Segment, float Alpha) const;
    FVector SegmentDerivative(int32 Segment, float Alpha) const;
    double SegmentLengthUpTo(int32 Segment, float Alpha) const;
    // The segment and the fraction within it of an input key, clamped to the curve.
    void Locate(float InputKey, int32& OutSegment, float& OutAlpha) const;
    const FSplineCurvePoint& EndPoint(int32 Segment) const;
    // How far a location is, at least, from a segment (squared).
    float SegmentBoundsDistanceSquared(int32 Segment, const FVector& Location) const;

public:
    TArray<FSplineCurvePoint>& GetPoints() { return Points; }
    const TArray<FSplineCurvePoint>& GetPoints() const { return Points; }
    int32 NumPoints() const { return Points.Num(); }
    int32 NumSegments() const;

    bool IsClosedLoop() const { return bClosedLoop; }
    void SetClosedLoop(bool bInClosedLoop) { bClosedLoop = bInClosedLoop; }

    // Recomputes automatic tangents and the length table; call after changing points.
    void Update();

    FVector GetPosition(float InputKey) const;
    // The derivative with respect to the input key (not normalised).
    FVector GetTangent(float InputKey) const;

    float GetLength() const;
    float GetDistanceAtInputKey(float InputKey) const;
    float GetInputKeyAtDistance(float Distance) const;

    // The input key of the curve point closest to Location (the first one on ties).
    float FindInputKeyClosestTo(const FVector& Location) const;
};
