/*
 * Grows, measures and tests axis-aligned boxes in three and two dimensions. A validity flag tells
 * an empty box from one that holds points, and the += operators keep it; the array constructors
 * and the merging of boxes go through the point version. The geometric tests read the corners
 * without looking at the flag.
 */
#include "Math/Box.h"
#include "Math/Box2D.h"

FBox::FBox(const TArray<FVector>& Points)
{
    for (const FVector& Point : Points)
    {
        *this += Point;
    }
}

FBox& FBox::operator+=(const FVector& Point)
{
    if (IsValid)
    {
        Min = FVector(FMath::Min(Min.X, Point.X), FMath::Min(Min.Y, Point.Y), FMath::Min(Min.Z, Point.Z));
        Max = FVector(FMath::Max(Max.X, Point.X), FMath::Max(Max.Y, Point.Y), FMath::Max(Max.Z, Point.Z));
    }
    else
    {
        // The first point becomes both corners. Merging it with the old corners would draw those
        // in: (5,5,5) with corners at zero would give a box from 0 to 5.
        Min = Max = Point;
        IsValid = 1;
    }
    return *this;
}

FBox& FBox::operator+=(const FBox& Other)
{
    if (IsValid && Other.IsValid)
    {
        *this += Other.Min;
        *this += Other.Max;
    }
    else if (Other.IsValid)
    {
        *this = Other;
    }
    return *this;
}

float FBox::GetVolume() const
{
    const FVector Size = GetSize();
    return Size.X * Size.Y * Size.Z;
}

// Faces are excluded, so a box that is flat on one axis has no inside.
bool FBox::IsInside(const FVector& P) const
{
    return P.X > Min.X && P.X < Max.X && P.Y > Min.Y && P.Y < Max.Y && P.Z > Min.Z && P.Z < Max.Z;
}

bool FBox::IsInsideOrOn(const FVector& P) const
{
    return P.X >= Min.X && P.X <= Max.X && P.Y >= Min.Y && P.Y <= Max.Y && P.Z >= Min.Z && P.Z <= Max.Z;
}

// Two boxes are apart if a gap separates them on at least one axis. Touching counts as meeting:
// for 0..1 and 1..2 the test 1 > 1 is false.
bool FBox::Intersect(const FBox& Other) const
{
    return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y || Min.Z > Other.Max.Z ||
             Other.Min.Z > Max.Z);
}

FBox FBox::Overlap(const FBox& Other) const
{
    // Without this exit, separate boxes would give swapped corners: 0..1 and 3..4 would yield Min
    // 3 and Max 1. Boxes that merely touch give a flat box.
    if (!Intersect(Other))
    {
        return FBox();
    }
    return FBox(FVector(FMath::Max(Min.X, Other.Min.X), FMath::Max(Min.Y, Other.Min.Y), FMath::Max(Min.Z, Other.Min.Z)),
                FVector(FMath::Min(Max.X, Other.Max.X), FMath::Min(Max.Y, Other.Max.Y), FMath::Min(Max.Z, Other.Max.Z)));
}

// Clamping each axis on its own gives the nearest point; a point already inside comes back
// unchanged.
FVector FBox::GetClosestPointTo(const FVector& P) const
{
    return {FMath::Clamp(P.X, Min.X, Max.X), FMath::Clamp(P.Y, Min.Y, Max.Y), FMath::Clamp(P.Z, Min.Z, Max.Z)};
}

FString FBox::ToString() const
{
    // The temporary strings live until the end of the full expression, so their character pointers
    // hold during the call.
    return FString::Printf("IsValid=%s, Min=(%s), Max=(%s)", IsValid ? "true" : "false", *Min.ToString(), *Max.ToString());
}

FBox2D::FBox2D(const TArray<FVector2D>& Points)
{
    for (const FVector2D& Point : Points)
    {
        *this += Point;
    }
}

FBox2D& FBox2D::operator+=(const FVector2D& Point)
{
    if (bIsValid)
    {
        Min = FVector2D(FMath::Min(Min.X, Point.X), FMath::Min(Min.Y, Point.Y));
        Max = FVector2D(FMath::Max(Max.X, Point.X), FMath::Max(Max.Y, Point.Y));
    }
    else
    {
        Min = Max = Point;
        bIsValid = true;
    }
    return *this;
}

FBox2D& FBox2D::operator+=(const FBox2D& Other)
{
    if (bIsValid && Other.bIsValid)
    {
        *this += Other.Min;
        *this += Other.Max;
    }
    else if (Other.bIsValid)
    {
        *this = Other;
    }
    return *this;
}

bool FBox2D::IsInside(const FVector2D& P) const
{
    return P.X > Min.X && P.X < Max.X && P.Y > Min.Y && P.Y < Max.Y;
}

// Checking two opposite corners is enough for axis-aligned boxes. The test is strict, so a box is
// not inside itself.
bool FBox2D::IsInside(const FBox2D& Other) const
{
    return IsInside(Other.Min) && IsInside(Other.Max);
}

bool FBox2D::Intersect(const FBox2D& Other) const
{
    return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y);
}

FVector2D FBox2D::GetClosestPointTo(const FVector2D& P) const
{
    return {FMath::Clamp(P.X, Min.X, Max.X), FMath::Clamp(P.Y, Min.Y, Max.Y)};
}

FString FBox2D::ToString() const
{
    return FString::Printf("bIsValid=%s, Min=(%s), Max=(%s)", bIsValid ? "true" : "false", *Min.ToString(), *Max.ToString());
}
