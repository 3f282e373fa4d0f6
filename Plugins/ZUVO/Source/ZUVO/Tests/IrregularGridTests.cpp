/*
 * Follows the steps that build an irregular quad grid, first one by one and then through Generate.
 * Rings of vertices are joined into triangles, random neighbours are paired into quads, and each
 * polygon is split into cells, which can then be eased, dropped onto the ground and filtered.
 * Pairing draws on the global random stream, so tests that call it on several triangles seed that
 * stream first. The terrain tests add boxes of ground to a world for the traces to hit.
 */
#include "CityGridTestFixture.h"
#include "IrregularGrid.h"
#include "ShapeComponent.h"

#include <map>
#include <set>

using CityGridTest::ExpectNear;

namespace
{
// Key for an edge regardless of direction: the larger index goes in the high 32 bits and the
// smaller in the low ones, so (1, 2) and (2, 1) match. Indices must not be negative.
uint64 Edge(int32 A, int32 B)
{
    return (static_cast<uint64>(FMath::Max(A, B)) << 32) | static_cast<uint32>(FMath::Min(A, B));
}

// Corners count as one only when their coordinates are exactly equal, so the smallest drift
// between neighbouring cells raises the number.
int32 CountDistinctCorners(const TArray<FGridQuad>& Cells)
{
    std::set<std::tuple<float, float, float>> Corners;
    for (const FGridQuad& Cell : Cells)
    {
        for (const FVector& P : Cell.Points)
        {
            Corners.insert({P.X, P.Y, P.Z});
        }
    }
    return static_cast<int32>(Corners.size());
}
} // namespace

// The ring indexing must make a proper triangulation of the hexagon: every inner edge is shared
// by two triangles, the 6N boundary edges by one, and no triangle repeats a vertex.
TEST(IrregularGridRings, CountsAndTriangulationForRingCountsUpToTen)
{
    for (int32 N = 0; N <= 10; ++N)
    {
        const TArray<FVector> Vertices = IrregularGrid::MakeRingVertices(FVector(5, 6, 7), N, 100.f);
        const TArray<FGridPolygon> Triangles = IrregularGrid::MakeRingTriangles(N);
        // Ring k holds 6k vertices and the centre adds one. Two rings give 19 vertices and 24
        // triangles; zero rings give the lone centre and no triangle.
        ASSERT_EQ(Vertices.Num(), 3 * N * (N + 1) + 1) << N;
        ASSERT_EQ(Triangles.Num(), 6 * N * N) << N;
        std::map<uint64, int32> Uses;
        for (const FGridPolygon& T : Triangles)
        {
            ASSERT_EQ(T.Vertices.Num(), 3);
            const std::set<int32> Distinct(T.Vertices.begin(), T.Vertices.end());
            EXPECT_EQ(Distinct.size(), 3u) << N;
            for (int32 k = 0; k < 3; ++k)
            {
                // Checked before the edge is counted, so a bad index stops the test rather than
                // entering the map as a key.
                ASSERT_TRUE(Vertices.IsValidIndex(T.Vertices[k])) << N;
                ++Uses[Edge(T.Vertices[k], T.Vertices[(k + 1) % 3])];
            }
        }
        int32 Boundary = 0;
        for (const auto& [Key, Count] : Uses)
        {
            EXPECT_TRUE(Count == 1 || Count == 2) << N;
            Boundary += Count == 1;
        }
        EXPECT_EQ(Boundary, 6 * N) << N;
        for (const FVector& V : Vertices)
        {
            EXPECT_EQ(V.Z, 7.f);
        }
    }
}

TEST(IrregularGridRings, RingVerticesLieOnHexagonsStartingBelowTheCentre)
{
    const TArray<FVector> Vertices = IrregularGrid::MakeRingVertices(FVector::ZeroVector, 2, 100.f);
    // Side 0 starts at angle -90 degrees.
    ExpectNear(Vertices[1], FVector(0, -100, 0));
    // Index 0 is the centre and ring 1 takes 1 to 6, so ring 2 starts at 7.
    ExpectNear(Vertices[7], FVector(0, -200, 0));
    // Ring 2 holds a midpoint between its corners.
    ExpectNear(Vertices[8], (FVector(0, -200, 0) + FVector(200 * FMath::Cos(-PI / 6), 200 * FMath::Sin(-PI / 6), 0)) / 2.f, 1e-2f);
}

TEST(IrregularGridPairing, PairsShareAnEdgeAndQuadsTakeTheOppositeVertex)
{
    // Two triangles sharing the edge 1-2.
    TArray<FGridPolygon> Two = {FGridPolygon{{0, 1, 2}}, FGridPolygon{{2, 1, 3}}};
    // The random stream decides which of the two triangles survives, so the checks below look up
    // the kept one instead of assuming it.
    FMath::SRandInit(3);
    IrregularGrid::PairTriangles(Two);
    const int32 Kept = Two[0].bRemoved ? 1 : 0;
    ASSERT_TRUE(Two[0].bRemoved != Two[1].bRemoved);
    EXPECT_EQ(Two[Kept].Vertices.Num(), 4);
    const std::set<int32> Quad(Two[Kept].Vertices.begin(), Two[Kept].Vertices.end());
    EXPECT_EQ(Quad, (std::set<int32>{0, 1, 2, 3}));
    // The shared edge's ends are not neighbours of each other in the quad's order.
    const TArray<int32>& Q = Two[Kept].Vertices;
    const int32 At1 = Q.Find(1), At2 = Q.Find(2);
    // Two places apart in a list of four means opposite corners, so the former shared edge is now
    // the quad's diagonal.
    EXPECT_EQ(FMath::Abs(At1 - At2), 2);

    const TArray<FVector> Vertices = {FVector(0, 0, 0), FVector(100, 0, 0), FVector(0, 100, 0), FVector(100, 100, 0)};
    // The quad gives four cells and the removed triangle none, although it is still in the array.
    EXPECT_EQ(IrregularGrid::SubdivideIntoCells(Two, Vertices).Num(), 4);

    // A lone triangle finds no partner and gives three cells.
    TArray<FGridPolygon> One = {FGridPolygon{{0, 1, 2}}};
    IrregularGrid::PairTriangles(One);
    EXPECT_EQ(One[0].Vertices.Num(), 3);
    EXPECT_FALSE(One[0].bMerged);
    EXPECT_EQ(IrregularGrid::SubdivideIntoCells(One, Vertices).Num(), 3);
}

TEST(IrregularGridPairing, EveryPolygonEndsATriangleOrAQuadAndCellsCountFromThem)
{
    for (int32 N = 1; N <= 6; ++N)
    {
        FMath::SRandInit(N * 17);
        TArray<FGridPolygon> Polygons = IrregularGrid::MakeRingTriangles(N);
        IrregularGrid::PairTriangles(Polygons);
        int32 Quads = 0, Triangles = 0, Removed = 0;
        for (const FGridPolygon& P : Polygons)
        {
            Removed += P.bRemoved;
            if (!P.bRemoved)
            {
                (P.Vertices.Num() == 4 ? Quads : Triangles) += 1;
            }
        }
        // A merge turns one triangle into a quad and marks its partner removed, so both counts
        // must agree. With one ring, two merges out of six triangles leave 2 quads and 2
        // triangles, which split into 14 cells.
        EXPECT_EQ(Removed, Quads) << N;
        EXPECT_EQ(Quads * 2 + Triangles, 6 * N * N) << N;
        const TArray<FVector> Vertices = IrregularGrid::MakeRingVertices(FVector::ZeroVector, N, 100.f);
        EXPECT_EQ(IrregularGrid::SubdivideIntoCells(Polygons, Vertices).Num(), 4 * Quads + 3 * Triangles) << N;
    }
}

// The forward axis is the mean of two unit edges and keeps its length, so "squared" cells are
// rectangles: right angles, opposite sides equal.
TEST(IrregularGridCells, WithoutEasingOrTerrainCellsAreRectanglesAtTheCentreHeight)
{
    FIrregularGridParams Params;
    Params.Seed = 11;
    Params.Center = FVector(1000, 2000, 300);
    Params.RingCount = 3;
    Params.RingRadius = 200.f;
    const TArray<FGridQuad> Cells = IrregularGrid::Generate(nullptr, Params);
    ASSERT_GT(Cells.Num(), 0);
    for (const FGridQuad& Cell : Cells)
    {
        const FVector* P = Cell.Points;
        EXPECT_EQ(Cell.Center.Z, 300.f);
        // A cell shrunk to a point would pass the side and angle checks below, so its size is
        // tested first.
        EXPECT_GT(FVector::Dist(P[0], P[1]), 0.f);
        for (int32 k = 0; k < 4; ++k)
        {
            EXPECT_EQ(P[k].Z, 300.f);
            EXPECT_NEAR(FVector::Dist(P[k], P[(k + 1) % 4]), FVector::Dist(P[(k + 2) % 4], P[(k + 3) % 4]), 1e-2f);
            // The dot product of neighbouring sides is zero at a right angle. It scales with both
            // side lengths, hence the wider tolerance.
            EXPECT_NEAR((P[(k + 1) % 4] - P[k]) | (P[(k + 2) % 4] - P[(k + 1) % 4]), 0.f, 1e-1f);
        }
        ExpectNear((P[0] + P[1] + P[2] + P[3]) / 4.f, Cell.Center, 1e-2f);
    }
}

TEST(IrregularGridCells, RingCountZeroGivesNoCell)
{
    FIrregularGridParams Params;
    Params.RingCount = 0;
    EXPECT_EQ(IrregularGrid::Generate(nullptr, Params).Num(), 0);
}

TEST(IrregularGridCells, SameSeedSameCellsOtherSeedOtherCells)
{
    FIrregularGridParams Params;
    Params.Seed = 5;
    Params.RingCount = 4;
    Params.EaseIterations = 3;
    const TArray<FGridQuad> A = IrregularGrid::Generate(nullptr, Params);
    // Disturbs the global random stream between the two runs. The results can only match if
    // Generate seeds from Params.Seed itself.
    FMath::SRandInit(999);
    const TArray<FGridQuad> B = IrregularGrid::Generate(nullptr, Params);
    EXPECT_TRUE(A == B);
    Params.Seed = 6;
    EXPECT_FALSE(A == IrregularGrid::Generate(nullptr, Params));
}

// Easing moves corners through a map keyed by position: corners that met before a pass still
// meet after it, and the cells drift towards the mean size.
TEST(IrregularGridCells, EasingKeepsSharedCornersTogether)
{
    FMath::SRandInit(8);
    TArray<FGridPolygon> Polygons = IrregularGrid::MakeRingTriangles(4);
    IrregularGrid::PairTriangles(Polygons);
    const TArray<FVector> Vertices = IrregularGrid::MakeRingVertices(FVector::ZeroVector, 4, 100.f);
    TArray<FGridQuad> Cells = IrregularGrid::SubdivideIntoCells(Polygons, Vertices);
    const int32 Before = CountDistinctCorners(Cells);
    // Easing works in place, so the cells are copied beforehand for comparison.
    const TArray<FGridQuad> Original = Cells;
    IrregularGrid::EaseCells(Cells, 2);
    EXPECT_EQ(CountDistinctCorners(Cells), Before);
    EXPECT_FALSE(Cells == Original);
    for (int32 i = 0; i < Cells.Num(); ++i)
    {
        // Easing moves the corners only; the stored centres keep their old values.
        EXPECT_EQ(Cells[i].Center, Original[i].Center);
    }
}

// With all corners in one place the mean size is zero, and scaling by it would spread NaN through
// the cells.
TEST(IrregularGridCells, EasingCellsOfNoSizeIsSkipped)
{
    FGridQuad Point;
    for (FVector& P : Point.Points)
    {
        P = FVector(5, 5, 0);
    }
    Point.Center = FVector(5, 5, 0);
    TArray<FGridQuad> Cells = {Point};
    IrregularGrid::EaseCells(Cells, 3);
    EXPECT_EQ(Cells[0], Point);
    EXPECT_FALSE(Cells[0].Points[0].ContainsNaN());
}

TEST(IrregularGridCells, CellMeshDataHasFourRaisedVerticesAndTwoTrianglesPerCell)
{
    FGridQuad Cell;
    Cell.Points[0] = FVector(0, 0, 0);
    Cell.Points[1] = FVector(10, 0, 0);
    Cell.Points[2] = FVector(10, 10, 0);
    Cell.Points[3] = FVector(0, 10, 0);
    TArray<FVector> V, N;
    TArray<int32> T;
    TArray<FVector2D> UV;
    IrregularGrid::MakeCellMeshData({Cell, Cell}, V, T, N, UV);
    ASSERT_EQ(V.Num(), 8);
    // Vertex 5 is corner 1 of the second cell, raised by 1 in Z. Cells share no vertices, so the
    // second cell's triangle indices start at 4.
    EXPECT_EQ(V[5], FVector(10, 0, 1));
    EXPECT_EQ(T, (TArray<int32>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(N[3], FVector(0, 0, 1));
    EXPECT_EQ(UV[0], FVector2D(0, 1));
    EXPECT_EQ(UV[2], FVector2D(1, 0));
}

namespace
{
// Supplies ground boxes and a small two-ring parameter set, so the terrain tests differ only in
// their ground and in the two switches they pass.
class IrregularGridTerrain : public CityGridTest::WorldTest
{
protected:
    // A box of ground whose top lies at TopZ, turned by Pitch degrees.
    AActor* Ground(const char* Name, const FVector& Center, const FVector& Extent, float Pitch = 0.f)
    {
        FActorSpawnParameters Parameters;
        Parameters.Name = FName(Name);
        const FRotator Rotation(Pitch, 0.f, 0.f);
        AActor* Actor = World->SpawnActor<AActor>(AActor::StaticClass(), &Center, &Rotation, Parameters);
        UBoxComponent* Box = NewObject<UBoxComponent>(Actor);
        Box->SetBoxExtent(Extent);
        Actor->SetRootComponent(Box);
        Box->RegisterComponent();
        // A plain actor has no root component when it spawns, so the spawn transform has nothing
        // to hold it. It is applied again once the box is the root.
        Actor->SetActorLocationAndRotation(Center, Rotation);
        return Actor;
    }

    // A MaxZ of 0 leaves the filter off; above zero it is the height difference allowed. bTrace
    // controls dropping onto the ground separately.
    FIrregularGridParams Params(bool bTrace, float MaxZ)
    {
        FIrregularGridParams P;
        P.Seed = 2;
        P.RingCount = 2;
        P.RingRadius = 100.f;
        P.bTrace = bTrace;
        P.TraceHeight = 1000.f;
        P.MaxZHeightDifference = MaxZ;
        return P;
    }
};
} // namespace

TEST_F(IrregularGridTerrain, CellsDropOntoTheGround)
{
    Ground("Hill", FVector(0, 0, 50), FVector(1000, 1000, 50));
    AActor* Owner = Spawn<AActor>();
    const TArray<FGridQuad> Cells = IrregularGrid::Generate(Owner, Params(true, 0.f));
    ASSERT_GT(Cells.Num(), 0);
    for (const FGridQuad& Cell : Cells)
    {
        // The box is centred at Z 50 and reaches 50 up, so its top is at 100.
        EXPECT_NEAR(Cell.Center.Z, 100.f, 1e-2f);
        EXPECT_NEAR(Cell.Points[2].Z, 100.f, 1e-2f);
    }
}

TEST_F(IrregularGridTerrain, FilterDropsCellsOverWaterSteepGroundOrNothing)
{
    Ground("Meadow", FVector(0, 0, -50), FVector(1000, 1000, 50));
    // A lake over the cells with positive X, its top above the meadow.
    Ground("Lake_North", FVector(600, 0, -40), FVector(600, 1000, 50));
    AActor* Owner = Spawn<AActor>();
    const TArray<FGridQuad> All = IrregularGrid::Generate(Owner, Params(false, 0.f));
    // The filter traces even when cells are not dropped onto the ground.
    const TArray<FGridQuad> Dry = IrregularGrid::Generate(Owner, Params(false, 50.f));
    // Without this an empty result would pass the loop below with nothing checked.
    ASSERT_GT(Dry.Num(), 0);
    EXPECT_LT(Dry.Num(), All.Num());
    for (const FGridQuad& Cell : Dry)
    {
        EXPECT_LT(Cell.Center.X, 0.f);
    }
}

TEST_F(IrregularGridTerrain, FilterDropsCellsOnSteepGroundOrOverNothing)
{
    AActor* Owner = Spawn<AActor>();
    EXPECT_EQ(IrregularGrid::Generate(Owner, Params(false, 50.f)).Num(), 0) << "no ground at all";
    // At 60 degrees the surface climbs about 1.7 units per unit across, so a span of 30 already
    // rises some 52, past the limit of 50.
    Ground("Cliff", FVector(0, 0, -100), FVector(1000, 1000, 50), 60.f);
    EXPECT_EQ(IrregularGrid::Generate(Owner, Params(true, 50.f)).Num(), 0);
}
