/*
 * Builds small curves and checks how keys, positions, distances and tangents of FSplineCurve
 * agree. Whole keys stand for points, fractions for places between them, and a closed loop gains
 * one more segment back to the first point. MakeCurve adds the points, sets the loop flag and
 * calls Update before the curve is queried. Straight shapes give answers that can be worked out by
 * hand; the winding loop is compared with a brute-force scan.
 */
#include "SplineCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
FSplineCurve MakeCurve(std::initializer_list<FVector> Positions, bool bClosed = false,
                       ESplinePointType::Type Type = ESplinePointType::Curve)
{
    FSplineCurve Curve;
    for (const FVector& P : Positions)
    {
        // Both tangents go in as zero; for curved points Update works them out from the
        // neighbours, so it has to run after the points and the loop flag are set.
        Curve.GetPoints().Add({P, FVector::ZeroVector, FVector::ZeroVector, Type});
    }
    Curve.SetClosedLoop(bClosed);
    Curve.Update();
    return Curve;
}

void ExpectNear(const FVector& A, const FVector& B, float Tolerance = 0.01f)
{
    EXPECT_NEAR(A.X, B.X, Tolerance);
    EXPECT_NEAR(A.Y, B.Y, Tolerance);
    EXPECT_NEAR(A.Z, B.Z, Tolerance);
}
} // namespace

TEST(MediaSplineCurve, StraightCurvesMeasureTheirChord)
{
    const FSplineCurve Curve = MakeCurve({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    EXPECT_NEAR(Curve.GetLength(), 2000.f, 0.01f);
    EXPECT_NEAR(Curve.GetDistanceAtInputKey(1.f), 1000.f, 0.01f);
    ExpectNear(Curve.GetPosition(0.5f), {500, 0, 0});
    ExpectNear(Curve.GetPosition(Curve.GetInputKeyAtDistance(1500.f)), {1500, 0, 0});
    ExpectNear(Curve.GetTangent(0.25f).GetSafeNormal(), {1, 0, 0}, 1e-4f);
}

TEST(MediaSplineCurve, KeysOutsideTheCurveClampToItsEnds)
{
    const FSplineCurve Curve = MakeCurve({{0, 0, 0}, {100, 50, 0}, {300, 0, 0}});
    ExpectNear(Curve.GetPosition(-3.f), {0, 0, 0});
    ExpectNear(Curve.GetPosition(2.f), {300, 0, 0});
    ExpectNear(Curve.GetPosition(1000.f), {300, 0, 0});
    EXPECT_NEAR(Curve.GetInputKeyAtDistance(-5.f), 0.f, 1e-5f);
    // Three points give keys 0 to 2, so a distance past the end maps to key 2.
    EXPECT_NEAR(Curve.GetInputKeyAtDistance(1e9f), 2.f, 1e-5f);
}

TEST(MediaSplineCurve, CurvedPointsPassThroughEveryPointWithNeighbourTangents)
{
    const FSplineCurve Curve = MakeCurve({{0, 0, 0}, {100, 100, 0}, {200, 0, 0}});
    ExpectNear(Curve.GetPosition(1.f), {100, 100, 0});
    // An inner tangent is half the span between its neighbours, ((200,0,0) - (0,0,0)) / 2 =
    // (100,0,0); an open end uses the step to its one neighbour, (100,100,0).
    ExpectNear(Curve.GetPoints()[1].LeaveTangent, {100, 0, 0});
    ExpectNear(Curve.GetPoints()[0].LeaveTangent, {100, 100, 0});
    // A curve through three points is longer than the two chords' lower bound.
    EXPECT_GT(Curve.GetLength(), 2.f * FMath::Sqrt(20000.f) - 0.01f);
}

TEST(MediaSplineCurve, DistanceAndKeyAreInverse)
{
    const FSplineCurve Curve = MakeCurve({{0, 0, 0}, {300, 400, 50}, {-200, 900, 0}, {0, 1500, 200}});
    for (float Distance = 0.f; Distance <= Curve.GetLength(); Distance += Curve.GetLength() / 17.f)
    {
        EXPECT_NEAR(Curve.GetDistanceAtInputKey(Curve.GetInputKeyAtDistance(Distance)), Distance, 0.05f);
    }
}

TEST(MediaSplineCurve, ClosedLoopAddsTheClosingSegment)
{
    const FSplineCurve Square =
        MakeCurve({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}}, true, ESplinePointType::Linear);
    EXPECT_EQ(Square.NumSegments(), 4);
    EXPECT_NEAR(Square.GetLength(), 4000.f, 0.01f);
    ExpectNear(Square.GetPosition(3.5f), {0, 500, 0});
    // Point 3 lies 3000 along the loop, so 3900 is 900 down the closing side from (0,1000,0),
    // which leaves Y at 100.
    ExpectNear(Square.GetPosition(Square.GetInputKeyAtDistance(3900.f)), {0, 100, 0});
}

TEST(MediaSplineCurve, ClosestKeyFindsTheNearestPoint)
{
    const FSplineCurve Line = MakeCurve({{0, 0, 0}, {1000, 0, 0}});
    EXPECT_NEAR(Line.FindInputKeyClosestTo({250, 300, 0}), 0.25f, 1e-3f);
    EXPECT_NEAR(Line.FindInputKeyClosestTo({-500, 10, 0}), 0.f, 1e-4f);
    EXPECT_NEAR(Line.FindInputKeyClosestTo({5000, 10, 0}), 1.f, 1e-4f);

    const FSplineCurve Square =
        MakeCurve({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}}, true, ESplinePointType::Linear);
    // The nearest side runs from point 1 to point 2 and is met at Y 600, giving 1 + 0.6; the next
    // location meets the closing side 800 below Y 1000, giving 3 + 0.8.
    EXPECT_NEAR(Square.FindInputKeyClosestTo({1200, 600, 0}), 1.6f, 1e-3f);
    EXPECT_NEAR(Square.FindInputKeyClosestTo({-10, 200, 0}), 3.8f, 1e-3f);

    const FSplineCurve Bend = MakeCurve({{0, 0, 0}, {500, 400, 0}, {1000, 0, 0}});
    const float Key = Bend.FindInputKeyClosestTo({500, 1000, 0});
    EXPECT_NEAR(Key, 1.f, 1e-3f);
}

// Segments far from the location are skipped; the answer must stay the nearest point of all.
TEST(MediaSplineCurve, ClosestKeyOnALongWindingLoopMatchesADenseSearch)
{
    FSplineCurve Curve;
    for (int32 i = 0; i < 60; ++i)
    {
        const float Angle = 2.f * PI * static_cast<float>(i) / 60.f;
        const float Radius = 1000.f + 300.f * std::sin(5.f * Angle);
        Curve.GetPoints().Add({FVector(Radius * std::cos(Angle), Radius * std::sin(Angle), 50.f * std::cos(3.f * Angle)),
                               FVector::ZeroVector, FVector::ZeroVector,
                               i % 3 == 0 ? ESplinePointType::Linear : ESplinePointType::Curve});
    }
    Curve.SetClosedLoop(true);
    Curve.Update();
    for (int32 Probe = 0; Probe < 40; ++Probe)
    {
        const FVector Location(1800.f * std::cos(0.7f * static_cast<float>(Probe)), 1500.f * std::sin(1.3f * static_cast<float>(Probe)), 0.f);
        float Best = MAX_flt;
        // Key 60 is point 0 again on the closed loop, so 400 steps per segment scan all of it.
        for (int32 Step = 0; Step <= 60 * 400; ++Step)
        {
            Best = std::min(Best, FVector::DistSquared(Curve.GetPosition(static_cast<float>(Step) / 400.f), Location));
        }
        // Distances are compared, not keys, since two places on the curve can be equally near.
        const float Found = FVector::DistSquared(Curve.GetPosition(Curve.FindInputKeyClosestTo(Location)), Location);
        // Single-precision squared distances near 1000 are loose by a few hundredths; a wrong
        // segment would be far off.
        EXPECT_LE(std::sqrt(Found), std::sqrt(Best) + 0.5f) << Probe;
    }
}

TEST(MediaSplineCurve, DegenerateCurvesAreSafe)
{
    const FSplineCurve Empty = MakeCurve({});
    EXPECT_EQ(Empty.GetLength(), 0.f);
    ExpectNear(Empty.GetPosition(0.5f), FVector::ZeroVector);
    EXPECT_EQ(Empty.FindInputKeyClosestTo({1, 2, 3}), 0.f);

    const FSplineCurve Single = MakeCurve({{5, 6, 7}}, true);
    ExpectNear(Single.GetPosition(0.7f), {5, 6, 7});
    EXPECT_EQ(Single.GetInputKeyAtDistance(10.f), 0.f);

    const FSplineCurve Stacked = MakeCurve({{1, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(Stacked.GetLength(), 0.f);
    // Both points coincide, so there is no length to divide by and the key stays 0; a NaN key must
    // still give a position without NaN.
    EXPECT_EQ(Stacked.GetInputKeyAtDistance(3.f), 0.f);
    EXPECT_FALSE(Stacked.GetPosition(std::nanf("")).ContainsNaN());
}
