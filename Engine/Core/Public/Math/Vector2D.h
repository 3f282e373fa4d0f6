/*
 * Provides the same arithmetic by component for two floats. Here both product operators return a
 * single number, since the cross product of two flat vectors has just one component. Lengths and
 * distances come from the squared size, and compound assignments reuse the binary operators.
 * Conversions to and from FIntPoint are declared here, with that type left incomplete.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Math/MathUtility.h"

// Code that calls IntPoint needs the full definition of this type.
struct FIntPoint;

// A 2D vector of single-precision floats.
struct FVector2D
{
    float X = 0.f;
    float Y = 0.f;

    static const FVector2D ZeroVector;
    static const FVector2D UnitVector;

    constexpr FVector2D() = default;
    constexpr FVector2D(float InX, float InY) : X(InX), Y(InY) {}
    explicit constexpr FVector2D(EForceInit) {}
    // Explicit, so a switch from integer to float coordinates is visible where it happens.
    explicit FVector2D(const FIntPoint& Point);

    constexpr FVector2D operator+(const FVector2D& V) const { return {X + V.X, Y + V.Y}; }
    constexpr FVector2D operator-(const FVector2D& V) const { return {X - V.X, Y - V.Y}; }
    constexpr FVector2D operator*(const FVector2D& V) const { return {X * V.X, Y * V.Y}; }
    // A zero component in V gives infinity or NaN, with no check.
    constexpr FVector2D operator/(const FVector2D& V) const { return {X / V.X, Y / V.Y}; }
    constexpr FVector2D operator*(float Scale) const { return {X * Scale, Y * Scale}; }
    constexpr FVector2D operator/(float Scale) const { return {X / Scale, Y / Scale}; }
    constexpr FVector2D operator-() const { return {-X, -Y}; }
    FVector2D& operator+=(const FVector2D& V) { return *this = *this + V; }
    FVector2D& operator-=(const FVector2D& V) { return *this = *this - V; }
    FVector2D& operator*=(float Scale) { return *this = *this * Scale; }
    FVector2D& operator/=(float Scale) { return *this = *this / Scale; }
    constexpr float operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
    // Signed: (1, 0) ^ (0, 1) is 1 and the reverse order is -1. Parallel vectors give 0, and the
    // size is the area of the parallelogram they span.
    constexpr float operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }
    constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
    constexpr bool operator!=(const FVector2D& V) const { return !(*this == V); }

    static constexpr float DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
    static constexpr float CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
    static float Distance(const FVector2D& A, const FVector2D& B) { return (A - B).Size(); }
    // Saves the square root when distances are merely compared; the limit must then be squared as
    // well.
    static constexpr float DistSquared(const FVector2D& A, const FVector2D& B) { return (A - B).SizeSquared(); }

    float Size() const { return FMath::Sqrt(SizeSquared()); }
    constexpr float SizeSquared() const { return X * X + Y * Y; }
    // The larger signed component, so (-5, 2) gives 2.
    float GetMax() const { return FMath::Max(X, Y); }
    float GetMin() const { return FMath::Min(X, Y); }
    FVector2D GetAbs() const { return {FMath::Abs(X), FMath::Abs(Y)}; }
    FVector2D GetSafeNormal(float Tolerance = SMALL_NUMBER) const;
    // Checks each axis by itself, not the length; NaN fails the test.
    bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
    }
    constexpr bool IsZero() const { return X == 0.f && Y == 0.f; }
    // The tolerance is inclusive and applies to each axis apart, so the accepted region is a
    // square around V.
    bool Equals(const FVector2D& V, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
    }
    FIntPoint IntPoint() const;
    // Each axis is clamped alone, so the direction can change: (-3, 7) limited to 0..5 becomes (0,
    // 5). MinAxisVal must not exceed MaxAxisVal.
    FVector2D ClampAxes(float MinAxisVal, float MaxAxisVal) const
    {
        return {FMath::Clamp(X, MinAxisVal, MaxAxisVal), FMath::Clamp(Y, MinAxisVal, MaxAxisVal)};
    }

    // "X=%3.3f Y=%3.3f"
    FString ToString() const;
    bool InitFromString(const FString& Source);
};

// Forwards to the member operator, so both orders give the same result.
inline constexpr FVector2D operator*(float Scale, const FVector2D& V)
{
    return V * Scale;
}
