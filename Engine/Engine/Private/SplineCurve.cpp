/*
 * Evaluates a piecewise curve through a list of points and converts between input keys, positions
 * and distances along it. The whole part of a key picks a segment and the fraction is the place
 * within it, so key 1.5 is halfway along the second segment. Update must run after the points,
 * their types or the loop flag change: it derives tangents first, then the running lengths that
 * the distance queries read. Queries go through Locate to the per-segment functions, where the
 * type of a segment's start point decides its shape. The closest-point search works on positions
 * and derivatives directly and needs no lengths.
 */
#include "SplineCurve.h"

#include "Math/Box.h"

#include <algorithm>
#include <cmath>

namespace
{
// Five-point Gauss-Legendre abscissae and weights on [-1, 1].
constexpr double GaussX[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
// The weights sum to 2, the width of [-1, 1], which is why an integral over a piece is scaled by
// half the piece's size.
constexpr double GaussW[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                              0.2369268850561891};
// Each segment is measured in this many pieces, which keeps tight bends accurate.
constexpr int32 PiecesPerSegment = 4;
// Sampling includes both ends, so a segment is probed at 17 places: 0, 1/16, up to 1.
constexpr int32 ClosestSamplesPerSegment = 16;

bool IsAuto(ESplinePointType::Type Type)
{
    return Type == ESplinePointType::Curve || Type == ESplinePointType::CurveClamped;
}
} // namespace

// An open curve of 4 points has 3 segments; closing it adds a fourth from the last point back to
// the first. With fewer than two points there are none, even in a closed loop.
int32 FSplineCurve::NumSegments() const
{
    const int32 Num = Points.Num();
    if (Num < 2)
    {
        return 0;
    }
    return bClosedLoop ? Num : Num - 1;
}

// The modulo wraps the last segment of a closed loop to point 0. In an open curve it never takes
// effect, because the last segment starts one point before the end.
const FSplineCurvePoint& FSplineCurve::EndPoint(int32 Segment) const
{
    return Points[(Segment + 1) % Points.Num()];
}

void FSplineCurve::Update()
{
    const int32 Num = Points.Num();
    const int32 Last = Num - 1;
    for (int32 i = 0; i < Num; ++i)
    {
        FSplineCurvePoint& Point = Points[i];
        // At the ends of an open curve the missing neighbour is the point itself, so differences
        // towards it come out as zero.
        const int32 Prev = i > 0 ? i - 1 : (bClosedLoop ? Last : 0);
        const int32 Next = i < Last ? i + 1 : (bClosedLoop ? 0 : Last);
        // Counts the neighbouring segments: 2 inside the curve or on a loop, 1 at an open end, 0
        // for a lone point of an open curve, which would otherwise divide by zero below.
        const float KeySpan = static_cast<float>((i < Last || bClosedLoop ? 1 : 0) + (i > 0 || bClosedLoop ? 1 : 0));
        // Types matched by no branch here keep the tangents already stored in the point.
        if (IsAuto(Point.Type))
        {
            FVector Tangent = KeySpan > 0.f ? (Points[Next].Position - Points[Prev].Position) / KeySpan : FVector::ZeroVector;
            if (Point.Type == ESplinePointType::CurveClamped)
            {
                // No overshoot: a point that is a peak or a trough in a component keeps it flat there.
                for (int32 Axis = 0; Axis < 3; ++Axis)
                {
                    const float Before = Point.Position[Axis] - Points[Prev].Position[Axis];
                    const float After = Points[Next].Position[Axis] - Point.Position[Axis];
                    // Opposite signs mean a peak or trough, for example heights 0, 5, 2 give 5 *
                    // -3 = -15. A zero product also counts, so a clamped end of an open curve gets
                    // a zero tangent in all three components.
                    if (Before * After <= 0.f)
                    {
                        Tangent[Axis] = 0.f;
                    }
                }
            }
            Point.ArriveTangent = Tangent;
            Point.LeaveTangent = Tangent;
        }
        else if (Point.Type == ESplinePointType::Linear)
        {
            // A straight segment ignores its tangents, but the arrive tangent still shapes a cubic
            // segment that ends at this point.
            Point.ArriveTangent = Point.Position - Points[Prev].Position;
            Point.LeaveTangent = Points[Next].Position - Point.Position;
        }
        else if (Point.Type == ESplinePointType::Constant)
        {
            Point.ArriveTangent = FVector::ZeroVector;
            Point.LeaveTangent = FVector::ZeroVector;
        }
    }

    // Lengths are measured only after the loop above has finished, since a segment reads the
    // arrive tangent of its end point as well as the leave tangent of its start.
    CumulativeLength.Reset();
    double Total = 0.0;
    for (int32 Segment = 0; Segment < NumSegments(); ++Segment)
    {
        // Each entry is the length before its segment. Segments of 10 and 15 give 0, 10, 25, so
        // there is one entry more than segments, and a curve without segments holds a single 0.
        CumulativeLength.Add(Total);
        Total += SegmentLengthUpTo(Segment, 1.f);
    }
    CumulativeLength.Add(Total);
}

// Hermite interpolation between the two points. At Alpha 0.5 both positions weigh 0.5, the leave
// tangent 0.125 and the arrive tangent -0.125. At 0 and 1 the tangent weights vanish, so the curve
// passes through its points.
FVector FSplineCurve::SegmentPosition(int32 Segment, float Alpha) const
{
    const FSplineCurvePoint& A = Points[Segment];
    const FSplineCurvePoint& B = EndPoint(Segment);
    if (A.Type == ESplinePointType::Linear)
    {
        return A.Position + (B.Position - A.Position) * Alpha;
    }
    if (A.Type == ESplinePointType::Constant)
    {
        // The position holds until Alpha reaches 1 and then jumps, so the end of the curve still
        // yields the last point.
        return Alpha < 1.f ? A.Position : B.Position;
    }
    const float T2 = Alpha * Alpha;
    const float T3 = T2 * Alpha;
    return A.Position * (2.f * T3 - 3.f * T2 + 1.f) + A.LeaveTangent * (T3 - 2.f * T2 + Alpha) +
           B.Position * (-2.f * T3 + 3.f * T2) + B.ArriveTangent * (T3 - T2);
}

// Derivative of SegmentPosition with respect to Alpha, that is, distance per unit of key. The
// length integral and both root-finding loops rely on the two functions staying in step.
FVector FSplineCurve::SegmentDerivative(int32 Segment, float Alpha) const
{
    const FSplineCurvePoint& A = Points[Segment];
    const FSplineCurvePoint& B = EndPoint(Segment);
    if (A.Type == ESplinePointType::Linear)
    {
        return B.Position - A.Position;
    }
    if (A.Type == ESplinePointType::Constant)
    {
        return FVector::ZeroVector;
    }
    const float T2 = Alpha * Alpha;
    return A.Position * (6.f * T2 - 6.f * Alpha) + A.LeaveTangent * (3.f * T2 - 4.f * Alpha + 1.f) +
           B.Position * (-6.f * T2 + 6.f * Alpha) + B.ArriveTangent * (3.f * T2 - 2.f * Alpha);
}

// Integrates speed from 0 to Alpha with five samples in each of four equal pieces. On a straight
// segment 10 long with Alpha 1, the weighted samples add up to 4 * 2 * 10 = 80, and 80 * 0.25 *
// 0.5 gives 10.
double FSplineCurve::SegmentLengthUpTo(int32 Segment, float Alpha) const
{
    if (Alpha <= 0.f)
    {
        return 0.0;
    }
    // A held segment jumps rather than travels, so it adds nothing to the length.
    if (Points[Segment].Type == ESplinePointType::Constant)
    {
        return 0.0;
    }
    double Length = 0.0;
    const double PieceSize = static_cast<double>(Alpha) / PiecesPerSegment;
    for (int32 Piece = 0; Piece < PiecesPerSegment; ++Piece)
    {
        const double Mid = PieceSize * (Piece + 0.5);
        for (int32 k = 0; k < 5; ++k)
        {
            const float T = static_cast<float>(Mid + GaussX[k] * PieceSize * 0.5);
            Length += GaussW[k] * SegmentDerivative(Segment, T).Size();
        }
    }
    return Length * PieceSize * 0.5;
}

// Splits a key into segment and fraction, clamping it to the curve and treating NaN as 0. Callers
// must first make sure there is at least one segment, otherwise the index becomes -1.
void FSplineCurve::Locate(float InputKey, int32& OutSegment, float& OutAlpha) const
{
    const int32 Segments = NumSegments();
    const float Key = FMath::Clamp(FMath::IsNaN(InputKey) ? 0.f : InputKey, 0.f, static_cast<float>(Segments));
    // The very end belongs to the last segment: with 2 segments, key 2 becomes segment 1 with
    // Alpha 1, while key 1 becomes segment 1 with Alpha 0.
    OutSegment = FMath::Min(static_cast<int32>(Key), Segments - 1);
    OutAlpha = Key - static_cast<float>(OutSegment);
}

FVector FSplineCurve::GetPosition(float InputKey) const
{
    if (NumSegments() == 0)
    {
        // A single point has no segment to evaluate, yet still has a position.
        return Points.IsEmpty() ? FVector::ZeroVector : Points[0].Position;
    }
    int32 Segment;
    float Alpha;
    Locate(InputKey, Segment, Alpha);
    return SegmentPosition(Segment, Alpha);
}

FVector FSplineCurve::GetTangent(float InputKey) const
{
    if (NumSegments() == 0)
    {
        return FVector::ZeroVector;
    }
    int32 Segment;
    float Alpha;
    Locate(InputKey, Segment, Alpha);
    return SegmentDerivative(Segment, Alpha);
}

float FSplineCurve::GetLength() const
{
    return CumulativeLength.IsEmpty() ? 0.f : static_cast<float>(CumulativeLength.Last());
}

float FSplineCurve::GetDistanceAtInputKey(float InputKey) const
{
    // The entry count matches only if Update has run for the current number of segments; otherwise
    // indexing the lengths could go out of range.
    if (NumSegments() == 0 || CumulativeLength.Num() != NumSegments() + 1)
    {
        return 0.f;
    }
    int32 Segment;
    float Alpha;
    Locate(InputKey, Segment, Alpha);
    return static_cast<float>(CumulativeLength[Segment] + SegmentLengthUpTo(Segment, Alpha));
}

// Inverse of GetDistanceAtInputKey. It finds the segment from the running lengths, then solves for
// the fraction where the partial length equals the remaining distance. Distances outside the curve
// clamp to its ends, and NaN counts as 0.
float FSplineCurve::GetInputKeyAtDistance(float Distance) const
{
    const int32 Segments = NumSegments();
    if (Segments == 0 || CumulativeLength.Num() != Segments + 1)
    {
        return 0.f;
    }
    const double Total = CumulativeLength.Last();
    const double Wanted = FMath::Clamp(FMath::IsNaN(Distance) ? 0.0 : static_cast<double>(Distance), 0.0, Total);
    // Picks the last entry not above the wanted distance. With lengths 0, 10, 10, 25 and distance
    // 10 this is segment 2, stepping over the segment without length. At 25 the result is 3, one
    // past the last segment, hence the clamp.
    int32 Segment = static_cast<int32>(
        std::upper_bound(CumulativeLength.begin(), CumulativeLength.end(), Wanted) - CumulativeLength.begin() - 1);
    Segment = FMath::Clamp(Segment, 0, Segments - 1);
    const double Start = CumulativeLength[Segment];
    const double SegmentLength = CumulativeLength[Segment + 1] - Start;
    // Reached when the curve ends in segments without length; the division below would fail on
    // them.
    if (SegmentLength <= 0.0)
    {
        return static_cast<float>(Segment);
    }
    // Newton steps on the arc length, kept inside a shrinking bracket.
    const double Target = Wanted - Start;
    // The first guess assumes constant speed, which is already exact for a straight segment.
    double Lo = 0.0, Hi = 1.0, Alpha = Target / SegmentLength;
    for (int32 Iteration = 0; Iteration < 32; ++Iteration)
    {
        const double Error = SegmentLengthUpTo(Segment, static_cast<float>(Alpha)) - Target;
        if (std::abs(Error) < 1e-4)
        {
            break;
        }
        (Error > 0.0 ? Hi : Lo) = Alpha;
        // The derivative of arc length with respect to Alpha is the speed, so Error / Speed is the
        // Newton step.
        const double Speed = SegmentDerivative(Segment, static_cast<float>(Alpha)).Size();
        // The value -1 lies outside any bracket, so a nearly stationary point falls through to the
        // bisection below.
        double NextAlpha = Speed > 1e-9 ? Alpha - Error / Speed : -1.0;
        if (!(NextAlpha > Lo && NextAlpha < Hi))
        {
            NextAlpha = 0.5 * (Lo + Hi);
        }
        Alpha = NextAlpha;
    }
    return static_cast<float>(Segment + Alpha);
}

// Squared distance from a location to a box that encloses the segment, and therefore never more
// than the distance to the segment itself, apart from rounding. FindInputKeyClosestTo uses it to
// rule segments out cheaply.
float FSplineCurve::SegmentBoundsDistanceSquared(int32 Segment, const FVector& Location) const
{
    const FSplineCurvePoint& A = Points[Segment];
    const FSplineCurvePoint& B = EndPoint(Segment);
    FBox Box(A.Position, A.Position);
    Box += B.Position;
    if (A.Type != ESplinePointType::Linear && A.Type != ESplinePointType::Constant)
    {
        // The cubic's Bezier control points.
        Box += A.Position + A.LeaveTangent / 3.f;
        Box += B.Position - B.ArriveTangent / 3.f;
    }
    // Per axis, how far the location lies outside the box. For a box from 0 to 10, a coordinate of
    // 13 gives 3 and a coordinate of 5 gives 0.
    const FVector Outside(FMath::Max3(Box.Min.X - Location.X, 0.f, Location.X - Box.Max.X),
                          FMath::Max3(Box.Min.Y - Location.Y, 0.f, Location.Y - Box.Max.Y),
                          FMath::Max3(Box.Min.Z - Location.Z, 0.f, Location.Z - Box.Max.Z));
    return Outside.SizeSquared();
}

float FSplineCurve::FindInputKeyClosestTo(const FVector& Location) const
{
    const int32 Segments = NumSegments();
    if (Segments == 0)
    {
        return 0.f;
    }
    // Distances stay squared throughout the search, which preserves their order and saves the
    // square roots.
    auto DistanceAt = [&](int32 Segment, double Alpha)
    { return FVector::DistSquared(SegmentPosition(Segment, static_cast<float>(Alpha)), Location); };

    // The nearest point of one segment: its squared distance and where on the segment it lies.
    auto SearchSegment = [&](int32 Segment, float& OutDistance, double& OutAlpha)
    {
        // Coarse sampling comes first because a cubic can have several local minima, and the
        // refinement below follows only one of them.
        int32 BestSample = 0;
        float SegmentBest = MAX_flt;
        for (int32 Sample = 0; Sample <= ClosestSamplesPerSegment; ++Sample)
        {
            const float D = DistanceAt(Segment, static_cast<double>(Sample) / ClosestSamplesPerSegment);
            if (D < SegmentBest)
            {
                SegmentBest = D;
                BestSample = Sample;
            }
        }
        // Golden-section search around the best sample.
        double Lo = std::max(0.0, (BestSample - 1.0) / ClosestSamplesPerSegment);
        // The bracket spans the neighbours of the best sample, cut off at the segment's ends:
        // sample 5 gives 0.25 to 0.375.
        double Hi = std::min(1.0, (BestSample + 1.0) / ClosestSamplesPerSegment);
        constexpr double Ratio = 0.6180339887498949;
        // With this ratio one inner point of the old bracket is again an inner point of the new
        // one, so each iteration needs just one new distance.
        double A = Hi - Ratio * (Hi - Lo), B = Lo + Ratio * (Hi - Lo);
        float Da = DistanceAt(Segment, A), Db = DistanceAt(Segment, B);
        for (int32 Iteration = 0; Iteration < 40; ++Iteration)
        {
            if (Da <= Db)
            {
                Hi = B;
                B = A;
                Db = Da;
                A = Hi - Ratio * (Hi - Lo);
                Da = DistanceAt(Segment, A);
            }
            else
            {
                Lo = A;
                A = B;
                Da = Db;
                B = Lo + Ratio * (Hi - Lo);
                Db = DistanceAt(Segment, B);
            }
        }
        double Alpha = 0.5 * (Lo + Hi);
        // Squared distances are flat at the minimum, so single precision leaves it loose there;
        // Gauss-Newton steps on (P - L) . P' = 0 pin it down.
        for (int32 Iteration = 0; Iteration < 4; ++Iteration)
        {
            const FVector Offset = SegmentPosition(Segment, static_cast<float>(Alpha)) - Location;
            const FVector Derivative = SegmentDerivative(Segment, static_cast<float>(Alpha));
            const double Speed = Derivative.SizeSquared();
            // Where the curve stands still, as on a held segment, there is no direction to step in
            // and the division would blow up.
            if (Speed < 1e-12)
            {
                break;
            }
            Alpha = std::clamp(Alpha - static_cast<double>(Offset | Derivative) / Speed, 0.0, 1.0);
        }
        float D = DistanceAt(Segment, Alpha);
        // Refinement may not improve on the sample. On a held segment whose end is nearest, only
        // Alpha 1 gives that end, and equal distances move the bracket away from it, so the sample
        // has to win.
        if (SegmentBest <= D)
        {
            Alpha = static_cast<double>(BestSample) / ClosestSamplesPerSegment;
            D = SegmentBest;
        }
        OutDistance = D;
        OutAlpha = Alpha;
    };

    // No answer lies farther than the nearest segment start (a segment starts exactly at its
    // point), and a segment lies inside the box of its control points: one whose box is farther
    // than that cannot win, so long splines skip most of their segments. The segment of the
    // nearest box goes first, so the bound is tight from the start; ties still go to the lowest
    // segment, as if they were searched in order.
    float Reach = MAX_flt;
    int32 NearestBox = 0;
    float NearestBoxDistance = MAX_flt;
    for (int32 Segment = 0; Segment < Segments; ++Segment)
    {
        Reach = std::min(Reach, FVector::DistSquared(Points[Segment].Position, Location));
        const float BoxDistance = SegmentBoundsDistanceSquared(Segment, Location);
        if (BoxDistance < NearestBoxDistance)
        {
            NearestBoxDistance = BoxDistance;
            NearestBox = Segment;
        }
    }
    float BestKey = 0.f;
    float BestDistance = MAX_flt;
    int32 BestSegment = INDEX_NONE;
    auto Consider = [&](int32 Segment)
    {
        float D = MAX_flt;
        double Alpha = 0.0;
        SearchSegment(Segment, D, Alpha);
        // Two segments meeting at the nearest point can report the same distance, and the lower
        // index then wins whatever order they were searched in.
        if (D < BestDistance || (D == BestDistance && BestSegment != INDEX_NONE && Segment < BestSegment))
        {
            BestDistance = D;
            BestSegment = Segment;
            BestKey = static_cast<float>(Segment + Alpha);
        }
    };
    Consider(NearestBox);
    for (int32 Segment = 0; Segment < Segments; ++Segment)
    {
        // The slack absorbs float rounding: a bound of 400 lets boxes up to about 400.041 through.
        // The negated comparison also keeps a segment whose box distance is NaN.
        if (Segment != NearestBox && !(SegmentBoundsDistanceSquared(Segment, Location) > std::min(Reach, BestDistance) * 1.0001f + 1.e-3f))
        {
            Consider(Segment);
        }
    }
    return BestKey;
}
