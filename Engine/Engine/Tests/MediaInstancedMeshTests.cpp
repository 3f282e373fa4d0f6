/*
 * Checks instanced mesh components and, in the last test, effect components used through their
 * base class. Instances are stored relative to their component, and a flag on the calls converts
 * to or from world space. Bounds and line traces then take in the instances under the component's
 * own transform, with the hit reporting which instance was met. The fixture starts an engine
 * before each test, since the actors are spawned in its world.
 */
#include "FrameworkTestEngine.h"
#include "FXSystemComponent.h"
#include "InstancedStaticMeshComponent.h"
#include "NiagaraComponent.h"
#include "StaticMesh.h"

namespace
{
void ExpectNear(const FVector& Actual, const FVector& Expected, float Tolerance = 1e-2f)
{
    EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
    EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
    EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}

// A 100-unit box mesh centred on its origin, traced through its simple box.
UStaticMesh* MakeBoxMesh()
{
    UStaticMesh* Mesh = NewObject<UStaticMesh>();
    FKBoxElem Box;
    Box.X = Box.Y = Box.Z = 100.f;
    // The mesh has no triangle sections, so its bounds and its traces both rest on this box.
    Mesh->CollisionBoxes.Add(Box);
    return Mesh;
}

class MediaInstancedMesh : public FrameworkEngineTest
{
protected:
    void SetUp() override { StartEngine("Other"); }

    // A component at Location, turned by Yaw and scaled by 2, on an actor of its own.
    UInstancedStaticMeshComponent* Spawn(const FVector& Location, float Yaw)
    {
        const FRotator Rotation(0.f, Yaw, 0.f);
        AActor* Actor = World()->SpawnActor<AActor>(AActor::StaticClass(), &Location, &Rotation);
        auto* Component = NewObject<UInstancedStaticMeshComponent>(Actor);
        // An actor's transform is that of its root component. The location and rotation are
        // therefore set again below, once the component is the root, and the scale goes on the
        // component itself.
        Actor->SetRootComponent(Component);
        Component->RegisterComponent();
        Actor->SetActorLocationAndRotation(Location, Rotation);
        Component->SetWorldScale3D(FVector(2.f));
        Component->SetStaticMesh(MakeBoxMesh());
        return Component;
    }
};
} // namespace

TEST_F(MediaInstancedMesh, InstancesAreKeptRelativeAndReadInEitherSpace)
{
    // With this transform a relative offset is doubled, turned from +X to +Y and moved by 1000
    // along X. Instance 0 at (10, 0, 0) thus reads as (1000, 20, 0) in the world.
    UInstancedStaticMeshComponent* Mesh = Spawn(FVector(1000, 0, 0), 90.f);
    EXPECT_EQ(Mesh->AddInstance(FTransform(FVector(10, 0, 0))), 0);
    // A world position lands where the component's transform says, and reads back unchanged.
    EXPECT_EQ(Mesh->AddInstanceWorldSpace(FTransform(FRotator(0, 90, 0), FVector(1000, 100, 0), FVector(2.f))), 1);
    ASSERT_EQ(Mesh->GetInstanceCount(), 2);

    FTransform Read;
    ASSERT_TRUE(Mesh->GetInstanceTransform(0, Read, true));
    ExpectNear(Read.GetLocation(), FVector(1000, 20, 0));
    // Going back, the world offset (0, 100, 0) is turned to (100, 0, 0) and halved to 50. The
    // scale 2 / 2 becomes 1 and the yaw 90 - 90 becomes 0.
    ASSERT_TRUE(Mesh->GetInstanceTransform(1, Read, false));
    ExpectNear(Read.GetLocation(), FVector(50, 0, 0));
    ExpectNear(Read.GetScale3D(), FVector(1.f));
    EXPECT_NEAR(Read.Rotator().Yaw, 0.f, 1e-3f);
    ASSERT_TRUE(Mesh->GetInstanceTransform(1, Read, true));
    ExpectNear(Read.GetLocation(), FVector(1000, 100, 0));
    EXPECT_NEAR(Read.Rotator().Yaw, 90.f, 1e-3f);

    // The world offset of -40 along Y becomes -20 along the component's X. The read that follows
    // leaves out the flag and so gets the relative value.
    EXPECT_TRUE(Mesh->UpdateInstanceTransform(0, FTransform(FVector(1000, -40, 0)), true));
    ASSERT_TRUE(Mesh->GetInstanceTransform(0, Read));
    ExpectNear(Read.GetLocation(), FVector(-20, 0, 0));
    // The shift is added in the component's space, without its scale: -20 becomes -15, and the
    // other instance goes from 50 to 55.
    Mesh->ShiftInstances(FVector(5, 0, 0));
    ASSERT_TRUE(Mesh->GetInstanceTransform(0, Read));
    ExpectNear(Read.GetLocation(), FVector(-15, 0, 0));

    // Indices outside the instances change and read nothing.
    const FTransform Untouched(FVector(7, 7, 7));
    // A known value is put in first, so that a failed read which still wrote to its output would
    // show.
    Read = Untouched;
    EXPECT_FALSE(Mesh->GetInstanceTransform(2, Read));
    EXPECT_FALSE(Mesh->GetInstanceTransform(-1, Read));
    EXPECT_TRUE(Read.Equals(Untouched));
    EXPECT_FALSE(Mesh->UpdateInstanceTransform(5, Untouched));
    EXPECT_FALSE(Mesh->RemoveInstance(2));

    // Removing an instance renumbers the later ones: the old index 1 is now 0, recognised by its
    // 55. Indices held by a caller are stale after this, and new instances continue from 1.
    EXPECT_TRUE(Mesh->RemoveInstance(0));
    ASSERT_EQ(Mesh->GetInstanceCount(), 1);
    ASSERT_TRUE(Mesh->GetInstanceTransform(0, Read));
    ExpectNear(Read.GetLocation(), FVector(55, 0, 0));
    EXPECT_EQ(Mesh->AddInstances({FTransform(FVector(1, 0, 0)), FTransform(FVector(2, 0, 0))}, true), (TArray<int32>{1, 2}));
    Mesh->ClearInstances();
    EXPECT_EQ(Mesh->GetInstanceCount(), 0);
}

TEST_F(MediaInstancedMesh, BoundsAndTracesCoverEveryInstance)
{
    UInstancedStaticMeshComponent* Mesh = Spawn(FVector(0, 0, 0), 0.f);
    FHitResult Hit;
    // Without instances there is nothing to hit, even though the component has a mesh.
    EXPECT_FALSE(Mesh->LineTraceComponent(Hit, FVector(0, 0, 1000), FVector(0, 0, -1000), FCollisionQueryParams()));

    Mesh->AddInstance(FTransform(FVector(0, 0, 0)));
    // The component's scale doubles the offset too, so this box sits at 1000 and spans 900 to
    // 1100.
    Mesh->AddInstance(FTransform(FVector(500, 0, 0)));
    // Two boxes of 100 scaled by 2: x from -100 to 1100.
    EXPECT_NEAR(Mesh->Bounds.Origin.X - Mesh->Bounds.BoxExtent.X, -100.f, 1e-2f);
    EXPECT_NEAR(Mesh->Bounds.Origin.X + Mesh->Bounds.BoxExtent.X, 1100.f, 1e-2f);

    // Item is the index of the instance that was hit. The scaled box reaches up to Z = 100, where
    // the ray from above lands.
    ASSERT_TRUE(Mesh->LineTraceComponent(Hit, FVector(1000, 0, 1000), FVector(1000, 0, -1000), FCollisionQueryParams()));
    EXPECT_EQ(Hit.Item, 1);
    ExpectNear(Hit.Location, FVector(1000, 0, 100));
    ExpectNear(Hit.ImpactNormal, FVector(0, 0, 1), 1e-4f);
    // Along X the nearer instance is met first.
    ASSERT_TRUE(Mesh->LineTraceComponent(Hit, FVector(-1000, 0, 0), FVector(2000, 0, 0), FCollisionQueryParams()));
    EXPECT_EQ(Hit.Item, 0);
    // X = 500 lies in the gap between the boxes, from 100 to 900. It would hit if the offset were
    // used without the component's scale.
    EXPECT_FALSE(Mesh->LineTraceComponent(Hit, FVector(500, 0, 1000), FVector(500, 0, -1000), FCollisionQueryParams()));
}

TEST_F(MediaInstancedMesh, EffectsSwitchAndTakeParametersThroughTheirBase)
{
    AActor* Actor = World()->SpawnActor<AActor>(AActor::StaticClass());
    UNiagaraComponent* Niagara = NewObject<UNiagaraComponent>(Actor);
    UNiagaraSystem* System = NewObject<UNiagaraSystem>();
    Niagara->SetAsset(System);
    // The calls below go through the base pointer and the reads through the derived one, so both
    // must reach the same component state.
    UFXSystemComponent* Effect = Niagara;
    EXPECT_EQ(Effect->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
    EXPECT_EQ(Effect->GetFXSystemAsset(), System);

    Effect->Activate();
    EXPECT_TRUE(Effect->IsActive());
    // Activating an active effect does not start it again, so the count stays at 1.
    Effect->Activate();
    EXPECT_EQ(Niagara->GetActivationCount(), 1);
    Effect->Deactivate();
    EXPECT_FALSE(Effect->IsActive());

    Effect->SetFloatParameter(FName("Rate"), 2.5f);
    Effect->SetBoolParameter(FName("Lit"), true);
    Effect->SetVectorParameter(FName("Wind"), FVector(1, 2, 3));
    Effect->SetColorParameter(FName("Tint"), FLinearColor(1, 0, 0, 1));
    float Value = 0.f;
    ASSERT_TRUE(Niagara->GetFloatParameter("Rate", Value));
    EXPECT_FLOAT_EQ(Value, 2.5f);
    // A bool is stored as a float, with true as 1, and is read back by the float getter.
    ASSERT_TRUE(Niagara->GetFloatParameter("Lit", Value));
    EXPECT_FLOAT_EQ(Value, 1.f);
    FVector Wind;
    ASSERT_TRUE(Niagara->GetVectorParameter("Wind", Wind));
    ExpectNear(Wind, FVector(1, 2, 3));
    FLinearColor Tint;
    EXPECT_TRUE(Niagara->GetColorParameter("Tint", Tint));
}
