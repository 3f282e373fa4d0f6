/*
 * Checks camera maths in two parts: how one view blends into another, and how world points map to
 * screen pixels and back. The blend tests cover the alpha curves and then the mixing of location,
 * rotation and field of view. The projection tests build an FViewProjection from a view and a
 * viewport size, then compare pixels worked out by hand. Expected values assume X forward, Y
 * right, Z up, and screen Y growing downwards.
 */
#include "CameraTypes.h"
#include "ViewProjection.h"

#include <gtest/gtest.h>

TEST(MediaCamera, ViewTargetBlendCurves)
{
    struct FCase
    {
        EViewTargetBlendFunction Function;
        float Exp;
        float Time;
        float Alpha;
    };
    // Cubic is 3t^2 - 2t^3, so 0.25 gives 0.1875 - 0.03125 = 0.15625. EaseOut takes the root,
    // 0.25^(1/2) = 0.5, and EaseInOut joins two half curves: 0.5 * 0.5^2 = 0.125 at 0.25. An
    // exponent of 0 falls back to linear, and times outside 0..1 are clamped.
    const FCase Cases[] = {
        {VTBlend_Linear, 2.f, 0.25f, 0.25f},      {VTBlend_Cubic, 2.f, 0.25f, 0.15625f},
        {VTBlend_Cubic, 2.f, 0.5f, 0.5f},         {VTBlend_EaseIn, 2.f, 0.5f, 0.25f},
        {VTBlend_EaseIn, 3.f, 0.5f, 0.125f},      {VTBlend_EaseOut, 2.f, 0.25f, 0.5f},
        {VTBlend_EaseInOut, 2.f, 0.25f, 0.125f},  {VTBlend_EaseInOut, 2.f, 0.75f, 0.875f},
        {VTBlend_EaseInOut, 3.f, 0.5f, 0.5f},     {VTBlend_EaseIn, 0.f, 0.3f, 0.3f},
        {VTBlend_Linear, 2.f, -1.f, 0.f},         {VTBlend_EaseOut, 2.f, 4.f, 1.f},
    };
    for (const FCase& Case : Cases)
    {
        FViewTargetTransitionParams Params;
        Params.BlendFunction = Case.Function;
        Params.BlendExp = Case.Exp;
        EXPECT_NEAR(Params.GetBlendAlpha(Case.Time), Case.Alpha, 1e-6f) << int(Case.Function) << " at " << Case.Time;
        EXPECT_NEAR(Params.GetBlendAlpha(0.f), 0.f, 1e-6f);
        EXPECT_NEAR(Params.GetBlendAlpha(1.f), 1.f, 1e-6f);
    }
}

TEST(MediaCamera, BlendingViewsTakesTheShortWayRound)
{
    FMinimalViewInfo A;
    A.Rotation = FRotator(0, 170, 0);
    A.FOV = 90.f;
    FMinimalViewInfo B;
    B.Location = FVector(100, 0, 0);
    B.Rotation = FRotator(0, -170, 0);
    B.FOV = 60.f;
    // The result is written into A. From 170 to -170 the short way is 20 degrees through 180, so
    // halfway is 180; averaging the raw numbers would give 0 and face backwards.
    A.BlendViewInfo(B, 0.5f);
    EXPECT_NEAR(A.Location.X, 50.f, 1e-4f);
    EXPECT_NEAR(FRotator::NormalizeAxis(A.Rotation.Yaw), 180.f, 1e-3f);
    EXPECT_NEAR(A.FOV, 75.f, 1e-4f);
}

TEST(MediaCamera, ProjectionAndDeprojectionAreInverse)
{
    FMinimalViewInfo View;
    View.Location = FVector(100, -200, 5000);
    View.Rotation = FRotator(-60, 30, 0);
    View.FOV = 90.f;
    const FViewProjection Projection(View, FIntPoint(1920, 1080));

    FVector Origin, Direction;
    // The pixel (960, 540) is the middle of the viewport, so its ray must run along the view's
    // forward vector.
    ASSERT_TRUE(Projection.DeprojectScreenToWorld(FVector2D(960, 540), Origin, Direction));
    EXPECT_NEAR((Direction - View.Rotation.Vector()).Size(), 0.f, 1e-4f);

    const FVector2D Screens[] = {{0, 0}, {1919, 1079}, {300, 800}, {960, 540}};
    for (const FVector2D& Screen : Screens)
    {
        ASSERT_TRUE(Projection.DeprojectScreenToWorld(Screen, Origin, Direction));
        EXPECT_NEAR(Direction.Size(), 1.f, 1e-5f);
        FVector2D Back;
        // A point 3000 units along the ray must land on the pixel the ray came from, within a
        // twentieth of a pixel.
        ASSERT_TRUE(Projection.ProjectWorldToScreen(Origin + Direction * 3000.f, Back));
        EXPECT_NEAR(Back.X, Screen.X, 0.05f);
        EXPECT_NEAR(Back.Y, Screen.Y, 0.05f);
    }
}

TEST(MediaCamera, ProjectionPlacesPointsOnTheScreen)
{
    FMinimalViewInfo View; // at the origin looking along +X
    View.FOV = 90.f;
    const FViewProjection Projection(View, FIntPoint(800, 400));
    FVector2D Screen;
    ASSERT_TRUE(Projection.ProjectWorldToScreen(FVector(100, 100, 0), Screen)); // right edge at 45 degrees
    EXPECT_NEAR(Screen.X, 800.f, 1e-3f);
    EXPECT_NEAR(Screen.Y, 200.f, 1e-3f);
    ASSERT_TRUE(Projection.ProjectWorldToScreen(FVector(100, 0, 50), Screen)); // up: the height is half the width
    EXPECT_NEAR(Screen.Y, 0.f, 1e-3f);
    // A point behind the camera has no place on the screen, so the call reports false.
    EXPECT_FALSE(Projection.ProjectWorldToScreen(FVector(-10, 0, 0), Screen));
    // A viewport with a zero side is refused in both directions.
    EXPECT_FALSE(FViewProjection(View, FIntPoint(0, 0)).ProjectWorldToScreen(FVector(100, 0, 0), Screen));
    FVector Origin, Direction;
    EXPECT_FALSE(FViewProjection(View, FIntPoint(0, 10)).DeprojectScreenToWorld(FVector2D(0, 0), Origin, Direction));
}

TEST(MediaCamera, ConstrainedAspectRatioLetterboxesTheView)
{
    FMinimalViewInfo View;
    View.FOV = 90.f;
    View.AspectRatio = 2.f;
    View.bConstrainAspectRatio = true;
    const FViewProjection Projection(View, FIntPoint(1000, 1000)); // view is 1000 x 500, bars of 250
    FVector2D Screen;
    ASSERT_TRUE(Projection.ProjectWorldToScreen(FVector(100, 0, 50), Screen));
    EXPECT_NEAR(Screen.Y, 250.f, 1e-3f);
    // The view occupies rows 250 to 750. Left by 100 at depth 100 is its left edge, and down by 50
    // is half of that, its bottom edge at 750.
    ASSERT_TRUE(Projection.ProjectWorldToScreen(FVector(100, -100, -50), Screen));
    EXPECT_NEAR(Screen.X, 0.f, 1e-3f);
    EXPECT_NEAR(Screen.Y, 750.f, 1e-3f);
}
