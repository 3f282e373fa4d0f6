/*
 * Converts between world points and screen positions for one camera view. Both directions first
 * ask ViewRect for the part of the viewport the picture fills and the tangents of half the view
 * angles, so they stay inverse to each other as long as they share it. An empty viewport makes
 * both fail.
 */
#include "ViewProjection.h"

bool FViewProjection::ViewRect(FVector2D& OutMin, FVector2D& OutSize, float& OutTanX, float& OutTanY) const
{
    if (ViewportSize.X <= 0 || ViewportSize.Y <= 0)
    {
        return false;
    }
    OutMin = FVector2D(0.f, 0.f);
    OutSize = FVector2D(static_cast<float>(ViewportSize.X), static_cast<float>(ViewportSize.Y));
    float Aspect = OutSize.X / OutSize.Y;
    if (View.bConstrainAspectRatio && View.AspectRatio > 0.f)
    {
        if (View.AspectRatio > Aspect)
        {
            // Bars above and below: a 1600 x 1200 viewport with a ratio of 16:9 gives a height of
            // 900, placed 150 down.
            const float Height = OutSize.X / View.AspectRatio;
            OutMin.Y = 0.5f * (OutSize.Y - Height);
            OutSize.Y = Height;
        }
        else
        {
            const float Width = OutSize.Y * View.AspectRatio;
            OutMin.X = 0.5f * (OutSize.X - Width);
            OutSize.X = Width;
        }
        Aspect = View.AspectRatio;
    }
    // The horizontal field of view is kept; the vertical one follows the shape of the view.
    const float HalfFov = FMath::DegreesToRadians(FMath::Clamp(View.FOV, 0.001f, 179.f)) * 0.5f;
    OutTanX = FMath::Tan(HalfFov);
    // At 90 degrees and 16:9, OutTanX is 1 and OutTanY is 0.5625.
    OutTanY = OutTanX / Aspect;
    return true;
}

bool FViewProjection::ProjectWorldToScreen(const FVector& WorldLocation, FVector2D& OutScreenPosition) const
{
    FVector2D Min, Size;
    float TanX, TanY;
    if (!ViewRect(Min, Size, TanX, TanY))
    {
        return false;
    }
    // View space: X forward, Y right, Z up.
    const FVector Local = View.Rotation.UnrotateVector(WorldLocation - View.Location);
    // Points level with or behind the camera have no image, and the divisions below need a
    // positive depth.
    if (Local.X <= 0.f)
    {
        return false;
    }
    const float NdcX = Local.Y / (Local.X * TanX);
    const float NdcY = Local.Z / (Local.X * TanY);
    // Screen Y runs down while view Z runs up, hence the flip.
    OutScreenPosition = FVector2D(Min.X + (NdcX + 1.f) * 0.5f * Size.X, Min.Y + (1.f - NdcY) * 0.5f * Size.Y);
    return true;
}

bool FViewProjection::DeprojectScreenToWorld(const FVector2D& ScreenPosition, FVector& OutWorldOrigin,
                                             FVector& OutWorldDirection) const
{
    FVector2D Min, Size;
    float TanX, TanY;
    if (!ViewRect(Min, Size, TanX, TanY))
    {
        OutWorldOrigin = FVector::ZeroVector;
        OutWorldDirection = FVector::ZeroVector;
        return false;
    }
    const float NdcX = (ScreenPosition.X - Min.X) / Size.X * 2.f - 1.f;
    const float NdcY = 1.f - (ScreenPosition.Y - Min.Y) / Size.Y * 2.f;
    const FVector LocalRay(1.f, NdcX * TanX, NdcY * TanY);
    OutWorldDirection = View.Rotation.RotateVector(LocalRay).GetSafeNormal();
    // LocalRay has a forward part of 1, so scaling it by NearClipPlane lands on that plane.
    OutWorldOrigin = View.Location + View.Rotation.RotateVector(LocalRay * NearClipPlane);
    return true;
}
