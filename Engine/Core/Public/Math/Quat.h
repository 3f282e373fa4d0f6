#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Math/MathUtility.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

// A rotation quaternion. A * B applies B first, then A.
struct FQuat
{
    float X = 0.f;
    float Y = 0.f;
    float Z = 0.f;
    float W = 0.f;

    static const FQuat Identity;

    constexpr FQuat() = default;
    constexpr FQuat(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
    explicit constexpr FQuat(EForceInit ZeroOrNot) : W(ZeroOrNot == ForceInitToZero ? 0.f : 1.f) {}
    explicit FQuat(const FRotator& Rotator) : FQuat(Rotator.Quaternion()) {}
    // Rotation by AngleRad radians about a unit Axis.
    FQuat(const FVector& Axis, float AngleRad);

    constexpr FQuat operator+(const FQuat& Q) const { return {X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W}; }
    constexpr FQuat operator-(const FQuat& Q) const { return {X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W}; }
    constexpr FQuat operator*(float Scale) const { return {X * Scale, Y * Scale, Z * Scale, W * Scale}; }
    constexpr FQuat operator/(float Scale) const { return {X / Scale, Y / Scale, Z / Scale, W / Scale}; }
    FQuat operator*(const FQuat& Q) const;
    FQuat& operator*=(const FQuat& Q) { return *this = *this * Q; }
    constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
    constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }
    constexpr float operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

    constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
    float Size() const { return FMath::Sqrt(SizeSquared()); }
    bool IsNormalized() const { return FMath::Abs(1.f - SizeSquared()) < 0.01f; }
    // Scales to unit size; the identity when the squared size is below Tolerance.
    void Normalize(float Tolerance = SMALL_NUMBER);
    FQuat GetNormalized(float Tolerance = SMALL_NUMBER) const;
    bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const;
    bool IsIdentity(float Tolerance = SMALL_NUMBER) const { return Equals(Identity, Tolerance); }
    // The conjugate; the inverse of a unit quaternion.
    constexpr FQuat Inverse() const { return {-X, -Y, -Z, W}; }

    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const { return Inverse().RotateVector(V); }
    FRotator Rotator() const;
    FVector GetForwardVector() const { return RotateVector(FVector(1.f, 0.f, 0.f)); }
    FVector GetRightVector() const { return RotateVector(FVector(0.f, 1.f, 0.f)); }
    FVector GetUpVector() const { return RotateVector(FVector(0.f, 0.f, 1.f)); }

    // Spherical interpolation along the shorter arc; the result is not normalized.
    static FQuat Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, float Alpha);
    static FQuat Slerp(const FQuat& Quat1, const FQuat& Quat2, float Alpha)
    {
        return Slerp_NotNormalized(Quat1, Quat2, Alpha).GetNormalized();
    }
    // The rotation that turns direction A into direction B (both need not be unit).
    static FQuat FindBetweenVectors(const FVector& A, const FVector& B);

    // "X=%.9f Y=%.9f Z=%.9f W=%.9f"
    FString ToString() const;
    bool InitFromString(const FString& Source);
};
