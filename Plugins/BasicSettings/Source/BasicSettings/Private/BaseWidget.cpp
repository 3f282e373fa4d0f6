/*
 * Keeps a widget on screen over a point attached to an actor. Update decides from the HUD and
 * ShouldBeVisible whether the widget is wanted; UpdatePosition projects the point, clamps or culls
 * the result, moves the widget and sets its opacity, then ends in ApplyVisibility.
 * PreviousShouldBeVisible carries the decision between the two, and PendingUpdate holds back the
 * content refresh until the widget really shows. SetupBaseWidget enters the widget in the
 * controller's list and NativeDestruct takes it out again.
 */
#include "BaseWidget.h"

#include "Actor.h"
#include "Blueprint/GameViewportClient.h"
#include "Blueprint/WidgetLayoutLibrary.h"
#include "Components/CanvasPanel.h"
#include "InputController.h"
#include "MaterialInterface.h"
#include "SceneComponent.h"
#include "Slate/SlateApplication.h"

#include <cmath>

namespace
{
constexpr float SmallNumber = 1e-8f;

float ApplicationClock()
{
    return FSlateApplication::IsInitialized() ? static_cast<float>(FSlateApplication::Get().GetCurrentTime()) : 0.f;
}

float Clamp01(float Value)
{
    return Value < 0.f ? 0.f : (Value > 1.f ? 1.f : Value);
}

// How much of a coordinate shows between two fade zones of Near and Far pixels at the edges
// of a viewport Extent wide.
float EdgeFactor(float Position, float Near, float Far, float Extent)
{
    if (Near > 0.f && Position < Near)
    {
        // With a near zone of 20 pixels, position 5 gives 0.25.
        return Clamp01(Position / Near);
    }
    const float FadeStart = Extent - Far;
    if (Far > 0.f && Position > FadeStart)
    {
        if (FadeStart == Extent)
        {
            // A zone too thin to tell apart from the edge: shown up to the edge.
            return Position < Extent ? 1.f : 0.f;
        }
        // With an extent of 1920 and a far zone of 20 the fade starts at 1900, so position 1915
        // gives 1 - 15 / 20 = 0.25.
        return 1.f - Clamp01((Position - FadeStart) / Far);
    }
    return 1.f;
}
} // namespace

UBaseWidget::UBaseWidget()
{
    // Without this the first fade step would count all the time since the application's clock
    // started.
    ActorVisibilityChangedTime = ApplicationClock();
}

void UBaseWidget::SetupBaseWidget(AInputController* Controller, AActor* InActor, FVector InOffset)
{
    InputController = Controller;
    if (IsValid(Controller))
    {
        // Setting the same widget up again does not enter it twice.
        Controller->Widgets.AddUnique(this);
    }
    Actor = InActor;
    Offset = InOffset;
    UpdatePosition();
    OnSetup();
    Update();
    // UpdatePosition may have raised the opacity above, so this comes last; the widget stays
    // transparent until it is next placed.
    SetRenderOpacity(0.f);
}

void UBaseWidget::Update()
{
    // Without an actor there is nothing to place, so the content is refreshed at once instead of
    // waiting for ApplyVisibility.
    if (!Actor.IsValid())
    {
        OnUpdate();
        return;
    }
    // A widget whose controller is gone has no HUD to show on.
    const AInputController* Controller = InputController.Get();
    if (Controller && Controller->ShouldShowHud(false) && ShouldBeVisible())
    {
        // The refresh itself runs in ApplyVisibility. A widget that was wanted already returns
        // here and gets it at its next UpdatePosition.
        PendingUpdate = true;
        if (PreviousShouldBeVisible)
        {
            return;
        }
        // Set before UpdatePosition, because ApplyVisibility reads it to decide whether to show
        // the widget.
        PreviousShouldBeVisible = true;
        UpdatePosition();
        return;
    }
    if (IsVisible())
    {
        SetVisibility(ESlateVisibility::Collapsed);
        OnIsVisibleChanged(false);
    }
    PreviousShouldBeVisible = false;
}

void UBaseWidget::UpdatePosition()
{
    AActor* Anchor = Actor.Get();
    if (!Anchor)
    {
        return;
    }
    const FVector2D Desired = GetDesiredSize();
    const bool bNoSize = std::fabs(Desired.X) < SmallNumber || std::fabs(Desired.Y) < SmallNumber;
    // A widget without a size is made transparent but still placed and shown, so that layout can
    // give it a size.
    if (bNoSize)
    {
        SetRenderOpacity(0.f);
    }
    const USceneComponent* Root = Anchor->GetRootComponent();
    // Offset is in the root's local space and turns and scales with the actor; with no root it is
    // taken as a world position.
    const FVector WorldPoint = Root ? Root->GetComponentTransform().TransformPosition(Offset) : Offset;
    const float Scale = UWidgetLayoutLibrary::GetViewportScale(this);

    AInputController* Controller = InputController.Get();
    FVector2D Projected(0.f, 0.f);
    // A failed projection, as for a point behind the camera, returns before StepActorAlpha. The
    // fade clock stands still meanwhile, so the next step covers the whole gap.
    if (!Controller || !Controller->ProjectWorldLocationToScreen(WorldPoint, Projected, false))
    {
        IsOnScreen = false;
        SetRenderOpacity(0.f);
        ApplyVisibility();
        return;
    }
    SetAlignmentInViewport(Alignment);
    const FVector2D Size = Desired * Scale;
    const FVector2D Viewport = UWidgetLayoutLibrary::GetViewportSize(this);
    const FVector2D PivotOffset(Size.X * Alignment.X, Size.Y * Alignment.Y);
    const FVector2D RenderScale = RenderTransform.Scale;
    // The top-left corner for now: a point projected to (500, 300) with size 40 by 20, alignment
    // 0.5 and no pixel offset gives (480, 290).
    OriginalPosition = Projected - PivotOffset + FVector2D(PixelOffset.X * RenderScale.X, PixelOffset.Y * RenderScale.Y);

    if (ClampToScreen)
    {
        // A 40 pixel wide widget at 1900 in a 1920 viewport moves to 1880.
        FinalPosition.X = OriginalPosition.X < 0.f ? 0.f : FMath::Min(OriginalPosition.X, Viewport.X - Size.X);
        FinalPosition.Y = OriginalPosition.Y < 0.f ? 0.f : FMath::Min(OriginalPosition.Y, Viewport.Y - Size.Y);
        WasClampedToScreen = std::fabs(FinalPosition.X - OriginalPosition.X) > SmallNumber ||
                             std::fabs(FinalPosition.Y - OriginalPosition.Y) > SmallNumber;
        IsOnScreen = true;
    }
    else
    {
        FinalPosition = OriginalPosition;
        WasClampedToScreen = false;
        // The widget counts as on screen until it is wholly outside: 40 pixels wide, it still does
        // at X = -40 but not at -41.
        IsOnScreen = OriginalPosition.X >= -Size.X && OriginalPosition.Y >= -Size.Y && OriginalPosition.X <= Viewport.X &&
                     OriginalPosition.Y <= Viewport.Y;
    }

    if (UCanvasPanelSlot* CanvasSlot = Cast<UCanvasPanelSlot>(Slot))
    {
        // Canvas slots take unscaled units, so the division does what the flag does in the
        // viewport branch.
        CanvasSlot->SetPosition(FinalPosition / Scale);
    }
    else
    {
        SetPositionInViewport(FinalPosition, true);
    }
    // From here on both positions are those of the pivot, not the corner. The edge fade below and
    // the direction methods rely on that.
    FinalPosition += PivotOffset;
    OriginalPosition += PivotOffset;

    // The order matters: the opacity needs the new BaseAlpha, and ApplyVisibility reads both.
    StepActorAlpha();
    if (!bNoSize)
    {
        const bool bEdgeFade = PreviousShouldBeVisible && IsOnScreen && !ClampToScreen &&
                               (FadeScreenBounds.Left > 0.f || FadeScreenBounds.Top > 0.f || FadeScreenBounds.Right > 0.f ||
                                FadeScreenBounds.Bottom > 0.f);
        SetRenderOpacity(bEdgeFade ? EdgeFadeOpacity(Viewport) * BaseAlpha : BaseAlpha);
    }
    ApplyVisibility();
}

void UBaseWidget::StepActorAlpha()
{
    if (!UpdateAlphaBasedOnActorVisibility)
    {
        BaseAlpha = 1.f;
        return;
    }
    const AActor* Anchor = Actor.Get();
    const float Target = Anchor && !Anchor->IsHidden() ? 1.f : 0.f;
    const float Now = ApplicationClock();
    // The alpha changes by 2 per second, so a full fade takes half a second and 0.1 seconds move
    // it by 0.2, whatever the frame rate.
    const float Step = 2.f * (Now - ActorVisibilityChangedTime);
    ActorVisibilityChangedTime = Now;
    BaseAlpha = BaseAlpha < Target ? FMath::Min(BaseAlpha + Step, Target) : FMath::Max(BaseAlpha - Step, Target);
}

float UBaseWidget::EdgeFadeOpacity(const FVector2D& ViewportSize) const
{
    const float Horizontal = EdgeFactor(FinalPosition.X, FadeScreenBounds.Left, FadeScreenBounds.Right, ViewportSize.X);
    const float Vertical = EdgeFactor(FinalPosition.Y, FadeScreenBounds.Top, FadeScreenBounds.Bottom, ViewportSize.Y);
    // The factors multiply, so a widget halfway into two fade zones at a corner shows at 0.25.
    return Vertical * Horizontal;
}

void UBaseWidget::ApplyVisibility()
{
    // Tests the opacity just set, so a widget nearly faded out by the edge or the actor takes no
    // input.
    SetIsEnabled(GetRenderOpacity() > 0.1f && IsInteractive());
    const bool bWasVisible = IsVisible();
    const bool bShow = PreviousShouldBeVisible && BaseAlpha > 0.f && IsOnScreen;
    SetVisibility(bShow ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
    if (bShow != bWasVisible)
    {
        OnIsVisibleChanged(bShow);
    }
    // One refresh serves however many Update calls came in while the widget was hidden.
    if (bShow && PendingUpdate)
    {
        OnUpdate();
        PendingUpdate = false;
    }
}

void UBaseWidget::NativeDestruct()
{
    if (AInputController* Controller = InputController.Get())
    {
        Controller->Widgets.RemoveAll([this](const TWeakObjectPtr<UBaseWidget>& Entry) { return Entry.Get() == this; });
    }
    Super::NativeDestruct();
}

// The angle from the clamped position to where the widget would be without clamping, for a pointer
// to the target. Unclamped, the difference is zero and the result is 90; GetDirectionVector
// returns a zero vector there, which a caller can tell apart.
float UBaseWidget::GetDirection() const
{
    FVector2D Direction = OriginalPosition - FinalPosition;
    if (Direction.SizeSquared() > SmallNumber)
    {
        Direction = Direction.GetSafeNormal();
    }
    return ConvertDirectionToAngle(Direction);
}

FVector2D UBaseWidget::GetDirectionVector() const
{
    const FVector2D Direction = OriginalPosition - FinalPosition;
    return Direction.SizeSquared() > SmallNumber ? Direction.GetSafeNormal() : FVector2D(0.f, 0.f);
}

FVector2D UBaseWidget::GetDirectionTowardsCenter(FVector2D Previous) const
{
    const FVector2D Centre = UWidgetLayoutLibrary::GetViewportSize(this) * 0.5f;
    const FVector2D FromCentre = FinalPosition - Centre;
    const float Distance = FromCentre.Size();
    // Blends out the jitter near the centre: up to 2 pixels away the previous direction stays, at
    // 6 the two mix half and half, and from 10 on the new one counts alone. The early return also
    // avoids dividing by a zero distance.
    const float Weight = FMath::Min((Distance - 2.f) * 0.125f, 1.f);
    if (Weight <= 0.f)
    {
        return Previous;
    }
    return FromCentre / Distance * Weight + Previous * (1.f - Weight);
}

float UBaseWidget::ConvertDirectionToAngle(FVector2D Direction)
{
    // Screen Y points down, so up is 0 and angles grow clockwise: right gives 90, and left gives
    // 180 + 90 = 270, wrapped to -90.
    float Angle = FMath::RadiansToDegrees(std::atan2(Direction.Y, Direction.X)) + 90.f;
    while (Angle > 180.f)
    {
        Angle -= 360.f;
    }
    while (Angle < -180.f)
    {
        Angle += 360.f;
    }
    return Angle;
}

UMaterialInterface* UBaseWidget::LoadMaterial(TSoftObjectPtr<UMaterialInterface> Material)
{
    return Cast<UMaterialInterface>(Material.LoadSynchronous());
}

void UBaseWidget::ViewportToAbsolute(UObject* WorldContextObject, FVector2D ViewportPosition, FVector2D& AbsoluteDesktopCoordinate)
{
    // Stays zero when there is no valid context, world or viewport.
    AbsoluteDesktopCoordinate = FVector2D(0.f, 0.f);
    const UGameViewportClient* Viewport = UGameViewportClient::Get();
    if (!IsValid(WorldContextObject) || !WorldContextObject->GetWorld() || !Viewport)
    {
        return;
    }
    AbsoluteDesktopCoordinate = Viewport->GetViewportGeometry().LocalToAbsolute(ViewportPosition);
}

void UBaseWidget::OnIsVisibleChanged_Implementation(bool IsVisible) {}
void UBaseWidget::OnSetup_Implementation() {}
void UBaseWidget::OnUpdate_Implementation() {}
bool UBaseWidget::ShouldBeVisible_Implementation() const
{
    return true;
}
bool UBaseWidget::OnClose_Implementation()
{
    return true;
}
