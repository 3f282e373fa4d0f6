/*
 * Checks how the blending camera carries the view from one actor to another. The maths tests feed
 * its static functions tables of values; the others start a blend on the controller, advance it
 * with Frame or UpdateBlend, and read the camera and the pawn. UpdateBlend returns true on the
 * update that ends the blend, when the target becomes the pending view target and the pawn gets
 * its old height back. With a fly-in, the blend's own time stands still until the pawn is near the
 * target.
 */
#include "CameraComponent.h"
#include "CameraWorldFixture.h"
#include "Strategy/BlendingCamera.h"

#include <cmath>

TEST(BlendingCameraMaths, FractionalPowerBlendsTheWholePowersAroundTheExponent)
{
    struct FCase
    {
        float A, B, Expected;
    };
    // A fraction blends linearly between two whole powers: 0.5 to the 1.5 lies halfway between 0.5
    // and 0.25, and 2 to the 2.25 is 4 + (8 − 4) × 0.25 = 5. The true power of the first would be
    // about 0.354, so a standard power function can't take its place.
    const FCase Cases[] = {
        {0.5f, 1.f, 0.5f},   {0.5f, 2.f, 0.25f},   {0.5f, 3.f, 0.125f}, {0.5f, 1.5f, 0.375f},
        // Below one the first power still counts once.
        {0.5f, 0.5f, 0.375f}, {0.5f, 0.f, 0.5f},   {0.5f, -3.f, 0.5f},  {2.f, 2.25f, 5.f},
        {0.f, 2.f, 0.f},     {1.f, 7.5f, 1.f},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_FLOAT_EQ(ABlendingCamera::FractionalPower(Case.A, Case.B), Case.Expected) << Case.A << "^" << Case.B;
    }
    // A huge or broken exponent neither loops nor gives a number out of range.
    EXPECT_FLOAT_EQ(ABlendingCamera::FractionalPower(0.5f, 1e30f), 0.f);
    EXPECT_FLOAT_EQ(ABlendingCamera::FractionalPower(0.5f, std::nanf("")), 0.5f);
}

TEST(BlendingCameraMaths, PositionShareEasesTowardsTheLowerEnd)
{
    struct FCase
    {
        float H, Exponent;
        bool Bezier, TargetIsHigher;
        float Expected;
    };
    // Without Bezier, 0.5 with exponent 2 gives 0.5 × 0.5 = 0.25 downwards and 1 − 0.25 = 0.75
    // upwards. With it the smooth step replaces the exponent: 0.25 gives 3 × 0.0625 − 2 × 0.015625
    // = 0.15625.
    const FCase Cases[] = {
        {0.25f, 1.f, false, false, 0.25f}, {0.25f, 1.f, false, true, 0.25f},
        // Down to a lower view the exponent eases in; up to a higher one it eases out.
        {0.5f, 2.f, false, false, 0.25f},  {0.5f, 2.f, false, true, 0.75f},
        {0.25f, 2.f, true, false, 0.15625f}, {0.5f, 3.f, true, true, 0.5f},
        {0.f, 2.f, false, true, 0.f},      {1.f, 2.f, false, false, 1.f},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_FLOAT_EQ(ABlendingCamera::PositionShare(Case.H, Case.Exponent, Case.Bezier, Case.TargetIsHigher), Case.Expected)
            << Case.H << " exp " << Case.Exponent << " bezier " << Case.Bezier << " higher " << Case.TargetIsHigher;
    }
    EXPECT_FLOAT_EQ(ABlendingCamera::SmoothStep(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ABlendingCamera::SmoothStep(1.f), 1.f);
}

TEST(BlendingCameraMaths, ABlendWithoutDurationEndsAfterTheFlyIn)
{
    // The share is time over duration, 0.5 / 2 = 0.25. A zero, negative or NaN duration counts as
    // finished and gives 1, but a zero one gives 0 while the last argument says the fly-in is
    // still running.
    EXPECT_FLOAT_EQ(ABlendingCamera::BlendShare(0.5f, 2.f, false), 0.25f);
    EXPECT_FLOAT_EQ(ABlendingCamera::BlendShare(0.f, 2.f, true), 0.f);
    EXPECT_FLOAT_EQ(ABlendingCamera::BlendShare(0.f, 0.f, false), 1.f);
    EXPECT_FLOAT_EQ(ABlendingCamera::BlendShare(0.f, 0.f, true), 0.f);
    EXPECT_FLOAT_EQ(ABlendingCamera::BlendShare(0.f, -1.f, false), 1.f);
    EXPECT_FLOAT_EQ(ABlendingCamera::BlendShare(0.f, std::nanf(""), false), 1.f);
}

class BlendingCamera : public FCameraWorldTest
{
protected:
    ACameraTestViewActor* View = nullptr;
    FVector PawnView;

    void SetUp() override
    {
        FCameraWorldTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the code below could use null pointers.
        if (HasFatalFailure())
        {
            return;
        }
        // A pawn at rest, so its view stays put while the tests blend away from it.
        Pawn->SpringArmComponent->SetTargetArmLength(Pawn->TargetHeight);
        Controller->SetViewTarget(Pawn);
        FQuat Rotation;
        Controller->GetActorViewPoint(Pawn, PawnView, Rotation);
        View = World->SpawnActor<ACameraTestViewActor>(FVector(4000.f, 0.f, 1000.f), FRotator(0.f, 90.f, 0.f));
        ASSERT_TRUE(View);
        View->CameraComponent->FieldOfView = 60.f;
    }
    // Null once the controller lets go of the camera, even while the actor still lives out its
    // life span.
    ABlendingCamera* Camera() const { return Controller->BlendingCamera.Get(); }
};

TEST_F(BlendingCamera, BlendsFromTheCurrentViewToTheTargetsAndHandsOver)
{
    Controller->StartBlending(View, 1.f, false);
    ABlendingCamera* Blend = Camera();
    ASSERT_TRUE(Blend);
    EXPECT_EQ(Controller->GetViewTarget(), Blend);
    EXPECT_EQ(Blend->Source.Get(), Pawn);
    EXPECT_EQ(Blend->GetActorLocation(), PawnView);
    // The share of the blend, at its start or end, in which the camera turns to or from a location
    // it looks at.
    EXPECT_FLOAT_EQ(Blend->BlendingCameraRotation, 0.1f);
    EXPECT_FLOAT_EQ(Blend->CameraBlendDistance, 3000.f);
    EXPECT_TRUE(Blend->IsInPosition);
    EXPECT_FLOAT_EQ(Blend->OldTargetHeight, 20000.f);

    Frame(0.25f);
    ASSERT_EQ(Camera(), Blend);
    EXPECT_FLOAT_EQ(Blend->Time, 0.25f);
    // A quarter of the time is a quarter of the straight way. The field of view follows the same
    // share from the pawn's 90 to 60: 90 − 30 × 0.25 = 82.5.
    const FVector Quarter = PawnView + (FVector(4000.f, 0.f, 1000.f) - PawnView) * 0.25f;
    EXPECT_NEAR((Blend->GetActorLocation() - Quarter).Size(), 0.f, 0.5f);
    EXPECT_NEAR(Blend->CameraComponent->FieldOfView, 82.5f, 1e-3f);

    // Content changed the height during the blend: the end gives the old one back.
    Pawn->TargetHeight = 5000.f;
    // 0.25 + 0.5 + 0.2 = 0.95 leaves the one-second blend running; the last 0.05 completes it.
    Frame(0.5f);
    Frame(0.2f);
    ASSERT_EQ(Camera(), Blend);
    Frame(0.05f);
    EXPECT_EQ(Camera(), nullptr);
    // The controller now blends from the camera to View over 0.1 seconds, so the camera must
    // outlive its own blend by that long.
    EXPECT_EQ(Controller->GetPendingViewTarget(), View);
    EXPECT_FLOAT_EQ(Controller->GetViewTargetBlendParams().BlendTime, 0.1f);
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 20000.f);
    // The camera stays while the view hands over, then goes.
    ASSERT_TRUE(IsValid(Blend));
    EXPECT_GT(Blend->GetLifeSpan(), 0.f);
    EXPECT_LE(Blend->GetLifeSpan(), 0.1f);
    Frame(0.1f);
    EXPECT_FALSE(IsValid(Blend));
}

TEST_F(BlendingCamera, StartingAgainOnlyRestartsForANewTarget)
{
    Controller->StartBlending(Pawn, 1.f, false);
    EXPECT_EQ(Camera(), nullptr) << "the pawn already is the view target";

    Controller->StartBlending(View, 1.f, false);
    ABlendingCamera* Blend = Camera();
    ASSERT_TRUE(Blend);
    Frame(0.5f);
    const FVector Halfway = Blend->GetActorLocation();
    // The target is the same, so the blend keeps its progress. Restarting would let repeated calls
    // hold it at its start.
    Controller->StartBlending(View, 3.f, true);
    EXPECT_FLOAT_EQ(Blend->Time, 0.5f) << "the running target is not started again";

    ACameraTestViewActor* Other = World->SpawnActor<ACameraTestViewActor>(FVector(0.f, 9000.f, 500.f), FRotator::ZeroRotator);
    // A new target reuses the camera and starts from the place it had reached, so the view doesn't
    // jump.
    Controller->StartBlending(Other, 2.f, true);
    EXPECT_EQ(Camera(), Blend);
    EXPECT_EQ(Blend->Target.Get(), Other);
    EXPECT_FLOAT_EQ(Blend->Time, 0.f);
    EXPECT_FLOAT_EQ(Blend->Duration, 2.f);
    EXPECT_FALSE(Blend->MoveToPosition) << "a restart has no fly-in";
    EXPECT_EQ(Blend->StartPosition, Halfway);

    Controller->DestroyBlendingCamera();
    EXPECT_EQ(Camera(), nullptr);
    EXPECT_FALSE(IsValid(Blend));
}

TEST_F(BlendingCamera, WithoutDurationItEndsAtTheFirstUpdate)
{
    Controller->StartBlending(View, 0.f, false);
    ABlendingCamera* Blend = Camera();
    ASSERT_TRUE(Blend);
    // Time and duration are both 0; dividing them would give NaN, which the check on the field of
    // view would show.
    EXPECT_TRUE(Blend->UpdateBlend(0.f));
    EXPECT_EQ(Controller->GetPendingViewTarget(), View);
    EXPECT_FALSE(std::isnan(Blend->CameraComponent->FieldOfView));
}

TEST_F(BlendingCamera, TheFlyInBringsThePawnNearTheTargetFirst)
{
    Controller->CameraBlendDistance = 1000.f;
    Pawn->TargetHeight = 80000.f;
    Controller->StartBlending(View, 0.f, true);
    ABlendingCamera* Blend = Camera();
    ASSERT_TRUE(Blend);
    EXPECT_FALSE(Blend->IsInPosition);
    EXPECT_FLOAT_EQ(Blend->OldTargetHeight, 80000.f);

    // Flying in: the pawn is sent to the target at no more than the middle height, the blend
    // time stands still and nothing turns into a division by zero.
    EXPECT_FALSE(Blend->UpdateBlend(0.5f));
    EXPECT_EQ(Pawn->TargetPosition, View->GetActorLocation());
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 50500.f);
    EXPECT_FLOAT_EQ(Blend->Time, 0.f);
    EXPECT_FALSE(std::isnan(Blend->CameraComponent->FieldOfView));
    EXPECT_FLOAT_EQ(Blend->CameraComponent->FieldOfView, 90.f);

    // 500 is within the CameraBlendDistance of 1000, so the pawn counts as arrived.
    Pawn->SetActorLocation(View->GetActorLocation() + FVector(500.f, 0.f, 0.f));
    EXPECT_FALSE(Blend->UpdateBlend(0.5f)) << "the update that ends the fly-in";
    EXPECT_TRUE(Blend->IsInPosition);
    EXPECT_TRUE(Blend->UpdateBlend(0.f)) << "the first update after the fly-in ends a blend without duration";
    EXPECT_FLOAT_EQ(Pawn->TargetHeight, 80000.f);
}

TEST_F(BlendingCamera, PostProcessBlendablesCrossFade)
{
    UObject* Shared = NewObject<UObject>();
    UObject* Incoming = NewObject<UObject>();
    UObject* Outgoing = NewObject<UObject>();
    Pawn->CameraComponent->PostProcessSettings.WeightedBlendables.Array = {{1.f, Shared}, {1.f, Outgoing}};
    View->CameraComponent->PostProcessSettings.WeightedBlendables.Array = {{1.f, Shared}, {1.f, Incoming}};
    Controller->StartBlending(View, 1.f, false);
    ABlendingCamera* Blend = Camera();
    ASSERT_TRUE(Blend);
    EXPECT_FALSE(Blend->UpdateBlend(0.5f));
    const TArray<FWeightedBlendable>& Blendables = Blend->CameraComponent->PostProcessSettings.WeightedBlendables.Array;
    ASSERT_EQ(Blendables.Num(), 3);
    // Shared is in both lists but appears once, weighing as much as the other two together: 0.5
    // against 0.25 and 0.25, which add up to 1.
    EXPECT_EQ(Blendables[0].Object, Shared);
    EXPECT_FLOAT_EQ(Blendables[0].Weight, 0.5f);
    EXPECT_EQ(Blendables[1].Object, Outgoing);
    EXPECT_FLOAT_EQ(Blendables[1].Weight, 0.25f);
    EXPECT_EQ(Blendables[2].Object, Incoming);
    EXPECT_FLOAT_EQ(Blendables[2].Weight, 0.25f);
}

TEST_F(BlendingCamera, TheBlendRunsOnUndilatedTime)
{
    World->SetTimeDilation(0.5f);
    Controller->StartBlending(View, 1.f, false);
    ABlendingCamera* Blend = Camera();
    ASSERT_TRUE(Blend);
    // The dilated world step is 0.125 seconds, but the blend advances by the full 0.25.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(Blend->Time, 0.25f);
}

namespace
{
FQuat LookFromTo(const FVector& From, const FVector& To)
{
    const FRotator Rotation = (To - From).GetSafeNormal().Rotation();
    return FRotator(Rotation.Pitch, Rotation.Yaw, 0.f).Quaternion();
}

float AngleBetween(const FQuat& A, const FQuat& B)
{
    // The angle in radians. Abs is needed because a quaternion and its negative are the same
    // rotation, and Min because rounding can lift the product above 1, where acos gives NaN.
    return 2.f * std::acos(FMath::Min(1.f, FMath::Abs(A.GetNormalized() | B.GetNormalized())));
}
} // namespace

TEST_F(BlendingCamera, BlendingToALocationLooksAtItFromTheFirstTenthOn)
{
    ACameraTestLocation* Location = World->SpawnActor<ACameraTestLocation>(FVector(5000.f, 3000.f, 0.f), FRotator(0.f, 30.f, 0.f));
    ASSERT_TRUE(Location);
    const FVector LookAt(5000.f, 3000.f, 500.f);
    Controller->StartBlending(Location, 1.f, false);
    ABlendingCamera* Blend = Camera();
    ASSERT_TRUE(Blend);
    const FQuat Start = Blend->StartRotation;

    // Halfway through the turn: between the start rotation and the look at the location.
    EXPECT_FALSE(Blend->UpdateBlend(0.05f));
    const FQuat Halfway = Blend->GetActorQuat();
    const FQuat Look = LookFromTo(Blend->GetActorLocation(), LookAt);
    EXPECT_GT(AngleBetween(Halfway, Start), 1e-3f);
    EXPECT_GT(AngleBetween(Halfway, Look), 1e-3f);
    // The turn's share is 0.05 / 0.1 = 0.5. The two checks above rule out that start and look
    // coincide, when this would hold without any turning.
    EXPECT_NEAR(AngleBetween(Halfway, FQuat::Slerp(Start, Look, 0.5f)), 0.f, 1e-3f);

    // Checks the blend at 0.1, 0.3, 0.5, 0.7 and 0.9, so it never ends in the loop. The comparison
    // with 0.1f is exact on the first pass, as Time still holds that literal.
    for (float Time = 0.1f; Time < 0.95f; Time += 0.2f)
    {
        EXPECT_FALSE(Blend->UpdateBlend(Time == 0.1f ? 0.05f : 0.2f));
        EXPECT_NEAR(AngleBetween(Blend->GetActorQuat(), LookFromTo(Blend->GetActorLocation(), LookAt)), 0.f, 1e-3f) << Blend->Time;
    }
}

TEST_F(BlendingCamera, BlendingAwayFromALocationKeepsLookingAtItUntilTheLastTenth)
{
    ACameraTestLocation* Location = World->SpawnActor<ACameraTestLocation>(FVector(5000.f, 3000.f, 0.f), FRotator::ZeroRotator);
    ASSERT_TRUE(Location);
    const FVector LookAt(5000.f, 3000.f, 500.f);
    // Must come before the blend starts, because the current view target becomes its Source.
    Controller->SetViewTarget(Location);
    Controller->StartBlending(Pawn, 1.f, false);
    ABlendingCamera* Blend = Camera();
    ASSERT_TRUE(Blend);
    EXPECT_EQ(Blend->Source.Get(), Location);
    EXPECT_FALSE(Blend->UpdateBlend(0.5f));
    EXPECT_NEAR(AngleBetween(Blend->GetActorQuat(), LookFromTo(Blend->GetActorLocation(), LookAt)), 0.f, 1e-3f);
    // In the last tenth it turns to the pawn's own view.
    EXPECT_FALSE(Blend->UpdateBlend(0.45f));
    FVector PawnLocation;
    FQuat PawnRotation;
    Controller->GetActorViewPoint(Pawn, PawnLocation, PawnRotation);
    // At 0.95 the last tenth is half over: (0.95 − 0.9) / 0.1 = 0.5.
    const FQuat Expected = FQuat::Slerp(PawnRotation, LookFromTo(Blend->GetActorLocation(), LookAt), 0.5f);
    EXPECT_NEAR(AngleBetween(Blend->GetActorQuat(), Expected), 0.f, 1e-3f);
}
