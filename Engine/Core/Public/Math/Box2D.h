/*
 * Holds a 2D box as two corners and a validity flag, with center, half-size extent, size and area
 * worked out from the corners when asked for. Adding a point with + changes a copy, += the box
 * itself. ExpandBy and ShiftBy return new boxes that are marked valid by the two-corner
 * constructor.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/String.h"
#include "Math/Vector2D.h"

// An axis-aligned 2D box. A default box is invalid (empty) until a point is added.
struct FBox2D
{
    FVector2D Min = FVector2D::ZeroVector;
    FVector2D Max = FVector2D::ZeroVector;
    bool bIsValid = false;

    FBox2D() = default;
    explicit FBox2D(EForceInit) {}
    // The flag, not the size, tells an empty box from a filled one: equal corners make a valid box
    // of area 0.
    FBox2D(const FVector2D& InMin, const FVector2D& InMax) : Min(InMin), Max(InMax), bIsValid(true) {}
    explicit FBox2D(const TArray<FVector2D>& Points);

    FBox2D& operator+=(const FVector2D& Point);
    FBox2D& operator+=(const FBox2D& Other);
    FBox2D operator+(const FVector2D& Point) const { return FBox2D(*this) += Point; }
    bool operator==(const FBox2D& Other) const { return Min == Other.Min && Max == Other.Max; }

    FVector2D GetCenter() const { return (Min + Max) * 0.5f; }
    FVector2D GetExtent() const { return (Max - Min) * 0.5f; }
    FVector2D GetSize() const { return Max - Min; }
    float GetArea() const { return (Max.X - Min.X) * (Max.Y - Min.Y); }
    // Strictly inside, as the engine tests.
    bool IsInside(const FVector2D& Point) const;
    bool IsInside(const FBox2D& Other) const;
    bool Intersect(const FBox2D& Other) const;
    FVector2D GetClosestPointTo(const FVector2D& Point) const;
    // Both sides move by W, so the size grows by twice that: 0..10 with W = 3 becomes -3..13.
    FBox2D ExpandBy(float W) const { return FBox2D(Min - FVector2D(W, W), Max + FVector2D(W, W)); }
    FBox2D ShiftBy(const FVector2D& Offset) const { return FBox2D(Min + Offset, Max + Offset); }

    FString ToString() const;
};
