#pragma once

#include "CoreMinimal.h"
#include "CameraTypes.h"
#include "Math/IntPoint.h"
#include "Math/Vector2D.h"

// A perspective view into a viewport of pixels, for turning world points into screen
// positions and back. Screen positions are pixels from the viewport's top-left corner.
// A view that constrains its aspect ratio is centred in the viewport with bars around it.
struct FViewProjection
{
    FMinimalViewInfo View;
    FIntPoint ViewportSize = FIntPoint(0, 0);
    // Ray origins lie on this plane in front of the camera.
    float NearClipPlane = 10.f;

    FViewProjection() = default;
    FViewProjection(const FMinimalViewInfo& InView, const FIntPoint& InViewportSize) : View(InView), ViewportSize(InViewportSize) {}

    // False for a point behind the camera or an empty viewport.
    bool ProjectWorldToScreen(const FVector& WorldLocation, FVector2D& OutScreenPosition) const;
    // The ray through a screen position; false for an empty viewport.
    bool DeprojectScreenToWorld(const FVector2D& ScreenPosition, FVector& OutWorldOrigin, FVector& OutWorldDirection) const;
    // The pixel rectangle the view covers and the tangents of its half angles (what a painter
    // needs to project view-space points itself); false for an empty viewport.
    bool GetViewRect(FVector2D& OutMin, FVector2D& OutSize, float& OutTanX, float& OutTanY) const
    {
        return ViewRect(OutMin, OutSize, OutTanX, OutTanY);
    }

private:
    // The pixel rectangle the view covers, and the tangents of its half angles.
    bool ViewRect(FVector2D& OutMin, FVector2D& OutSize, float& OutTanX, float& OutTanY) const;
};
