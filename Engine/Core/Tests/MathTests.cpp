/*
 * Fixes the numeric conventions of the math types: conversion to integers, wrapping,
 * interpolation, rotations, transforms, colours and boxes, plus text that reads back to the same
 * value. Degenerate input such as NaN, a zero divisor or a zero-length vector has a defined
 * result, and the tests state it. Results that pass through trigonometry are compared with a
 * tolerance.
 */
#include "Math/Box.h"
#include "Math/Box2D.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/MathUtility.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr float Inf = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();

// One input with the result expected from each of the four conversions.
struct FConversionCase
{
    float Input;
    int32 Trunc;
    int32 Floor;
    int32 Ceil;
    int32 Round;
};
} // namespace

TEST(MathConversions, FloatToIntIsDefinedForEveryInput)
{
    // Rounding is floor(x + 0.5), so halves go up: 2.5 gives 3 and -2.5 gives -2. 2147483648 is
    // the first float above MAX_int32, and -2147483904 the first below MIN_int32, because floats
    // are 256 apart there. Values out of range, infinities and NaN all give MIN_int32, so that
    // result alone does not tell a failed conversion from a real -2147483648.
    const FConversionCase Cases[] = {
        {0.f, 0, 0, 0, 0},
        {2.5f, 2, 2, 3, 3},
        {-2.5f, -2, -3, -2, -2},
        {-0.4f, 0, -1, 0, 0},
        {0.49999997f, 0, 0, 1, 1}, // floor(x + 0.5f) in float rounds up
        {1.e9f, 1000000000, 1000000000, 1000000000, 1000000000},
        {-2147483648.f, MIN_int32, MIN_int32, MIN_int32, MIN_int32},
        {2147483648.f, MIN_int32, MIN_int32, MIN_int32, MIN_int32},
        {-2147483904.f, MIN_int32, MIN_int32, MIN_int32, MIN_int32},
        {3.e38f, MIN_int32, MIN_int32, MIN_int32, MIN_int32},
        {Inf, MIN_int32, MIN_int32, MIN_int32, MIN_int32},
        {-Inf, MIN_int32, MIN_int32, MIN_int32, MIN_int32},
        {NaN, MIN_int32, MIN_int32, MIN_int32, MIN_int32},
    };
    for (const FConversionCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Input);
        EXPECT_EQ(FMath::TruncToInt(Case.Input), Case.Trunc);
        EXPECT_EQ(FMath::FloorToInt(Case.Input), Case.Floor);
        EXPECT_EQ(FMath::CeilToInt(Case.Input), Case.Ceil);
        EXPECT_EQ(FMath::RoundToInt(Case.Input), Case.Round);
    }
    // Doubles reach the top of the range exactly.
    EXPECT_EQ(FMath::TruncToInt(2147483647.0), MAX_int32);
    // The input is above MAX_int32 but its truncated value is not, so the range applies to the
    // result of the truncation.
    EXPECT_EQ(FMath::TruncToInt(2147483647.9), MAX_int32);
    EXPECT_EQ(FMath::TruncToInt(2147483648.0), MIN_int32);
    // The floor is -2147483649, one below the range, so this is the out-of-range result.
    EXPECT_EQ(FMath::FloorToInt(-2147483648.5), MIN_int32);
    EXPECT_EQ(FMath::TruncToInt(static_cast<double>(NaN)), MIN_int32);
}

TEST(MathConversions, RoundingModes)
{
    // The two modes part only at ties: away from zero takes 2.5 to 3, to even takes 2.5 to 2 and
    // 3.5 to 4.
    EXPECT_EQ(FMath::RoundHalfFromZero(2.5f), 3.f);
    EXPECT_EQ(FMath::RoundHalfFromZero(-2.5f), -3.f);
    EXPECT_EQ(FMath::RoundHalfToEven(2.5f), 2.f);
    EXPECT_EQ(FMath::RoundHalfToEven(3.5f), 4.f);
    EXPECT_EQ(FMath::TruncToFloat(-1.7f), -1.f);
    EXPECT_EQ(FMath::FloorToFloat(-1.2f), -2.f);
}

TEST(MathUtility, ClampLerpAndSign)
{
    EXPECT_EQ(FMath::Clamp(5, 0, 3), 3);
    EXPECT_EQ(FMath::Clamp(-5, 0, 3), 0);
    EXPECT_EQ(FMath::Clamp(2.f, 0.f, 3.f), 2.f);
    EXPECT_FLOAT_EQ(FMath::Lerp(2.f, 4.f, 0.25f), 2.5f);
    EXPECT_EQ(FMath::Sign(-3.f), -1.f);
    EXPECT_EQ(FMath::Sign(0), 0);
    EXPECT_EQ(FMath::Square(-3), 9);
    // 1e-9 is far below the spacing of floats near 1, about 1.2e-7, so both arguments are the same
    // number.
    EXPECT_TRUE(FMath::IsNearlyEqual(1.f, 1.f + 1e-9f));
    EXPECT_FALSE(FMath::IsNearlyZero(1e-3f));
}

TEST(MathUtility, FmodGuardsAgainstZeroDivisor)
{
    EXPECT_FLOAT_EQ(FMath::Fmod(7.5f, 2.f), 1.5f);
    // The remainder takes the sign of the dividend: -7.5 = -3 * 2 - 1.5.
    EXPECT_FLOAT_EQ(FMath::Fmod(-7.5f, 2.f), -1.5f);
    // std::fmod would return NaN for this divisor.
    EXPECT_EQ(FMath::Fmod(3.f, 0.f), 0.f);
}

TEST(MathUtility, WrapMatchesStepwiseWrapping)
{
    EXPECT_FLOAT_EQ(FMath::Wrap(370.f, -180.f, 180.f), 10.f);
    EXPECT_FLOAT_EQ(FMath::Wrap(-190.f, -180.f, 180.f), 170.f);
    // Both ends belong to the range, and a value that lands on one stays there: 540 - 360 stops at
    // 180, and -540 + 360 stops at -180. A plain modulo would merge the two ends.
    EXPECT_FLOAT_EQ(FMath::Wrap(180.f, -180.f, 180.f), 180.f);
    EXPECT_FLOAT_EQ(FMath::Wrap(540.f, -180.f, 180.f), 180.f);
    EXPECT_FLOAT_EQ(FMath::Wrap(-540.f, -180.f, 180.f), -180.f);
    // The period is the upper end minus the lower, here 10, for integers too: 12 - 10 = 2 and -1 +
    // 10 = 9.
    EXPECT_EQ(FMath::Wrap(12, 0, 10), 2);
    EXPECT_EQ(FMath::Wrap(-1, 0, 10), 9);
    // Huge values finish instead of looping forever; an empty range gives its lower end.
    EXPECT_TRUE(FMath::IsWithinInclusive(FMath::Wrap(1.e30f, 0.f, 360.f), 0.f, 360.f));
    EXPECT_EQ(FMath::Wrap(5.f, 1.f, 1.f), 1.f);
}

TEST(MathUtility, InterpolationStepsTowardTarget)
{
    // The step is the distance times delta time times speed: 10 * 0.1 * 5 = 5.
    EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 0.1f, 5.f), 5.f);
    EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 1.f, 5.f), 10.f); // alpha clamps to 1
    // A speed of zero jumps straight to the target; it does not hold the current value.
    EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 0.1f, 0.f), 10.f);
    const FVector V = FMath::VInterpTo(FVector(0, 0, 0), FVector(100, 0, 0), 0.1f, 3.f);
    EXPECT_TRUE(V.Equals(FVector(30, 0, 0)));
    // Here the step does not depend on the distance: 0.5 * 4 = 2.
    EXPECT_FLOAT_EQ(FMath::FInterpConstantTo(0.f, 10.f, 0.5f, 4.f), 2.f);
}

TEST(MathVector, Products)
{
    const FVector A(1, 2, 3), B(4, 5, 6);
    // "|" is the dot product, 4 + 10 + 18 = 32, and "^" the cross product, whose X is 2 * 6 - 3 *
    // 5 = -3. Both operators bind more loosely than == and +, so mixed expressions need
    // parentheses.
    EXPECT_FLOAT_EQ(A | B, 32.f);
    EXPECT_EQ(A ^ B, FVector(-3, 6, -3));
    EXPECT_FLOAT_EQ(FVector(3, 4, 0).Size(), 5.f);
    // The height difference of 20 is ignored, which leaves the 3-4-5 triangle.
    EXPECT_FLOAT_EQ(FVector::Dist2D(FVector(0, 0, 10), FVector(3, 4, -10)), 5.f);
    EXPECT_EQ(FVector(0, 0, 0).GetSafeNormal(), FVector::ZeroVector);
    EXPECT_TRUE(FVector(0, 3, 0).GetSafeNormal().Equals(FVector(0, 1, 0)));
}

TEST(MathVector, TextRoundTrip)
{
    const FVector V(1.5f, -2.25f, 3.f);
    EXPECT_EQ(V.ToString(), FString("X=1.500 Y=-2.250 Z=3.000"));
    FVector Read;
    ASSERT_TRUE(Read.InitFromString(V.ToString()));
    // The text keeps three decimals. These values fit into them and so read back exactly; finer
    // ones would not.
    EXPECT_EQ(Read, V);
    FVector Untouched(7, 7, 7);
    // Z is missing, so the read fails, and a failed read must not leave the vector half filled.
    EXPECT_FALSE(Untouched.InitFromString("X=1 Y=2"));
    EXPECT_EQ(Untouched, FVector(7, 7, 7));

    FVector2D V2;
    ASSERT_TRUE(V2.InitFromString("X=4.000 Y=5.500"));
    EXPECT_EQ(V2, FVector2D(4.f, 5.5f));
    FIntPoint P;
    ASSERT_TRUE(P.InitFromString(FIntPoint(-3, 8).ToString()));
    EXPECT_EQ(P, FIntPoint(-3, 8));
}

TEST(MathRotation, RotatorQuatRoundTrip)
{
    // The order is pitch, yaw, roll. The pitches stay short of 90 degrees, where yaw and roll turn
    // about the same axis and could not be recovered separately.
    const FRotator Cases[] = {{0, 0, 0}, {30, 45, 60}, {-10, 170, -90}, {89, -120, 10}};
    for (const FRotator& R : Cases)
    {
        SCOPED_TRACE(*R.ToString());
        const FQuat Q = R.Quaternion();
        EXPECT_NEAR(Q.Size(), 1.f, 1e-5f);
        EXPECT_TRUE(Q.Rotator().Equals(R, 1e-3f));
        // X is the forward axis, so turning it must give the rotator's own direction.
        EXPECT_TRUE(Q.RotateVector(FVector(1, 0, 0)).Equals(R.Vector(), 1e-5f));
    }
    EXPECT_TRUE(FRotator(0, 90, 0).RotateVector(FVector(1, 0, 0)).Equals(FVector(0, 1, 0), 1e-5f));
    EXPECT_TRUE(FVector(0, 0, 5).Rotation().Equals(FRotator(90, 0, 0)));
}

TEST(MathRotation, NormalizeAxis)
{
    // NormalizeAxis keeps angles within a half turn of zero and leaves 180 positive, while
    // ClampAxis gives the positive form, so -30 becomes 330.
    EXPECT_FLOAT_EQ(FRotator::NormalizeAxis(270.f), -90.f);
    EXPECT_FLOAT_EQ(FRotator::NormalizeAxis(-190.f), 170.f);
    EXPECT_FLOAT_EQ(FRotator::NormalizeAxis(180.f), 180.f);
    EXPECT_FLOAT_EQ(FRotator::ClampAxis(-30.f), 330.f);
}

TEST(MathRotation, SlerpHalfwayAndShortestArc)
{
    const FQuat A = FRotator(0, 0, 0).Quaternion();
    const FQuat B = FRotator(0, 90, 0).Quaternion();
    EXPECT_TRUE(FQuat::Slerp(A, B, 0.5f).Rotator().Equals(FRotator(0, 45, 0), 1e-3f));
    // -B is the same rotation; the result must not take the long way.
    EXPECT_TRUE(FQuat::Slerp(A, B * -1.f, 0.5f).Rotator().Equals(FRotator(0, 45, 0), 1e-3f));
    EXPECT_EQ(FQuat(0, 0, 0, 0).GetNormalized(), FQuat::Identity);
}

TEST(MathTransform, ComposesScaleRotationTranslation)
{
    const FTransform T(FRotator(0, 90, 0), FVector(10, 0, 0), FVector(2, 2, 2));
    const FVector P = T.TransformPosition(FVector(1, 0, 0));
    // Scale comes first, then rotation, then translation: (1,0,0) becomes (2,0,0), then (0,2,0),
    // then (10,2,0).
    EXPECT_TRUE(P.Equals(FVector(10, 2, 0), 1e-4f));
    EXPECT_TRUE(T.InverseTransformPosition(P).Equals(FVector(1, 0, 0), 1e-4f));
    // The left operand is applied first. The other way round, the 5 would be scaled as well and Z
    // would come out as 10.
    const FTransform Moved = T * FTransform(FVector(0, 0, 5));
    EXPECT_TRUE(Moved.TransformPosition(FVector(1, 0, 0)).Equals(FVector(10, 2, 5), 1e-4f));
    // A zero scale maps the axis to zero instead of producing infinities.
    const FTransform Flat(FQuat::Identity, FVector::ZeroVector, FVector(1, 0, 1));
    EXPECT_FALSE(Flat.InverseTransformPosition(FVector(1, 1, 1)).ContainsNaN());
}

TEST(MathColor, ConversionsAndText)
{
    EXPECT_EQ(FLinearColor(1, 1, 1, 1).ToFColor(true), FColor(255, 255, 255, 255));
    // Without the sRGB curve 0.5 * 255 = 127.5 is cut to 127, and 2 and -1 are clamped to 255 and
    // 0.
    EXPECT_EQ(FLinearColor(0.5f, 0, 2.f, -1.f).ToFColor(false), FColor(127, 0, 255, 0));
    EXPECT_EQ(FLinearColor(NaN, 0, 0, 1).ToFColor(true).R, 0);
    const FColor C(200, 100, 50, 255);
    EXPECT_EQ(FLinearColor(C).ToFColor(true), C);
    EXPECT_EQ(C.ToHex(), FString("C86432FF"));
    // Six digits carry no alpha, so it is taken as 255.
    EXPECT_EQ(FColor::FromHex("#C86432"), C);
    EXPECT_EQ(FColor::FromHex("zz"), FColor::Black);
    FLinearColor Read;
    ASSERT_TRUE(Read.InitFromString(FLinearColor(0.25f, 0.5f, 0.75f, 1.f).ToString()));
    EXPECT_TRUE(Read.Equals(FLinearColor(0.25f, 0.5f, 0.75f, 1.f)));
    // Alpha sits in the top byte here, whereas ToHex writes it last.
    EXPECT_EQ(C.ToPackedARGB(), 0xFFC86432u);
}

TEST(MathBox, GrowsFromInvalid)
{
    FBox Box;
    EXPECT_FALSE(Box.IsValid);
    Box += FVector(1, 2, 3);
    Box += FVector(-1, 5, 0);
    EXPECT_TRUE(Box.IsValid);
    // Y is 2 and not 0: the first point replaces the bounds of an invalid box, so the origin does
    // not get in.
    EXPECT_EQ(Box.Min, FVector(-1, 2, 0));
    EXPECT_EQ(Box.Max, FVector(1, 5, 3));
    EXPECT_TRUE(Box.IsInside(FVector(0, 3, 1)));
    // The point lies on the face at X = 1, which only IsInsideOrOn counts.
    EXPECT_FALSE(Box.IsInside(FVector(1, 3, 1)));
    EXPECT_TRUE(Box.IsInsideOrOn(FVector(1, 3, 1)));
    // The boxes overlap in Y and Z, but a gap in X is enough to keep them apart.
    EXPECT_FALSE(Box.Intersect(FBox(FVector(2, 2, 2), FVector(3, 3, 3))));

    FBox2D Box2(FVector2D(0, 0), FVector2D(4, 2));
    EXPECT_EQ(Box2.GetCenter(), FVector2D(2, 1));
    // Each axis is clamped by itself: 10 to 4, -3 to 0.
    EXPECT_EQ(Box2.GetClosestPointTo(FVector2D(10, -3)), FVector2D(4, 0));
}
