/*
 * Provides 3D arithmetic by component, with products, lengths and distances built on top. Compound
 * assignments go through the matching binary operator, so a change to one changes both. Distances
 * subtract first and then use the size functions, which take a square root of the squared size;
 * the squared forms skip that root. Comparisons come in an exact form and in one with a tolerance
 * for each component.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Math/MathUtility.h"

// Rotator.h includes this header, so FRotator is only declared here; callers of Rotation need
// Rotator.h for the full type.
struct FRotator;

// A 3D vector of single-precision floats.
struct FVector
{
    float X = 0.f;
    float Y = 0.f;
    float Z = 0.f;

    static const FVector ZeroVector;
    static const FVector OneVector;
    static const FVector UpVector;
    static const FVector ForwardVector;
    static const FVector RightVector;

    constexpr FVector() = default;
    constexpr FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
    // Explicit, so a bare float does not silently turn into a vector with three equal components.
    explicit constexpr FVector(float InF) : X(InF), Y(InF), Z(InF) {}
    // The argument just selects this overload; the zeros come from the member initialisers.
    explicit constexpr FVector(EForceInit) {}

    constexpr FVector operator+(const FVector& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
    constexpr FVector operator-(const FVector& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
    // Multiplies matching components: (1, 2, 3) * (4, 5, 6) is (4, 10, 18). The dot product is
    // operator|.
    constexpr FVector operator*(const FVector& V) const { return {X * V.X, Y * V.Y, Z * V.Z}; }
    // Zero divisors are not checked: a zero component in V gives infinity, or NaN for 0 / 0.
    constexpr FVector operator/(const FVector& V) const { return {X / V.X, Y / V.Y, Z / V.Z}; }
    constexpr FVector operator*(float Scale) const { return {X * Scale, Y * Scale, Z * Scale}; }
    constexpr FVector operator/(float Scale) const { return {X / Scale, Y / Scale, Z / Scale}; }
    constexpr FVector operator+(float Bias) const { return {X + Bias, Y + Bias, Z + Bias}; }
    constexpr FVector operator-(float Bias) const { return {X - Bias, Y - Bias, Z - Bias}; }
    constexpr FVector operator-() const { return {-X, -Y, -Z}; }
    // The sum is complete before it is assigned, so V may be this same vector.
    FVector& operator+=(const FVector& V) { return *this = *this + V; }
    FVector& operator-=(const FVector& V) { return *this = *this - V; }
    FVector& operator*=(const FVector& V) { return *this = *this * V; }
    FVector& operator*=(float Scale) { return *this = *this * Scale; }
    // Scale is passed by value, so V /= V.X divides all three components by the old X.
    FVector& operator/=(float Scale) { return *this = *this / Scale; }
    // Cross and dot products, in the engine's operator spelling.
    constexpr FVector operator^(const FVector& V) const { return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X}; }
    // In C++ both | and ^ bind more loosely than + and the comparisons, so a test needs brackets:
    // (A | B) > 0.f.
    constexpr float operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
    // Exact comparison: 0 equals -0, and a vector holding NaN is unequal even to itself.
    constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
    constexpr bool operator!=(const FVector& V) const { return !(*this == V); }
    // Any index other than 0 or 1 reaches Z, so an index out of range goes unnoticed; callers keep
    // to 0..2.
    float& operator[](int32 Index) { return Index == 0 ? X : Index == 1 ? Y : Z; }
    float operator[](int32 Index) const { return Index == 0 ? X : Index == 1 ? Y : Z; }

    static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
    static constexpr float DotProduct(const FVector& A, const FVector& B) { return A | B; }
    static float Dist(const FVector& A, const FVector& B) { return (A - B).Size(); }
    static float Distance(const FVector& A, const FVector& B) { return Dist(A, B); }
    // Compare this with a squared radius: (0, 0, 0) and (3, 4, 0) give 25 here and 5 from Dist.
    static constexpr float DistSquared(const FVector& A, const FVector& B) { return (A - B).SizeSquared(); }
    static float Dist2D(const FVector& A, const FVector& B) { return (A - B).Size2D(); }
    static constexpr float DistSquared2D(const FVector& A, const FVector& B) { return (A - B).SizeSquared2D(); }

    float Size() const { return FMath::Sqrt(SizeSquared()); }
    // Squaring overflows to infinity once a component passes about 1.8e19, and Size and the
    // distances inherit that.
    constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z; }
    float Size2D() const { return FMath::Sqrt(SizeSquared2D()); }
    constexpr float SizeSquared2D() const { return X * X + Y * Y; }
    // Signed, not by magnitude: (-5, 1, 2) gives 2. Call GetAbs first to get 5.
    float GetMax() const { return FMath::Max3(X, Y, Z); }
    float GetMin() const { return FMath::Min3(X, Y, Z); }
    FVector GetAbs() const { return {FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)}; }
    // Tests each axis alone, limit included, so a vector up to about 1.73 times Tolerance long can
    // pass.
    bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
    }
    constexpr bool IsZero() const { return X == 0.f && Y == 0.f && Z == 0.f; }
    bool Equals(const FVector& V, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
    }
    // Infinite components count too, because the test is for finite values.
    bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }
    // Normalizes in place when the squared size exceeds Tolerance; returns whether it did.
    bool Normalize(float Tolerance = SMALL_NUMBER);
    // The unit vector, or zero when the squared size is at most Tolerance.
    FVector GetSafeNormal(float Tolerance = SMALL_NUMBER) const;
    FVector GetSafeNormal2D(float Tolerance = SMALL_NUMBER) const;
    // Needs a non-zero length: a zero vector would compute 0 times infinity, which is NaN.
    // GetSafeNormal covers that case.
    FVector GetUnsafeNormal() const { return *this * (1.f / Size()); }
    FVector GetClampedToMaxSize(float MaxSize) const;
    // Yaw and pitch that point along this vector; roll 0.
    FRotator Rotation() const;
    FRotator ToOrientationRotator() const;

    // "X=%3.3f Y=%3.3f Z=%3.3f"
    FString ToString() const;
    // Reads the ToString form; false (and unchanged) when a component is missing.
    bool InitFromString(const FString& Source);
};

// Lets the scale stand on the left, as in 2.f * V.
inline constexpr FVector operator*(float Scale, const FVector& V)
{
    return V * Scale;
}

uint32 GetTypeHash(const FVector& Vector);
