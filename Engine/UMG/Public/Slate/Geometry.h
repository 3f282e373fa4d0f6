#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "Geometry.generated.h"

// An axis-aligned rectangle in absolute (window pixel) space.
struct FSlateRect
{
    float Left = 0.f;
    float Top = 0.f;
    float Right = 0.f;
    float Bottom = 0.f;

    constexpr FSlateRect() = default;
    constexpr FSlateRect(float InLeft, float InTop, float InRight, float InBottom)
        : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
    {
    }
    static FSlateRect FromPointAndExtent(const FVector2D& TopLeft, const FVector2D& Size)
    {
        return FSlateRect(TopLeft.X, TopLeft.Y, TopLeft.X + Size.X, TopLeft.Y + Size.Y);
    }

    bool IsEmpty() const { return !(Right > Left && Bottom > Top); }
    FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
    FVector2D GetSize() const { return FVector2D(Right - Left, Bottom - Top); }
    bool ContainsPoint(const FVector2D& Point) const
    {
        return Point.X >= Left && Point.X < Right && Point.Y >= Top && Point.Y < Bottom;
    }
    FSlateRect IntersectionWith(const FSlateRect& Other) const
    {
        FSlateRect Result(FMath::Max(Left, Other.Left), FMath::Max(Top, Other.Top), FMath::Min(Right, Other.Right),
                          FMath::Min(Bottom, Other.Bottom));
        if (Result.Right < Result.Left)
        {
            Result.Right = Result.Left;
        }
        if (Result.Bottom < Result.Top)
        {
            Result.Bottom = Result.Top;
        }
        return Result;
    }
    bool operator==(const FSlateRect& Other) const
    {
        return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
    }
};

// An affine 2D transform: P' = M * P + T, M = [[M00, M01], [M10, M11]]. Scales, mirrors,
// shears and rotations all fit; the layout transform is the special case of a uniform scale.
struct FSlateRenderTransform
{
    float M00 = 1.f;
    float M01 = 0.f;
    float M10 = 0.f;
    float M11 = 1.f;
    FVector2D Translation = FVector2D(0.f, 0.f);

    FSlateRenderTransform() = default;
    FSlateRenderTransform(float InM00, float InM01, float InM10, float InM11, const FVector2D& InTranslation)
        : M00(InM00), M01(InM01), M10(InM10), M11(InM11), Translation(InTranslation)
    {
    }
    static FSlateRenderTransform MakeTranslation(const FVector2D& Offset) { return {1.f, 0.f, 0.f, 1.f, Offset}; }
    static FSlateRenderTransform MakeScale(const FVector2D& Scale) { return {Scale.X, 0.f, 0.f, Scale.Y, FVector2D(0.f, 0.f)}; }
    // Positive degrees turn clockwise on screen (y points down).
    static FSlateRenderTransform MakeRotation(float AngleDegrees);
    static FSlateRenderTransform MakeShear(const FVector2D& ShearDegrees);

    FVector2D TransformPoint(const FVector2D& P) const
    {
        return FVector2D(M00 * P.X + M01 * P.Y + Translation.X, M10 * P.X + M11 * P.Y + Translation.Y);
    }
    FVector2D TransformVector(const FVector2D& V) const { return FVector2D(M00 * V.X + M01 * V.Y, M10 * V.X + M11 * V.Y); }
    float Determinant() const { return M00 * M11 - M01 * M10; }
    // The identity for a transform that cannot be inverted (a zero scale).
    FSlateRenderTransform Inverse() const;
    // This transform applied after Inner: Result(P) = this(Inner(P)).
    FSlateRenderTransform Concatenate(const FSlateRenderTransform& Inner) const;
    bool IsIdentity() const
    {
        return M00 == 1.f && M01 == 0.f && M10 == 0.f && M11 == 1.f && Translation.IsZero();
    }
    // True when the transform keeps edges axis-aligned (scales and mirrors only).
    bool IsAxisAligned() const { return M01 == 0.f && M10 == 0.f; }
    bool operator==(const FSlateRenderTransform& Other) const
    {
        return M00 == Other.M00 && M01 == Other.M01 && M10 == Other.M10 && M11 == Other.M11 &&
               Translation == Other.Translation;
    }
};

// Where a widget was arranged: its size in its own units, its layout (absolute position and
// accumulated scale) and the render transform that takes its local space to absolute window
// pixels, render transforms of it and its parents included.
USTRUCT(BlueprintType)
struct FGeometry
{
    GENERATED_BODY()

    FGeometry() = default;
    // The geometry of a window's root: position and scale of the layout space.
    static FGeometry MakeRoot(const FVector2D& LocalSize, const FVector2D& AbsolutePosition, float LayoutScale);

    const FVector2D& GetLocalSize() const { return Size; }
    const FVector2D& GetAbsolutePosition() const { return AbsolutePosition; }
    // The local size through the accumulated render transform (may be negative when mirrored).
    FVector2D GetAbsoluteSize() const { return AccumulatedRenderTransform.TransformVector(Size); }
    float GetAccumulatedLayoutScale() const { return Scale; }
    const FSlateRenderTransform& GetAccumulatedRenderTransform() const { return AccumulatedRenderTransform; }

    FVector2D LocalToAbsolute(const FVector2D& LocalPosition) const
    {
        return AccumulatedRenderTransform.TransformPoint(LocalPosition);
    }
    FVector2D AbsoluteToLocal(const FVector2D& AbsolutePoint) const
    {
        return AccumulatedRenderTransform.Inverse().TransformPoint(AbsolutePoint);
    }
    // True when the absolute point lies inside the widget's rectangle (its transform included).
    bool IsUnderLocation(const FVector2D& AbsolutePoint) const;
    // The absolute axis-aligned box around the transformed rectangle.
    FSlateRect GetRenderBoundingRect() const;

    // A child at LocalOffset (in this geometry's units) of LocalSize, scaled by ChildScale.
    FGeometry MakeChild(const FVector2D& LocalOffset, const FVector2D& ChildSize, float ChildScale = 1.f) const;
    // The same geometry with a render transform applied about Pivot (a fraction of the size).
    FGeometry WithRenderTransform(const FSlateRenderTransform& RenderTransform, const FVector2D& Pivot) const;

    bool operator==(const FGeometry& Other) const
    {
        return Size == Other.Size && Scale == Other.Scale && AbsolutePosition == Other.AbsolutePosition &&
               AccumulatedRenderTransform == Other.AccumulatedRenderTransform;
    }

    FString ToString() const;

private:
    FVector2D Size = FVector2D(0.f, 0.f);
    float Scale = 1.f;
    FVector2D AbsolutePosition = FVector2D(0.f, 0.f);
    FSlateRenderTransform AccumulatedRenderTransform;
};
