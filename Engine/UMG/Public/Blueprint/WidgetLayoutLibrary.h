#pragma once

#include "CoreMinimal.h"
#include "Math/Vector.h"
#include "Slate/Geometry.h"

class APlayerController;
class UBorderSlot;
class UCanvasPanelSlot;
class UGridSlot;
class UHorizontalBoxSlot;
class UObject;
class UOverlaySlot;
class UScrollBoxSlot;
class USizeBoxSlot;
class UVerticalBoxSlot;
class UWidget;
class UWidgetSwitcherSlot;
class UWrapBoxSlot;

// The viewport in numbers: its size in pixels, its DPI scale (pixels per layout unit), the
// pointer, projections of world points through the player's camera, and slot casts.
class UWidgetLayoutLibrary
{
public:
    static float GetViewportScale(const UObject* WorldContextObject);
    // In pixels.
    static FVector2D GetViewportSize(const UObject* WorldContextObject);
    static FGeometry GetViewportWidgetGeometry(const UObject* WorldContextObject);
    // In layout units of the viewport (pixels over the DPI scale); (0, 0) outside it.
    static FVector2D GetMousePositionOnViewport(const UObject* WorldContextObject);
    // In pixels.
    static FVector2D GetMousePositionOnPlatform();
    // In layout units; false when the pointer is outside the viewport.
    static bool GetMousePositionScaledByDPI(APlayerController* Player, float& LocationX, float& LocationY);
    // The pointer in viewport pixels; false when it is outside the viewport.
    static bool GetMousePosition(APlayerController* Player, float& LocationX, float& LocationY);

    // A world point in viewport pixels through the player's camera; false behind the camera.
    static bool ProjectWorldLocationToScreen(APlayerController* Player, const FVector& WorldLocation, FVector2D& ScreenLocation,
                                             bool bPlayerViewportRelative = false);
    // The same in layout units (what widget positions take).
    static bool ProjectWorldLocationToWidgetPosition(APlayerController* Player, const FVector& WorldLocation,
                                                     FVector2D& ScreenPosition, bool bPlayerViewportRelative = false);
    // The ray through a viewport pixel.
    static bool DeprojectScreenPositionToWorld(APlayerController* Player, float ScreenX, float ScreenY, FVector& WorldLocation,
                                               FVector& WorldDirection);
    static bool DeprojectMousePositionToWorld(APlayerController* Player, FVector& WorldLocation, FVector& WorldDirection);

    static UCanvasPanelSlot* SlotAsCanvasSlot(UWidget* Widget);
    static UHorizontalBoxSlot* SlotAsHorizontalBoxSlot(UWidget* Widget);
    static UVerticalBoxSlot* SlotAsVerticalBoxSlot(UWidget* Widget);
    static UOverlaySlot* SlotAsOverlaySlot(UWidget* Widget);
    static UGridSlot* SlotAsGridSlot(UWidget* Widget);
    static UWrapBoxSlot* SlotAsWrapBoxSlot(UWidget* Widget);
    static UScrollBoxSlot* SlotAsScrollBoxSlot(UWidget* Widget);
    static USizeBoxSlot* SlotAsSizeBoxSlot(UWidget* Widget);
    static UBorderSlot* SlotAsBorderSlot(UWidget* Widget);
    static UWidgetSwitcherSlot* SlotAsWidgetSwitcherSlot(UWidget* Widget);

    // Takes every user widget out of the viewport.
    static void RemoveAllWidgets(UObject* WorldContextObject);
};

// Conversions between a widget's local space, absolute (window pixel) space and the viewport.
class USlateBlueprintLibrary
{
public:
    static bool IsUnderLocation(const FGeometry& Geometry, const FVector2D& AbsoluteCoordinate);
    static FVector2D AbsoluteToLocal(const FGeometry& Geometry, FVector2D AbsoluteCoordinate);
    static FVector2D LocalToAbsolute(const FGeometry& Geometry, FVector2D LocalCoordinate);
    static FVector2D GetLocalSize(const FGeometry& Geometry);
    static FVector2D GetAbsoluteSize(const FGeometry& Geometry);
    static FVector2D GetLocalTopLeft(const FGeometry& Geometry);
    // Absolute to viewport pixels, and to viewport layout units (pixels over the DPI scale).
    static void AbsoluteToViewport(const UObject* WorldContextObject, FVector2D AbsoluteDesktopCoordinate, FVector2D& PixelPosition,
                                   FVector2D& ViewportPosition);
    static void LocalToViewport(const UObject* WorldContextObject, const FGeometry& Geometry, FVector2D LocalCoordinate,
                                FVector2D& PixelPosition, FVector2D& ViewportPosition);
    // Viewport layout units back to absolute coordinates.
    static FVector2D ViewportToAbsolute(const UObject* WorldContextObject, FVector2D ViewportPosition);
    static void ScreenToWidgetLocal(const UObject* WorldContextObject, const FGeometry& Geometry, FVector2D ScreenPosition,
                                    FVector2D& LocalCoordinate);
    static void ScreenToViewport(const UObject* WorldContextObject, FVector2D ScreenPosition, FVector2D& ViewportPosition);
};
