// Boost comes before the engine's headers: their check macro would rewrite Boost's concept checks.
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "CityGridMath.h"
#include "Math/RandomStream.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace
{
namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;

// Gives the hull corners as a set of XY pairs. Boost's polygon is closed and repeats its first
// point at the end, which the set folds into one. Order is lost too, so the turning direction
// needs a check of its own.
std::set<std::pair<float, float>> BoostHull(const TArray<FVector>& Points)
{
    bg::model::multi_point<BoostPoint> Cloud;
    for (const FVector& P : Points)
    {
        bg::append(Cloud, BoostPoint(P.X, P.Y));
    }
    bg::model::polygon<BoostPoint> Hull;
    bg::convex_hull(Cloud, Hull);
    std::set<std::pair<float, float>> Result;
    for (const BoostPoint& P : Hull.outer())
    {
        Result.insert({static_cast<float>(P.x()), static_cast<float>(P.y())});
    }
    return Result;
}

// Twice the signed area of the triangle O, A, B: positive for a left turn, zero when the three are
// in line. For (0, 0), (10, 0), (0, 10) it is 100.
float Cross(const FVector& O, const FVector& A, const FVector& B)
{
    return (A.X - O.X) * (B.Y - O.Y) - (A.Y - O.Y) * (B.X - O.X);
}
} // namespace

// Integer coordinates on a small range give many collinear and repeated points.
TEST(CityGridHull, MatchesBoostGeometryOnCloudsWithCollinearAndRepeatedPoints)
{
    FRandomStream Stream(1234);
    for (int32 Cloud = 0; Cloud < 200; ++Cloud)
    {
        TArray<FVector> Points;
        // Gives 4 to 43 points on a square lattice of 2 to 9 steps a side, so a large cloud on a
        // small range must repeat positions.
        const int32 Count = 4 + Stream.RandHelper(40);
        const int32 Range = 2 + Stream.RandHelper(8);
        for (int32 i = 0; i < Count; ++i)
        {
            // Z is the running index, so points that coincide in XY still differ as vectors. The
            // hull has to tell repeats by XY alone.
            Points.Add(FVector(static_cast<float>(Stream.RandHelper(Range)) * 10.f, static_cast<float>(Stream.RandHelper(Range)) * 10.f,
                               static_cast<float>(i)));
        }
        // A line of points along one edge and a repeat of a corner.
        Points.Add(Points[0]);
        // The loop includes Range itself, one step past the largest random coordinate, so the
        // line's far end is a hull corner and the points between must be left out.
        for (int32 i = 0; i <= Range; ++i)
        {
            Points.Add(FVector(static_cast<float>(i) * 10.f, 0.f, 0.f));
        }
        const TArray<FVector> Hull = CityGridMath::ConvexHull2D(Points);
        std::set<std::pair<float, float>> Ours;
        for (const FVector& P : Hull)
        {
            Ours.insert({P.X, P.Y});
        }
        EXPECT_EQ(Ours.size(), static_cast<size_t>(Hull.Num())) << "a hull point repeats in cloud " << Cloud;
        EXPECT_EQ(Ours, BoostHull(Points)) << "cloud " << Cloud;
        for (int32 i = 0; i < Hull.Num(); ++i)
        {
            // The indices wrap round, so the corners at the seam are tested too. Zero fails as
            // well, which rules out points lying along a hull edge.
            EXPECT_GT(Cross(Hull[i], Hull[(i + 1) % Hull.Num()], Hull[(i + 2) % Hull.Num()]), 0.f)
                << "hull of cloud " << Cloud << " is not a strict left turn at " << i;
        }
    }
}

TEST(CityGridHull, DegenerateCloudsGiveAtMostTwoPoints)
{
    const TArray<FVector> Line = {FVector(0, 0, 0), FVector(10, 10, 0), FVector(20, 20, 0), FVector(5, 5, 0)};
    // Only the two ends, (0, 0) and (20, 20), may remain, although the last point given lies
    // between them.
    EXPECT_EQ(CityGridMath::ConvexHull2D(Line).Num(), 2);
    const TArray<FVector> Same = {FVector(3, 3, 0), FVector(3, 3, 0), FVector(3, 3, 0), FVector(3, 3, 0)};
    EXPECT_LE(CityGridMath::ConvexHull2D(Same).Num(), 2);
}
