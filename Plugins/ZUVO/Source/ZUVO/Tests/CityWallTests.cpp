/*
 * Checks the city wall from hull to finished pieces: pushing hull points out, tightening the
 * segments, laying spline points, filling spans with wall or gate pieces, and telling inside from
 * outside. Some tests run BuildWalls as a whole; others feed a single step, with SetWall putting a
 * known outline into WallSpline. InsidePolygon and DistanceToPolygon are separate geometry that
 * IsInsideWalls is held against.
 */
#include "CityGridMath.h"
#include "CityTownFixture.h"
#include "Math/RandomStream.h"
#include "ShapeComponent.h"

using namespace CityGridTest;

namespace
{
class CityWall : public TownTest
{
protected:
    // The false arguments put off the spline rebuild until the one UpdateSpline at the end, which
    // has to stay last. The closed loop adds the stretch from the last point back to the first.
    void SetWall(const TArray<FVector>& Points)
    {
        Grid->WallSpline->ClearSplinePoints(false);
        for (const FVector& P : Points)
        {
            Grid->WallSpline->AddSplinePoint(P, ESplineCoordinateSpace::World, false);
            // New points are curved by default; linear ones keep the stretches straight, as the
            // polygon checks assume.
            Grid->WallSpline->SetSplinePointType(Grid->WallSpline->GetNumberOfSplinePoints() - 1, ESplinePointType::Linear, false);
        }
        Grid->WallSpline->SetClosedLoop(true, false);
        Grid->WallSpline->UpdateSpline();
    }

    TArray<FVector> SplinePoints() const
    {
        TArray<FVector> Points;
        for (int32 i = 0; i < Grid->WallSpline->GetNumberOfSplinePoints(); ++i)
        {
            Points.Add(Grid->WallSpline->GetLocationAtSplinePoint(i, ESplineCoordinateSpace::World));
        }
        return Points;
    }

    static FTransform Instance(const UInstancedStaticMeshComponent* Component, int32 Index)
    {
        FTransform T;
        Component->GetInstanceTransform(Index, T, true);
        return T;
    }

    // Extent is half the size, so the top lies at Center.Z + Extent.Z. A plain AActor has no root
    // component to hold a location, which is why it is set again once the box is the root.
    AActor* Ground(const char* Name, const FVector& Center, const FVector& Extent)
    {
        FActorSpawnParameters Parameters;
        Parameters.Name = FName(Name);
        AActor* Actor = World->SpawnActor<AActor>(AActor::StaticClass(), &Center, nullptr, Parameters);
        UBoxComponent* Box = NewObject<UBoxComponent>(Actor);
        Box->SetBoxExtent(Extent);
        Actor->SetRootComponent(Box);
        Box->RegisterComponent();
        Actor->SetActorLocation(Center);
        return Actor;
    }
};

// Ray casting, by X and Y.
bool InsidePolygon(const TArray<FVector>& Polygon, const FVector& P)
{
    bool bInside = false;
    // j trails i and starts at the last point, so the closing edge is included.
    for (int32 i = 0, j = Polygon.Num() - 1; i < Polygon.Num(); j = i++)
    {
        const FVector& A = Polygon[i];
        const FVector& B = Polygon[j];
        // The first condition holds only if A and B lie on different sides of P's height, so B.Y -
        // A.Y is not zero in the division. For a square from 0 to 100 and P at (50, 50), only the
        // edge at X 100 is crossed: an odd count, so inside.
        if ((A.Y > P.Y) != (B.Y > P.Y) && P.X < (B.X - A.X) * (P.Y - A.Y) / (B.Y - A.Y) + A.X)
        {
            bInside = !bInside;
        }
    }
    return bInside;
}

float DistanceToPolygon(const TArray<FVector>& Polygon, const FVector& P)
{
    float Best = 1e30f;
    for (int32 i = 0; i < Polygon.Num(); ++i)
    {
        const FVector A = Polygon[i], B = Polygon[(i + 1) % Polygon.Num()];
        const FVector AB = B - A;
        // Clamping T keeps the nearest point on the edge and off its extension. Neighbouring
        // points must differ, as the squared edge length is the divisor.
        const float T = FMath::Clamp(((P - A) | AB) / AB.SizeSquared(), 0.f, 1.f);
        Best = FMath::Min(Best, FVector::Dist2D(P, A + AB * T));
    }
    return Best;
}
} // namespace

// Counter-clockwise walls seen from above (X right, Y up), as the wall builder makes them; the
// inside test must agree with point-in-polygon away from the line. The test looks at one side of
// the nearest stretch of wall, which holds for corners of 90 degrees and more: convex walls
// whose corners are that wide, and notched ones with right angles.
TEST_F(CityWall, InsideTestAgreesWithPointInPolygonAwayFromTheWall)
{
    FRandomStream Stream(31);
    TArray<TArray<FVector>> Shapes;
    for (int32 Shape = 0; Shape < 20; ++Shape)
    {
        TArray<FVector> Polygon;
        // Gives 8 to 16 corners. Shifting each by at most a quarter of Gap keeps them in order and
        // wide: with eight, the two arcs beside a corner add up to at most 112.5 degrees, so its
        // angle is at least 180 - 112.5 / 2 = 123.75.
        const int32 Corners = 8 + Stream.RandHelper(9);
        const float Gap = 2.f * PI / static_cast<float>(Corners);
        for (int32 k = 0; k < Corners; ++k)
        {
            const float Angle = static_cast<float>(k) * Gap + Stream.FRandRange(-Gap / 4.f, Gap / 4.f);
            Polygon.Add(FVector(500.f * FMath::Cos(Angle), 500.f * FMath::Sin(Angle), 0.f));
        }
        Shapes.Add(Polygon);
    }
    // A U: a rectangle with a notch cut into its top.
    Shapes.Add({FVector(-400, -300, 0), FVector(400, -300, 0), FVector(400, 300, 0), FVector(150, 300, 0), FVector(150, -50, 0),
                FVector(-150, -50, 0), FVector(-150, 300, 0), FVector(-400, 300, 0)});
    for (int32 Shape = 0; Shape < Shapes.Num(); ++Shape)
    {
        const TArray<FVector>& Polygon = Shapes[Shape];
        SetWall(Polygon);
        for (int32 Probe = 0; Probe < 300; ++Probe)
        {
            const FVector P(Stream.FRandRange(-700.f, 700.f), Stream.FRandRange(-700.f, 700.f), 0.f);
            // IsInsideWalls also accepts points slightly outside the line, as the last checks show
            // at 4 but not at 6, so probes this close could disagree with the polygon.
            if (DistanceToPolygon(Polygon, P) <= 5.f)
            {
                continue;
            }
            EXPECT_EQ(Grid->IsInsideWalls(P), InsidePolygon(Polygon, P)) << "shape " << Shape << " at " << *P.ToString();
        }
    }
    // On the line counts as inside.
    SetWall({FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0), FVector(0, 100, 0)});
    EXPECT_TRUE(Grid->IsInsideWalls(FVector(50, -4, 0)));
    EXPECT_FALSE(Grid->IsInsideWalls(FVector(50, -6, 0)));
}

TEST_F(CityWall, FewCentresOrAFlatHullClearTheWall)
{
    SetWall({FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0)});
    Grid->WallMesh->AddInstance(FTransform::Identity);
    Grid->WallPillarsMesh->AddInstance(FTransform::Identity);
    Grid->GateMesh->AddInstance(FTransform::Identity);
    // The hull needs four points: the last case is refused although four centres go in, while the
    // square in the next test is built.
    const TArray<TArray<FVector>> Cases = {
        {FVector(0, 0, 0), FVector(400, 0, 0), FVector(0, 400, 0)},
        {FVector(0, 0, 0), FVector(100, 0, 0), FVector(200, 0, 0), FVector(300, 0, 0), FVector(400, 0, 0)},
        // Four centres whose hull is a triangle.
        {FVector(0, 0, 0), FVector(400, 0, 0), FVector(0, 400, 0), FVector(100, 100, 0)},
    };
    for (const TArray<FVector>& Centers : Cases)
    {
        Grid->BuildWalls(Centers);
        EXPECT_EQ(Grid->WallSpline->GetNumberOfSplinePoints(), 0);
        EXPECT_EQ(Grid->WallMesh->GetInstanceCount() + Grid->WallPillarsMesh->GetInstanceCount() + Grid->GateMesh->GetInstanceCount(), 0);
    }
}

TEST_F(CityWall, HullPointsArePushedOutByHalfABuildingAtTheRootsHeight)
{
    Grid->SetActorLocation(FVector(0, 0, 30));
    const TArray<FVector> Hull = {FVector(-200, -200, 0), FVector(200, -200, 0), FVector(200, 200, 80), FVector(-200, 200, 0)};
    // Points move along the XY direction from the root, to the 3D distance plus half of 100, and
    // take the root's height. For the first, sqrt(80000 + 900) = 284.43, plus 50 is 334.43, or
    // 236.48 on each axis.
    const TArray<FVector> Pushed = CityGridMath::PushOutFromRoot(Hull, Grid->GetActorLocation(), 100.f);
    const float Diagonal = (FVector(200, 200, 0) - FVector(0, 0, 30)).Size() + 50.f;
    ExpectNear(Pushed[0], FVector(-Diagonal / FMath::Sqrt(2.f), -Diagonal / FMath::Sqrt(2.f), 30), 1e-2f);
    // The 3D distance counts, the height does not.
    const float Raised = (FVector(200, 200, 80) - FVector(0, 0, 30)).Size() + 50.f;
    ExpectNear(Pushed[2], FVector(Raised / FMath::Sqrt(2.f), Raised / FMath::Sqrt(2.f), 30), 1e-2f);

    // Built from the centres of a square of side 400, the wall starts at the first hull point
    // pushed along its diagonal and keeps all four.
    Grid->SetActorLocation(FVector::ZeroVector);
    // Longer than any segment, so pillar spacing adds no spline points; those beyond the four
    // corners come from tightening.
    Grid->PillarFrequency = 1e6f;
    Grid->BuildWalls({FVector(-200, -200, 0), FVector(200, 200, 0), FVector(200, -200, 0), FVector(-200, 200, 0)});
    const TArray<FVector> Spline = SplinePoints();
    const float D = (282.8427f + 50.f) / FMath::Sqrt(2.f);
    ASSERT_GT(Spline.Num(), 4);
    ExpectNear(Spline[0], FVector(-D, -D, 0), 1e-2f);
    for (const FVector& Corner : {FVector(D, -D, 0), FVector(D, D, 0), FVector(-D, D, 0)})
    {
        EXPECT_TRUE(Spline.ContainsByPredicate([&](const FVector& P) { return P.Equals(Corner, 1e-2f); })) << *Corner.ToString();
    }
    EXPECT_EQ(Grid->GateCalls, 1);
}

// A segment of 120 with buildings of 100 has one sub-point at 60; how far it moves depends on
// how many quarter-building steps inwards stay clear of the centres.
TEST_F(CityWall, TighteningPullsSegmentsInwardsClearOfBuildings)
{
    // A place 120 from the centre is clear, one at 95 is not. With the centre at (60, 170), two
    // steps of 25 leave 120 and a third would leave 95, so the point stops at 50. With nothing
    // near, it stops after four steps, at 100. If no place is clear, the sub-point is dropped.
    const struct
    {
        TArray<FVector> Centers;
        TArray<FVector> Expected;
    } Cases[] = {
        {{FVector(60, 25, 0)}, {FVector(0, 0, 0), FVector(120, 0, 0)}},
        {{FVector(60, 120, 0)}, {FVector(0, 0, 0), FVector(60, 0, 0), FVector(120, 0, 0), FVector(60, 0, 0)}},
        {{FVector(60, 170, 0)}, {FVector(0, 0, 0), FVector(60, 50, 0), FVector(120, 0, 0), FVector(60, 50, 0)}},
        {{FVector(5000, 0, 0)}, {FVector(0, 0, 0), FVector(60, 100, 0), FVector(120, 0, 0), FVector(60, 100, 0)}},
    };
    for (const auto& Case : Cases)
    {
        TArray<FVector> Points = {FVector(0, 0, 0), FVector(120, 0, 0)};
        // Two points form a closed wall, so the way back gets a sub-point as well, which is why it
        // appears twice in the expected lists. Both move towards (60, 1000), whichever way their
        // segment runs.
        CityGridMath::TightenWall(Points, Case.Centers, FVector(60, 1000, 0), 100.f);
        ASSERT_EQ(Points.Num(), Case.Expected.Num()) << *Case.Centers[0].ToString();
        for (int32 i = 0; i < Points.Num(); ++i)
        {
            ExpectNear(Points[i], Case.Expected[i], 1e-3f);
        }
    }
    // Too short for a sub-point.
    TArray<FVector> Short = {FVector(0, 0, 0), FVector(99, 0, 0)};
    CityGridMath::TightenWall(Short, {}, FVector(50, 1000, 0), 100.f);
    EXPECT_EQ(Short.Num(), 2);
}

TEST_F(CityWall, SplinePointsEveryPillarFrequencyAlongEachSegment)
{
    Grid->PillarFrequency = 50.f;
    // PillarFrequency is the least spacing: 120 / 50 gives 2 parts of 60, while 30 / 50 gives no
    // part, so the short sides keep only their corners.
    Grid->LayWallSpline({FVector(0, 0, 0), FVector(120, 0, 0), FVector(120, 30, 0), FVector(0, 30, 0)});
    const TArray<FVector> Expected = {FVector(0, 0, 0), FVector(60, 0, 0), FVector(120, 0, 0), FVector(120, 30, 0), FVector(60, 30, 0), FVector(0, 30, 0)};
    const TArray<FVector> Points = SplinePoints();
    ASSERT_EQ(Points.Num(), Expected.Num());
    for (int32 i = 0; i < Points.Num(); ++i)
    {
        ExpectNear(Points[i], Expected[i]);
        EXPECT_EQ(Grid->WallSpline->GetSplinePointType(i), ESplinePointType::Linear);
    }
}

TEST_F(CityWall, SpansAreFilledWithStretchedPiecesAndPillarsTurnAlongTheWall)
{
    SetWall({FVector(0, 0, 0), FVector(300, 0, 0), FVector(300, 250, 0), FVector(0, 250, 0)});
    // A span takes as many pieces of 100 as fit and stretches them to fill it: 300 takes 3 at
    // scale 1, 250 takes 2 at 125 / 100 = 1.25. Round the loop that is 3 + 2 + 3 + 2 = 10.
    Grid->DressWall({});
    ASSERT_EQ(Grid->WallMesh->GetInstanceCount(), 10);
    for (int32 k = 0; k < 3; ++k)
    {
        ExpectNear(Instance(Grid->WallMesh, k).GetLocation(), FVector(50.f + 100.f * static_cast<float>(k), 0, 0));
        ExpectNear(Instance(Grid->WallMesh, k).GetScale3D(), FVector(1, 1, 1));
    }
    ExpectNear(Instance(Grid->WallMesh, 3).GetLocation(), FVector(300, 62.5f, 0));
    ExpectNear(Instance(Grid->WallMesh, 4).GetLocation(), FVector(300, 187.5f, 0));
    ExpectNear(Instance(Grid->WallMesh, 4).GetScale3D(), FVector(1.25f, 1, 1));
    EXPECT_NEAR(Instance(Grid->WallMesh, 4).Rotator().Yaw, 90.f, 1e-3f);
    ASSERT_EQ(Grid->WallPillarsMesh->GetInstanceCount(), 4);
    // Pillar 0 turns from the last point to the second.
    EXPECT_NEAR(Instance(Grid->WallPillarsMesh, 0).Rotator().Yaw, FMath::RadiansToDegrees(FMath::Atan2(-250.f, 300.f)), 1e-2f);
    EXPECT_EQ(Grid->GateMesh->GetInstanceCount(), 0);
}

TEST_F(CityWall, AGateNearASpansMiddleTurnsItIntoGatePieces)
{
    SetWall({FVector(0, 0, 0), FVector(300, 0, 0), FVector(300, 250, 0), FVector(0, 250, 0)});
    // 100 from the middle of the first span, squared: below half its length, 150.
    Grid->DressWall({FVector(150, 10, 0)});
    EXPECT_EQ(Grid->WallMesh->GetInstanceCount(), 7);
    // The gate mesh is 80 long: 300 / 80 gives 3 pieces of 100, at scale 100 / 80 = 1.25. They
    // replace the span's 3 wall pieces, leaving 10 - 3 = 7.
    ASSERT_EQ(Grid->GateMesh->GetInstanceCount(), 3);
    ExpectNear(Instance(Grid->GateMesh, 1).GetLocation(), FVector(150, 0, 0));
    ExpectNear(Instance(Grid->GateMesh, 1).GetScale3D(), FVector(1.25f, 1, 1));
    // 169 is not below 150.
    Grid->WallMesh->ClearInstances();
    Grid->GateMesh->ClearInstances();
    Grid->WallPillarsMesh->ClearInstances();
    Grid->DressWall({FVector(150, 13, 0)});
    EXPECT_EQ(Grid->GateMesh->GetInstanceCount(), 0);
    // Without a gate mesh the wall mesh stands there.
    Grid->WallMesh->ClearInstances();
    Grid->GateMesh->SetStaticMesh(nullptr);
    Grid->DressWall({FVector(150, 10, 0)});
    EXPECT_EQ(Grid->WallMesh->GetInstanceCount(), 10);
}

TEST_F(CityWall, PiecesWhereItemsMayNotStandOrWithNoLengthAreLeftOut)
{
    SetWall({FVector(0, 0, 0), FVector(300, 0, 0), FVector(300, 250, 0), FVector(0, 250, 0)});
    // Holds the middle piece of the first span, centred on (150, 0); the pieces centred on 50 and
    // 250 stay.
    Grid->Forbidden = FBox(FVector(100, -10, -1), FVector(200, 10, 1));
    Grid->DressWall({});
    EXPECT_EQ(Grid->WallMesh->GetInstanceCount(), 9);
    Grid->WallMesh->ClearInstances();
    // Zero length along X leaves nothing to divide a span by, so no piece is placed.
    Grid->WallMesh->SetStaticMesh(MakeBoxMesh(World, FVector(0, -5, 0), FVector(0, 5, 60)));
    Grid->DressWall({});
    EXPECT_EQ(Grid->WallMesh->GetInstanceCount(), 0);
}

// The answer of the gate search is not read: its gates are.
TEST_F(CityWall, TheGatesFoundAreUsedWhateverTheAnswer)
{
    // A gate every 5 units puts one within 2.5 on each axis of a span's middle, at most 12.5 when
    // squared. That is below half the length of the spans here, so they turn into gates and no
    // wall piece is left.
    for (float X = -400.f; X <= 400.f; X += 5.f)
    {
        for (float Y = -400.f; Y <= 400.f; Y += 5.f)
        {
            Grid->Gates.Add(FVector(X, Y, 0));
        }
    }
    Grid->BuildWalls({FVector(-200, -200, 0), FVector(200, 200, 0), FVector(200, -200, 0), FVector(-200, 200, 0)});
    EXPECT_GT(Grid->GateMesh->GetInstanceCount(), 0);
    EXPECT_EQ(Grid->WallMesh->GetInstanceCount(), 0);
}

TEST_F(CityWall, TracedWallPointsOverWaterOrNothingAreDropped)
{
    Grid->DoTrace = true;
    Grid->TraceStartHeight = 1000.f;
    Grid->PillarFrequency = 100.f;
    // Both tops lie at height 0 and both boxes cover the wall's full Y range, so X alone decides:
    // up to 150 is Meadow, from there to 250 Lake, and beyond that nothing.
    Ground("Meadow", FVector(-100, 150, -50), FVector(250, 400, 50));
    Ground("Lake", FVector(200, 150, -50), FVector(50, 400, 50));
    // Points every 100 make twelve in all. Those at X 200 and 300 are dropped, which leaves the
    // six at X 0 and 100.
    Grid->LayWallSpline({FVector(0, 0, 0), FVector(300, 0, 0), FVector(300, 300, 0), FVector(0, 300, 0)});
    const TArray<FVector> Expected = {FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 300, 0), FVector(0, 300, 0), FVector(0, 200, 0), FVector(0, 100, 0)};
    const TArray<FVector> Points = SplinePoints();
    ASSERT_EQ(Points.Num(), Expected.Num());
    for (int32 i = 0; i < Points.Num(); ++i)
    {
        ExpectNear(Points[i], Expected[i], 1e-2f);
    }
}
