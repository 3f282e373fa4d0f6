/*
 * Checks the bounds of static meshes and of the components that show them, and what a move does to
 * the render proxy. A mesh has one local box, shared by its components, and each component carries
 * that box into the world through its own transform. Editing the geometry needs a call that marks
 * it changed, while loading ends with PostLoad, and both make the local box be worked out anew.
 * The last test compares world bounds bit for bit with a plain corner-by-corner calculation.
 */
#include "FrameworkTestEngine.h"
#include "Math/RandomStream.h"
#include "PrimitiveComponent.h"
#include "PrimitiveSceneProxy.h"
#include "StaticMesh.h"
#include "StaticMeshComponent.h"

namespace
{
void ExpectBoxNear(const FBox& Actual, const FBox& Expected, const char* Name)
{
    // The failure text prints the box that was found, with the case name, since one loop checks
    // several transforms.
    EXPECT_TRUE(Actual.Min.Equals(Expected.Min, 1e-2f) && Actual.Max.Equals(Expected.Max, 1e-2f))
        << Name << ": got " << *Actual.Min.ToString() << " .. " << *Actual.Max.ToString();
}

// The eight corners of the box from (-10, -20, 0) to (30, 20, 50): off centre, so a wrong pivot shows.
UStaticMesh* MakeOffCentreBox()
{
    UStaticMesh* Mesh = NewObject<UStaticMesh>();
    FStaticMeshSection& Section = Mesh->Sections.AddDefaulted_GetRef();
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        // The three bits of the index pick the high or low side on X, Y and Z: corner 5 is binary
        // 101 and gives (30, -20, 50).
        Section.Vertices.Add(
            FVector((Corner & 1) ? 30.f : -10.f, (Corner & 2) ? 20.f : -20.f, (Corner & 4) ? 50.f : 0.f));
    }
    // The two triangles use the bottom corners 0 to 3. The expected height of 50 therefore comes
    // from the vertices themselves and not from the triangles that use them.
    Section.Triangles = {0, 1, 2, 1, 3, 2};
    return Mesh;
}

class MovingMesh : public FrameworkEngineTest
{
protected:
    void SetUp() override { StartEngine("Other"); }

    UStaticMeshComponent* SpawnShowing(UStaticMesh* Mesh)
    {
        AStaticMeshActor* Actor = Spawn<AStaticMeshActor>();
        Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
        return Actor->GetStaticMeshComponent();
    }
};
} // namespace

TEST_F(MovingMesh, MovedTurnedAndScaledComponentsBoundTheirMeshInTheWorld)
{
    UStaticMesh* Mesh = MakeOffCentreBox();
    UStaticMeshComponent* Component = SpawnShowing(Mesh);
    struct FCase
    {
        const char* Name;
        FTransform Transform;
        FBox Expected;
    };
    // Scale is applied first, then the turn, then the move. In the last case X grows to -20..60,
    // the turn makes that the Y range, and Z moves up by 10. Mirroring turns -10..30 into -30..10,
    // so the minimum and maximum have to be found again after the transform.
    const FCase Cases[] = {
        {"in place", FTransform::Identity, FBox(FVector(-10, -20, 0), FVector(30, 20, 50))},
        {"moved", FTransform(FVector(1000, -500, 20)), FBox(FVector(990, -520, 20), FVector(1030, -480, 70))},
        // A yaw of 90 takes +X to +Y and +Y to -X.
        {"turned", FTransform(FRotator(0, 90, 0), FVector(100, 0, 0)), FBox(FVector(80, -10, 0), FVector(120, 30, 50))},
        {"scaled", FTransform(FRotator::ZeroRotator, FVector::ZeroVector, FVector(2, 1, 3)),
         FBox(FVector(-20, -20, 0), FVector(60, 20, 150))},
        {"mirrored", FTransform(FRotator::ZeroRotator, FVector::ZeroVector, FVector(-1, 1, 1)),
         FBox(FVector(-30, -20, 0), FVector(10, 20, 50))},
        {"turned and scaled", FTransform(FRotator(0, 90, 0), FVector(0, 0, 10), FVector(2, 1, 1)),
         FBox(FVector(-20, -20, 10), FVector(20, 60, 60))},
    };
    for (const FCase& Case : Cases)
    {
        // The same component goes through the cases in turn, so each transform must fully replace
        // the one before.
        Component->GetOwner()->SetActorTransform(Case.Transform);
        ExpectBoxNear(Component->GetBoundsBox(), Case.Expected, Case.Name);
    }
    // A second component on the same mesh gets its own world box from the shared local one.
    UStaticMeshComponent* Other = SpawnShowing(Mesh);
    Other->GetOwner()->SetActorLocation(FVector(0, 0, -100));
    ExpectBoxNear(Other->GetBoundsBox(), FBox(FVector(-10, -20, -100), FVector(30, 20, -50)), "second component");
    // The loop left the first component at the last case, so the index 5 must follow if rows are
    // added or reordered.
    ExpectBoxNear(Component->GetBoundsBox(), Cases[5].Expected, "first component after the second moved");
}

TEST_F(MovingMesh, AnEditedMeshIsBoundAgainOnceItsGeometryIsMarkedChanged)
{
    UStaticMesh* Mesh = MakeOffCentreBox();
    UStaticMeshComponent* Component = SpawnShowing(Mesh);
    // The box is asked for before the edit, so a stale answer kept from here would show
    // afterwards.
    ExpectBoxNear(Mesh->GetBoundingBox(), FBox(FVector(-10, -20, 0), FVector(30, 20, 50)), "before the edit");

    Mesh->Sections[0].Vertices[0] = FVector(-200, -20, 0);
    Mesh->Sections.AddDefaulted_GetRef().Vertices.Add(FVector(0, 0, 400));
    // The vertices were changed directly through the public arrays, so the mesh has to be told
    // before its box is asked for again.
    Mesh->MarkGeometryChanged();
    ExpectBoxNear(Mesh->GetBoundingBox(), FBox(FVector(-200, -20, 0), FVector(30, 20, 400)), "after the edit");
    // The move carries the new local box along X by 10: -200 becomes -190 and 30 becomes 40.
    Component->GetOwner()->SetActorLocation(FVector(10, 0, 0));
    ExpectBoxNear(Component->GetBoundsBox(), FBox(FVector(-190, -20, 0), FVector(40, 20, 400)),
                  "component after the edit");

    // Triangles gone: the simple shapes bound the mesh.
    Mesh->Sections.Empty();
    FKSphereElem Sphere;
    Sphere.Center = FVector(0, 0, 5);
    Sphere.Radius = 5.f;
    // A radius of 5 around Z = 5 gives a box from 0 to 10 in height and from -5 to 5 on the other
    // axes.
    Mesh->CollisionSpheres.Add(Sphere);
    Mesh->MarkGeometryChanged();
    ExpectBoxNear(Mesh->GetBoundingBox(), FBox(FVector(-5, -5, 0), FVector(5, 5, 10)), "simple shapes only");
}

TEST_F(MovingMesh, AMeshAskedWhileItsPropertiesAreReadIsBoundAgainWhenLoaded)
{
    UStaticMesh* Mesh = NewObject<UStaticMesh>();
    // An empty mesh answers with a zero-sized box at the origin. That early answer must not
    // survive the load.
    ExpectBoxNear(Mesh->GetBoundingBox(), FBox(FVector::ZeroVector, FVector::ZeroVector), "empty");
    Mesh->Sections.AddDefaulted_GetRef().Vertices = {FVector(1, 2, 3), FVector(4, 5, 6)};
    // PostLoad stands in the place of MarkGeometryChanged here. The box then starts at (1, 2, 3),
    // so the origin of the empty answer is not mixed in.
    Mesh->PostLoad();
    ExpectBoxNear(Mesh->GetBoundingBox(), FBox(FVector(1, 2, 3), FVector(4, 5, 6)), "loaded");
}

TEST_F(MovingMesh, AMoveHandsTheShownMeshItsNewTransformWithoutBuildingItAgain)
{
    UStaticMeshComponent* Component = SpawnShowing(MakeOffCentreBox());
    ASSERT_NE(Component->GetSceneProxy(), nullptr);
    // The count and the vertex number are taken before the move, to tell a transform update from a
    // rebuild.
    const int32 Built = Component->GetRenderStateBuildCount();
    const int32 Vertices = Component->GetSceneProxy()->GetMeshData().Vertices.Num();

    const FTransform Moved(FRotator(0, 45, 0), FVector(300, 20, 0), FVector(2, 2, 2));
    Component->GetOwner()->SetActorTransform(Moved);
    EXPECT_EQ(Component->GetRenderStateBuildCount(), Built);
    // The proxy keeps its mesh data as it was and takes the move in its matrix alone, which is
    // what makes moving cheap.
    EXPECT_TRUE(Component->GetSceneProxy()->GetRenderMatrix().Equals(Moved));
    EXPECT_EQ(Component->GetSceneProxy()->GetMeshData().Vertices.Num(), Vertices);

    // A new mesh is still built.
    Component->SetStaticMesh(MakeOffCentreBox());
    EXPECT_EQ(Component->GetRenderStateBuildCount(), Built + 1);
    EXPECT_TRUE(Component->GetSceneProxy()->GetRenderMatrix().Equals(Moved));
}

// World bounds are the box of the eight corners exactly as the transform takes each of them, to
// the last bit: what is laid out from them must not depend on how they were worked out.
TEST(MeshBounds, TheWorldBoxIsExactlyTheBoxOfTheTransformedCorners)
{
    // The fixed seed gives the same 200 cases on every run, so the case number in a failure can be
    // reproduced.
    FRandomStream Stream(7);
    for (int32 Case = 0; Case < 200; ++Case)
    {
        const FVector Corner(Stream.FRandRange(-500, 500), Stream.FRandRange(-500, 500), Stream.FRandRange(-500, 500));
        // The sizes added to the corner are not negative, so Min stays at or below Max on each
        // axis.
        const FBox Local(Corner, Corner + FVector(Stream.FRandRange(0, 300), Stream.FRandRange(0, 300), Stream.FRandRange(0, 300)));
        // The X scale may be negative, so mirrored transforms are among the cases, while Y and Z
        // stay positive.
        const FTransform Transform(FRotator(Stream.FRandRange(-180, 180), Stream.FRandRange(-180, 180), Stream.FRandRange(-180, 180)),
                                   FVector(Stream.FRandRange(-1e5, 1e5), Stream.FRandRange(-1e5, 1e5), Stream.FRandRange(-100, 100)),
                                   FVector(Stream.FRandRange(-3, 3), Stream.FRandRange(0.1f, 3), Stream.FRandRange(0.1f, 3)));
        // ForceInit starts the box as empty, so the first corner added defines it and the origin
        // is not drawn in.
        FBox Expected(ForceInit);
        for (int32 Index = 0; Index < 8; ++Index)
        {
            Expected += Transform.TransformPosition(FVector((Index & 1) ? Local.Max.X : Local.Min.X, (Index & 2) ? Local.Max.Y : Local.Min.Y,
                                                            (Index & 4) ? Local.Max.Z : Local.Min.Z));
        }
        const FBoxSphereBounds Bounds = FBoxSphereBounds::FromLocalBox(Local, Transform);
        const FBoxSphereBounds Reference(Expected);
        // The comparison has no tolerance on purpose. Both sides are held as centre and extent, so
        // a different order of the arithmetic in FromLocalBox can fail here by a single bit.
        ASSERT_TRUE(Bounds.Origin == Reference.Origin && Bounds.BoxExtent == Reference.BoxExtent) << Case;
    }
}
