/*
 * Holds out-of-line parts of the float vectors and the integer point: shared constants,
 * normalising, clamping, conversion to angles, text round trips, hashing and interpolation. The
 * normalising methods compare the squared length with the tolerance before taking an inverse
 * square root, so near-zero input takes a separate path. The text parsers read the components into
 * locals first, so a failed parse leaves the object as it was.
 */
#include "Math/Vector.h"

#include "Math/IntPoint.h"
#include "Math/Rotator.h"
#include "Math/Vector2D.h"
#include "Misc/Parse.h"
#include "Templates/TypeHash.h"

const FVector FVector::ZeroVector(0.f, 0.f, 0.f);
const FVector FVector::OneVector(1.f, 1.f, 1.f);
const FVector FVector::UpVector(0.f, 0.f, 1.f);
const FVector FVector::ForwardVector(1.f, 0.f, 0.f);
const FVector FVector::RightVector(0.f, 1.f, 0.f);
const FVector2D FVector2D::ZeroVector(0.f, 0.f);
const FVector2D FVector2D::UnitVector(1.f, 1.f);
const FIntPoint FIntPoint::ZeroValue(0, 0);
const FIntPoint FIntPoint::NoneValue(INDEX_NONE, INDEX_NONE);

bool FVector::Normalize(float Tolerance)
{
    const float SquareSum = SizeSquared();
    // The tolerance applies to the squared length: 0.0001 rejects vectors no longer than 0.01. A
    // rejected vector is left unchanged, whereas GetSafeNormal returns zero for it.
    if (SquareSum > Tolerance)
    {
        *this *= FMath::InvSqrt(SquareSum);
        return true;
    }
    return false;
}

FVector FVector::GetSafeNormal(float Tolerance) const
{
    const float SquareSum = SizeSquared();
    // A vector of exactly unit length is returned as it is, with no rounding from another
    // multiplication.
    if (SquareSum == 1.f)
    {
        return *this;
    }
    if (SquareSum <= Tolerance)
    {
        return ZeroVector;
    }
    return *this * FMath::InvSqrt(SquareSum);
}

FVector FVector::GetSafeNormal2D(float Tolerance) const
{
    const float SquareSum = SizeSquared2D();
    if (SquareSum <= Tolerance)
    {
        return ZeroVector;
    }
    const float Scale = FMath::InvSqrt(SquareSum);
    // Z counts neither in the length nor in the result: (3, 4, 12) becomes (0.6, 0.8, 0).
    return {X * Scale, Y * Scale, 0.f};
}

FVector FVector::GetClampedToMaxSize(float MaxSize) const
{
    // This also catches negative limits, whose sign would be lost when the limit is squared below.
    if (MaxSize < KINDA_SMALL_NUMBER)
    {
        return ZeroVector;
    }
    const float SquareSum = SizeSquared();
    if (SquareSum > MaxSize * MaxSize)
    {
        // For (0, 6, 8) and a limit of 5, the squared length 100 exceeds 25, so the factor is 5 *
        // 0.1 = 0.5 and the result is (0, 3, 4).
        return *this * (MaxSize * FMath::InvSqrt(SquareSum));
    }
    return *this;
}

FRotator FVector::Rotation() const
{
    return ToOrientationRotator();
}

FRotator FVector::ToOrientationRotator() const
{
    FRotator Result;
    Result.Yaw = FMath::RadiansToDegrees(FMath::Atan2(Y, X));
    // Pitch is measured against the horizontal length, which is not negative, so it stays between
    // -90 and 90 degrees: (1, 0, 1) gives yaw 0 and pitch 45. A direction says nothing about roll,
    // hence the zero below.
    Result.Pitch = FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y)));
    Result.Roll = 0.f;
    return Result;
}

FString FVector::ToString() const
{
    // Uses the labels that InitFromString looks for, but only three decimals, so 0.12345 comes
    // back as 0.123.
    return FString::Printf("X=%3.3f Y=%3.3f Z=%3.3f", X, Y, Z);
}

bool FVector::InitFromString(const FString& Source)
{
    float NewX = 0.f, NewY = 0.f, NewZ = 0.f;
    if (FParse::Value(*Source, "X=", NewX) && FParse::Value(*Source, "Y=", NewY) && FParse::Value(*Source, "Z=", NewZ))
    {
        *this = FVector(NewX, NewY, NewZ);
        return true;
    }
    return false;
}

uint32 GetTypeHash(const FVector& Vector)
{
    return HashCombine(HashCombine(GetTypeHash(Vector.X), GetTypeHash(Vector.Y)), GetTypeHash(Vector.Z));
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
    // A speed of zero or less means no smoothing: the result jumps straight to the target.
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    const FVector Dist = Target - Current;
    // Snapping when close makes the motion end exactly on the target instead of approaching it in
    // ever smaller steps.
    if (Dist.SizeSquared() < KINDA_SMALL_NUMBER)
    {
        return Target;
    }
    // The cap at 1 prevents overshoot on long frames. A speed of 5 with a delta of 0.1 covers half
    // the remaining distance, and a delta above 0.2 lands on the target; a negative delta moves
    // nothing.
    const FVector DeltaMove = Dist * FMath::Clamp(DeltaTime * InterpSpeed, 0.f, 1.f);
    return Current + DeltaMove;
}

// Coordinates beyond 16,777,216 in magnitude may be rounded, since a float cannot hold every
// integer there.
FVector2D::FVector2D(const FIntPoint& Point) : X(static_cast<float>(Point.X)), Y(static_cast<float>(Point.Y)) {}

FVector2D FVector2D::GetSafeNormal(float Tolerance) const
{
    const float SquareSum = SizeSquared();
    if (SquareSum > Tolerance)
    {
        const float Scale = FMath::InvSqrt(SquareSum);
        return {X * Scale, Y * Scale};
    }
    return ZeroVector;
}

FIntPoint FVector2D::IntPoint() const
{
    // Rounds to the nearest integer instead of truncating, so 1.6 becomes 2.
    return FIntPoint(FMath::RoundToInt(X), FMath::RoundToInt(Y));
}

FString FVector2D::ToString() const
{
    return FString::Printf("X=%3.3f Y=%3.3f", X, Y);
}

bool FVector2D::InitFromString(const FString& Source)
{
    float NewX = 0.f, NewY = 0.f;
    if (FParse::Value(*Source, "X=", NewX) && FParse::Value(*Source, "Y=", NewY))
    {
        *this = FVector2D(NewX, NewY);
        return true;
    }
    return false;
}

FString FIntPoint::ToString() const
{
    return FString::Printf("X=%d Y=%d", X, Y);
}

bool FIntPoint::InitFromString(const FString& Source)
{
    int32 NewX = 0, NewY = 0;
    if (FParse::Value(*Source, "X=", NewX) && FParse::Value(*Source, "Y=", NewY))
    {
        *this = FIntPoint(NewX, NewY);
        return true;
    }
    return false;
}

uint32 GetTypeHash(const FIntPoint& Point)
{
    return HashCombine(GetTypeHash(Point.X), GetTypeHash(Point.Y));
}
