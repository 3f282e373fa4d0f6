/*
 * Integer pair with component-wise arithmetic that returns new points; the compound operators are
 * built on the plain ones. Arithmetic stays in int32, so sums, differences and products have to
 * fit that range. Division drops the fraction toward zero, so (-7, 7) / 2 gives (-3, 3).
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"

// A 2D point of 32-bit integers (sizes and positions in pixels).
struct FIntPoint
{
    int32 X = 0;
    int32 Y = 0;

    static const FIntPoint ZeroValue;
    static const FIntPoint NoneValue;

    constexpr FIntPoint() = default;
    constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}
    explicit constexpr FIntPoint(EForceInit) {}

    constexpr FIntPoint operator+(const FIntPoint& P) const { return {X + P.X, Y + P.Y}; }
    constexpr FIntPoint operator-(const FIntPoint& P) const { return {X - P.X, Y - P.Y}; }
    constexpr FIntPoint operator*(int32 Scale) const { return {X * Scale, Y * Scale}; }
    // Division by zero gives zero rather than a trap.
    constexpr FIntPoint operator/(int32 Divisor) const { return Divisor == 0 ? FIntPoint() : FIntPoint(X / Divisor, Y / Divisor); }
    FIntPoint& operator+=(const FIntPoint& P) { return *this = *this + P; }
    FIntPoint& operator-=(const FIntPoint& P) { return *this = *this - P; }
    constexpr bool operator==(const FIntPoint& P) const { return X == P.X && Y == P.Y; }
    constexpr bool operator!=(const FIntPoint& P) const { return !(*this == P); }

    constexpr int32 GetMax() const { return X > Y ? X : Y; }
    constexpr int32 GetMin() const { return X < Y ? X : Y; }
    // The whole sum must fit in int32: (30000, 30000) gives 1800000000, while the limit is
    // 2147483647.
    constexpr int32 SizeSquared() const { return X * X + Y * Y; }

    // "X=%d Y=%d"
    FString ToString() const;
    bool InitFromString(const FString& Source);
};

// A free function rather than a member; points that compare equal must hash alike for hashed
// lookups to find them.
uint32 GetTypeHash(const FIntPoint& Point);
