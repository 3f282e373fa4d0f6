/*
 * Checks the ground, outside road and generated grid meshes vertex by vertex. The ground tests
 * draw a rectangular wall straight onto the spline, set road cells by hand and call the mesh
 * builders directly, so positions, colours and counts can be worked out on paper. BuildGroundMesh
 * also builds the outside roads, while BuildOutsideRoadMesh does the roads alone. Vertices are
 * found by lattice index, row times row width plus column, so a change in lattice size or order
 * shifts the indices used here.
 */
#include "CityTownFixture.h"
#include "IrregularGrid.h"
#include "ShapeComponent.h"

using namespace CityGridTest;

namespace
{
// Adds a hand-made wall and short ways to the built sections to the town fixture.
class CityGround : public TownTest
{
protected:
    // Replaces the wall with a rectangle centred on the world's origin, given by its half sizes.
    // The corners run counter-clockwise seen from above.
    void SetRectangleWall(float HalfX, float HalfY)
    {
        Grid->WallSpline->ClearSplinePoints(false);
        for (const FVector& P : {FVector(-HalfX, -HalfY, 0), FVector(HalfX, -HalfY, 0), FVector(HalfX, HalfY, 0), FVector(-HalfX, HalfY, 0)})
        {
            Grid->WallSpline->AddSplinePoint(P, ESplineCoordinateSpace::World, false);
            // The type is set on the point just added, the last index. Linear points keep the
            // sides straight; curved ones would bow, and the distances to the wall used in the
            // tests would no longer hold.
            Grid->WallSpline->SetSplinePointType(Grid->WallSpline->GetNumberOfSplinePoints() - 1, ESplinePointType::Linear, false);
        }
        Grid->WallSpline->SetClosedLoop(true, false);
        // The calls before this one all pass false to put off the update, so the spline is
        // recomputed once here, and must be before anything reads the wall.
        Grid->WallSpline->UpdateSpline();
    }

    // Fetched anew at each use, since a rebuild may replace the section. There must be a section
    // 0, or the result is null.
    const FProcMeshSection* Ground() { return Grid->GroundMesh->GetProcMeshSection(0); }
    const FProcMeshSection* Road() { return Grid->OutsideRoadMesh->GetProcMeshSection(0); }

    // Whether some triangle refers to the vertex. Vertices left out of the ground stay in the
    // vertex buffer, so the index buffer is what tells.
    static bool UsesVertex(const FProcMeshSection* Section, int32 Index)
    {
        for (int32 i : Section->ProcIndexBuffer)
        {
            if (i == Index)
            {
                return true;
            }
        }
        return false;
    }
};
} // namespace

TEST_F(CityGround, TheLatticeCoversTheWallsBoundsWithClampedSpacing)
{
    SetRectangleWall(1000.f, 500.f);
    // At size 40 the 55 columns are a middle one and 27 to each side: 1000 / 40 = 25 steps to the
    // wall and two more. Rows lie 40 × √3 / 2 = 34.64 apart, giving 14 + 2 = 16 to each side and
    // 33 in all. Size 10 expects the counts of a spacing of 30: 1000 / 30 gives 33, plus 2 is 35,
    // and 2 × 35 + 1 = 71.
    const struct
    {
        float Size;
        int32 Columns, Rows;
    } Cases[] = {{40.f, 55, 33}, {10.f, 71, 43}, {1000.f, 7, 5}};
    for (const auto& Case : Cases)
    {
        Grid->GroundTriangleSize = Case.Size;
        Grid->BuildGroundMesh();
        ASSERT_EQ(Grid->GroundMesh->GetNumSections(), 1);
        EXPECT_EQ(Ground()->ProcVertexBuffer.Num(), Case.Columns * Case.Rows) << Case.Size;
        EXPECT_GT(Ground()->ProcIndexBuffer.Num(), 0) << Case.Size;
    }
    EXPECT_EQ(Grid->GroundMesh->GetMaterial(0), Grid->GroundMaterial);
    EXPECT_TRUE(Grid->GroundMesh->IsRenderStateDirty());
    EXPECT_FALSE(Grid->GroundMesh->bUseAsyncCooking);
}

// Rows of 55 around a wall 1010 by 500: row 16 is the middle, unshifted; row 17 is shifted by 20.
TEST_F(CityGround, OutsideVerticesNearTheWallSnapOntoItAndFartherOnesAreLeftOut)
{
    SetRectangleWall(1010.f, 500.f);
    Grid->SavedRoadQuads = {SquareCell(FVector(0, 0, 0))};
    Grid->BuildGroundMesh();
    const int32 Width = 55;
    const TArray<FProcMeshVertex>& V = Ground()->ProcVertexBuffer;
    ASSERT_EQ(V.Num(), Width * 33);
    // 30 outside the wall: onto it.
    const int32 Snapped = 16 * Width + 27 + 26;
    // 26 columns right of the middle is 26 × 40 = 1040, which is 30 past the wall at 1010. The
    // snapped vertex gets no ground offset, so it meets the wall exactly.
    ExpectNear(V[Snapped].Position, FVector(1010, 0, 0));
    EXPECT_TRUE(UsesVertex(Ground(), Snapped));
    // 50 outside: stays, unused.
    const int32 Outside = 17 * Width + 27 + 26;
    // The shifted row puts this vertex at 26 × 40 + 20 = 1060, and one row up is 34.64 in Y.
    ExpectNear(V[Outside].Position, FVector(1060, 17.32051f * 2.f, 0), 1e-2f);
    EXPECT_FALSE(UsesVertex(Ground(), Outside));
    // The middle: far inside, so fully green and lifted by the ground offset on every axis.
    const int32 Middle = 16 * Width + 27;
    ExpectNear(V[Middle].Position, FVector(5, 5, 5));
    EXPECT_EQ(V[Middle].Color.G, 255);
    // Green is 0 on the wall and full far inside.
    EXPECT_EQ(V[Snapped].Color.G, 0);
    // The road cell's centre is there: fully red; 40 away nothing.
    EXPECT_EQ(V[Middle].Color.R, 255);
    EXPECT_EQ(V[Middle + 1].Color.R, 0);
    EXPECT_EQ(V[Middle].Color.B, 0);
    EXPECT_EQ(V[Middle].Color.A, 0);
    // UVs run over the bounds from the lattice's origin.
    EXPECT_NEAR(V[Middle].UV0.X, 0.f, 1e-4f);
    // The bounds reach 1 past the wall, hence 1011, and the snapped position is the one that
    // counts.
    EXPECT_NEAR(V[Snapped].UV0.X, 1010.f / 1011.f, 1e-4f);
}

TEST_F(CityGround, RoadRedFallsOffBetweenBiasAndFallOff)
{
    SetRectangleWall(1010.f, 500.f);
    const int32 Middle = 16 * 55 + 27;
    // Red stays full up to a distance of 20, then falls with the squared distance. At 25 it is 255
    // × 0.75 = 191 after truncation; at 36.06 the square less 400 is just over 900, so nothing is
    // left. Distances are taken from the vertex before the ground offset of 5 is added. A fall-off
    // of 0 gives no red even right on the road's centre.
    const struct
    {
        FVector Road;
        float FallOff;
        uint8 Red;
    } Cases[] = {
        {FVector(15, 0, 0), 30.f, 255},
        {FVector(20, 0, 0), 30.f, 255},
        // 25 away: 625 - 400 = 225 of 900.
        {FVector(25, 0, 0), 30.f, static_cast<uint8>(255.f * (1.f - 225.f / 900.f))},
        {FVector(36.06f, 0, 0), 30.f, 0},
        {FVector(0, 0, 0), 0.f, 0},
    };
    for (const auto& Case : Cases)
    {
        Grid->GroundRoadFallOff = Case.FallOff;
        Grid->SavedRoadQuads = {SquareCell(Case.Road)};
        Grid->BuildGroundMesh();
        EXPECT_EQ(Ground()->ProcVertexBuffer[Middle].Color.R, Case.Red) << *Case.Road.ToString() << " " << Case.FallOff;
    }
}

TEST_F(CityGround, RoadCellsOutsideTheWallShareVerticesAndRaiseTheirInnerOnes)
{
    SetRectangleWall(300.f, 300.f);
    Grid->SetActorLocation(FVector(0, 0, 0));
    Grid->SavedRoadQuads = {SquareCell(FVector(0, 0, 0)), SquareCell(FVector(1000, 0, 0))};
    Grid->BuildGroundMesh();
    ASSERT_EQ(Grid->OutsideRoadMesh->GetNumSections(), 1);
    // The cell inside the wall adds nothing; the other gives 9 vertices and 8 triangles.
    ASSERT_EQ(Road()->ProcVertexBuffer.Num(), 9);
    // Each cell is cut into four smaller quads of two triangles: 8 × 3 = 24 indices.
    EXPECT_EQ(Road()->ProcIndexBuffer.Num(), 24);
    int32 Yellow = 0;
    for (const FProcMeshVertex& V : Road()->ProcVertexBuffer)
    {
        EXPECT_EQ(V.Normal, FVector(0, 0, 1));
        if (V.Color == FColor(255, 255, 0, 0))
        {
            ++Yellow;
            // Only the centre is shared by all four small quads of a lone cell, so it alone is
            // yellow and raised by 2.
            ExpectNear(V.Position, FVector(1000, 0, 2));
        }
        else
        {
            EXPECT_EQ(V.Color, FColor(255, 0, 0, 0));
            EXPECT_EQ(V.Position.Z, 0.f);
        }
    }
    EXPECT_EQ(Yellow, 1);

    // A neighbour shares an edge: its middle is used four times, its ends twice.
    Grid->SavedRoadQuads.Add(SquareCell(FVector(1100, 0, 0)));
    Grid->BuildOutsideRoadMesh();
    // Two cells of 9 share the three vertices of their common edge: 18 - 3 = 15.
    EXPECT_EQ(Road()->ProcVertexBuffer.Num(), 15);
    Yellow = 0;
    for (const FProcMeshVertex& V : Road()->ProcVertexBuffer)
    {
        Yellow += V.Color == FColor(255, 255, 0, 0);
    }
    // The two centres and the middle of the shared edge; the edge's ends belong to two small quads
    // each and stay red at ground height.
    EXPECT_EQ(Yellow, 3);
    EXPECT_EQ(Grid->OutsideRoadMesh->GetMaterial(0), Grid->OutsideRoadMaterial);
}

TEST_F(CityGround, RoadVerticesAreInTheRootsSpace)
{
    SetRectangleWall(300.f, 300.f);
    // The spline hangs under the root, so the wall moves along with the grid, while the road cell
    // below is given in world space.
    Grid->SetActorLocation(FVector(100, 0, 10));
    Grid->SavedRoadQuads = {SquareCell(FVector(1000, 0, 10))};
    Grid->BuildOutsideRoadMesh();
    bool bFoundCentre = false;
    for (const FProcMeshVertex& V : Road()->ProcVertexBuffer)
    {
        // World 1000 less the root's 100 is 900; in Z, 10 - 10 plus the raise of 2. The vertices
        // are searched because their order is not part of the check.
        bFoundCentre |= V.Position.Equals(FVector(900, 0, 2), 1e-3f);
    }
    EXPECT_TRUE(bFoundCentre);
}

TEST_F(CityGround, AWallWithoutPointsEmptiesTheGroundAndLeavesTheRoads)
{
    SetRectangleWall(300.f, 300.f);
    Grid->SavedRoadQuads = {SquareCell(FVector(1000, 0, 0))};
    Grid->BuildGroundMesh();
    ASSERT_EQ(Grid->GroundMesh->GetNumSections(), 1);
    ASSERT_EQ(Road()->ProcVertexBuffer.Num(), 9);
    Grid->WallSpline->ClearSplinePoints(true);
    Grid->BuildGroundMesh();
    EXPECT_EQ(Grid->GroundMesh->GetNumSections(), 0);
    EXPECT_EQ(Road()->ProcVertexBuffer.Num(), 9);
    // Without a ground material nothing is touched at all.
    SetRectangleWall(300.f, 300.f);
    // Built once with the material, so that there is a section to lose in the next call.
    Grid->BuildGroundMesh();
    Grid->GroundMaterial = nullptr;
    Grid->BuildGroundMesh();
    EXPECT_EQ(Grid->GroundMesh->GetNumSections(), 1);
    // Without a road material the roads go.
    Grid->OutsideRoadMaterial = nullptr;
    Grid->BuildOutsideRoadMesh();
    // Unlike the ground, which keeps its old section when its material is missing, the road mesh
    // is emptied.
    EXPECT_EQ(Grid->OutsideRoadMesh->GetNumSections(), 0);
}

namespace
{
using CityGridGenerator = WorldTest;
}

TEST_F(CityGridGenerator, GeneratedCellsBecomeOneSectionInTheComponentsSpace)
{
    AActor* Owner = Spawn<AActor>(FVector(1000, 0, 0));
    UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Owner);
    Owner->SetRootComponent(Mesh);
    Mesh->RegisterComponent();
    // The location is set again because the actor had no root component to hold it when it was
    // spawned.
    Owner->SetActorLocation(FVector(1000, 0, 0));
    UMaterial* Material = NewObject<UMaterial>(World);

    ACityGrid::GenerateGridForProceduralMesh(Mesh, Material, 3, 2, 100.f, false, 1000.f, 0, 0.f);
    ASSERT_EQ(Mesh->GetNumSections(), 1);
    FIrregularGridParams Params;
    Params.Seed = 3;
    Params.Center = FVector(1000, 0, 0);
    Params.RingCount = 2;
    Params.RingRadius = 100.f;
    // Tracing is off in both runs, so generating without an owner must give the same cells in
    // world space.
    const TArray<FGridQuad> Cells = IrregularGrid::Generate(nullptr, Params);
    const FProcMeshSection* Section = Mesh->GetProcMeshSection(0);
    ASSERT_EQ(Section->ProcVertexBuffer.Num(), 4 * Cells.Num());
    // Subtracting (1000, 0, -1) moves the corner into the component's space and adds the raise of
    // 1.
    ExpectNear(Section->ProcVertexBuffer[0].Position, Cells[0].Points[0] - FVector(1000, 0, -1), 1e-3f);
    EXPECT_EQ(Mesh->GetMaterial(0), Material);

    // No rings: the sections are cleared and none is made.
    ACityGrid::GenerateGridForProceduralMesh(Mesh, Material, 3, 0, 100.f, false, 1000.f, 0, 0.f);
    EXPECT_EQ(Mesh->GetNumSections(), 0);
    // Without a material nothing happens.
    ACityGrid::GenerateGridForProceduralMesh(Mesh, Material, 3, 1, 100.f, false, 1000.f, 0, 0.f);
    // Zero rings would clear the section if the call got that far, so the surviving section shows
    // that the missing material stops it first.
    ACityGrid::GenerateGridForProceduralMesh(Mesh, nullptr, 3, 0, 100.f, false, 1000.f, 0, 0.f);
    EXPECT_EQ(Mesh->GetNumSections(), 1);
    // There is nothing to check afterwards; the call just has to return on a null mesh.
    ACityGrid::GenerateGridForProceduralMesh(nullptr, Material, 3, 1, 100.f, false, 1000.f, 0, 0.f);
}

TEST_F(CityGround, TracedGroundLiesOneAboveTheTerrainAndOutsideTheGrid)
{
    SetRectangleWall(1010.f, 500.f);
    Grid->DoTrace = true;
    Grid->TraceStartHeight = 1000.f;
    AActor* Hill = Spawn<AActor>(FVector(0, 0, 0));
    UBoxComponent* Box = NewObject<UBoxComponent>(Hill);
    // Half extents: the box is 50 high and, centred at Z 25, has its top at 50. Its 2000 to each
    // side reaches past the whole lattice.
    Box->SetBoxExtent(FVector(2000, 2000, 25));
    Hill->SetRootComponent(Box);
    Box->RegisterComponent();
    Hill->SetActorLocation(FVector(0, 0, 25));
    // The grid's own pieces are not terrain: a wall piece standing over the middle is looked through.
    Grid->WallMesh->SetCollisionProfileName(FName("BlockAll"));
    Grid->WallMesh->AddInstance(FTransform(FVector(0, 0, 100)), true);
    FHitResult Hit;
    // Makes sure that the wall piece really blocks a plain trace; otherwise the height check below
    // would pass without the grid being left out of its own traces.
    ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 1000), FVector(0, 0, -1000), ECC_WorldStatic,
                                                FCollisionQueryParams(FName("Check"), true)));
    ASSERT_EQ(Hit.GetActor(), Grid);
    Grid->BuildGroundMesh();
    const int32 Middle = 16 * 55 + 27;
    // Terrain top 50, plus 1 above it, plus the ground offset of 5 gives 56.
    ExpectNear(Ground()->ProcVertexBuffer[Middle].Position, FVector(5, 5, 56));
}
