/*
 * Checks the segment queries against a box, a sphere and a triangle list, with the shapes given in
 * their own local space. Each query returns an FShapeHit whose Time is the fraction of the way
 * from start to end. A segment that starts inside a box or sphere hits at time 0 with a normal
 * opposed to its travel. Triangles are hit from either side, with the normal facing the side the
 * segment came from.
 */
#include "CollisionGeometry.h"

#include <gtest/gtest.h>

namespace
{
void ExpectNear(const FVector& A, const FVector& B, float Tolerance = 1e-4f)
{
    EXPECT_NEAR(A.X, B.X, Tolerance);
    EXPECT_NEAR(A.Y, B.Y, Tolerance);
    EXPECT_NEAR(A.Z, B.Z, Tolerance);
}
} // namespace

TEST(MediaCollisionGeometry, SegmentAgainstBox)
{
    const FVector Extent(50, 20, 10);
    struct FCase
    {
        FVector Start, End;
        bool bHit, bInside;
        float Time;
        FVector Normal;
    };
    // Extents are half sizes, so the first case meets X = -50 after 100 of 300 units. The diagonal
    // case enters the X range at 50 / 200 = 0.25 and the Y range at 80 / 200 = 0.4; the later
    // entry is the hit and gives the normal.
    const FCase Cases[] = {
        {{-150, 0, 0}, {150, 0, 0}, true, false, 1.f / 3.f, {-1, 0, 0}},
        {{0, 0, 100}, {0, 0, -100}, true, false, 0.45f, {0, 0, 1}},
        {{0, 100, 0}, {0, 40, 0}, false, false, 1.f, {0, 0, 0}},   // stops short
        {{-150, 30, 0}, {150, 30, 0}, false, false, 1.f, {0, 0, 0}}, // passes beside
        {{10, 5, 0}, {300, 5, 0}, true, true, 0.f, {-1, 0, 0}},     // starts inside
        {{-100, -100, 0}, {100, 100, 0}, true, false, 0.4f, {0, -1, 0}},
    };
    for (const FCase& Case : Cases)
    {
        const FShapeHit Hit = FCollisionGeometry::SegmentBox(Case.Start, Case.End, Extent);
        EXPECT_EQ(Hit.bHit, Case.bHit) << *Case.Start.ToString();
        EXPECT_EQ(Hit.bStartInside, Case.bInside) << *Case.Start.ToString();
        // Time and normal are compared for hits alone, so those columns mean nothing in the rows
        // that miss.
        if (Case.bHit)
        {
            EXPECT_NEAR(Hit.Time, Case.Time, 1e-5f) << *Case.Start.ToString();
            ExpectNear(Hit.Normal, Case.Normal);
        }
    }
}

TEST(MediaCollisionGeometry, SegmentAgainstSphere)
{
    // The surface lies at X = -100, which is 100 of the 400 units along the segment.
    FShapeHit Hit = FCollisionGeometry::SegmentSphere({-200, 0, 0}, {200, 0, 0}, 100.f);
    ASSERT_TRUE(Hit.bHit);
    EXPECT_NEAR(Hit.Time, 0.25f, 1e-5f);
    ExpectNear(Hit.Normal, {-1, 0, 0});

    EXPECT_FALSE(FCollisionGeometry::SegmentSphere({-200, 150, 0}, {200, 150, 0}, 100.f).bHit);
    EXPECT_FALSE(FCollisionGeometry::SegmentSphere({-200, 0, 0}, {-150, 0, 0}, 100.f).bHit);
    EXPECT_FALSE(FCollisionGeometry::SegmentSphere({200, 0, 0}, {400, 0, 0}, 100.f).bHit); // sphere behind

    // The start is off centre towards +Y, yet the normal is -Y: it comes from the direction of
    // travel and not from the nearest surface.
    Hit = FCollisionGeometry::SegmentSphere({0, 10, 0}, {0, 500, 0}, 100.f);
    EXPECT_TRUE(Hit.bHit);
    EXPECT_TRUE(Hit.bStartInside);
    EXPECT_EQ(Hit.Time, 0.f);
    ExpectNear(Hit.Normal, {0, -1, 0});
}

TEST(MediaCollisionGeometry, SegmentAgainstTrianglesFromBothSides)
{
    // A 100 x 100 square at Z = 0 made of two triangles.
    const TArray<FVector> Vertices = {{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}};
    const TArray<int32> Indices = {0, 1, 2, 0, 2, 3};
    FShapeHit Hit = FCollisionGeometry::SegmentTriangles({10, -20, 100}, {10, -20, -100}, Vertices, Indices);
    ASSERT_TRUE(Hit.bHit);
    EXPECT_NEAR(Hit.Time, 0.5f, 1e-6f);
    ExpectNear(Hit.Normal, {0, 0, 1});

    // This point lies in the second triangle and is approached from below, after 10 of 40 units.
    Hit = FCollisionGeometry::SegmentTriangles({-30, 30, -10}, {-30, 30, 30}, Vertices, Indices);
    ASSERT_TRUE(Hit.bHit);
    EXPECT_NEAR(Hit.Time, 0.25f, 1e-6f);
    ExpectNear(Hit.Normal, {0, 0, -1});

    EXPECT_FALSE(FCollisionGeometry::SegmentTriangles({60, 0, 10}, {60, 0, -10}, Vertices, Indices).bHit);
    EXPECT_FALSE(FCollisionGeometry::SegmentTriangles({0, 0, 10}, {0, 0, 5}, Vertices, Indices).bHit);
    EXPECT_FALSE(FCollisionGeometry::SegmentTriangles({-100, 0, 0}, {100, 0, 0}, Vertices, Indices).bHit); // in plane

    // The nearer of two stacked surfaces wins; bad indices are skipped.
    TArray<FVector> Two = Vertices;
    Two.Append({{-50, -50, 40}, {50, -50, 40}, {50, 50, 40}});
    // The upper triangle at Z = 40 is met after 60 of 200 units, before the floor at 0.5, although
    // it is listed later. Seven vertices make 6 the last valid index, so the third triangle is out
    // of range.
    Hit = FCollisionGeometry::SegmentTriangles({0, -10, 100}, {0, -10, -100}, Two, {0, 1, 2, 4, 5, 6, 7, 99, 0});
    ASSERT_TRUE(Hit.bHit);
    EXPECT_NEAR(Hit.Time, 0.3f, 1e-6f);
}
