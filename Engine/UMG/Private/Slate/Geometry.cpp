/*
 * Composes 2D affine transforms and carries them down a widget tree. A root geometry starts the
 * chain, children are derived from their parent, and a paint geometry is taken from the result.
 * Two things travel side by side: a layout position and scale, which ignore render transforms, and
 * an accumulated transform, which includes them and serves painting and hit tests. AlignChild is
 * separate arithmetic that places a child along one axis.
 */
#include "Slate/Geometry.h"

#include "Slate/DrawElements.h"
#include "Slate/LayoutUtils.h"
#include "Slate/WidgetTransform.h"

// Y grows downwards, so a positive angle turns clockwise on screen: 90 degrees takes (1, 0) to (0,
// 1).
FSlateRenderTransform FSlateRenderTransform::MakeRotation(float AngleDegrees)
{
    const float Radians = FMath::DegreesToRadians(AngleDegrees);
    const float C = FMath::Cos(Radians);
    const float S = FMath::Sin(Radians);
    return FSlateRenderTransform(C, -S, S, C, FVector2D(0.f, 0.f));
}

// X is shifted in proportion to Y and the reverse, so 45 degrees in X takes (0, 1) to (1, 1). With
// 45 in both axes the determinant is 0 and the result cannot be inverted.
FSlateRenderTransform FSlateRenderTransform::MakeShear(const FVector2D& ShearDegrees)
{
    const float ShearX = FMath::Tan(FMath::DegreesToRadians(ShearDegrees.X));
    const float ShearY = FMath::Tan(FMath::DegreesToRadians(ShearDegrees.Y));
    return FSlateRenderTransform(1.f, ShearX, ShearY, 1.f, FVector2D(0.f, 0.f));
}

FSlateRenderTransform FSlateRenderTransform::Inverse() const
{
    const float Det = Determinant();
    // A collapsed matrix would divide by zero; the caller gets a default transform and no sign of
    // failure.
    if (FMath::Abs(Det) <= 1.e-12f)
    {
        return FSlateRenderTransform();
    }
    const float InvDet = 1.f / Det;
    const float A = M11 * InvDet;
    const float B = -M01 * InvDet;
    const float C = -M10 * InvDet;
    const float D = M00 * InvDet;
    // The offset must be undone in the inverse's own space. Scale 2 with translation (10, 0)
    // inverts to scale 0.5 with translation (-5, 0).
    const FVector2D T(-(A * Translation.X + B * Translation.Y), -(C * Translation.X + D * Translation.Y));
    return FSlateRenderTransform(A, B, C, D, T);
}

// Inner is applied first, then this transform, so the order of operands matters: scale 2
// concatenated with a translation of (5, 0) moves points by (10, 0).
FSlateRenderTransform FSlateRenderTransform::Concatenate(const FSlateRenderTransform& Inner) const
{
    return FSlateRenderTransform(M00 * Inner.M00 + M01 * Inner.M10, M00 * Inner.M01 + M01 * Inner.M11,
                                 M10 * Inner.M00 + M11 * Inner.M10, M10 * Inner.M01 + M11 * Inner.M11,
                                 TransformPoint(Inner.Translation));
}

FGeometry FGeometry::MakeRoot(const FVector2D& LocalSize, const FVector2D& AbsolutePosition, float LayoutScale)
{
    FGeometry Root;
    Root.Size = LocalSize;
    Root.Scale = LayoutScale;
    Root.AbsolutePosition = AbsolutePosition;
    Root.AccumulatedRenderTransform = FSlateRenderTransform(LayoutScale, 0.f, 0.f, LayoutScale, AbsolutePosition);
    return Root;
}

bool FGeometry::IsUnderLocation(const FVector2D& AbsolutePoint) const
{
    if (FMath::Abs(AccumulatedRenderTransform.Determinant()) <= 1.e-12f)
    {
        return false;
    }
    const FVector2D Local = AbsoluteToLocal(AbsolutePoint);
    // The right and bottom edges are excluded, so two widgets that touch do not both claim the
    // shared edge, and an empty one contains no point.
    return Local.X >= 0.f && Local.Y >= 0.f && Local.X < Size.X && Local.Y < Size.Y;
}

FSlateRect FGeometry::GetRenderBoundingRect() const
{
    // Rotation can make any corner the extreme one, so all four are tested. A 10 by 20 box turned
    // 90 degrees about the origin spans -20 to 0 in X and 0 to 10 in Y.
    const FVector2D Corners[4] = {LocalToAbsolute(FVector2D(0.f, 0.f)), LocalToAbsolute(FVector2D(Size.X, 0.f)),
                                  LocalToAbsolute(FVector2D(0.f, Size.Y)), LocalToAbsolute(Size)};
    FSlateRect Rect(Corners[0].X, Corners[0].Y, Corners[0].X, Corners[0].Y);
    for (const FVector2D& C : Corners)
    {
        Rect.Left = FMath::Min(Rect.Left, C.X);
        Rect.Top = FMath::Min(Rect.Top, C.Y);
        Rect.Right = FMath::Max(Rect.Right, C.X);
        Rect.Bottom = FMath::Max(Rect.Bottom, C.Y);
    }
    return Rect;
}

FGeometry FGeometry::MakeChild(const FVector2D& LocalOffset, const FVector2D& ChildSize, float ChildScale) const
{
    FGeometry Child;
    Child.Size = ChildSize;
    Child.Scale = Scale * ChildScale;
    // The offset is in parent units, so ChildScale plays no part. With parent scale 2 at X 100, an
    // offset of 10 lands at 120.
    Child.AbsolutePosition = AbsolutePosition + LocalOffset * Scale;
    const FSlateRenderTransform Local(ChildScale, 0.f, 0.f, ChildScale, LocalOffset);
    Child.AccumulatedRenderTransform = AccumulatedRenderTransform.Concatenate(Local);
    return Child;
}

FGeometry FGeometry::WithRenderTransform(const FSlateRenderTransform& RenderTransform, const FVector2D& Pivot) const
{
    const FVector2D PivotPoint = Pivot * Size;
    // Pivot is a fraction of Size, (0.5, 0.5) being the centre. Read from the last step up: bring
    // the pivot to the origin, transform, move it back. The layout position and scale stay as they
    // were.
    const FSlateRenderTransform AboutPivot = FSlateRenderTransform::MakeTranslation(PivotPoint)
                                                 .Concatenate(RenderTransform)
                                                 .Concatenate(FSlateRenderTransform::MakeTranslation(-PivotPoint));
    FGeometry Result = *this;
    Result.AccumulatedRenderTransform = AccumulatedRenderTransform.Concatenate(AboutPivot);
    return Result;
}

FString FGeometry::ToString() const
{
    return FString::Printf("[Pos=(%g, %g) Size=(%g, %g) Scale=%g]", AbsolutePosition.X, AbsolutePosition.Y, Size.X, Size.Y,
                           Scale);
}

FSlateRenderTransform FWidgetTransform::ToSlateRenderTransform() const
{
    // Points are scaled first, then sheared, rotated and moved, so Translation is not itself
    // scaled or turned.
    return FSlateRenderTransform::MakeTranslation(Translation)
        .Concatenate(FSlateRenderTransform::MakeRotation(Angle))
        .Concatenate(FSlateRenderTransform::MakeShear(Shear))
        .Concatenate(FSlateRenderTransform::MakeScale(Scale));
}

FPaintGeometry FPaintGeometry::From(const FGeometry& Geometry)
{
    return FPaintGeometry(Geometry.GetAccumulatedRenderTransform(), Geometry.GetLocalSize(),
                          Geometry.GetAccumulatedLayoutScale());
}

FPaintGeometry FPaintGeometry::From(const FGeometry& Geometry, const FVector2D& LocalOffset, const FVector2D& LocalSize)
{
    // Placing the offset inside the accumulated transform makes it scale and rotate with the
    // widget.
    const FSlateRenderTransform Transform =
        Geometry.GetAccumulatedRenderTransform().Concatenate(FSlateRenderTransform::MakeTranslation(LocalOffset));
    return FPaintGeometry(Transform, LocalSize, Geometry.GetAccumulatedLayoutScale());
}

FAlignmentArrangeResult AlignChild(float AllottedSize, float ChildDesiredSize, float MarginPre, float MarginPost,
                                   bool bFill, int32 AlignmentStartCenterEnd)
{
    const float TotalMargin = MarginPre + MarginPost;
    if (bFill)
    {
        return {MarginPre, FMath::Max(0.f, AllottedSize - TotalMargin)};
    }
    // Margins wider than the allotted space leave a size of 0, not a negative one.
    const float ChildSize = FMath::Max(0.f, FMath::Min(ChildDesiredSize, AllottedSize - TotalMargin));
    switch (AlignmentStartCenterEnd)
    {
    case 1:
        // Centres within the space between the margins: 100 allotted, a child of 40 and margins 10
        // and 0 give 30 + 5 = 35.
        return {(AllottedSize - ChildSize) * 0.5f + (MarginPre - MarginPost) * 0.5f, ChildSize};
    case 2:
        return {AllottedSize - ChildSize - MarginPost, ChildSize};
    default:
        return {MarginPre, ChildSize};
    }
}
