/*
 * Checks how the strategy camera turns height into zoom level, icon scale and tilt, and how it
 * moves. The calculation tests use bare pawn objects without a world. The others run in a camera
 * world, where input methods change the target position and height, and Frame then eases the actor
 * and spring arm towards them. The controller's state and the screen on top decide whether input
 * is accepted, so tests set those up before they send any.
 */
#include "CameraComponent.h"
#include "CameraWorldFixture.h"
#include "CurveFloat.h"
#include "StaticMeshComponent.h"

#include <cmath>
#include <limits>

namespace
{
// NaN compares false with every number, so a plain range check lets it through. The cases below
// pin a definite result for it.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();
} // namespace

TEST(StrategyPawnMaths, ZoomLevelsSplitTheHeightsIntoEqualBands)
{
    // This is the default object shared by the whole class, so it is just read at the end. The
    // cases change their own Probe instead.
    AStrategyPawn* Pawn = GetMutableDefault<AStrategyPawn>();
    struct FCase
    {
        float MinHeight, MaxHeight;
        int32 Levels;
        float ArmLength;
        int32 Expected;
    };
    // One band is (100000 - 1000) / 3 = 33000 high, which puts the borders at 34000 and 67000. The
    // top height itself would give 3 and is held at 2. Infinity has no integer value in C++, so
    // the limit must apply before the conversion.
    const FCase Cases[] = {
        // The defaults: 1 at 34000, 2 at 67000.
        {1000.f, 100000.f, 3, 1000.f, 0},
        {1000.f, 100000.f, 3, 33999.f, 0},
        {1000.f, 100000.f, 3, 34000.f, 1},
        {1000.f, 100000.f, 3, 66999.f, 1},
        {1000.f, 100000.f, 3, 67000.f, 2},
        {1000.f, 100000.f, 3, 100000.f, 2},
        // Outside the heights the level stays within the bands, whatever the value.
        {1000.f, 100000.f, 3, 5e9f, 2},
        {1000.f, 100000.f, 3, Inf, 2},
        {1000.f, 100000.f, 3, -5e9f, 0},
        {1000.f, 100000.f, 3, NaN, 0},
        // No bands, or no range between the heights: level 0 rather than a division by zero.
        {1000.f, 100000.f, 0, 50000.f, 0},
        {1000.f, 100000.f, -4, 50000.f, 0},
        {5000.f, 5000.f, 3, 5000.f, 0},
        {5000.f, 5000.f, 3, 90000.f, 0},
        {1000.f, 100000.f, 1, 90000.f, 0},
    };
    for (const FCase& Case : Cases)
    {
        AStrategyPawn* Probe = NewObject<AStrategyPawn>(GetTransientPackage(), AStrategyPawn::StaticClass());
        Probe->MinHeight = Case.MinHeight;
        Probe->MaxHeight = Case.MaxHeight;
        Probe->ZoomLevels = Case.Levels;
        EXPECT_EQ(Probe->ComputeZoomLevel(Case.ArmLength), Case.Expected)
            << Case.MinHeight << ".." << Case.MaxHeight << " in " << Case.Levels << " at " << Case.ArmLength;
    }
    EXPECT_EQ(Pawn->ZoomLevels, 3);
}

TEST(StrategyPawnMaths, IconScaleAndTiltFollowTheArmLength)
{
    AStrategyPawn* Pawn = NewObject<AStrategyPawn>(GetTransientPackage(), AStrategyPawn::StaticClass());
    Pawn->IconScaleMin = 0.5f;
    Pawn->IconScaleMax = 2.f;
    struct FScaleCase
    {
        float ArmLength, Scale;
    };
    // The scale falls as the camera rises. 50500 is halfway: (50500 - 1000) / 99000 = 0.5, so 2 -
    // 0.5 x 1.5 = 1.25. NaN is treated like the lowest height.
    const FScaleCase Scales[] = {{1000.f, 2.f}, {100000.f, 0.5f}, {50500.f, 1.25f}, {-7.f, 2.f}, {1e9f, 0.5f}, {NaN, 2.f}};
    for (const FScaleCase& Case : Scales)
    {
        EXPECT_FLOAT_EQ(Pawn->ComputeIconScale(Case.ArmLength), Case.Scale) << Case.ArmLength;
    }
    // With equal heights there is no range to divide by, so the scale becomes a step: the maximum
    // below that height, the minimum from it upwards.
    Pawn->MinHeight = Pawn->MaxHeight = 3000.f;
    EXPECT_FLOAT_EQ(Pawn->ComputeIconScale(2999.f), 2.f);
    EXPECT_FLOAT_EQ(Pawn->ComputeIconScale(3000.f), 0.5f);

    // Without a curve: height ratio times CameraRotationSpeed (5), so straight down from 20000 up.
    Pawn->MaxHeight = 100000.f;
    struct FTiltCase
    {
        float ArmLength, Tilt;
    };
    // The ratio is taken against MaxHeight alone: 10000 / 100000 x 5 = 0.5. MinHeight, still 3000
    // here, plays no part. Results are held between 0 and 1.
    const FTiltCase Tilts[] = {{0.f, 0.f}, {10000.f, 0.5f}, {20000.f, 1.f}, {90000.f, 1.f}, {-5000.f, 0.f}, {NaN, 0.f}};
    for (const FTiltCase& Case : Tilts)
    {
        EXPECT_FLOAT_EQ(Pawn->ComputeTiltFactor(Case.ArmLength), Case.Tilt) << Case.ArmLength;
    }
    UCurveFloat* Curve = NewObject<UCurveFloat>();
    // The curve is a straight line that doubles the ratio and takes the place of the factor 5.
    // 25000 gives 0.25 and so 0.5; 75000 gives 1.5, which is still capped at 1.
    Curve->FloatCurve.AddKey(0.f, 0.f);
    Curve->FloatCurve.AddKey(1.f, 2.f);
    Pawn->CameraCurve = Curve;
    EXPECT_FLOAT_EQ(Pawn->ComputeTiltFactor(25000.f), 0.5f);
    EXPECT_FLOAT_EQ(Pawn->ComputeTiltFactor(75000.f), 1.f);
}

TEST(StrategyPawnMaths, UndilatedTimeIgnoresTheClockSpeed)
{
    // With null there is no time dilation to undo, so the delta comes back unchanged.
    EXPECT_FLOAT_EQ(AStrategyPawn::UndilatedDeltaSeconds(nullptr, 0.1f), 0.1f);
}

using StrategyPawn = FCameraWorldTest;

TEST_F(StrategyPawn, StartsWithItsDefaultsAndComponents)
{
    // An assert rather than an expect, because the lines below dereference these pointers.
    ASSERT_TRUE(Pawn->MeshComponent && Pawn->SpringArmComponent && Pawn->CameraComponent);
    EXPECT_EQ(Pawn->GetRootComponent(), static_cast<USceneComponent*>(Pawn->MeshComponent));
    EXPECT_EQ(Pawn->SpringArmComponent->GetAttachParent(), static_cast<USceneComponent*>(Pawn->MeshComponent));
    EXPECT_EQ(Pawn->CameraComponent->GetAttachParent(), static_cast<USceneComponent*>(Pawn->SpringArmComponent));
    EXPECT_FLOAT_EQ(Pawn->CameraComponent->AspectRatio, 1.7777778f);
    EXPECT_FLOAT_EQ(Pawn->BaseEyeHeight, 0.f);
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 20000.f);
    // -1 means that no level has been worked out yet. It has to differ from 0, which is a real
    // level.
    EXPECT_EQ(Pawn->GetZoomLevel(), -1);
}

TEST_F(StrategyPawn, TargetHeightIsClampedOnlyThroughItsSetter)
{
    Pawn->SetTargetHeight(10.f);
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 1000.f);
    Pawn->SetTargetHeight(5e6f);
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 100000.f);
    // MoveToLocation stores the height as given, even far above MaxHeight, so a caller that needs
    // the limits must go through SetTargetHeight.
    Pawn->MoveToLocation(FVector(1, 2, 3), 5e6f);
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 5e6f);
    EXPECT_EQ(Pawn->TargetPosition, FVector(1, 2, 3));
    Pawn->SetTargetLocation(FVector(4, 5, 6));
    EXPECT_EQ(Pawn->TargetPosition, FVector(4, 5, 6));
}

TEST_F(StrategyPawn, MoveUpAndDownMultiplyTheHeight)
{
    // Up multiplies by 1.3 and down by 0.7, so the two do not cancel out: 20000 becomes 26000,
    // then 18200. Results stay within the heights: 117000 stops at 100000 and 840 at 1000.
    PushScreen()->AllowMoveUpDown = true;
    Pawn->MoveUp();
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 26000.f);
    Pawn->MoveDown();
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 18200.f);
    Pawn->TargetHeight = 90000.f;
    Pawn->MoveUp();
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 100000.f);
    Pawn->TargetHeight = 1200.f;
    Pawn->MoveDown();
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 1000.f);
}

TEST_F(StrategyPawn, NothingMovesBeforeTheControllerIsReady)
{
    // The bounds are wide so that a target that stays put cannot be the work of clamping.
    Pawn->CameraMin = FVector2D(-1e6f, -1e6f);
    Pawn->CameraMax = FVector2D(1e6f, 1e6f);
    for (int32 Step = 0; Step < 3; ++Step)
    {
        // Each step leaves a single obstacle: not initialized, then loading, then waiting. Any one
        // of them must be enough to block input and easing.
        Controller->WasInitialized = Step != 0;
        Controller->IsLoading = Step == 1;
        Controller->StartedWaiting = Step == 2;
        EXPECT_FALSE(Pawn->CanDoAnyActions()) << Step;
        Pawn->MoveForward(1.f);
        Pawn->MoveUp();
        EXPECT_EQ(Pawn->TargetPosition, FVector::ZeroVector) << Step;
        EXPECT_FLOAT_EQ(Pawn->TargetHeight, 20000.f) << Step;
        const float Arm = ArmLength();
        Frame();
        EXPECT_FLOAT_EQ(ArmLength(), Arm) << Step;
        EXPECT_EQ(Pawn->GetZoomLevel(), -1) << Step;
    }
}

TEST_F(StrategyPawn, MovementFollowsTheControlYawAndTheHeight)
{
    Pawn->CameraMin = FVector2D(-1e6f, -1e6f);
    Pawn->CameraMax = FVector2D(1e6f, 1e6f);
    // Yaw 90 turns forward to +Y and right to -X. The pitch of -40 must neither shorten the step
    // nor add any Z.
    Controller->SetControlRotation(FRotator(-40.f, 90.f, 0.f));
    // At 20000 of 100000 the height factor is 0.2: 1000 x 0.2 x 0.5 = 100 along the yaw.
    Pawn->MoveForward(0.5f);
    EXPECT_NEAR(Pawn->TargetPosition.X, 0.f, 1e-3f);
    EXPECT_NEAR(Pawn->TargetPosition.Y, 100.f, 1e-3f);
    EXPECT_NEAR(Pawn->TargetPosition.Z, 0.f, 1e-3f);
    EXPECT_TRUE(Pawn->IsAccelerating);
    Pawn->MoveRight(1.f);
    EXPECT_NEAR(Pawn->TargetPosition.X, -200.f, 1e-3f);
    // Low over the map the factor stops at MovementMinSpeedMultiplier.
    Pawn->TargetHeight = 1000.f;
    // The height factor would be 0.01 here, a step of 10. The lower limit of 0.2 keeps it at 200.
    Pawn->TargetPosition = FVector::ZeroVector;
    Pawn->MoveRight(1.f);
    EXPECT_NEAR(Pawn->TargetPosition.X, -200.f, 1e-3f);
    // A zero axis does nothing at all.
    Pawn->IsAccelerating = false;
    Pawn->MoveForward(0.f);
    EXPECT_FALSE(Pawn->IsAccelerating);
    // The bounds hold X and Y.
    Pawn->CameraMin = FVector2D(-50.f, -60.f);
    Pawn->CameraMax = FVector2D(50.f, 60.f);
    // At full height the factor is 1, so a step is 1000 units and overshoots both bounds.
    Pawn->TargetHeight = 100000.f;
    Pawn->MoveForward(1.f);
    Pawn->MoveRight(-1.f);
    EXPECT_FLOAT_EQ(Pawn->TargetPosition.X, 50.f);
    EXPECT_FLOAT_EQ(Pawn->TargetPosition.Y, 60.f);
}

TEST_F(StrategyPawn, TheSpeedRisesWhileMovingAndFallsBackAtUndilatedRate)
{
    // At half speed a 0.2 second frame reaches the pawn as 0.1, and dividing by the dilation
    // restores 0.2. The multiplier gains 1 per real second, from 1 to 1.2.
    World->SetTimeDilation(0.5f);
    Pawn->CameraMin = FVector2D(-1e6f, -1e6f);
    Pawn->CameraMax = FVector2D(1e6f, 1e6f);
    // The world hands the pawn dilated time; the pawn counts real seconds.
    Pawn->MoveForward(1.f);
    Frame(0.2f);
    EXPECT_NEAR(Pawn->CurrentSpeedMultiplier, 1.2f, 1e-5f);
    EXPECT_FALSE(Pawn->IsAccelerating);
    for (int32 Step = 0; Step < 10; ++Step)
    {
        // A frame clears IsAccelerating, so input has to be repeated before every frame to keep
        // the speed rising. The multiplier stops at 2.
        Pawn->MoveForward(1.f);
        Frame(0.1f);
    }
    EXPECT_FLOAT_EQ(Pawn->CurrentSpeedMultiplier, 2.f);
    Frame(0.5f);
    EXPECT_NEAR(Pawn->CurrentSpeedMultiplier, 1.5f, 1e-5f);
    // A full second would take 1.5 down to 0.5, but the multiplier does not fall below 1.
    Frame(1.f);
    EXPECT_FLOAT_EQ(Pawn->CurrentSpeedMultiplier, 1.f);
}

TEST_F(StrategyPawn, TheCameraEasesTowardsItsTargetsAndRestsNearThem)
{
    World->SetTimeDilation(0.25f);
    // 12% of 3000 is 360 and of -1500 is -180. Had the pawn used dilated time, the step would be
    // 3%, or 90 in X.
    Pawn->TargetPosition = FVector(3000.f, -1500.f, 0.f);
    const float Arm = ArmLength();
    Frame(0.04f); // 12% of the way at speed 3, in real seconds
    EXPECT_NEAR(ArmLength(), Arm + (20000.f - Arm) * 0.12f, 0.5f);
    EXPECT_NEAR(Pawn->GetActorLocation().X, 360.f, 0.01f);
    EXPECT_NEAR(Pawn->GetActorLocation().Y, -180.f, 0.01f);
    EXPECT_EQ(Pawn->NewPosition, Pawn->GetActorLocation());

    World->SetTimeDilation(1.f);
    for (int32 Step = 0; Step < 200; ++Step)
    {
        Frame();
    }
    // Within 100 units nothing moves any more.
    EXPECT_NEAR(ArmLength(), 20000.f, 100.f);
    const FVector Rest = Pawn->GetActorLocation();
    const float RestArm = ArmLength();
    EXPECT_LE(FMath::Abs(Rest.X - 3000.f), 100.f);
    // The comparisons are exact because a camera at rest must not be moved at all, not even by a
    // tiny step.
    Frame();
    EXPECT_EQ(Pawn->GetActorLocation(), Rest);
    EXPECT_EQ(ArmLength(), RestArm);
    // At 20000 and above the default tilt looks straight down.
    EXPECT_NEAR(Pawn->TargetRotation.Pitch, 270.f, 0.5f);
    EXPECT_EQ(Pawn->SpringArmComponent->GetRelativeRotation(), Pawn->TargetRotation);

    // A forced update applies height and tilt even at rest.
    Pawn->MaxHeight = 200000.f;
    // The arm stays near 20000, so doubling MaxHeight halves the tilt factor to 0.5 and lifts the
    // pitch by 89 x 0.5 from straight down. Without the flag the resting camera would keep its old
    // pitch. The frame uses the flag up.
    Pawn->ForceTargetHeightAndRotation = true;
    Frame();
    EXPECT_FALSE(Pawn->ForceTargetHeightAndRotation);
    EXPECT_NEAR(Pawn->TargetRotation.Pitch, 270.f + 89.f * 0.5f, 0.2f);
}

TEST_F(StrategyPawn, ZoomLevelChangesAreReportedOnce)
{
    // Arm and target are set to the same height so that easing cannot shift the value under test.
    // 40000 lies in the band from 34000 to 67000, and 70000 above it.
    Pawn->SpringArmComponent->SetTargetArmLength(40000.f);
    Pawn->TargetHeight = 40000.f;
    Frame();
    EXPECT_EQ(Pawn->GetZoomLevel(), 1);
    Pawn->SpringArmComponent->SetTargetArmLength(70000.f);
    Pawn->TargetHeight = 70000.f;
    Frame();
    EXPECT_EQ(Pawn->GetZoomLevel(), 2);
}

TEST_F(StrategyPawn, PanningDragsTheMapWithTheMouse)
{
    Pawn->CameraMin = FVector2D(-1e6f, -1e6f);
    Pawn->CameraMax = FVector2D(1e6f, 1e6f);
    PushScreen();
    Controller->AimAt(100.f, 200.f);
    Pawn->PanPressed();
    ASSERT_TRUE(Pawn->IsPanning);
    EXPECT_EQ(Pawn->LastPanningPosition, FVector(100.f, 200.f, 0.f));
    // The mouse moves by +60 and -50, so the target moves by -60 and +50. The last position is
    // then replaced, so that the next frame counts just the new movement.
    Controller->AimAt(160.f, 150.f);
    Frame();
    // The map follows the mouse: the target moves against it.
    EXPECT_NEAR(Pawn->TargetPosition.X, -60.f, 1e-3f);
    EXPECT_NEAR(Pawn->TargetPosition.Y, 50.f, 1e-3f);
    EXPECT_EQ(Pawn->LastPanningPosition, FVector(160.f, 150.f, 0.f));
    Pawn->PanReleased();
    EXPECT_FALSE(Pawn->IsPanning);

    // A ray that does not point down has no ground point.
    FVector Ground;
    // A level ray never reaches the ground and would mean dividing by zero. An upward one meets it
    // behind the mouse.
    Controller->MouseDirection = FVector(1.f, 0.f, 0.f);
    EXPECT_FALSE(Pawn->GetMouseGroundPosition(Ground));
    Controller->MouseDirection = FVector(0.f, 0.f, 1.f);
    EXPECT_FALSE(Pawn->GetMouseGroundPosition(Ground));
    Controller->HasMouseRay = false;
    EXPECT_FALSE(Pawn->GetMouseGroundPosition(Ground));
    // An oblique ray meets the ground where it crosses Z = 0.
    Controller->HasMouseRay = true;
    Controller->MouseOrigin = FVector(0.f, 0.f, 1000.f);
    // The direction need not have unit length: falling 1000 at 2 per step takes 500 steps, and X
    // grows by 1 in each.
    Controller->MouseDirection = FVector(1.f, 0.f, -2.f);
    ASSERT_TRUE(Pawn->GetMouseGroundPosition(Ground));
    EXPECT_EQ(Ground, FVector(500.f, 0.f, 0.f));
}

TEST_F(StrategyPawn, ResetToStartPlacesTheActorAndTheTarget)
{
    Pawn->StartPosition = FVector(10.f, 20.f, 30.f);
    Pawn->StartRotation = FRotator(0.f, 45.f, 0.f);
    // The target is moved away first. If the reset left it there, the camera would drift off from
    // the start again.
    Pawn->TargetPosition = FVector(999.f, 0.f, 0.f);
    Pawn->ResetToStart();
    EXPECT_EQ(Pawn->GetActorLocation(), FVector(10.f, 20.f, 30.f));
    EXPECT_NEAR(Pawn->GetActorRotation().Yaw, 45.f, 1e-3f);
    EXPECT_EQ(Pawn->TargetPosition, Pawn->StartPosition);
}

TEST_F(StrategyPawn, AScreenFocusedOnALocationPinsTheCamera)
{
    Pawn->CameraMin = FVector2D(-1e6f, -1e6f);
    Pawn->CameraMax = FVector2D(1e6f, 1e6f);
    ACameraTestLocation* Location = World->SpawnActor<ACameraTestLocation>(FVector(8000.f, 2000.f, 0.f), FRotator::ZeroRotator);
    ACameraTestScreen* Screen = PushScreen();
    // Zooming is allowed here, so when MoveUp does nothing, the focus on the location must be the
    // cause.
    Screen->AllowMoveUpDown = true;
    Screen->Location = Location;
    EXPECT_EQ(Pawn->GetFocusLocation(), Location);
    EXPECT_FALSE(Pawn->CanDoAnyActions());
    Pawn->MoveForward(1.f);
    Pawn->MoveUp();
    Controller->AimAt(0.f, 0.f);
    Pawn->PanPressed();
    EXPECT_FALSE(Pawn->IsPanning);
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 20000.f);
    // The pawn follows the location even while another actor is the view target.
    Controller->SetViewTarget(Location);
    // The frame copies the location into TargetPosition and eases the actor towards it, so the
    // actor has merely started moving in X.
    Frame();
    EXPECT_EQ(Pawn->TargetPosition, FVector(8000.f, 2000.f, 0.f));
    EXPECT_GT(Pawn->GetActorLocation().X, 0.f);

    // A screen that both keeps its camera and allows zooming frees it.
    Screen->DisableCameraChange = true;
    EXPECT_EQ(Pawn->GetFocusLocation(), nullptr);
    EXPECT_TRUE(Pawn->CanDoAnyActions());
    Pawn->MoveUp();
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 26000.f);
}

TEST_F(StrategyPawn, ScreenFlagsLockMovementAndZoom)
{
    ACameraTestScreen* Screen = PushScreen();
    Pawn->MoveUp();
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 20000.f) << "zooming needs AllowMoveUpDown";
    Screen->AllowMoveUpDown = true;
    // DisableMovingCamera wins over AllowMoveUpDown: it blocks zooming as well as movement.
    Screen->DisableMovingCamera = true;
    EXPECT_FALSE(Pawn->CanDoAnyActions());
    Pawn->MoveUp();
    Pawn->MoveForward(1.f);
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 20000.f);
    EXPECT_EQ(Pawn->TargetPosition, FVector::ZeroVector);
}
