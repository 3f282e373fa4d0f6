/*
 * Checks how the map manager shows a route on its procedural mesh and how it builds arrow
 * geometry. The first test follows one route through drawing, a change of material, clearing and a
 * segment length too fine to draw, with the manager remembering the route's start and owner
 * between calls. The second feeds plain points to the arch and ribbon builders and compares the
 * results with values worked out by hand.
 */
#include "CaravanWorldFixture.h"
#include "MaterialInterface.h"
#include "ProceduralMeshComponent.h"

// A road A-B-C along X, 1000 apart, shown through the map manager's highlight mesh.
class PathDisplay : public FCaravanWorldTest
{
protected:
    ATestNode *A = nullptr, *B = nullptr, *C = nullptr;
    UMaterialInterface* Highlight = nullptr;
    UMaterialInterface* Homeward = nullptr;

    void SetUp() override
    {
        // The base set-up provides the world and Map. Nodes are placed before they are linked
        // because LinkStraight reads their locations, and Refresh comes last so that it sees both
        // roads.
        FCaravanWorldTest::SetUp();
        A = Place("A", 0.f);
        B = Place("B", 1000.f);
        C = Place("C", 2000.f);
        LinkStraight(A, B);
        LinkStraight(B, C);
        Refresh();
        Highlight = NewObject<UMaterial>(Map, FName("Highlight"));
        Homeward = NewObject<UMaterial>(Map, FName("Homeward"));
        Map->HilightRoadSplineMaterial = Highlight;
        Map->HilighReturningHomeMaterial = Homeward;
    }
};

TEST_F(PathDisplay, ARouteIsDrawnOnceAndKeptForItsOwner)
{
    // Any object can be an owner; the test only needs two that differ.
    UObject* Owner = NewObject<UMaterial>(Map, FName("Owner"));
    UObject* Other = NewObject<UMaterial>(Map, FName("Other"));
    ASSERT_TRUE(Map->ShowPath(A, 0.f, {B, C}, -1.f, Owner, false, 0));
    ASSERT_GE(Map->ProceduralMesh->GetNumSections(), 1);
    EXPECT_FALSE(Map->ProceduralMesh->GetProcMeshSection(0)->ProcIndexBuffer.IsEmpty());
    EXPECT_EQ(Map->ProceduralMesh->GetMaterial(0), Highlight);
    // Owner, start and stops are unchanged, so nothing is redrawn. The flag alone switches from
    // the highlight to the homeward material.
    EXPECT_FALSE(Map->ShowPath(A, 0.f, {B, C}, -1.f, Owner, true, 0)) << "the same route only takes the material again";
    EXPECT_EQ(Map->ProceduralMesh->GetMaterial(0), Homeward);

    EXPECT_FALSE(Map->ClearPathFor(Other, true)) << "someone else's route stays";
    EXPECT_EQ(Map->CurrentPathStart.Get(), A);
    // With no owner given, the route is cleared whoever it belongs to.
    EXPECT_TRUE(Map->ClearPathFor(nullptr, true));
    EXPECT_FALSE(Map->CurrentPathStart.IsValid());

    Map->RoadSplineSegment = 9.9f;
    EXPECT_FALSE(Map->ShowPath(B, 0.f, {C}, -1.f, Owner, false, 0)) << "too fine a segment draws nothing";
    EXPECT_EQ(Map->CurrentPathStart.Get(), B) << "the route is remembered all the same";
}

// The arrow of 1000 with a tip of 100, arch 200 and segments of 250.
TEST_F(PathDisplay, ArchedArrowsAndTheirRibbon)
{
    TArray<FVector> Points;
    // The tip takes the first 100 of 1000, so the points start at 0.1. The other 900 at 250 each
    // would be 3.6 segments and become 4, each 0.9 / 4 = 0.225 of the length. The end itself at
    // 1.0 is not returned.
    ASSERT_TRUE(Map->GetArchPath(FVector::ZeroVector, FVector(1000.f, 0.f, 0.f), Points, 100.f, false, 200.f, 250.f));
    ASSERT_EQ(Points.Num(), 4);
    const float Expected[] = {0.1f, 0.325f, 0.55f, 0.775f};
    for (int32 Index = 0; Index < 4; ++Index)
    {
        EXPECT_NEAR(Points[Index].X, 1000.f * Expected[Index], 1e-2f);
        EXPECT_NEAR(Points[Index].Z, 200.f * FMath::Sin(Expected[Index] * PI), 1e-2f);
    }
    // The flag asks for the tip instead of the shaft: from the start to 0.1, where the shaft
    // begins, so the two parts meet at the same height, about 61.8.
    ASSERT_TRUE(Map->GetArchPath(FVector::ZeroVector, FVector(1000.f, 0.f, 0.f), Points, 100.f, true, 200.f, 250.f));
    ASSERT_EQ(Points.Num(), 2);
    EXPECT_EQ(Points[0], FVector::ZeroVector);
    EXPECT_NEAR(Points[1].Z, 200.f * FMath::Sin(0.1f * PI), 1e-2f);
    for (const float Segment : {0.f, -5.f})
    {
        ASSERT_TRUE(Map->GetArchPath(FVector::ZeroVector, FVector(1000.f, 0.f, 0.f), Points, 100.f, false, 200.f, Segment));
        EXPECT_EQ(Points.Num(), 1) << "no segment length gives one segment";
    }
    // Start and end coincide, so there is no direction to build along and the call fails.
    EXPECT_FALSE(Map->GetArchPath(FVector::ZeroVector, FVector::ZeroVector, Points, 100.f, false, 200.f, 250.f));

    TArray<FVector> Normals, Vertices;
    TArray<int32> Triangles;
    TArray<FVector2D> UVs;
    // Each point gives two vertices, 10 to either side, so the ribbon is 20 wide and point i owns
    // vertices 2i and 2i + 1.
    ASSERT_TRUE(Map->GenerateArrowMesh({FVector(0.f, 0.f, 0.f), FVector(100.f, 0.f, 0.f), FVector(200.f, 0.f, 0.f)}, 0, Normals, Vertices,
                                       Triangles, UVs, 10.f));
    EXPECT_EQ(Vertices.Num(), 6);
    EXPECT_EQ(Vertices[0], FVector(0.f, -10.f, 0.f));
    EXPECT_EQ(Vertices[1], FVector(0.f, 10.f, 0.f));
    // Two triangles for each stretch between points; the second stretch repeats the first with 2
    // added to every index.
    EXPECT_EQ(Triangles, (TArray<int32>{0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}));
    TArray<FVector> Up;
    Up.Init(FVector(0.f, 0.f, 1.f), 6);
    EXPECT_EQ(Normals, Up);
    EXPECT_EQ(UVs, (TArray<FVector2D>{{0.f, 0.f}, {0.f, 1.f}, {1.f, 0.f}, {1.f, 1.f}, {2.f, 0.f}, {2.f, 1.f}}));
    // A single point spans no stretch, and the failed call empties the vertices left from the call
    // before.
    EXPECT_FALSE(Map->GenerateArrowMesh({FVector::ZeroVector}, 0, Normals, Vertices, Triangles, UVs, 10.f));
    EXPECT_TRUE(Vertices.IsEmpty());
}
