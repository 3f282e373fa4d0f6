/*
 * Drives a mesh component that bends a static mesh through eight movable lattice points and checks
 * the geometry it shows. Each test starts with a fresh component and a 100 x 100 x 300 box.
 * Lattice entries 0 to 3 are the top corners and 4 to 7 the bottom ones below them. The lattice
 * stays empty until a corner setter or a rebuild fills it from the mesh bounds, so tests that move
 * single entries rebuild first. Expected positions come from the source vertices or from a
 * separate trilinear formula.
 */
#include "CityGridTestFixture.h"
#include "DeformerMesh.h"
#include "Math/RandomStream.h"

using CityGridTest::ExpectNear;
using CityGridTest::MakeBoxMesh;

namespace
{
class DeformerMeshTest : public CityGridTest::WorldTest
{
protected:
    UDeformerMesh* Deformer = nullptr;
    UStaticMesh* Box = nullptr;

    void SetUp() override
    {
        // The base set-up has to run first, because World is the outer of both objects made below.
        WorldTest::SetUp();
        Deformer = NewObject<UDeformerMesh>(World);
        Box = MakeBoxMesh(World, FVector(-50, -50, 0), FVector(50, 50, 300));
    }

    const TArray<FVector>& Shown() { return Deformer->GetProcMeshSection(0)->ProcVertexBuffer.Num() ? Vertices() : Vertices(); }
    // Copies the positions of section 0 into Cached and returns a reference to it, so a later call
    // overwrites what an earlier one returned. Section 0 must exist, which means a rebuild has to
    // come first.
    const TArray<FVector>& Vertices()
    {
        Cached.Reset();
        for (const FProcMeshVertex& V : Deformer->GetProcMeshSection(0)->ProcVertexBuffer)
        {
            Cached.Add(V.Position);
        }
        return Cached;
    }
    // Marks the shown mesh so a rebuild can be told from no rebuild.
    void MarkSection() { Deformer->GetProcMeshSection(0)->ProcVertexBuffer[0].Position = FVector(1234, 0, 0); }
    // Only meaningful after MarkSection: a rebuild writes fresh positions over the marker in
    // vertex 0, while a skipped one leaves it in place.
    bool WasRebuilt() { return Deformer->GetProcMeshSection(0)->ProcVertexBuffer[0].Position != FVector(1234, 0, 0); }

private:
    TArray<FVector> Cached;
};

// Trilinear interpolation of the moved lattice at the vertex's place in the box, written from
// the box's parameters rather than from corner distances.
FVector Trilinear(const TArray<FVector>& Lattice, const FBox& B, const FVector& V)
{
    const FVector Size = B.Max - B.Min;
    const float U = (V.X - B.Min.X) / Size.X, W = (V.Y - B.Min.Y) / Size.Y, H = (V.Z - B.Min.Z) / Size.Z;
    // Lattice index by (x high, y high, z high).
    auto At = [&](bool XHigh, bool YHigh, bool ZHigh) {
        // The top corners run 0 (min x, max y), 1 (min x, min y), 2 (max x, min y), 3 (max x, max
        // y), and the bottom ones follow in the same order.
        const int32 Top = !XHigh ? (YHigh ? 0 : 1) : (YHigh ? 3 : 2);
        return Lattice[ZHigh ? Top : Top + 4];
    };
    FVector Result = FVector::ZeroVector;
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        // The bits of Corner pick the high or low side per axis. Corner 5 is binary 101, so x and
        // z are high and y is low, which reads lattice entry 2.
        const bool XH = Corner & 1, YH = Corner & 2, ZH = Corner & 4;
        Result += At(XH, YH, ZH) * ((XH ? U : 1 - U) * (YH ? W : 1 - W) * (ZH ? H : 1 - H));
    }
    return Result;
}
} // namespace

TEST_F(DeformerMeshTest, ConstructionLeavesItDirtyAndEmpty)
{
    EXPECT_TRUE(NewObject<UDeformerMesh>(World)->Positions.IsEmpty());
    EXPECT_EQ(Deformer->GetNumSections(), 0);
    // Without a mesh the corner setters do nothing and a rebuild leaves nothing.
    Deformer->SetFrontLeft(FVector(1, 2, 3), true);
    EXPECT_TRUE(Deformer->Positions.IsEmpty());
    Deformer->UpdateMesh();
    EXPECT_EQ(Deformer->GetNumSections(), 0);
}

TEST_F(DeformerMeshTest, CornerSettersWriteTopAndBottomFromTheMeshBounds)
{
    Deformer->SetStaticMesh(Box, false);
    EXPECT_TRUE(Deformer->Positions.IsEmpty());
    // The first setter call fills all eight entries from the bounds and then overwrites its own
    // pair, even though no rebuild is requested.
    Deformer->SetFrontLeft(FVector(10, 20, 0), false);
    ASSERT_EQ(Deformer->Positions.Num(), 8);
    EXPECT_EQ(Deformer->Positions[0], FVector(10, 20, 300));
    EXPECT_EQ(Deformer->Positions[4], FVector(10, 20, 0));
    // The rest is the box.
    EXPECT_EQ(Deformer->Positions[1], FVector(-50, -50, 300));
    EXPECT_EQ(Deformer->Positions[7], FVector(50, 50, 0));
    Deformer->SetBackLeft(FVector(7, 8, 9), false);
    Deformer->SetBackRight(FVector(7, 8, 10), false);
    Deformer->SetFrontRight(FVector(7, 8, 11), false);
    // The setters were given Z 9, 10 and 11 for entries 1, 2 and 3. The bottom entry takes the
    // value as it is and the top one adds the box height, so entry 1 is at 309 and entry 5 at 9.
    for (int32 Top = 1; Top < 4; ++Top)
    {
        EXPECT_EQ(Deformer->Positions[Top], FVector(7, 8, 308 + Top)) << Top;
        EXPECT_EQ(Deformer->Positions[Top + 4], FVector(7, 8, 8 + Top)) << Top;
    }
    EXPECT_EQ(Deformer->GetNumSections(), 0) << "no rebuild was asked for";
}

TEST_F(DeformerMeshTest, RebuildsOnlyWhenDirtyOrWithoutSections)
{
    Deformer->SetStaticMesh(Box, true);
    ASSERT_EQ(Deformer->GetNumSections(), 1);
    EXPECT_FALSE(Deformer->ArePositionsDirty);
    EXPECT_EQ(Deformer->GetMaterial(0), Box->GetMaterial(0));

    Deformer->SetFrontLeft(FVector(10, 20, 0), true);
    // Marked after the first call, so that only the repeated call with the same corner can erase
    // the marker.
    MarkSection();
    Deformer->SetFrontLeft(FVector(10, 20, 0), true);
    EXPECT_FALSE(WasRebuilt()) << "the second call finds the component clean";

    Deformer->SetPosition(3, Deformer->Positions[3], true);
    EXPECT_FALSE(WasRebuilt()) << "an unchanged lattice entry";
    // Entry 3 really moves here, from (50, 50, 300), so the marker must be gone.
    Deformer->SetPosition(3, FVector(60, 60, 300), true);
    EXPECT_TRUE(WasRebuilt());

    // The same mesh again changes nothing; another one empties the lattice.
    Deformer->SetStaticMesh(Box, true);
    EXPECT_EQ(Deformer->Positions[3], FVector(60, 60, 300));
    Deformer->SetStaticMesh(MakeBoxMesh(World, FVector(0, 0, 0), FVector(10, 10, 10)), false);
    EXPECT_TRUE(Deformer->Positions.IsEmpty());
    EXPECT_TRUE(Deformer->ArePositionsDirty);
}

TEST_F(DeformerMeshTest, SetPositionOutsideTheLatticeIsIgnored)
{
    Deformer->SetStaticMesh(Box, false);
    // Before the lattice is filled it has no entries at all.
    Deformer->SetPosition(0, FVector(1, 1, 1), true);
    EXPECT_TRUE(Deformer->Positions.IsEmpty());
    // A rebuild fills the lattice, so the indices below are tested against eight real entries: one
    // below the range, one just past it and one far out.
    Deformer->UpdateMesh();
    const TArray<FVector> Before = Deformer->Positions;
    for (int32 Index : {-1, 8, 1000})
    {
        Deformer->SetPosition(Index, FVector(1, 1, 1), true);
        EXPECT_EQ(Deformer->Positions, Before) << Index;
    }
}

TEST_F(DeformerMeshTest, UnmovedLatticeReproducesTheMeshExactly)
{
    Deformer->SetStaticMesh(Box, true);
    // Compared without a tolerance: an unmoved lattice may not add even rounding error to the
    // vertices.
    EXPECT_EQ(Vertices(), Box->Sections[0].Vertices);
}

TEST_F(DeformerMeshTest, RaisedTopLiftsTheRoofAndHalfTheWalls)
{
    Deformer->SetStaticMesh(Box, false);
    // Fills the lattice. Without this the SetPosition calls below would find no entries and be
    // ignored.
    Deformer->UpdateMesh();
    for (int32 Top = 0; Top < 4; ++Top)
    {
        Deformer->SetPosition(Top, Deformer->Positions[Top] + FVector(0, 0, 100), false);
    }
    Deformer->UpdateMesh();
    const TArray<FVector>& Moved = Vertices();
    for (int32 i = 0; i < 8; ++i)
    {
        const FVector& Original = Box->Sections[0].Vertices[i];
        ExpectNear(Moved[i], Original + FVector(0, 0, Original.Z > 0 ? 100 : 0));
    }
    // A point at half height, Z 150, takes half of the 100 lift and ends at 200.
    ExpectNear(Moved[8], FVector(-50, -50, 200));
}

TEST_F(DeformerMeshTest, MovedLatticeFollowsTheTrilinearFormula)
{
    FRandomStream Stream(77);
    UStaticMesh* Cloud = MakeBoxMesh(World, FVector(-40, -30, 0), FVector(60, 50, 200));
    for (int32 i = 0; i < 50; ++i)
    {
        // The extra points stay within the box's own ranges, so they do not widen the bounds that
        // the lattice starts from.
        Cloud->Sections[0].Vertices.Add(FVector(Stream.FRandRange(-40, 60), Stream.FRandRange(-30, 50), Stream.FRandRange(0, 200)));
    }
    Deformer->SetStaticMesh(Cloud, false);
    Deformer->UpdateMesh();
    for (int32 k = 0; k < 8; ++k)
    {
        Deformer->SetPosition(k, Deformer->Positions[k] + FVector(Stream.FRandRange(-30, 30), Stream.FRandRange(-30, 30), Stream.FRandRange(-30, 30)), false);
    }
    Deformer->UpdateMesh();
    const TArray<FVector>& Moved = Vertices();
    const FBox Bounds = Cloud->GetBoundingBox();
    for (int32 i = 0; i < Moved.Num(); ++i)
    {
        ExpectNear(Moved[i], Trilinear(Deformer->Positions, Bounds, Cloud->Sections[0].Vertices[i]), 1e-2f);
    }
}

TEST_F(DeformerMeshTest, AFlatMeshDeformsByItsOtherAxes)
{
    UStaticMesh* Flat = MakeBoxMesh(World, FVector(-50, -50, 0), FVector(50, 50, 0));
    Deformer->SetStaticMesh(Flat, false);
    // The mesh has no height, so a plain division by its Z size would give NaN. Only X and Y can
    // weigh the corners here.
    Deformer->SetFrontLeft(FVector(-40, 60, 0), true);
    const TArray<FVector>& Moved = Vertices();
    for (const FVector& V : Moved)
    {
        EXPECT_FALSE(V.ContainsNaN());
        EXPECT_EQ(V.Z, 0.f);
    }
    // Vertex 2 is (min x, max y): the front-left corner.
    ExpectNear(Moved[2], FVector(-40, 60, 0));
    // Vertex 1 lies diagonally across from the moved corner, so that corner has no weight there
    // and the vertex stays put.
    ExpectNear(Moved[1], FVector(50, -50, 0));
}

TEST_F(DeformerMeshTest, AMeshWithoutMaterialSlotsGivesNoSection)
{
    UStaticMesh* Bare = MakeBoxMesh(World, FVector(0, 0, 0), FVector(1, 1, 1));
    Bare->StaticMaterials.Empty();
    Deformer->SetStaticMesh(Bare, true);
    EXPECT_EQ(Deformer->GetNumSections(), 0);
    // The lattice is filled even though no section comes out, so its state does not depend on
    // there being materials.
    EXPECT_EQ(Deformer->Positions.Num(), 8);
}
