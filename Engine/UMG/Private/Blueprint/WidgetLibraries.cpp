/*
 * Static helper functions for scripts, in three groups: creating widgets and handling replies,
 * input modes and drags; reading the viewport, mouse and slots; and converting between coordinate
 * spaces. They keep no state of their own and forward to the viewport client, the Slate
 * application, the player controller or a geometry. Most of the care lies in units: absolute
 * desktop positions, viewport pixels, and viewport units, which are pixels divided by the DPI
 * scale. Without a viewport client or Slate application, the functions that need one fall back to
 * neutral values, false or no action.
 */
#include "Blueprint/DragDropOperation.h"
#include "Blueprint/GameViewportClient.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintLibrary.h"
#include "Blueprint/WidgetLayoutLibrary.h"
#include "Components/BoxPanels.h"
#include "Components/CanvasPanel.h"
#include "Components/ContentWidgets.h"
#include "Components/GridPanel.h"
#include "Components/Overlay.h"
#include "Components/ScrollBox.h"
#include "Components/WidgetSwitcher.h"
#include "Components/WrapBox.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "Slate/SlateApplication.h"
#include "UMGDragDropOp.h"
#include "UObject/UObjectIterator.h"

namespace
{
float DPIScale()
{
    const UGameViewportClient* Viewport = UGameViewportClient::Get();
    // The fallback is 1 rather than 0 because callers divide by this value.
    return Viewport ? Viewport->GetDPIScale() : 1.f;
}

FIntPoint ViewportPixels()
{
    const UGameViewportClient* Viewport = UGameViewportClient::Get();
    return Viewport ? Viewport->GetViewportSizeInPixels() : FIntPoint(0, 0);
}

UWorld* WorldOf(const UObject* Object)
{
    return Object ? Object->GetWorld() : nullptr;
}
} // namespace

UUserWidget* UWidgetBlueprintLibrary::Create(UObject* WorldContextObject, UClass* WidgetType, APlayerController* OwningPlayer)
{
    // A given player wins over the context object, since CreateWidget takes the owning player
    // directly from a controller passed as owner.
    return CreateWidget(OwningPlayer ? static_cast<UObject*>(OwningPlayer) : WorldContextObject, WidgetType);
}

FEventReply UWidgetBlueprintLibrary::DetectDragIfPressed(const FPointerEvent& PointerEvent, UWidget* WidgetDetectingDrag, FKey DragKey)
{
    // The drag is armed only if the button that caused this event is DragKey; other buttons give
    // an unhandled reply, so the event stays available to other widgets.
    if (WidgetDetectingDrag && PointerEvent.GetEffectingButton() == DragKey)
    {
        return FEventReply(FReply::Handled().DetectDrag(WidgetDetectingDrag->TakeWidget(), DragKey));
    }
    return Unhandled();
}

// This and the next three helpers change the caller's reply in place and also return it, so calls
// can be chained. A null widget leaves the reply as it was.
FEventReply UWidgetBlueprintLibrary::DetectDrag(FEventReply& Reply, UWidget* WidgetDetectingDrag, FKey DragKey)
{
    if (WidgetDetectingDrag)
    {
        Reply.NativeReply.DetectDrag(WidgetDetectingDrag->TakeWidget(), DragKey);
    }
    return Reply;
}

FEventReply UWidgetBlueprintLibrary::CaptureMouse(FEventReply& Reply, UWidget* CapturingWidget)
{
    if (CapturingWidget)
    {
        Reply.NativeReply.CaptureMouse(CapturingWidget->TakeWidget());
    }
    return Reply;
}

FEventReply UWidgetBlueprintLibrary::ReleaseMouseCapture(FEventReply& Reply)
{
    Reply.NativeReply.ReleaseMouseCapture();
    return Reply;
}

FEventReply UWidgetBlueprintLibrary::SetUserFocus(FEventReply& Reply, UWidget* FocusWidget)
{
    if (FocusWidget)
    {
        Reply.NativeReply.SetUserFocus(FocusWidget->TakeWidget());
    }
    return Reply;
}

void UWidgetBlueprintLibrary::SetFocusToGameViewport()
{
    if (FSlateApplication::IsInitialized())
    {
        // Focus goes back to the game by taking it from whichever widget holds it, not by focusing
        // a viewport widget.
        FSlateApplication::Get().ClearKeyboardFocus(EFocusCause::SetDirectly);
    }
}

void UWidgetBlueprintLibrary::SetInputMode_GameOnly(APlayerController* PlayerController)
{
    if (IsValid(PlayerController))
    {
        // The mode is switched first, then leftover widget focus is dropped, so that key presses
        // do not keep going to a UI widget.
        PlayerController->SetInputMode(FInputModeGameOnly());
        SetFocusToGameViewport();
    }
}

void UWidgetBlueprintLibrary::SetInputMode_UIOnlyEx(APlayerController* PlayerController, UWidget* InWidgetToFocus,
                                                    EMouseLockMode InMouseLockMode)
{
    if (IsValid(PlayerController))
    {
        PlayerController->SetInputMode(FInputModeUIOnly().SetWidgetToFocus(InWidgetToFocus).SetLockMouseToViewportBehavior(InMouseLockMode));
        // The mode is set even without a widget to focus; only the explicit focus request needs a
        // valid one.
        if (IsValid(InWidgetToFocus))
        {
            InWidgetToFocus->SetKeyboardFocus();
        }
    }
}

void UWidgetBlueprintLibrary::SetInputMode_GameAndUIEx(APlayerController* PlayerController, UWidget* InWidgetToFocus,
                                                       EMouseLockMode InMouseLockMode, bool bHideCursorDuringCapture)
{
    if (IsValid(PlayerController))
    {
        // Differs from the UI-only variant in the mode type and in passing on whether the cursor
        // hides during capture; the focus step is the same.
        PlayerController->SetInputMode(FInputModeGameAndUI()
                                           .SetWidgetToFocus(InWidgetToFocus)
                                           .SetLockMouseToViewportBehavior(InMouseLockMode)
                                           .SetHideCursorDuringCapture(bHideCursorDuringCapture));
        if (IsValid(InWidgetToFocus))
        {
            InWidgetToFocus->SetKeyboardFocus();
        }
    }
}

bool UWidgetBlueprintLibrary::IsDragDropping()
{
    // The initialization test must come first, as Get() needs a running application.
    // GetDragDroppingContent relies on this check as well.
    return FSlateApplication::IsInitialized() && FSlateApplication::Get().IsDragDropping();
}

UDragDropOperation* UWidgetBlueprintLibrary::GetDragDroppingContent()
{
    if (!IsDragDropping())
    {
        return nullptr;
    }
    // The cast gives null for a drag that is not an FUMGDragDropOp, so the caller gets an
    // operation only for drags of that kind.
    const FUMGDragDropOp* Op = dynamic_cast<const FUMGDragDropOp*>(FSlateApplication::Get().GetDragDroppingContent().Get());
    return Op ? Op->GetOperation() : nullptr;
}

void UWidgetBlueprintLibrary::CancelDragDrop()
{
    if (FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().CancelDragDrop();
    }
}

void UWidgetBlueprintLibrary::GetAllWidgetsOfClass(UObject* WorldContextObject, TArray<UUserWidget*>& FoundWidgets, UClass* WidgetClass,
                                                   bool TopLevelOnly)
{
    // Emptied before the class check, so a null or unsuitable class yields an empty array rather
    // than earlier results.
    FoundWidgets.Empty();
    if (!WidgetClass || !WidgetClass->IsChildOf(UUserWidget::StaticClass()))
    {
        return;
    }
    UWorld* World = WorldOf(WorldContextObject);
    // Walks the live user widget objects, shown or not, so the cost grows with their number and it
    // is a poor fit for per-frame use.
    for (TObjectIterator<UUserWidget> It; It; ++It)
    {
        UUserWidget* Widget = *It;
        // Without a world from the context object, widgets of all worlds match. TopLevelOnly keeps
        // just those added to the viewport themselves, not ones nested in other widgets.
        if (Widget->IsA(WidgetClass) && (!World || Widget->GetWorld() == World) && (!TopLevelOnly || Widget->IsInViewport()))
        {
            FoundWidgets.Add(Widget);
        }
    }
}

float UWidgetLayoutLibrary::GetViewportScale(const UObject* WorldContextObject)
{
    return DPIScale();
}

FVector2D UWidgetLayoutLibrary::GetViewportSize(const UObject* WorldContextObject)
{
    const FIntPoint Size = ViewportPixels();
    return FVector2D(static_cast<float>(Size.X), static_cast<float>(Size.Y));
}

FGeometry UWidgetLayoutLibrary::GetViewportWidgetGeometry(const UObject* WorldContextObject)
{
    const UGameViewportClient* Viewport = UGameViewportClient::Get();
    return Viewport ? Viewport->GetViewportGeometry() : FGeometry();
}

FVector2D UWidgetLayoutLibrary::GetMousePositionOnViewport(const UObject* WorldContextObject)
{
    FVector2D Pixels;
    const UGameViewportClient* Viewport = UGameViewportClient::Get();
    // At a DPI scale of 1.5, a mouse at pixel (300, 150) gives (200, 100). No viewport or no mouse
    // position gives (0, 0), which cannot be told from the top-left corner; GetMousePosition
    // reports that case as false.
    return Viewport && Viewport->GetMousePosition(Pixels) ? Pixels / DPIScale() : FVector2D(0.f, 0.f);
}

FVector2D UWidgetLayoutLibrary::GetMousePositionOnPlatform()
{
    return FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetCursorPos() : FVector2D(0.f, 0.f);
}

bool UWidgetLayoutLibrary::GetMousePosition(APlayerController* Player, float& LocationX, float& LocationY)
{
    FVector2D Pixels;
    const UGameViewportClient* Viewport = UGameViewportClient::Get();
    // The outputs are written only on success, so callers must check the result or initialize
    // their variables. The position is in pixels, without DPI scaling.
    if (!Player || !Viewport || !Viewport->GetMousePosition(Pixels))
    {
        return false;
    }
    LocationX = Pixels.X;
    LocationY = Pixels.Y;
    return true;
}

bool UWidgetLayoutLibrary::GetMousePositionScaledByDPI(APlayerController* Player, float& LocationX, float& LocationY)
{
    if (!GetMousePosition(Player, LocationX, LocationY))
    {
        return false;
    }
    // Builds on the pixel position: with a scale of 2, (640, 360) becomes (320, 180). The division
    // happens only after the lookup succeeded, so a failed call does not rescale the caller's old
    // values.
    const float Scale = DPIScale();
    LocationX /= Scale;
    LocationY /= Scale;
    return true;
}

bool UWidgetLayoutLibrary::ProjectWorldLocationToScreen(APlayerController* Player, const FVector& WorldLocation,
                                                        FVector2D& ScreenLocation, bool bPlayerViewportRelative)
{
    if (!Player)
    {
        return false;
    }
    // The result is in viewport pixels; ProjectWorldLocationToWidgetPosition converts it for
    // placing widgets.
    return APlayerCameraManager::ProjectWorldLocationToScreen(Player, ViewportPixels(), WorldLocation, ScreenLocation);
}

bool UWidgetLayoutLibrary::ProjectWorldLocationToWidgetPosition(APlayerController* Player, const FVector& WorldLocation,
                                                                FVector2D& ScreenPosition, bool bPlayerViewportRelative)
{
    // A local receives the pixels, so ScreenPosition changes only when the projection succeeds.
    // The division gives the units that widget offsets use: pixel (960, 540) at scale 1.5 becomes
    // (640, 360).
    FVector2D Pixels;
    if (!ProjectWorldLocationToScreen(Player, WorldLocation, Pixels, bPlayerViewportRelative))
    {
        return false;
    }
    ScreenPosition = Pixels / DPIScale();
    return true;
}

bool UWidgetLayoutLibrary::DeprojectScreenPositionToWorld(APlayerController* Player, float ScreenX, float ScreenY, FVector& WorldLocation,
                                                          FVector& WorldDirection)
{
    // ScreenX and ScreenY must be viewport pixels, because they are paired with the viewport's
    // size in pixels; DPI-scaled values would aim at the wrong point. A null player returns false
    // with the outputs untouched.
    return Player && APlayerCameraManager::DeprojectScreenPositionToWorld(Player, ViewportPixels(), ScreenX, ScreenY, WorldLocation,
                                                                          WorldDirection);
}

bool UWidgetLayoutLibrary::DeprojectMousePositionToWorld(APlayerController* Player, FVector& WorldLocation, FVector& WorldDirection)
{
    float X = 0.f;
    float Y = 0.f;
    // Uses the unscaled mouse position, since the deprojection expects pixels. If there is no
    // mouse position, the second call is skipped and the outputs keep their values.
    return GetMousePosition(Player, X, Y) && DeprojectScreenPositionToWorld(Player, X, Y, WorldLocation, WorldDirection);
}

// Each use defines one accessor that returns the widget's slot as the given type. The result is
// null for a null widget, a widget without a slot, or one held by another kind of panel, so
// callers must test it. A new slot type needs a line here and a matching declaration in the class.
#define TESSARON_SLOT_CAST(Name, SlotType)                                                                             \
    SlotType* UWidgetLayoutLibrary::Name(UWidget* Widget)                                                              \
    {                                                                                                                  \
        return Widget ? Cast<SlotType>(Widget->Slot) : nullptr;                                                        \
    }
TESSARON_SLOT_CAST(SlotAsCanvasSlot, UCanvasPanelSlot)
TESSARON_SLOT_CAST(SlotAsHorizontalBoxSlot, UHorizontalBoxSlot)
TESSARON_SLOT_CAST(SlotAsVerticalBoxSlot, UVerticalBoxSlot)
TESSARON_SLOT_CAST(SlotAsOverlaySlot, UOverlaySlot)
TESSARON_SLOT_CAST(SlotAsGridSlot, UGridSlot)
TESSARON_SLOT_CAST(SlotAsWrapBoxSlot, UWrapBoxSlot)
TESSARON_SLOT_CAST(SlotAsScrollBoxSlot, UScrollBoxSlot)
TESSARON_SLOT_CAST(SlotAsSizeBoxSlot, USizeBoxSlot)
TESSARON_SLOT_CAST(SlotAsBorderSlot, UBorderSlot)
TESSARON_SLOT_CAST(SlotAsWidgetSwitcherSlot, UWidgetSwitcherSlot)
#undef TESSARON_SLOT_CAST

void UWidgetLayoutLibrary::RemoveAllWidgets(UObject* WorldContextObject)
{
    if (UGameViewportClient* Viewport = UGameViewportClient::Get())
    {
        Viewport->RemoveAllViewportWidgets();
    }
}

bool USlateBlueprintLibrary::IsUnderLocation(const FGeometry& Geometry, const FVector2D& AbsoluteCoordinate)
{
    return Geometry.IsUnderLocation(AbsoluteCoordinate);
}

FVector2D USlateBlueprintLibrary::AbsoluteToLocal(const FGeometry& Geometry, FVector2D AbsoluteCoordinate)
{
    return Geometry.AbsoluteToLocal(AbsoluteCoordinate);
}

FVector2D USlateBlueprintLibrary::LocalToAbsolute(const FGeometry& Geometry, FVector2D LocalCoordinate)
{
    return Geometry.LocalToAbsolute(LocalCoordinate);
}

FVector2D USlateBlueprintLibrary::GetLocalSize(const FGeometry& Geometry)
{
    return Geometry.GetLocalSize();
}

FVector2D USlateBlueprintLibrary::GetAbsoluteSize(const FGeometry& Geometry)
{
    return Geometry.GetAbsoluteSize();
}

FVector2D USlateBlueprintLibrary::GetLocalTopLeft(const FGeometry& Geometry)
{
    // Takes the geometry's absolute origin back through its own transform, which gives the corner
    // in local space.
    return Geometry.AbsoluteToLocal(Geometry.GetAbsolutePosition());
}

void USlateBlueprintLibrary::AbsoluteToViewport(const UObject* WorldContextObject, FVector2D AbsoluteDesktopCoordinate,
                                                FVector2D& PixelPosition, FVector2D& ViewportPosition)
{
    // With the viewport's origin at (100, 50) on the desktop and a scale of 2, the absolute point
    // (500, 350) gives pixel (400, 300) and viewport position (200, 150). Both outputs are written
    // on either path, with zeros when there is no viewport.
    const UGameViewportClient* Viewport = UGameViewportClient::Get();
    if (!Viewport)
    {
        PixelPosition = FVector2D(0.f, 0.f);
        ViewportPosition = FVector2D(0.f, 0.f);
        return;
    }
    // The viewport fills the window, so its pixels are the window's.
    PixelPosition = AbsoluteDesktopCoordinate - Viewport->GetViewportGeometry().GetAbsolutePosition();
    ViewportPosition = PixelPosition / Viewport->GetDPIScale();
}

void USlateBlueprintLibrary::LocalToViewport(const UObject* WorldContextObject, const FGeometry& Geometry, FVector2D LocalCoordinate,
                                             FVector2D& PixelPosition, FVector2D& ViewportPosition)
{
    // Goes through absolute space, the one space shared by a widget's geometry and the viewport.
    AbsoluteToViewport(WorldContextObject, Geometry.LocalToAbsolute(LocalCoordinate), PixelPosition, ViewportPosition);
}

FVector2D USlateBlueprintLibrary::ViewportToAbsolute(const UObject* WorldContextObject, FVector2D ViewportPosition)
{
    const UGameViewportClient* Viewport = UGameViewportClient::Get();
    // Reverses AbsoluteToViewport, so the scale is applied before the origin is added: (200, 150)
    // at scale 2 with origin (100, 50) returns (500, 350).
    return Viewport ? Viewport->GetViewportGeometry().GetAbsolutePosition() + ViewportPosition * Viewport->GetDPIScale() : FVector2D(0.f, 0.f);
}

void USlateBlueprintLibrary::ScreenToWidgetLocal(const UObject* WorldContextObject, const FGeometry& Geometry, FVector2D ScreenPosition,
                                                 FVector2D& LocalCoordinate)
{
    // ScreenPosition is taken as an absolute desktop coordinate, so a position relative to the
    // viewport must go through ViewportToAbsolute first.
    LocalCoordinate = Geometry.AbsoluteToLocal(ScreenPosition);
}

void USlateBlueprintLibrary::ScreenToViewport(const UObject* WorldContextObject, FVector2D ScreenPosition, FVector2D& ViewportPosition)
{
    ViewportPosition = ScreenPosition / DPIScale();
}
