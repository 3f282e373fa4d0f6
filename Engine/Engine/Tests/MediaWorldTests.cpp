/*
 * Starts the engine on a level and checks what its world reports about traces, meshes, splines,
 * cameras, sounds and material parameters. The tests share one fixture that spawns an actor around
 * a single component and casts line traces, and the expected positions follow by hand from that
 * component's transform. Values that settle when the engine ticks are read after a Frame call. A
 * level change works the same way: it is requested first and carried out by the next frame. The
 * last test needs no world and works on bare objects.
 */
#include "AudioComponent.h"
#include "AudioDevice.h"
#include "AudioStatics.h"
#include "CameraComponent.h"
#include "DisplayDevice.h"
#include "FrameworkTestEngine.h"
#include "GameplayStatics.h"
#include "Misc/ConfigCacheIni.h"
#include "MaterialParameterCollection.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "ProceduralMeshComponent.h"
#include "ShapeComponent.h"
#include "Sound.h"
#include "SplineComponent.h"
#include "SpringArmComponent.h"

namespace
{
void ExpectNear(const FVector& Actual, const FVector& Expected, float Tolerance = 1e-2f)
{
    EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
    EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
    EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}

// SetUp opens the same level name that ChangeLevel opens later, so a level change leads to a new
// world of the same level and differences come from the change itself.
class MediaWorld : public FrameworkEngineTest
{
protected:
    void SetUp() override { StartEngine("Other"); }

    // An actor whose root is a new component of class T at Location.
    template <class T> T* SpawnWith(const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator)
    {
        // A bare AActor has no root component to hold a transform, so the spawn location alone is
        // not enough. It is applied again below, once the new component is the root.
        AActor* Actor = World()->SpawnActor<AActor>(AActor::StaticClass(), &Location, &Rotation);
        T* Component = NewObject<T>(Actor);
        Actor->SetRootComponent(Component);
        Component->RegisterComponent();
        Actor->SetActorLocationAndRotation(Location, Rotation);
        return Component;
    }

    bool Trace(FHitResult& Hit, const FVector& Start, const FVector& End, ECollisionChannel Channel = ECC_Visibility,
               const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam)
    {
        return World()->LineTraceSingleByChannel(Hit, Start, End, Channel, Params);
    }

    // A level change through the engine loop: the old world is torn down.
    void ChangeLevel()
    {
        // OpenLevel only files the request; the frame after it performs the switch. Call World()
        // again afterwards and do not use raw pointers to actors of the old world.
        UGameplayStatics::OpenLevel(World(), FName("Other"));
        Frame();
    }
};
} // namespace

TEST_F(MediaWorld, LineTracesMeetTheNearestBlockingComponent)
{
    // The box covers X from 950 to 1050 and the sphere X from 1900 to 2100, so a ray along +X
    // enters the box first, at 950.
    UBoxComponent* Box = SpawnWith<UBoxComponent>(FVector(1000, 0, 0));
    Box->SetBoxExtent(FVector(50, 50, 50));
    USphereComponent* Sphere = SpawnWith<USphereComponent>(FVector(2000, 0, 0));
    Sphere->SetSphereRadius(100.f);

    FHitResult Hit;
    ASSERT_TRUE(Trace(Hit, FVector(0, 0, 0), FVector(3000, 0, 0)));
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_FALSE(Hit.bStartPenetrating);
    EXPECT_EQ(Hit.GetComponent(), Box);
    EXPECT_EQ(Hit.GetActor(), Box->GetOwner());
    ExpectNear(Hit.Location, FVector(950, 0, 0));
    ExpectNear(Hit.ImpactNormal, FVector(-1, 0, 0), 1e-4f);
    EXPECT_NEAR(Hit.Distance, 950.f, 1e-2f);
    // Time is the fraction of the whole trace: 950 of 3000 units, about 0.317.
    EXPECT_NEAR(Hit.Time, 950.f / 3000.f, 1e-5f);

    // Ignoring the box's actor lets the same ray run on to the sphere, whose near side is at 2000
    // - 100 = 1900.
    FCollisionQueryParams IgnoreBox(FName("Test"), false, Box->GetOwner());
    ASSERT_TRUE(Trace(Hit, FVector(0, 0, 0), FVector(3000, 0, 0), ECC_Visibility, IgnoreBox));
    EXPECT_EQ(Hit.GetComponent(), Sphere);
    ExpectNear(Hit.Location, FVector(1900, 0, 0));

    // The response is set for one channel. The Visibility ray now passes the box, while the same
    // ray on WorldStatic still stops at it.
    Box->SetCollisionResponseToChannel(ECC_Visibility, ECR_Ignore);
    ASSERT_TRUE(Trace(Hit, FVector(0, 0, 0), FVector(3000, 0, 0)));
    EXPECT_EQ(Hit.GetComponent(), Sphere);
    ASSERT_TRUE(Trace(Hit, FVector(0, 0, 0), FVector(3000, 0, 0), ECC_WorldStatic));
    EXPECT_EQ(Hit.GetComponent(), Box);

    // Collision is switched off in two ways, by profile on the component and by flag on the actor.
    // Hit still holds the previous result here, so the checks below also prove that a miss clears
    // it.
    Box->SetCollisionProfileName(FName("NoCollision"));
    Sphere->GetOwner()->SetActorEnableCollision(false);
    EXPECT_FALSE(Trace(Hit, FVector(0, 0, 0), FVector(3000, 0, 0), ECC_WorldStatic));
    EXPECT_FALSE(Hit.bBlockingHit);
    EXPECT_EQ(Hit.GetComponent(), nullptr);
}

TEST_F(MediaWorld, CollisionProfilesOfTheProjectConfigJoinTheEnginesOwn)
{
    // Two entries are well formed. "Odd" has no object type and carries a key the others lack, and
    // the last one has no parentheses around it.
    GConfig->SetArray("/Script/Engine.CollisionProfile", "Profiles",
                      {"(Name=\"Castle\",ObjectTypeName=\"WorldStatic\")",
                       "(Name=\"Ghost\",CollisionEnabled=QueryOnly,DefaultResponse=Overlap,ObjectTypeName=\"Pawn\")",
                       "(Name=\"Odd\",Shape=Round)", "Name=Unwrapped"},
                      GEngineIni);
    UBoxComponent* Box = SpawnWith<UBoxComponent>(FVector(1000, 0, 0));
    Box->SetBoxExtent(FVector(50, 50, 50));
    FHitResult Hit;

    // Ghost answers every channel with Overlap by default, and a single blocking trace reports
    // blocking hits only.
    Box->SetCollisionProfileName(FName("Ghost"));
    EXPECT_FALSE(Trace(Hit, FVector(0, 0, 0), FVector(3000, 0, 0))) << "overlaps do not block";
    Box->SetCollisionProfileName(FName("Castle"));
    EXPECT_EQ(Box->GetCollisionProfileName(), FName("Castle"));
    ASSERT_TRUE(Trace(Hit, FVector(0, 0, 0), FVector(3000, 0, 0))) << "missing keys block, query and physics";
    EXPECT_EQ(Hit.GetComponent(), Box);
    // Castle is still in force when the loop starts. If one of these names reset or disabled the
    // collision, the ray would pass through the box and the trace would return false.
    for (const char* Skipped : {"Odd", "Unwrapped", "Nowhere"})
    {
        Box->SetCollisionProfileName(FName(Skipped));
        EXPECT_TRUE(Trace(Hit, FVector(0, 0, 0), FVector(3000, 0, 0))) << Skipped << ": the collision stays as it was";
    }
    // GConfig is global, so the section is emptied to keep these profiles out of later tests.
    GConfig->EmptySection("/Script/Engine.CollisionProfile", GEngineIni);
}

TEST_F(MediaWorld, TracesStartingInsideAShapeSaySo)
{
    // The box keeps its default extent, which has to reach beyond X = 10 for the trace to start
    // inside it.
    UBoxComponent* Box = SpawnWith<UBoxComponent>(FVector(0, 0, 0));
    FHitResult Hit;
    ASSERT_TRUE(Trace(Hit, FVector(10, 0, 0), FVector(500, 0, 0)));
    EXPECT_TRUE(Hit.bStartPenetrating);
    EXPECT_FALSE(Hit.IsValidBlockingHit());
    EXPECT_EQ(Hit.Distance, 0.f);
    // A ray that starts inside has entered through no face, so the normal points back against the
    // trace: direction +X gives -X.
    ExpectNear(Hit.Normal, FVector(-1, 0, 0), 1e-4f);
    // Tracing the component directly must set the same flag as the trace through the world.
    ASSERT_TRUE(Box->LineTraceComponent(Hit, FVector(10, 0, 0), FVector(500, 0, 0), FCollisionQueryParams()));
    EXPECT_TRUE(Hit.bStartPenetrating);
}

TEST_F(MediaWorld, TransformedShapesAreTracedInTheirOwnSpace)
{
    // A box turned by 45 degrees about Z and stretched along its X axis.
    UBoxComponent* Box = SpawnWith<UBoxComponent>(FVector(0, 0, 0), FRotator(0, 45, 0));
    // The extent is a half size. Scaled by 2, the box reaches 100 * 2 = 200 units from its centre
    // along its own X axis, which the yaw turns towards (1, 1, 0).
    Box->SetBoxExtent(FVector(100, 10, 10));
    Box->SetWorldScale3D(FVector(2, 1, 1));
    FHitResult Hit;
    // Along the box's long axis: it ends 200 units out.
    const FVector Axis = FVector(1, 1, 0).GetSafeNormal();
    // The ray starts 1000 units out and meets the end face at 200, which leaves a distance of 800.
    ASSERT_TRUE(Box->LineTraceComponent(Hit, Axis * 1000.f, FVector::ZeroVector, FCollisionQueryParams()));
    EXPECT_NEAR(Hit.Distance, 800.f, 0.05f);
    ExpectNear(Hit.ImpactNormal, Axis, 1e-3f);
    // In the box's own frame (0, 300) lies about 212 units along the long axis and 212 across it.
    // Both are outside the half sizes of 200 and 10, so the vertical ray misses.
    EXPECT_FALSE(Box->LineTraceComponent(Hit, FVector(0, 300, 50), FVector(0, 300, -50), FCollisionQueryParams()));
}

TEST_F(MediaWorld, ProceduralMeshSectionsCollideOnlyWhenMadeWithCollision)
{
    // The component sits at Z = 50, so a vertex at local Z = 0 ends up at 50 in the world and one
    // at local 100 at 150.
    UProceduralMeshComponent* Mesh = SpawnWith<UProceduralMeshComponent>(FVector(0, 0, 50));
    const TArray<FVector> Square = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
    // The two triangles share the diagonal from corner 0 to corner 2. The point (20, 30) used
    // below falls into the second one, as its Y is greater than its X.
    const TArray<int32> Triangles = {0, 1, 2, 0, 2, 3};
    Mesh->CreateMeshSection(0, Square, Triangles, {}, {}, {}, {}, true);
    TArray<FVector> Raised = Square;
    for (FVector& V : Raised)
    {
        V.Z = 100.f;
    }
    // The last argument turns collision off. This section lies above the first one, so a ray from
    // above has to pass through it before it can hit.
    Mesh->CreateMeshSection(1, Raised, Triangles, {}, {}, {}, {}, false);
    EXPECT_EQ(Mesh->GetNumSections(), 2);

    FHitResult Hit;
    ASSERT_TRUE(Trace(Hit, FVector(20, 30, 1000), FVector(20, 30, -1000)));
    ExpectNear(Hit.Location, FVector(20, 30, 50));
    ExpectNear(Hit.ImpactNormal, FVector(0, 0, 1), 1e-4f);
    EXPECT_EQ(Hit.Item, 0);
    // The second argument asks for a complex trace, against the triangles themselves. It must find
    // the same surface as the simple trace above.
    FCollisionQueryParams Complex(FName("IsHovered"), true);
    ASSERT_TRUE(Mesh->LineTraceComponent(Hit, FVector(20, 30, 1000), FVector(20, 30, -1000), Complex));
    EXPECT_NEAR(Hit.Location.Z, 50.f, 1e-3f);
    // X = 500 is outside the square, which ends at 100.
    EXPECT_FALSE(Trace(Hit, FVector(500, 0, 1000), FVector(500, 0, -1000)));
    // Centre minus half size is the lower edge of the bounds, set by section 0 at Z = 50.
    EXPECT_NEAR(Mesh->Bounds.Origin.Z - Mesh->Bounds.BoxExtent.Z, 50.f, 1e-3f);

    // With section 0 gone the ray still crosses the raised section, which has no collision, so
    // nothing is hit.
    Mesh->ClearMeshSection(0);
    EXPECT_FALSE(Trace(Hit, FVector(20, 30, 1000), FVector(20, 30, -1000)));
    Mesh->ClearAllMeshSections();
    EXPECT_EQ(Mesh->GetNumSections(), 0);
}

TEST_F(MediaWorld, SplinesAnswerInWorldSpace)
{
    // The yaw of 90 degrees turns local +X into world +Y. A point at local (500, 0, 0) is
    // therefore at (100, 200 + 500, 0) in the world.
    USplineComponent* Spline = SpawnWith<USplineComponent>(FVector(100, 200, 0), FRotator(0, 90, 0));
    EXPECT_EQ(Spline->GetNumberOfSplinePoints(), 2); // the default spline
    // The false arguments put off the spline update while points are still being added. The last
    // AddSplinePoint leaves it on, and the length read below depends on that.
    Spline->ClearSplinePoints(false);
    Spline->AddSplinePoint(FVector(0, 0, 0), ESplineCoordinateSpace::Local, false);
    Spline->AddSplinePoint(FVector(1000, 0, 0), ESplineCoordinateSpace::Local, false);
    Spline->AddSplinePoint(FVector(2000, 0, 0), ESplineCoordinateSpace::Local);
    EXPECT_NEAR(Spline->GetSplineLength(), 2000.f, 0.01f);

    ExpectNear(Spline->GetLocationAtDistanceAlongSpline(500.f, ESplineCoordinateSpace::World), FVector(100, 700, 0));
    // Time runs from 0 to 1 over the whole spline, so 0.25 is 500 of the 2000 units. A time of 5
    // stops at the end, at Y = 200 + 2000.
    ExpectNear(Spline->GetLocationAtTime(0.25f, ESplineCoordinateSpace::World), FVector(100, 700, 0));
    ExpectNear(Spline->GetLocationAtTime(5.f, ESplineCoordinateSpace::World), FVector(100, 2200, 0)); // clamped
    ExpectNear(Spline->GetDirectionAtDistanceAlongSpline(500.f, ESplineCoordinateSpace::World), FVector(0, 1, 0), 1e-4f);
    EXPECT_NEAR(Spline->GetRotationAtDistanceAlongSpline(500.f, ESplineCoordinateSpace::World).Yaw, 90.f, 1e-3f);
    // With the spline running along world +Y, the right-hand side is world -X.
    ExpectNear(Spline->GetRightVectorAtDistanceAlongSpline(500.f, ESplineCoordinateSpace::World), FVector(-1, 0, 0), 1e-4f);
    ExpectNear(Spline->GetLocationAtSplinePoint(1, ESplineCoordinateSpace::World), FVector(100, 1200, 0));
    EXPECT_NEAR(Spline->GetDistanceAlongSplineAtSplinePoint(2), 2000.f, 0.01f);

    // The point is 300 units to the side and 900 - 200 = 700 units along the spline. Points are
    // 1000 units apart, so the input key is 0.7.
    const float Key = Spline->FindInputKeyClosestToWorldLocation(FVector(400, 900, 0));
    EXPECT_NEAR(Key, 0.7f, 1e-3f);
    ExpectNear(Spline->FindLocationClosestToWorldLocation(FVector(400, 900, 0), ESplineCoordinateSpace::World),
               FVector(100, 900, 0));

    // The last point moves straight above the middle one. The straight lines between the points
    // still add up to 2000, but the curve bends around the corner and becomes longer.
    Spline->SetLocationAtSplinePoint(2, FVector(100, 1200, 1000), ESplineCoordinateSpace::World);
    EXPECT_GT(Spline->GetSplineLength(), 2000.f);
    // Closing the loop adds a segment from the last point back to the first: 2 + 1 = 3.
    Spline->SetClosedLoop(true);
    EXPECT_EQ(Spline->GetNumberOfSplineSegments(), 3);
}

TEST_F(MediaWorld, TheSpringArmsSocketIsAtTheEndOfTheArm)
{
    // The arm extends backwards from its facing direction. Pitched to look straight down, it
    // therefore points up, and its end is at Z = 1000. Asking for no socket gives the arm's own
    // origin.
    USpringArmComponent* Arm = SpawnWith<USpringArmComponent>(FVector(0, 0, 0), FRotator(-90, 0, 0));
    Arm->TargetArmLength = 1000.f;
    ExpectNear(Arm->GetSocketTransform(USpringArmComponent::SocketName).GetLocation(), FVector(0, 0, 1000));
    ExpectNear(Arm->GetSocketTransform(NAME_None).GetLocation(), FVector(0, 0, 0));
    // The offset is applied in the arm's rotated frame. At a pitch of -90 degrees local up is
    // world +X, so 50 units of Z appear as X = 50.
    Arm->SocketOffset = FVector(0, 0, 50);
    ExpectNear(Arm->GetSocketTransform(USpringArmComponent::SocketName).GetLocation(), FVector(50, 0, 1000));
    EXPECT_TRUE(Arm->DoesSocketExist(USpringArmComponent::SocketName));

    // A camera on the socket follows the arm's length from the next tick on.
    Arm->SocketOffset = FVector::ZeroVector;
    UCameraComponent* OnSocket = NewObject<UCameraComponent>(Arm->GetOwner());
    OnSocket->SetupAttachment(Arm, USpringArmComponent::SocketName);
    OnSocket->RegisterComponent();
    Frame();
    ExpectNear(OnSocket->GetComponentLocation(), FVector(0, 0, 1000));
    Arm->TargetArmLength = 500.f;
    Frame();
    ExpectNear(OnSocket->GetComponentLocation(), FVector(0, 0, 500));
    // This camera must go first, otherwise the view calculation below would find it instead of the
    // next one.
    OnSocket->DestroyComponent();

    // An actor's view is its first active camera.
    UCameraComponent* Camera = NewObject<UCameraComponent>(Arm->GetOwner());
    // Without a socket name the camera sits at the arm's origin, not at its end, so the view
    // location is (0, 0, 0) although the arm is 500 units long.
    Camera->SetupAttachment(Arm);
    Camera->RegisterComponent();
    Camera->FieldOfView = 70.f;
    FMinimalViewInfo View;
    APlayerCameraManager::CalcActorView(Arm->GetOwner(), 0.f, View);
    ExpectNear(View.Location, FVector(0, 0, 0));
    EXPECT_NEAR(View.Rotation.Pitch, -90.f, 1e-3f);
    EXPECT_EQ(View.FOV, 70.f);
    Camera->Deactivate();
    // The last argument is the field of view to fall back on when no active camera supplies one.
    APlayerCameraManager::CalcActorView(Arm->GetOwner(), 0.f, View, 80.f);
    EXPECT_EQ(View.FOV, 80.f); // no active camera: the actor's own view
}

TEST_F(MediaWorld, ProjectionGoesThroughTheControllersView)
{
    USceneComponent* Root = SpawnWith<USceneComponent>(FVector(300, 400, 2000), FRotator(-90, 0, 0));
    UCameraComponent* Camera = NewObject<UCameraComponent>(Root->GetOwner());
    Camera->SetupAttachment(Root);
    Camera->RegisterComponent();
    APlayerController* Controller = UGameplayStatics::GetPlayerController(World(), 0);
    ASSERT_NE(Controller, nullptr);
    // A second call for the same controller returns the existing manager, so it can be called
    // freely without creating duplicates.
    APlayerCameraManager* Manager = APlayerCameraManager::FindOrSpawn(Controller);
    ASSERT_NE(Manager, nullptr);
    EXPECT_EQ(APlayerCameraManager::FindOrSpawn(Controller), Manager);
    Controller->SetViewTarget(Root->GetOwner());
    // The frame runs before the first projection so that the new view target is in effect.
    Frame();

    const FIntPoint Viewport(1920, 1080);
    FVector Origin, Direction;
    // (960, 540) is the centre of the viewport, so the ray is the camera's viewing direction,
    // straight down. Projecting a point directly below the camera leads back to the same pixel.
    ASSERT_TRUE(APlayerCameraManager::DeprojectScreenPositionToWorld(Controller, Viewport, 960.f, 540.f, Origin, Direction));
    ExpectNear(Direction, FVector(0, 0, -1), 1e-4f);
    EXPECT_NEAR(Origin.X, 300.f, 0.05f);
    EXPECT_NEAR(Origin.Y, 400.f, 0.05f);
    FVector2D Screen;
    ASSERT_TRUE(APlayerCameraManager::ProjectWorldLocationToScreen(Controller, Viewport, FVector(300, 400, 0), Screen));
    EXPECT_NEAR(Screen.X, 960.f, 0.05f);
    EXPECT_NEAR(Screen.Y, 540.f, 0.05f);
    // A point behind the camera is not on the screen.
    EXPECT_FALSE(APlayerCameraManager::ProjectWorldLocationToScreen(Controller, Viewport, FVector(300, 400, 5000), Screen));

    // The controller looks through the same view into the display's viewport.
    FDisplayDevice::Get().Reset();
    FDisplayDevice::Get().SetWindow(FIntPoint(800, 600), EWindowMode::Windowed);
    ASSERT_TRUE(Controller->ProjectWorldLocationToScreen(FVector(300, 400, 0), Screen));
    EXPECT_NEAR(Screen.X, 400.f, 0.05f);
    EXPECT_NEAR(Screen.Y, 300.f, 0.05f);
    ASSERT_TRUE(Controller->DeprojectScreenPositionToWorld(400.f, 300.f, Origin, Direction));
    ExpectNear(Direction, FVector(0, 0, -1), 1e-4f);
    // The static helper has to agree with the controller's own method, so its results are compared
    // with those just obtained.
    FVector StaticsOrigin, StaticsDirection;
    ASSERT_TRUE(UGameplayStatics::DeprojectScreenToWorld(Controller, FVector2D(400.f, 300.f), StaticsOrigin, StaticsDirection));
    ExpectNear(StaticsOrigin, Origin, 1e-3f);
    ExpectNear(StaticsDirection, Direction, 1e-5f);
    FDisplayDevice::Get().Reset();

    // Without a local player there is no viewport to look into.
    APlayerController* Unowned = Spawn<APlayerController>();
    ASSERT_NE(Unowned, nullptr);
    Unowned->SetViewTarget(Root->GetOwner());
    EXPECT_FALSE(Unowned->ProjectWorldLocationToScreen(FVector(300, 400, 0), Screen));
    EXPECT_FALSE(Unowned->DeprojectScreenPositionToWorld(400.f, 300.f, Origin, Direction));
    // Direction still held the earlier result, so this shows that a failed call overwrites it with
    // zero.
    EXPECT_EQ(Direction, FVector::ZeroVector);
    EXPECT_FALSE(UGameplayStatics::DeprojectScreenToWorld(nullptr, FVector2D(400.f, 300.f), Origin, Direction));
}

TEST_F(MediaWorld, ViewTargetBlendsMoveTheViewAlongTheCurve)
{
    USpringArmComponent* From = SpawnWith<USpringArmComponent>(FVector(0, 0, 0));
    USpringArmComponent* To = SpawnWith<USpringArmComponent>(FVector(1000, 0, 0));
    for (USpringArmComponent* Arm : {From, To})
    {
        // A zero length puts the arm's end at the actor too, so each view lies exactly at X = 0 or
        // X = 1000.
        Arm->TargetArmLength = 0.f;
        UCameraComponent* Camera = NewObject<UCameraComponent>(Arm->GetOwner());
        Camera->SetupAttachment(Arm);
        Camera->FieldOfView = Arm == To ? 60.f : 90.f;
        Camera->RegisterComponent();
    }
    APlayerController* Controller = UGameplayStatics::GetPlayerController(World(), 0);
    APlayerCameraManager* Manager = APlayerCameraManager::FindOrSpawn(Controller);
    // The cut to the first actor comes before the blend, which needs a view to start from.
    Controller->SetViewTarget(From->GetOwner());
    Controller->SetViewTargetWithBlend(To->GetOwner(), 2.f, VTBlend_Linear);
    // Half a second of a two second linear blend is a quarter of the way: X = 250 and a field of
    // view of 90 - 0.25 * 30 = 82.5. UpdateCamera with 0 refreshes the view without advancing
    // time.
    Frame(0.5f);
    Manager->UpdateCamera(0.f);
    EXPECT_NEAR(Manager->GetCameraLocation().X, 250.f, 1.f);
    EXPECT_NEAR(Manager->GetFOVAngle(), 82.5f, 0.1f);
    // The total of 2.5 seconds is past the blend's end; the view has to rest on the target and not
    // overshoot it.
    Frame(2.f);
    Manager->UpdateCamera(0.f);
    EXPECT_NEAR(Manager->GetCameraLocation().X, 1000.f, 1e-2f);
    EXPECT_EQ(Controller->GetViewTarget(), To->GetOwner());
}

TEST_F(MediaWorld, CollectionValuesBelongToTheWorld)
{
    UMaterialParameterCollection* Collection = NewObject<UMaterialParameterCollection>();
    Collection->ScalarParameters.Add({FName("RoadAlpha"), 0.f});
    // The value goes into the world's instance of the collection. The default in the collection
    // stays 0, which the level change below brings back to light.
    UKismetMaterialLibrary::SetScalarParameterValue(World(), Collection, FName("RoadAlpha"), 0.8f);
    EXPECT_EQ(UKismetMaterialLibrary::GetScalarParameterValue(World(), Collection, FName("RoadAlpha")), 0.8f);
    UMaterialParameterCollectionInstance* Instance = World()->GetParameterCollectionInstance(Collection);
    ASSERT_NE(Instance, nullptr);
    EXPECT_EQ(World()->GetParameterCollectionInstance(Collection), Instance);
    EXPECT_EQ(UMaterialParameterCollectionInstance::FindOrCreate(World(), Collection), Instance);
    EXPECT_EQ(World()->GetParameterCollectionInstance(nullptr), nullptr);
    // Setting an undeclared name adds nothing, and reading it gives 0.
    UKismetMaterialLibrary::SetScalarParameterValue(World(), Collection, FName("Missing"), 1.f);
    EXPECT_EQ(UKismetMaterialLibrary::GetScalarParameterValue(World(), Collection, FName("Missing")), 0.f);

    // A new level starts from the collection's defaults.
    Collection->AddToRoot();
    ChangeLevel();
    EXPECT_EQ(UKismetMaterialLibrary::GetScalarParameterValue(World(), Collection, FName("RoadAlpha")), 0.f);
    Collection->RemoveFromRoot();
}

TEST_F(MediaWorld, TwoDimensionalSoundsAndLevelTransitions)
{
    // Starting from an empty device makes the count of active components below exact.
    FAudioDevice::Get().Reset();
    USoundCue* Music = NewObject<USoundCue>();
    // A looping sound does not end by itself, so one that has stopped was stopped by the level
    // change.
    Music->bLooping = true;
    // The first flag makes the sound outlive its level. Its outer is then the game instance, which
    // stays when a world is torn down.
    UAudioComponent* Persistent = FAudioStatics::SpawnSound2D(World(), Music, 0.7f, 1.f, 0.f, true, false);
    UAudioComponent* Local = FAudioStatics::SpawnSound2D(World(), Music);
    ASSERT_NE(Persistent, nullptr);
    ASSERT_NE(Local, nullptr);
    EXPECT_TRUE(Persistent->IsPlaying());
    EXPECT_EQ(Persistent->VolumeMultiplier, 0.7f);
    EXPECT_FALSE(Persistent->bAllowSpatialization);
    EXPECT_EQ(Persistent->GetOuter(), World()->GetGameInstance());
    EXPECT_EQ(Local->GetWorld(), World());
    EXPECT_EQ(FAudioStatics::SpawnSound2D(World(), nullptr), nullptr);

    // The component may be destroyed along with its world, so it is watched through a weak
    // pointer. Destroyed and merely stopped are both accepted.
    const TWeakObjectPtr<UAudioComponent> LocalLeft(Local);
    ChangeLevel();
    EXPECT_TRUE(Persistent->IsPlaying());
    EXPECT_FALSE(LocalLeft.IsValid() && LocalLeft->IsPlaying());
    EXPECT_EQ(FAudioDevice::Get().NumActiveComponents(), 1);
    FAudioDevice::Get().Reset();
}

TEST(MediaWorldMaterial, CollectionInstancesKnowOnlyDeclaredParameters)
{
    UMaterialParameterCollection* Collection = NewObject<UMaterialParameterCollection>();
    Collection->ScalarParameters.Add({FName("RoadAlpha"), 0.25f});
    Collection->VectorParameters.Add({FName("SelectedPosition"), FLinearColor(0.f, 0.f, 0.f, 0.f)});
    UMaterialParameterCollectionInstance* Instance = NewObject<UMaterialParameterCollectionInstance>();
    // Linking the collection by hand replaces the world lookup, so this test runs without the
    // fixture.
    Instance->Collection = Collection;

    // Starts from a value that is not declared anywhere, so a getter that writes nothing is
    // noticed.
    float Value = -1.f;
    ASSERT_TRUE(Instance->GetScalarParameterValue(FName("RoadAlpha"), Value));
    EXPECT_EQ(Value, 0.25f);
    EXPECT_TRUE(Instance->SetScalarParameterValue(FName("RoadAlpha"), 0.75f));
    ASSERT_TRUE(Instance->GetScalarParameterValue(FName("RoadAlpha"), Value));
    EXPECT_EQ(Value, 0.75f);
    // Names the collection does not declare are refused for writing as well as reading.
    EXPECT_FALSE(Instance->SetScalarParameterValue(FName("RoadSelect"), 1.f));
    EXPECT_FALSE(Instance->GetScalarParameterValue(FName("RoadSelect"), Value));
    EXPECT_TRUE(Instance->SetVectorParameterValue(FName("SelectedPosition"), FLinearColor(1.f, 2.f, 3.f, 1.f)));
    FLinearColor Color;
    ASSERT_TRUE(Instance->GetVectorParameterValue(FName("SelectedPosition"), Color));
    EXPECT_EQ(Color, FLinearColor(1.f, 2.f, 3.f, 1.f));
    EXPECT_FALSE(Instance->SetVectorParameterValue(FName("RoadAlpha"), Color)); // a scalar, not a vector

    // Instances belong to a world, so without one there is nothing to find or create.
    EXPECT_EQ(UMaterialParameterCollectionInstance::FindOrCreate(nullptr, Collection), nullptr);
}
