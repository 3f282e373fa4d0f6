/*
 * Builds the ground inside the wall and the road mesh outside it. BuildGroundMesh lays a triangle
 * lattice over the wall's bounds, pulls vertices just outside onto the wall, colors them by
 * distance to wall and roads, and then calls BuildOutsideRoadMesh. That one splits each road cell
 * outside the wall into four and merges shared corners. Both work in world space and convert to
 * local positions before creating their section.
 */
#include "CityGrid.h"

#include "CityGridMath.h"
#include "MaterialInterface.h"
#include "ProceduralMeshComponent.h"
#include "SplineComponent.h"
#include "World.h"

namespace
{
// The numbers matter: BuildGroundMesh adds up the states of a triangle's corners, and a sum of 3
// has to mean that all of them are on the wall.
enum EGroundState : int32
{
    Outside = -1,
    Inside = 0,
    OnWall = 1,
};

// The wall point nearest to a position and whether the position lies on the wall's inner side.
struct FWallSide
{
    FVector Closest;
    bool bInside = false;
};

// The spline needs at least one point, which both callers check first.
FWallSide SideOfWall(const USplineComponent* Spline, const FVector& Position)
{
    // One search for the nearest key serves both the point and the direction there.
    const float Key = Spline->FindInputKeyClosestToWorldLocation(Position);
    FWallSide Side;
    Side.Closest = Spline->GetLocationAtSplineInputKey(Key, ESplineCoordinateSpace::World);
    FVector Direction = Spline->GetDirectionAtSplineInputKey(Key, ESplineCoordinateSpace::World);
    Direction.Z = 0.f;
    Direction = CityGridMath::NormalizedIfLong(Direction);
    // For a wall running along +X, positions with a larger Y are inside, the same side as in
    // IsInsideWalls. A position exactly on the wall is not inside.
    Side.bInside = Direction.Y * (Side.Closest.X - Position.X) - Direction.X * (Side.Closest.Y - Position.Y) > 0.f;
    return Side;
}

void FinishSection(UProceduralMeshComponent* Mesh, UMaterialInterface* Material)
{
    Mesh->SetMaterial(0, Material);
    Mesh->MarkRenderStateDirty();
    Mesh->bUseAsyncCooking = false;
    Mesh->ClearCollisionConvexMeshes();
}

// Road vertices shared by exact position: borders stay red, inner vertices used a third time
// turn yellow and rise.
struct FRoadMeshBuilder
{
    TArray<FVector> Vertices;
    TArray<FColor> Colors;
    TArray<int32> Triangles;
    TMap<FVector, int32> IndexByPosition;
    TMap<FVector, int32> UsesByPosition;

    // Returns the index for a position and counts its uses. A cell uses its center four times, its
    // edge midpoints twice and its corners once. A midpoint therefore rises only when a
    // neighboring cell shares that edge, and stays red on the border.
    int32 Use(const FVector& Point)
    {
        if (const int32* Existing = IndexByPosition.Find(Point))
        {
            int32& Uses = UsesByPosition.FindChecked(Point);
            if (++Uses == 3)
            {
                Colors[*Existing] = FColor(255, 255, 0, 0);
                // Only the stored vertex rises. The map keys keep the original position, so later
                // cells still find it.
                Vertices[*Existing] = Point + FVector(0.f, 0.f, 2.f);
            }
            return *Existing;
        }
        const int32 Index = Vertices.Add(Point);
        Colors.Add(FColor(255, 0, 0, 0));
        IndexByPosition.Add(Point, Index);
        UsesByPosition.Add(Point, 1);
        return Index;
    }

    // The corners must go round the cell in order, because the two triangles share the diagonal
    // from A to C.
    void AddRoadCell(const FVector& A, const FVector& B, const FVector& C, const FVector& D)
    {
        const int32 IA = Use(A), IB = Use(B), IC = Use(C), ID = Use(D);
        Triangles.Append({IA, IC, ID, IA, IB, IC});
    }
};
} // namespace

void ACityGrid::BuildGroundMesh()
{
    if (!GroundMaterial || !GroundMesh || !WallSpline)
    {
        return;
    }
    GroundMesh->ClearAllMeshSections();
    if (WallSpline->GetNumberOfSplinePoints() == 0)
    {
        return;
    }
    // The wall may have changed since the bounds were last computed, and the lattice size depends
    // on them.
    WallSpline->UpdateBounds();
    const FVector Origin = WallSpline->Bounds.Origin;
    // The extra unit keeps the extents above zero for the UV division below.
    const float ExtentX = WallSpline->Bounds.BoxExtent.X + 1.f;
    const float ExtentY = WallSpline->Bounds.BoxExtent.Y + 1.f;
    // The lower limit prevents a division by zero and bounds the number of vertices.
    const float Spacing = FMath::Clamp(GroundTriangleSize, 30.f, 800.f);
    const float HalfSpacing = Spacing / 2.f;
    // The height of an equilateral triangle: a spacing of 100 gives rows about 86.6 apart.
    const float RowHeight = HalfSpacing * FMath::Sqrt(3.f);
    // Leaves at least one spacing beyond the wall on each side. An extent of 1001 with spacing 100
    // gives 12 columns each way, and so a row of 25 vertices.
    const int32 Columns = FMath::CeilToInt(ExtentX / Spacing + 1.f);
    const int32 Rows = FMath::CeilToInt(1.f + ExtentY / RowHeight);
    const int32 Width = 2 * Columns + 1;
    const float ColorRamp = Spacing * GroundColorDistance;
    const float FallOffSquared = GroundRoadFallOff * GroundRoadFallOff;
    const FTransform& MeshToWorld = GroundMesh->GetComponentTransform();

    TArray<FVector> Vertices;
    TArray<FVector2D> UVs;
    TArray<FColor> Colors;
    TArray<int32> States;
    for (int32 Row = -Rows; Row <= Rows; ++Row)
    {
        // Every second row moves by half a spacing. Adding Rows keeps the number from being
        // negative, as the remainder would be too.
        const float Shift = ((Row + Rows) % 2 == 1) ? HalfSpacing : 0.f;
        for (int32 Column = -Columns; Column <= Columns; ++Column)
        {
            const FVector Start(Origin.X + static_cast<float>(Column) * Spacing + Shift, Origin.Y + static_cast<float>(Row) * RowHeight,
                                Origin.Z);
            const FWallSide Side = SideOfWall(WallSpline, Start);
            const float Distance = FVector::Dist2D(Start, Side.Closest);
            FVector Position = Start;
            float Green = 0.f;
            int32 State = Outside;
            if (Side.bInside)
            {
                State = Inside;
                // Rises from 0 at the wall to 1 at ColorRamp: with a ramp of 300, a vertex 150
                // inside gets 0.5.
                Green = ColorRamp == 0.f ? 1.f : FMath::Clamp(Distance / ColorRamp, 0.f, 1.f);
            }
            else if (Distance < Spacing)
            {
                State = OnWall;
                // Vertices less than one spacing outside move onto the wall, so the edge of the
                // ground follows it instead of showing lattice steps.
                Position = Side.Closest;
            }
            UVs.Add(FVector2D((Position.X - Origin.X) / ExtentX, (Position.Y - Origin.Y) / ExtentY));
            if (DoTrace)
            {
                FHitResult Hit;
                FCollisionQueryParams Params(FName("CityGround"), true, this);
                if (GetWorld() && GetWorld()->LineTraceSingleByChannel(Hit, Position + FVector(0.f, 0.f, TraceStartHeight),
                                                                       Position - FVector(0.f, 0.f, 2.f * TraceStartHeight),
                                                                       ECC_WorldStatic, Params))
                {
                    // One unit above the hit keeps the ground from coinciding with the surface
                    // below. Without a hit the vertex keeps its height.
                    Position = Hit.Location + FVector(0.f, 0.f, 1.f);
                }
            }
            float Road = FallOffSquared;
            for (const FGridQuad& Cell : SavedRoadQuads)
            {
                // Within GroundRoadBias of a road cell's center the value ends at 0, which means
                // full red. With a bias of 300 and a fall-off of 500, a distance of 400 leaves
                // 70000 of 250000, so red is 183.
                Road = FMath::Min(Road, FVector::DistSquared2D(Position, Cell.Center) - GroundRoadBias * GroundRoadBias);
            }
            Road = FMath::Max(Road, 0.f);
            // As the ground has always been lifted: along all three axes, not only up.
            Position += FVector(GroundOffset * Green);
            // Outside vertices are stored too, since the triangle loop works out neighbors from
            // fixed row lengths.
            Vertices.Add(MeshToWorld.InverseTransformPosition(Position));
            States.Add(State);
            // No fall-off means no red ramp rather than 0 / 0.
            const float Red = FallOffSquared > 0.f ? 255.f * (1.f - Road / FallOffSquared) : 0.f;
            Colors.Add(FColor(static_cast<uint8>(FMath::TruncToInt(Red)), static_cast<uint8>(FMath::TruncToInt(255.f * Green)), 0, 0));
        }
    }

    TArray<int32> Triangles;
    auto AddIfGround = [&](int32 A, int32 B, int32 C) {
        if (States[A] == Outside || States[B] == Outside || States[C] == Outside || States[A] + States[B] + States[C] == 3)
        {
            return;
        }
        Triangles.Append({A, B, C});
    };
    // Starts at the second row and joins each vertex to the row before it with two triangles.
    // Parity has to match the half-spacing shift above. At the end of a row the indices run on
    // into the next one, but such triangles contain a vertex of the last column, which is far
    // enough out to be dropped.
    for (int32 v = Width; v <= Vertices.Num() - 2; ++v)
    {
        const int32 Parity = (v / Width) % 2;
        AddIfGround(v - Parity + 1, v - Width + 1, v - Width);
        AddIfGround(v, v + 1, v - Width + Parity);
    }
    GroundMesh->CreateMeshSection(0, Vertices, Triangles, TArray<FVector>(), UVs, Colors, TArray<FProcMeshTangent>(), false);
    FinishSection(GroundMesh, GroundMaterial);
    BuildOutsideRoadMesh();
}

void ACityGrid::BuildOutsideRoadMesh()
{
    if (!OutsideRoadMesh)
    {
        return;
    }
    OutsideRoadMesh->ClearAllMeshSections();
    if (!OutsideRoadMaterial)
    {
        return;
    }
    // Without a wall no cell can be inside, so every road cell is kept.
    const bool bHasWall = WallSpline && WallSpline->GetNumberOfSplinePoints() > 0;
    FRoadMeshBuilder Road;
    for (const FGridQuad& Cell : SavedRoadQuads)
    {
        if (bHasWall && SideOfWall(WallSpline, Cell.Center).bInside)
        {
            continue;
        }
        const FVector* P = Cell.Points;
        // Adding the two corners gives the same midpoint in either order, so neighboring cells
        // with equal corners meet at exactly equal positions.
        const FVector M01 = (P[0] + P[1]) / 2.f, M12 = (P[1] + P[2]) / 2.f, M32 = (P[3] + P[2]) / 2.f, M03 = (P[0] + P[3]) / 2.f;
        const FVector& C = Cell.Center;
        Road.AddRoadCell(P[0], M01, C, M03);
        Road.AddRoadCell(M03, C, M32, P[3]);
        Road.AddRoadCell(M01, P[1], M12, C);
        Road.AddRoadCell(C, M12, P[2], M32);
    }
    const FTransform RootToWorld = CityParent ? CityParent->GetComponentTransform() : FTransform::Identity;
    TArray<FVector> Normals;
    for (FVector& Vertex : Road.Vertices)
    {
        // Converted only after all cells were added, because the builder finds shared vertices by
        // world position.
        Vertex = RootToWorld.InverseTransformPosition(Vertex);
        Normals.Add(FVector(0.f, 0.f, 1.f));
    }
    TArray<FVector2D> UVs;
    UVs.SetNum(Road.Vertices.Num());
    OutsideRoadMesh->CreateMeshSection(0, Road.Vertices, Road.Triangles, Normals, UVs, Road.Colors, TArray<FProcMeshTangent>(), false);
    FinishSection(OutsideRoadMesh, OutsideRoadMaterial);
}
