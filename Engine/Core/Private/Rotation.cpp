/*
 * Implements rotations as degree angles and as quaternions, and the transforms built on them.
 * FRotator rotates vectors and inverts by converting to FQuat, and FQuat converts back with a
 * separate case near straight up and down. The quaternion rotation formulas expect unit length and
 * do not enforce it. FQuat products apply the right operand first, whereas FTransform products
 * apply the left one first.
 */
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Misc/Parse.h"

const FRotator FRotator::ZeroRotator(0.f, 0.f, 0.f);
const FQuat FQuat::Identity(0.f, 0.f, 0.f, 1.f);
const FTransform FTransform::Identity;

// --- FRotator ---------------------------------------------------------------------------------

FRotator::FRotator(const FQuat& Quat) : FRotator(Quat.Rotator()) {}

// Fmod keeps the sign of its input, so negatives need a turn added: -450 becomes -90, then 270.
float FRotator::ClampAxis(float Angle)
{
    Angle = FMath::Fmod(Angle, 360.f);
    if (Angle < 0.f)
    {
        Angle += 360.f;
    }
    return Angle;
}

// Maps to (-180, 180]: 270 becomes -90, and both 180 and -180 become 180.
float FRotator::NormalizeAxis(float Angle)
{
    Angle = ClampAxis(Angle);
    if (Angle > 180.f)
    {
        Angle -= 360.f;
    }
    return Angle;
}

bool FRotator::IsNearlyZero(float Tolerance) const
{
    return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
           FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
}

// Normalizing the difference makes 359 and -1 equal. The test is per axis, so two sets of angles
// for one orientation can differ: (180, 180, 180) is the same rotation as zero but not equal to
// it.
bool FRotator::Equals(const FRotator& R, float Tolerance) const
{
    return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance &&
           FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
}

FRotator FRotator::GetInverse() const
{
    return Quaternion().Inverse().Rotator();
}

// Roll turns about the resulting direction itself and so plays no part. Pitch 0 and yaw 90 give
// (0, 1, 0).
FVector FRotator::Vector() const
{
    float SP, CP, SY, CY;
    FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Pitch, 360.f)));
    FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Yaw, 360.f)));
    return {CP * CY, CP * SY, SP};
}

FQuat FRotator::Quaternion() const
{
    // Half angles of the yaw-pitch-roll composition (yaw about Z, then pitch about Y, then roll about X).
    const float HalfRadians = PI / 360.f;
    float SP, CP, SY, CY, SR, CR;
    FMath::SinCos(&SP, &CP, FMath::Fmod(Pitch, 360.f) * HalfRadians);
    FMath::SinCos(&SY, &CY, FMath::Fmod(Yaw, 360.f) * HalfRadians);
    FMath::SinCos(&SR, &CR, FMath::Fmod(Roll, 360.f) * HalfRadians);
    return FQuat(CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY, CR * CP * CY + SR * SP * SY);
}

FVector FRotator::RotateVector(const FVector& V) const
{
    return Quaternion().RotateVector(V);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
    return Quaternion().UnrotateVector(V);
}

FString FRotator::ToString() const
{
    return FString::Printf("P=%f Y=%f R=%f", Pitch, Yaw, Roll);
}

bool FRotator::InitFromString(const FString& Source)
{
    // Parsed into locals so that a missing field leaves the rotator unchanged.
    float P = 0.f, Y = 0.f, R = 0.f;
    if (FParse::Value(*Source, "P=", P) && FParse::Value(*Source, "Y=", Y) && FParse::Value(*Source, "R=", R))
    {
        *this = FRotator(P, Y, R);
        return true;
    }
    return false;
}

// --- FQuat ------------------------------------------------------------------------------------

FQuat::FQuat(const FVector& Axis, float AngleRad)
{
    // Axis must have unit length for the result to have it; nothing is normalized here.
    const float S = FMath::Sin(AngleRad * 0.5f);
    X = S * Axis.X;
    Y = S * Axis.Y;
    Z = S * Axis.Z;
    W = FMath::Cos(AngleRad * 0.5f);
}

FQuat FQuat::operator*(const FQuat& Q) const
{
    return FQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X, W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
                 W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
}

void FQuat::Normalize(float Tolerance)
{
    *this = GetNormalized(Tolerance);
}

FQuat FQuat::GetNormalized(float Tolerance) const
{
    // Tolerance is compared with the squared length. Anything below it becomes Identity, which
    // avoids dividing by a length near zero.
    const float SquareSum = SizeSquared();
    if (SquareSum >= Tolerance)
    {
        return *this * FMath::InvSqrt(SquareSum);
    }
    return Identity;
}

bool FQuat::Equals(const FQuat& Q, float Tolerance) const
{
    // q and -q are the same rotation.
    const bool bSame = FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance && FMath::Abs(Z - Q.Z) <= Tolerance &&
                       FMath::Abs(W - Q.W) <= Tolerance;
    const bool bNegated = FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance && FMath::Abs(Z + Q.Z) <= Tolerance &&
                          FMath::Abs(W + Q.W) <= Tolerance;
    return bSame || bNegated;
}

FVector FQuat::RotateVector(const FVector& V) const
{
    // v' = v + 2w (q x v) + 2 q x (q x v), with q the vector part.
    const FVector Q(X, Y, Z);
    // The factor 2 is folded into T, so Q ^ T supplies the last term. For 90 degrees about Z and V
    // = (1, 0, 0), T is (0, 1.414, 0), T * W is (0, 1, 0) and Q ^ T is (-1, 0, 0), which sum with
    // V to (0, 1, 0).
    const FVector T = (Q ^ V) * 2.f;
    return V + T * W + (Q ^ T);
}

FRotator FQuat::Rotator() const
{
    // For a unit quaternion this is half the sine of the pitch, so it lies between -0.5 and 0.5.
    // The threshold below corresponds to about 89.92 degrees and also keeps the Asin argument
    // inside its domain.
    const float SingularityTest = Z * X - W * Y;
    const float YawY = 2.f * (W * Z + X * Y);
    const float YawX = 1.f - 2.f * (Y * Y + Z * Z);
    // Close to straight up or down, yaw and roll are one degree of freedom: roll absorbs it.
    const float SingularityThreshold = 0.4999995f;
    FRotator Result;
    Result.Yaw = FMath::RadiansToDegrees(FMath::Atan2(YawY, YawX));
    if (SingularityTest < -SingularityThreshold)
    {
        Result.Pitch = -90.f;
        Result.Roll = FRotator::NormalizeAxis(-Result.Yaw - 2.f * FMath::RadiansToDegrees(FMath::Atan2(X, W)));
    }
    else if (SingularityTest > SingularityThreshold)
    {
        Result.Pitch = 90.f;
        Result.Roll = FRotator::NormalizeAxis(Result.Yaw - 2.f * FMath::RadiansToDegrees(FMath::Atan2(X, W)));
    }
    else
    {
        Result.Pitch = FMath::RadiansToDegrees(FMath::Asin(2.f * SingularityTest));
        Result.Roll = FMath::RadiansToDegrees(FMath::Atan2(-2.f * (W * X + Y * Z), 1.f - 2.f * (X * X + Y * Y)));
    }
    return Result;
}

FQuat FQuat::Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, float Alpha)
{
    // For unit inputs this is the cosine of half the angle between the rotations. When it is
    // negative, flipping Scale1 swaps Quat2 for its equivalent negation, and the blend takes the
    // shorter way round.
    const float RawCosom = Quat1 | Quat2;
    const float Cosom = FMath::Abs(RawCosom);
    float Scale0, Scale1;
    if (Cosom < 0.9999f)
    {
        const float Omega = FMath::Acos(Cosom);
        const float InvSin = 1.f / FMath::Sin(Omega);
        Scale0 = FMath::Sin((1.f - Alpha) * Omega) * InvSin;
        Scale1 = FMath::Sin(Alpha * Omega) * InvSin;
    }
    else
    {
        // Nearly parallel: linear interpolation is exact enough and avoids dividing by ~0.
        Scale0 = 1.f - Alpha;
        Scale1 = Alpha;
    }
    Scale1 = RawCosom >= 0.f ? Scale1 : -Scale1;
    return Quat1 * Scale0 + Quat2 * Scale1;
}

FQuat FQuat::FindBetweenVectors(const FVector& A, const FVector& B)
{
    const float NormAB = FMath::Sqrt(A.SizeSquared() * B.SizeSquared());
    // Adding the length product to the dot product gives the half-angle quaternion up to scale,
    // with no trigonometry. (1, 0, 0) to (0, 1, 0) gives axis (0, 0, 1) and W = 1, which
    // normalizes to 90 degrees about Z.
    float W = NormAB + (A | B);
    FQuat Result;
    if (W >= 1e-6f * NormAB)
    {
        const FVector Axis = A ^ B;
        Result = FQuat(Axis.X, Axis.Y, Axis.Z, W);
    }
    else
    {
        // Opposite directions: any axis perpendicular to A will do.
        W = 0.f;
        // W = 0 is a half turn. Using the larger of X and Y keeps the axis from vanishing: for A =
        // (0, 1, 0) the first form would be all zeros.
        Result = FMath::Abs(A.X) > FMath::Abs(A.Y) ? FQuat(-A.Z, 0.f, A.X, W) : FQuat(0.f, -A.Z, A.Y, W);
    }
    return Result.GetNormalized();
}

FString FQuat::ToString() const
{
    return FString::Printf("X=%.9f Y=%.9f Z=%.9f W=%.9f", X, Y, Z, W);
}

bool FQuat::InitFromString(const FString& Source)
{
    float NX = 0.f, NY = 0.f, NZ = 0.f, NW = 0.f;
    if (FParse::Value(*Source, "X=", NX) && FParse::Value(*Source, "Y=", NY) && FParse::Value(*Source, "Z=", NZ) &&
        FParse::Value(*Source, "W=", NW))
    {
        *this = FQuat(NX, NY, NZ, NW);
        return true;
    }
    return false;
}

// --- FTransform -------------------------------------------------------------------------------

namespace
{
float SafeReciprocal(float Value)
{
    // An axis scaled to zero cannot be inverted; 0 keeps infinities out of the result.
    return FMath::Abs(Value) <= SMALL_NUMBER ? 0.f : 1.f / Value;
}
} // namespace

FVector FTransform::InverseTransformVector(const FVector& V) const
{
    // The forward order is scale, then rotate, so the inverse unrotates first.
    const FVector Unrotated = Rotation.UnrotateVector(V);
    return Unrotated * FVector(SafeReciprocal(Scale3D.X), SafeReciprocal(Scale3D.Y), SafeReciprocal(Scale3D.Z));
}

FVector FTransform::InverseTransformPosition(const FVector& V) const
{
    return InverseTransformVector(V - Translation);
}

FTransform FTransform::operator*(const FTransform& Other) const
{
    FTransform Result;
    Result.Rotation = Other.Rotation * Rotation;
    Result.Scale3D = Scale3D * Other.Scale3D;
    // This transform's offset passes through Other in full. An offset of (1, 0, 0) under scale 2,
    // yaw 90 and translation (5, 0, 0) becomes (2, 0, 0), (0, 2, 0), then (5, 2, 0).
    Result.Translation = Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation;
    return Result;
}

bool FTransform::Equals(const FTransform& Other, float Tolerance) const
{
    return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
           Scale3D.Equals(Other.Scale3D, Tolerance);
}

FString FTransform::ToString() const
{
    const FRotator R = Rotator();
    return FString::Printf("%f,%f,%f|%f,%f,%f|%f,%f,%f", Translation.X, Translation.Y, Translation.Z, R.Pitch, R.Yaw, R.Roll,
                           Scale3D.X, Scale3D.Y, Scale3D.Z);
}
