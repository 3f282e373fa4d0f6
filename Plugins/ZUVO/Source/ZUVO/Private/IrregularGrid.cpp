/*
 * Generates an irregular grid of four-cornered cells in a hexagon around a centre, and turns cells
 * into mesh data. Generate lays out ring vertices, spans triangles over them, pairs triangles at
 * random into quads, splits the polygons into cells, eases these towards a common size and squares
 * them. Given a world, it can then drop the cells onto the terrain and remove those on bad ground.
 * Polygons refer to vertices by index, so MakeRingVertices and MakeRingTriangles must agree on the
 * numbering; later steps work on cells that hold their own points.
 */
#include "IrregularGrid.h"

#include "Actor.h"
#include "CityGridMath.h"
#include "CollisionQuery.h"
#include "World.h"

namespace IrregularGrid
{
using CityGridMath::FlattenGridQuad;
using CityGridMath::NormalizedIfLong;
using CityGridMath::RandomIndexBelow;

// Vertex 0 is the centre, and ring r adds 6r points from index 3r(r - 1) + 1, so two rings give 1
// + 6 + 12 = 19 vertices.
TArray<FVector> MakeRingVertices(const FVector& Center, int32 RingCount, float RingRadius)
{
    TArray<FVector> Vertices;
    Vertices.Add(Center);
    for (int32 Ring = 1; Ring <= RingCount; ++Ring)
    {
        const float Radius = static_cast<float>(Ring) * RingRadius;
        for (int32 Side = 0; Side < 6; ++Side)
        {
            const float ThetaA = static_cast<float>(Side) * (PI / 3.f) - PI / 2.f;
            const float ThetaB = static_cast<float>(Side + 1) * (PI / 3.f) - PI / 2.f;
            const FVector CornerA = Center + FVector(FMath::Cos(ThetaA), FMath::Sin(ThetaA), 0.f) * Radius;
            const FVector CornerB = Center + FVector(FMath::Cos(ThetaB), FMath::Sin(ThetaB), 0.f) * Radius;
            // Stops short of CornerB, which the next side adds as its first point; including it
            // would duplicate corners and shift the numbering.
            for (int32 Step = 0; Step < Ring; ++Step)
            {
                FVector Point = FMath::Lerp(CornerA, CornerB, static_cast<float>(Step) / static_cast<float>(Ring));
                Point.Z = Center.Z;
                Vertices.Add(Point);
            }
        }
    }
    return Vertices;
}

// Each ring edge gets a triangle towards the centre and, except on the last ring, one outward, so
// two rings give 24. Both kinds are wound the same way, which EaseCells needs later.
TArray<FGridPolygon> MakeRingTriangles(int32 RingCount)
{
    TArray<FGridPolygon> Polygons;
    for (int32 Ring = 1; Ring <= RingCount; ++Ring)
    {
        const int32 Start = 3 * Ring * (Ring - 1) + 1;
        const int32 Count = 6 * Ring;
        for (int32 m = 0; m < Count; ++m)
        {
            const int32 Next = Start + (m + 1) % Count;
            // m / Ring counts the sides already passed, each one point shorter on the inner ring.
            // In ring 2, m = 3 gives 3 - 1 = 2 and so vertex 1 + 2 = 3; the modulo takes the last
            // edge, m = 11, back to vertex 1.
            const int32 Inner = Ring == 1 ? 0 : 3 * (Ring - 1) * (Ring - 2) + 1 + (m - m / Ring) % (6 * (Ring - 1));
            Polygons.Add(FGridPolygon{{Start + m, Inner, Next}});
            if (Ring < RingCount)
            {
                // The outer ring gains a point per side instead: ring 1 with m = 0 gives 6 + 2 =
                // 8, the second vertex of ring 2, which starts at 7.
                Polygons.Add(FGridPolygon{{Start + m, Next, 3 * Ring * (Ring + 1) + 2 + m + m / Ring}});
            }
        }
    }
    return Polygons;
}

namespace
{
// Sorting the ends gives (7, 3) and (3, 7) the same key.
uint64 EdgeKey(int32 A, int32 B)
{
    const uint32 Lo = static_cast<uint32>(FMath::Min(A, B));
    const uint32 Hi = static_cast<uint32>(FMath::Max(A, B));
    return (static_cast<uint64>(Hi) << 32) | Lo;
}

// Polygons by edge, in index order, so the lowest unmerged partner is found without a scan.
TMap<uint64, TArray<int32>> IndexEdges(const TArray<FGridPolygon>& Polygons)
{
    TMap<uint64, TArray<int32>> Edges;
    for (int32 Index = 0; Index < Polygons.Num(); ++Index)
    {
        const TArray<int32>& V = Polygons[Index].Vertices;
        for (int32 k = 0; k < V.Num(); ++k)
        {
            // Every pair of vertices counts as an edge. That holds for triangles but would add a
            // quad's diagonals, so the index must be built before merging.
            for (int32 l = k + 1; l < V.Num(); ++l)
            {
                Edges.FindOrAdd(EdgeKey(V[k], V[l])).Add(Index);
            }
        }
    }
    return Edges;
}

// The index is not updated as polygons merge, so bMerged filters out those already taken.
// INDEX_NONE means a border edge or no free neighbour.
int32 LowestPartner(const TMap<uint64, TArray<int32>>& Edges, const TArray<FGridPolygon>& Polygons, int32 Self, int32 A, int32 B)
{
    if (const TArray<int32>* Sharing = Edges.Find(EdgeKey(A, B)))
    {
        for (int32 Index : *Sharing)
        {
            if (Index != Self && !Polygons[Index].bMerged)
            {
                return Index;
            }
        }
    }
    return INDEX_NONE;
}
} // namespace

// P becomes the quad, while Q stays in the array with bRemoved set; deleting it would shift the
// indices held in Edges and Open.
void PairTriangles(TArray<FGridPolygon>& Polygons)
{
    const TMap<uint64, TArray<int32>> Edges = IndexEdges(Polygons);
    TArray<int32> Open;
    for (int32 Index = 0; Index < Polygons.Num(); ++Index)
    {
        Open.Add(Index);
    }
    while (Open.Num() > 0)
    {
        const int32 P = Open[RandomIndexBelow(Open.Num())];
        Open.Remove(P);
        const TArray<int32> V = Polygons[P].Vertices;
        TArray<int32> Candidates;
        for (const auto& [A, B] : {std::pair{V[0], V[1]}, std::pair{V[1], V[2]}, std::pair{V[0], V[2]}})
        {
            const int32 Partner = LowestPartner(Edges, Polygons, P, A, B);
            if (Partner != INDEX_NONE)
            {
                Candidates.Add(Partner);
            }
        }
        // This triangle stays one for good: no neighbour is free, so none can pick it later.
        if (Candidates.Num() == 0)
        {
            continue;
        }
        const int32 Q = Candidates[RandomIndexBelow(Candidates.Num())];
        Polygons[Q].bMerged = true;
        Polygons[Q].bRemoved = true;
        Polygons[P].bMerged = true;
        Open.Remove(Q);
        const TArray<int32>& QV = Polygons[Q].Vertices;
        int32 Apex = INDEX_NONE;
        for (int32 Vertex : V)
        {
            if (!QV.Contains(Vertex))
            {
                Apex = Vertex;
                break;
            }
        }
        int32 Opposite = INDEX_NONE;
        for (int32 Vertex : QV)
        {
            if (!V.Contains(Vertex))
            {
                Opposite = Vertex;
                break;
            }
        }
        if (Apex == INDEX_NONE || Opposite == INDEX_NONE)
        {
            continue;
        }
        const int32 Shift = V.Find(Apex);
        // Rotates P so that its unshared vertex leads, then puts Q's far vertex between the shared
        // two. P {0, 1, 2} with Q {1, 3, 2} gives {0, 1, 3, 2}, which keeps the winding.
        const int32 a = V[Shift], b = V[(Shift + 1) % 3], c = V[(Shift + 2) % 3];
        Polygons[P].Vertices = {a, b, Opposite, c};
    }
}

// A quad yields four cells and a triangle three, each made of one polygon corner, two edge
// midpoints and the middle. Corners keep the polygon's direction, and both polygons on an edge
// compute the same midpoint.
TArray<FGridQuad> SubdivideIntoCells(const TArray<FGridPolygon>& Polygons, const TArray<FVector>& Vertices)
{
    TArray<FGridQuad> Cells;
    auto AddCell = [&Cells](const FVector& A, const FVector& B, const FVector& C, const FVector& D) {
        FGridQuad Cell;
        Cell.Points[0] = A;
        Cell.Points[1] = B;
        Cell.Points[2] = C;
        Cell.Points[3] = D;
        FlattenGridQuad(Cell);
        Cells.Add(Cell);
    };
    for (const FGridPolygon& Polygon : Polygons)
    {
        if (Polygon.bRemoved)
        {
            continue;
        }
        const TArray<int32>& I = Polygon.Vertices;
        if (I.Num() == 4)
        {
            const FVector V0 = Vertices[I[0]], V1 = Vertices[I[1]], V2 = Vertices[I[2]], V3 = Vertices[I[3]];
            const FVector K = (V0 + V1 + V2 + V3) / 4.f;
            const FVector M01 = (V0 + V1) / 2.f, M12 = (V1 + V2) / 2.f, M23 = (V2 + V3) / 2.f, M30 = (V3 + V0) / 2.f;
            AddCell(V0, M01, K, M30);
            AddCell(M01, V1, M12, K);
            AddCell(K, M12, V2, M23);
            AddCell(M30, K, M23, V3);
        }
        else if (I.Num() == 3)
        {
            const FVector V0 = Vertices[I[0]], V1 = Vertices[I[1]], V2 = Vertices[I[2]];
            const FVector K = (V0 + V1 + V2) / 3.f;
            const FVector M01 = (V0 + V1) / 2.f, M12 = (V1 + V2) / 2.f, M20 = (V2 + V0) / 2.f;
            AddCell(V0, M01, K, M20);
            AddCell(M01, V1, M12, K);
            AddCell(K, M12, V2, M20);
        }
    }
    return Cells;
}

// Offsets are keyed by exact position, so a shared corner gathers the pull of each cell around it
// and its copies move together. They are applied after all cells have been read, so no cell sees a
// half-moved grid. Center is not changed between passes.
void EaseCells(TArray<FGridQuad>& Cells, int32 Iterations)
{
    if (Cells.Num() == 0)
    {
        return;
    }
    for (int32 Pass = 0; Pass < Iterations; ++Pass)
    {
        float RadiusSum = 0.f;
        for (const FGridQuad& Cell : Cells)
        {
            float CellSum = 0.f;
            for (const FVector& Point : Cell.Points)
            {
                CellSum += FVector::Dist2D(Point, Cell.Center);
            }
            RadiusSum += CellSum / 4.f;
        }
        const float MeanRadius = RadiusSum / static_cast<float>(Cells.Num());
        // Degenerate cells have no size to ease towards; the weight would divide by zero.
        if (!(MeanRadius > 0.f))
        {
            return;
        }
        TMap<FVector, FVector> Offsets;
        for (const FGridQuad& Cell : Cells)
        {
            FVector Target = NormalizedIfLong(Cell.Points[0] - Cell.Center) * MeanRadius;
            for (const FVector& Point : Cell.Points)
            {
                const FVector Goal = Cell.Center + Target;
                // With a mean radius of 100, a corner 20 from its goal gets weight 80 x 0.25 / 100
                // = 0.2 and is pulled by 4.
                const float Weight = FMath::Abs(MeanRadius - FVector::Dist2D(Goal, Point)) * 0.25f / MeanRadius;
                Offsets.FindOrAdd(Point) += (Goal - Point) * Weight;
                // A quarter turn in the direction the corners are listed; turning the other way
                // would swap the goals of corners 1 and 3.
                Target = FVector(Target.Y, -Target.X, Target.Z);
            }
        }
        for (FGridQuad& Cell : Cells)
        {
            for (FVector& Point : Cell.Points)
            {
                if (const FVector* Offset = Offsets.Find(Point))
                {
                    Point += *Offset;
                }
            }
        }
    }
}

// Rebuilds each cell around its own centre from its shortest side, so neighbours stop sharing
// corners. It must follow EaseCells, which finds shared corners by position.
void SquareCells(TArray<FGridQuad>& Cells)
{
    for (FGridQuad& Cell : Cells)
    {
        const FVector* P = Cell.Points;
        // P points into the cell overwritten below, so lengths and directions must be read first.
        const float Shortest = FMath::Min(FMath::Min(FVector::Dist(P[0], P[1]), FVector::Dist(P[1], P[2])),
                                          FMath::Min(FVector::Dist(P[2], P[3]), FVector::Dist(P[3], P[0])));
        const float Half = Shortest / 2.f;
        // The average of the two opposite edges is not brought back to unit length: edges 60
        // degrees apart leave about 0.87, which shortens the cell along Forward.
        const FVector Forward = (NormalizedIfLong(P[1] - P[0]) + NormalizedIfLong(P[2] - P[3])) / 2.f;
        const FVector Right = CityGridMath::RightAxisOf(Forward);
        const FVector C = Cell.Center;
        Cell.Points[0] = C - Forward * Half + Right * Half;
        Cell.Points[1] = C + Forward * Half + Right * Half;
        Cell.Points[2] = C + Forward * Half - Right * Half;
        Cell.Points[3] = C - Forward * Half - Right * Half;
        FlattenGridQuad(Cell);
    }
}

namespace
{
bool TraceDown(const UWorld* World, const AActor* Owner, const FVector& Point, float TraceHeight, FHitResult& OutHit)
{
    FCollisionQueryParams Params(FName("IrregularGrid"), true, Owner);
    return World->LineTraceSingleByChannel(OutHit, Point + FVector(0.f, 0.f, TraceHeight),
                                           Point - FVector(0.f, 0.f, 400000.f), ECC_WorldStatic, Params);
}

// A point without a hit keeps its height, so a cell can be dropped in part.
void DropOntoTerrain(const UWorld* World, const AActor* Owner, float TraceHeight, TArray<FGridQuad>& Cells)
{
    for (FGridQuad& Cell : Cells)
    {
        FHitResult Hit;
        if (TraceDown(World, Owner, Cell.Center, TraceHeight, Hit) && Hit.bBlockingHit)
        {
            Cell.Center = Hit.Location;
        }
        for (FVector& Point : Cell.Points)
        {
            if (TraceDown(World, Owner, Point, TraceHeight, Hit) && Hit.bBlockingHit)
            {
                Point = Hit.Location;
            }
        }
        FlattenGridQuad(Cell);
    }
}

// A normal Z of 0.6 is a slope of about 53 degrees. A corner that hits nothing still passes, but
// the centre must hit something other than water.
bool IsCellOnGoodGround(const UWorld* World, const AActor* Owner, float TraceHeight, float MaxZ, const FGridQuad& Cell)
{
    FHitResult Hit;
    for (const FVector& Point : Cell.Points)
    {
        if (TraceDown(World, Owner, Point, TraceHeight, Hit) && Hit.Normal.Z < 0.6f)
        {
            return false;
        }
    }
    if (!TraceDown(World, Owner, Cell.Center, TraceHeight, Hit) || CityGridMath::IsWaterObject(Hit.GetActor()) ||
        Hit.Normal.Z < 0.6f)
    {
        return false;
    }
    // These are the stored heights, so they reflect the terrain only after DropOntoTerrain. A
    // difference equal to MaxZ passes.
    float Lowest = Cell.Points[0].Z, Highest = Cell.Points[0].Z;
    for (const FVector& Point : Cell.Points)
    {
        Lowest = FMath::Min(Lowest, Point.Z);
        Highest = FMath::Max(Highest, Point.Z);
    }
    return Highest - Lowest <= MaxZ;
}
} // namespace

TArray<FGridQuad> Generate(AActor* Owner, const FIrregularGridParams& Params)
{
    FMath::SRandInit(Params.Seed);
    const TArray<FVector> Vertices = MakeRingVertices(Params.Center, Params.RingCount, Params.RingRadius);
    TArray<FGridPolygon> Polygons = MakeRingTriangles(Params.RingCount);
    PairTriangles(Polygons);
    TArray<FGridQuad> Cells = SubdivideIntoCells(Polygons, Vertices);
    EaseCells(Cells, Params.EaseIterations);
    SquareCells(Cells);

    const UWorld* World = Owner ? Owner->GetWorld() : nullptr;
    // Without an owner or world the cells come back as squared, with no terrain or ground test.
    if (!World)
    {
        return Cells;
    }
    if (Params.bTrace)
    {
        DropOntoTerrain(World, Owner, Params.TraceHeight, Cells);
    }
    // Zero or less turns off the slope and water tests as well as the height limit.
    if (Params.MaxZHeightDifference > 0.f)
    {
        // Runs backwards so that RemoveAt shifts only cells already tested.
        for (int32 Index = Cells.Num() - 1; Index >= 0; --Index)
        {
            if (!IsCellOnGoodGround(World, Owner, Params.TraceHeight, Params.MaxZHeightDifference, Cells[Index]))
            {
                Cells.RemoveAt(Index);
            }
        }
    }
    return Cells;
}

// Cells share no vertices: cell 2 starts at vertex 8 and has triangles 8, 9, 10 and 8, 10, 11.
// Vertices are raised by 1, and normals point straight up even on sloping cells.
void MakeCellMeshData(const TArray<FGridQuad>& Cells, TArray<FVector>& OutVertices, TArray<int32>& OutTriangles,
                      TArray<FVector>& OutNormals, TArray<FVector2D>& OutUVs)
{
    OutVertices.Reset();
    OutTriangles.Reset();
    OutNormals.Reset();
    OutUVs.Reset();
    const FVector2D CornerUVs[4] = {FVector2D(0.f, 1.f), FVector2D(0.f, 0.f), FVector2D(1.f, 0.f), FVector2D(1.f, 1.f)};
    for (int32 i = 0; i < Cells.Num(); ++i)
    {
        for (int32 k = 0; k < 4; ++k)
        {
            OutVertices.Add(Cells[i].Points[k] + FVector(0.f, 0.f, 1.f));
            OutNormals.Add(FVector(0.f, 0.f, 1.f));
            OutUVs.Add(CornerUVs[k]);
        }
        const int32 Base = 4 * i;
        OutTriangles.Append({Base, Base + 1, Base + 2, Base, Base + 2, Base + 3});
    }
}
} // namespace IrregularGrid
