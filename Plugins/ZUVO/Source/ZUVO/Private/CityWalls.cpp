/*
 * Surrounds the inner town with a wall, starting from the centres of the cells taken. BuildWalls
 * clears the old wall, takes the convex hull of the centres, pushes it away from the root and lets
 * TightenWall draw the line back in where no centre is close. The points then become a closed
 * spline, and DressWall puts pillars on its points and stretched wall or gate pieces along its
 * spans. WallSpline carries the result between these last two steps, so LayWallSpline must run
 * before DressWall.
 */
#include "CityGrid.h"

#include "CityGridMath.h"
#include "InstancedStaticMeshComponent.h"
#include "SplineComponent.h"
#include "StaticMesh.h"
#include "World.h"

using CityGridMath::NormalizedIfLong;

namespace
{
bool HasMesh(const UInstancedStaticMeshComponent* Component)
{
    return Component && Component->GetStaticMesh();
}

} // namespace

namespace CityGridMath
{
namespace
{
bool IsNearAnyCenter(const FVector& Point, const TArray<FVector>& Centers, float Distance)
{
    for (const FVector& Center : Centers)
    {
        if (FVector::Dist2D(Point, Center) < Distance)
        {
            return true;
        }
    }
    return false;
}
} // namespace

// Keeps the hull's order and count, with each point at the root's height. The distance includes
// the height difference while the direction is flat. With the root at the origin, BuildingSize 100
// and a hull point at (300, 400, 0), the distance is 500 + 50 and the result is (330, 440, 0).
TArray<FVector> PushOutFromRoot(const TArray<FVector>& Hull, const FVector& Root, float BuildingSize)
{
    TArray<FVector> Points;
    for (const FVector& H : Hull)
    {
        FVector Direction = H - Root;
        Direction.Z = 0.f;
        Direction = NormalizedIfLong(Direction);
        const float Distance = FVector::Dist(H, Root) + BuildingSize / 2.f;
        Points.Add(FVector(Root.X + Direction.X * Distance, Root.Y + Direction.Y * Distance, Root.Z));
    }
    return Points;
}

void TightenWall(TArray<FVector>& Points, const TArray<FVector>& Centers, const FVector& Root, float BuildingSize)
{
    const float Half = BuildingSize / 2.f;
    const int32 Original = Points.Num();
    int32 At = 0;
    // At follows the current original segment through the growing array, and Original is fixed
    // beforehand so inserted points are not walked as segments. On the last segment NextAt wraps
    // to the first point and inserts land at the end.
    for (int32 Segment = 0; Segment < Original; ++Segment)
    {
        const int32 NextAt = At + 1;
        const FVector Start = Points[At];
        const FVector End = Points[NextAt % Points.Num()];
        const float Length = FVector::Dist(Start, End);
        // Length 330 with BuildingSize 100 gives 6 steps of 55 and five inner samples. A segment
        // shorter than BuildingSize has no inner sample and stays as it is.
        const int32 Steps = Half > 0.f ? FMath::TruncToInt(Length / Half) : 0;
        int32 Inserted = 0;
        if (Steps > 1)
        {
            const float Step = Length / static_cast<float>(Steps);
            const FVector Direction = NormalizedIfLong(End - Start);
            FVector Side = CityGridMath::RightAxisOf(Direction);
            // Samples move along Side, so it must face the root; a negative dot product from the
            // segment's middle means it faces outward.
            if ((Side | (Root - (Start + End) / 2.f)) < 0.f)
            {
                Side = -Side;
            }
            TArray<FVector> Sub;
            TArray<bool> Marked;
            Sub.SetNum(Steps + 1);
            Marked.Init(false, Steps + 1);
            for (int32 k = 1; k < Steps; ++k)
            {
                Sub[k] = Start + Direction * (static_cast<float>(k) * Step);
                FVector Try = Sub[k] + Side * (Half / 2.f);
                // For BuildingSize 100 the depths tried are 25, 75 and 125, ending at the first
                // that comes within 50 of a centre. Sub keeps the last clear one.
                for (int32 Attempt = 0; Attempt < 3; ++Attempt)
                {
                    if (IsNearAnyCenter(Try, Centers, Half))
                    {
                        break;
                    }
                    Sub[k] = Try;
                    // Neighbours are marked too, which gives a dent a point on either side. The
                    // two end slots keep k - 1 and k + 1 in range and are passed over when
                    // inserting.
                    Marked[k - 1] = Marked[k] = Marked[k + 1] = true;
                    Try += Side * Half;
                }
            }
            for (int32 k = 1; k < Steps; ++k)
            {
                if (Marked[k])
                {
                    // Setting points back by a quarter of BuildingSize turns depths of 25, 75 and
                    // 125 into 0, 50 and 100. A marked neighbour that did not move lands 25
                    // outside the segment.
                    Points.Insert(Sub[k] - Side * (Half / 2.f), At + 1 + Inserted);
                    ++Inserted;
                }
            }
        }
        At += 1 + Inserted;
    }
}
} // namespace CityGridMath

// Ignores this grid and the owner of the component CityParent is attached to, so neither counts as
// terrain. Water returns false even though OutHit is filled, so test the result before reading the
// hit.
bool ACityGrid::TraceTerrain(const FVector& Point, FHitResult& OutHit) const
{
    const UWorld* World = GetWorld();
    if (!World)
    {
        return false;
    }
    FCollisionQueryParams Params(FName("CityGridTerrain"), true, this);
    const USceneComponent* Parent = CityParent ? CityParent->GetAttachParent() : nullptr;
    const AActor* Holder = Parent ? Parent->GetOwner() : nullptr;
    if (IsValid(Holder) && !Holder->IsActorBeingDestroyed() && Holder != this)
    {
        Params.AddIgnoredActor(Holder);
    }
    if (!World->LineTraceSingleByChannel(OutHit, Point + FVector(0.f, 0.f, TraceStartHeight), Point - FVector(0.f, 0.f, 400000.f),
                                         ECC_WorldStatic, Params))
    {
        return false;
    }
    return !IsWaterObject(OutHit.GetActor());
}

void ACityGrid::ClearWall(bool bUpdateSpline)
{
    if (WallSpline)
    {
        WallSpline->ClearSplinePoints(bUpdateSpline);
    }
    for (UInstancedStaticMeshComponent* Component : {WallPillarsMesh, GateMesh, WallMesh})
    {
        if (Component)
        {
            Component->ClearInstances();
        }
    }
}

void ACityGrid::BuildWalls(const TArray<FVector>& Centers)
{
    // The early returns refresh the spline themselves; the normal path leaves that to UpdateSpline
    // at the end. A hull of three corners gets no wall either.
    if (!WallSpline || Centers.Num() <= 3)
    {
        ClearWall(true);
        return;
    }
    ClearWall(false);
    const TArray<FVector> Hull = CityGridMath::ConvexHull2D(Centers);
    if (Hull.Num() <= 3)
    {
        ClearWall(true);
        return;
    }
    const FVector Root = RootLocation();
    TArray<FVector> WallPoints = CityGridMath::PushOutFromRoot(Hull, Root, BuildingSize);
    CityGridMath::TightenWall(WallPoints, Centers, Root, BuildingSize);

    TArray<FVector> Gates;
    // WallPoints is passed by non-const reference, so an override can still change the line before
    // the spline is laid from it.
    FindGatePositions(WallPoints, Gates);
    LayWallSpline(WallPoints);
    DressWall(Gates);
    WallSpline->SetClosedLoop(true, false);
    WallSpline->UpdateSpline();
}

void ACityGrid::LayWallSpline(const TArray<FVector>& WallPoints)
{
    for (int32 i = 0; i < WallPoints.Num(); ++i)
    {
        const FVector& Start = WallPoints[i];
        const FVector& End = WallPoints[(i + 1) % WallPoints.Num()];
        const float Length = FVector::Dist(Start, End);
        // Rounding down spaces 330 at a frequency of 50 into 6 points 55 apart. The segment's end
        // is left out because the next segment starts there.
        const int32 Count = FMath::Max(1, FMath::TruncToInt(Length / PillarFrequency));
        const FVector Direction = NormalizedIfLong(End - Start);
        for (int32 j = 0; j < Count; ++j)
        {
            FVector Point = Start + Direction * (static_cast<float>(j) * Length / static_cast<float>(Count));
            if (DoTrace)
            {
                FHitResult Hit;
                if (!TraceTerrain(Point, Hit))
                {
                    // A point over water or nothing is skipped, so the spline runs straight
                    // between the good points around it.
                    continue;
                }
                Point = Hit.Location;
            }
            WallSpline->AddSplinePoint(Point, ESplineCoordinateSpace::World, false);
            WallSpline->SetSplinePointType(WallSpline->GetNumberOfSplinePoints() - 1, ESplinePointType::Linear, false);
        }
    }
}

void ACityGrid::DressWall(const TArray<FVector>& Gates)
{
    const int32 Count = WallSpline->GetNumberOfSplinePoints();
    if (Count == 0)
    {
        return;
    }
    auto PointAt = [this, Count](int32 Index) {
        // Wraps both ways, as % keeps the sign: with 12 points, -1 becomes 11 and 12 becomes 0. A
        // Count of 0 would divide by zero, hence the return above.
        return WallSpline->GetLocationAtSplinePoint((Index % Count + Count) % Count, ESplineCoordinateSpace::World);
    };
    // Pieces need their own trace, since their middles lie between spline points and may be over
    // water when both ends are not.
    auto MayStand = [this](const FVector& Point) {
        FHitResult Hit;
        return CheckPositionForItem(Point, true) && (!DoTrace || TraceTerrain(Point, Hit));
    };
    if (HasMesh(WallPillarsMesh))
    {
        for (int32 i = 0; i < Count; ++i)
        {
            const FVector Location = PointAt(i);
            if (!MayStand(Location))
            {
                continue;
            }
            // The line between both neighbours splits the turn at a corner, and dropping Z keeps
            // pillars upright on slopes.
            FVector Across = PointAt(i + 1) - PointAt(i - 1);
            Across.Z = 0.f;
            WallPillarsMesh->AddInstance(FTransform(NormalizedIfLong(Across).Rotation(), Location), true);
        }
    }
    if (HasMesh(WallMesh))
    {
        for (int32 i = 0; i < Count; ++i)
        {
            const FVector A = PointAt(i);
            const FVector B = PointAt(i + 1);
            const float Span = FVector::Dist(A, B);
            const FVector Middle = (A + B) / 2.f;
            bool bGate = false;
            if (HasMesh(GateMesh))
            {
                // A span of 50 sets the limit to 25 squared units, so a gate must lie within 5
                // units of the span's middle, heights ignored.
                for (const FVector& Gate : Gates)
                {
                    // Compared with half the span's length, not its square: gates catch only close spans.
                    if (FMath::Square(Middle.X - Gate.X) + FMath::Square(Middle.Y - Gate.Y) < Span / 2.f)
                    {
                        bGate = true;
                        break;
                    }
                }
            }
            UInstancedStaticMeshComponent* Pieces = bGate ? GateMesh : WallMesh;
            const float PieceLength = Pieces->GetStaticMesh()->GetBoundingBox().GetSize().X;
            // A piece with no length cannot be stretched along the span.
            if (!(PieceLength > 0.f))
            {
                continue;
            }
            // A span of 230 with pieces 100 long takes 2 pieces of 115, scaled 1.15 in X and
            // centred at 57.5 and 172.5; a span of 60 takes one squeezed to 0.6. Direction keeps
            // its slope, so pieces tilt with the span.
            const int32 N = FMath::Max(1, FMath::TruncToInt(Span / PieceLength));
            const float Step = Span / static_cast<float>(N);
            const FVector Direction = NormalizedIfLong(B - A);
            for (int32 k = 0; k < N; ++k)
            {
                const FVector Location = A + Direction * (static_cast<float>(k) * Step + Step / 2.f);
                if (MayStand(Location))
                {
                    Pieces->AddInstance(FTransform(Direction.Rotation(), Location, FVector(Step / PieceLength, 1.f, 1.f)), true);
                }
            }
        }
    }
}
