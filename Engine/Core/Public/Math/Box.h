/*
 * Keeps a 3D box as its two corners plus a flag telling an empty box from a filled one. Center,
 * extent and size are derived from the corners on demand, where extent means half the size, the
 * same measure BuildAABB takes. The non-assigning + operators add to a copy, while ShiftBy and
 * ExpandBy build their result through the two-corner constructor, which marks it valid.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/String.h"
#include "Math/Vector.h"

// An axis-aligned box. A default box is invalid (empty) until a point is added.
struct FBox
{
    FVector Min = FVector::ZeroVector;
    FVector Max = FVector::ZeroVector;
    uint8 IsValid = 0;

    FBox() = default;
    explicit FBox(EForceInit) {}
    // The corners are stored as given, without sorting, so the caller passes the smaller
    // coordinates in InMin.
    FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(1) {}
    explicit FBox(const TArray<FVector>& Points);

    static FBox BuildAABB(const FVector& Origin, const FVector& Extent) { return FBox(Origin - Extent, Origin + Extent); }

    FBox& operator+=(const FVector& Point);
    FBox& operator+=(const FBox& Other);
    FBox operator+(const FVector& Point) const { return FBox(*this) += Point; }
    FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }
    bool operator==(const FBox& Other) const { return Min == Other.Min && Max == Other.Max; }

    FVector GetCenter() const { return (Min + Max) * 0.5f; }
    FVector GetExtent() const { return (Max - Min) * 0.5f; }
    FVector GetSize() const { return Max - Min; }
    float GetVolume() const;
    void GetCenterAndExtents(FVector& OutCenter, FVector& OutExtents) const
    {
        OutExtents = GetExtent();
        // Reads the extents just written, so the order of the two lines matters: Min 2 and Max 6
        // give extent 2, then center 4.
        OutCenter = Min + OutExtents;
    }
    // Strictly inside, as the engine tests.
    bool IsInside(const FVector& Point) const;
    bool IsInsideOrOn(const FVector& Point) const;
    bool Intersect(const FBox& Other) const;
    FBox Overlap(const FBox& Other) const;
    FBox ExpandBy(float W) const { return FBox(Min - FVector(W), Max + FVector(W)); }
    FBox ShiftBy(const FVector& Offset) const { return FBox(Min + Offset, Max + Offset); }
    FVector GetClosestPointTo(const FVector& Point) const;

    FString ToString() const;
};
