#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Slate/Margin.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "BaseWidget.generated.h"

class AActor;
class AInputController;
class UMaterialInterface;

// A screen widget pinned to a point in the world: an actor plus an offset in its local space.
// Each frame while it should show, the point is projected into the viewport, the widget's
// pivot (Alignment) is put on it, optionally clamped to the screen, faded near the screen
// edges and with the actor's hidden flag, and the widget is shown or collapsed.
//
// The controller keeps the registry: SetupBaseWidget registers the widget, its destruct (on
// every removal from its parent) leaves it. Update decides whether it should show (the HUD is
// shown and ShouldBeVisible); only widgets that should show are placed by UpdatePosition.
UCLASS()
class UBaseWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UBaseWidget();

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AActor> Actor;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AInputController> InputController;

    // Anchor point in the actor's local space (through its root transform).
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector Offset = FVector(0.f, 0.f, 0.f);

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool ClampToScreen = false;

    // The pivot as a fraction of the widget's size; the projected point lands on it.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D Alignment = FVector2D(0.5f, 0.5f);

    // Extra pixels, scaled by the render-transform scale.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D PixelOffset = FVector2D(0.f, 0.f);

    // Pixel widths of the fade zones at the viewport edges; 0 turns a side off.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FMargin FadeScreenBounds = FMargin(0.f, 0.f, 0.f, 0.f);

    UPROPERTY(BlueprintReadOnly)
    bool WasClampedToScreen = false;

    UPROPERTY(BlueprintReadOnly)
    bool IsOnScreen = false;

    // An OnUpdate is owed until the widget is visible.
    UPROPERTY(BlueprintReadOnly)
    bool PendingUpdate = false;

    // The last visibility decision; only widgets with it set are placed every frame.
    UPROPERTY(BlueprintReadOnly)
    bool PreviousShouldBeVisible = false;

    // The pivot as placed (after clamping) and as projected, in viewport pixels.
    UPROPERTY(BlueprintReadOnly)
    FVector2D FinalPosition = FVector2D(0.f, 0.f);

    UPROPERTY(BlueprintReadOnly)
    FVector2D OriginalPosition = FVector2D(0.f, 0.f);

    // Fades in and out over half a second with the actor's hidden flag.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool UpdateAlphaBasedOnActorVisibility = false;

    UPROPERTY(BlueprintReadWrite)
    float BaseAlpha = 0.f;

    // Application clock (seconds) at the last alpha step.
    UPROPERTY(BlueprintReadWrite)
    float ActorVisibilityChangedTime = 0.f;

    // Registers with the controller, anchors, places and decides visibility once, then stays
    // transparent until the next per-frame placement.
    void SetupBaseWidget(AInputController* Controller, AActor* InActor, FVector InOffset);

    virtual void Update();
    // Also needed, besides an opacity above 0.1, for the widget to stay enabled.
    virtual bool IsInteractive() { return true; }
    virtual void UpdatePosition();

    UFUNCTION(BlueprintNativeEvent)
    void OnIsVisibleChanged(bool IsVisible);
    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();
    UFUNCTION(BlueprintNativeEvent)
    bool ShouldBeVisible() const;
    UFUNCTION(BlueprintNativeEvent)
    bool OnClose();

    // Angle in degrees (as ConvertDirectionToAngle) from the placed towards the projected pivot.
    UFUNCTION(BlueprintPure)
    float GetDirection() const;
    UFUNCTION(BlueprintPure)
    FVector2D GetDirectionVector() const;
    // Blends Previous towards the direction from the screen centre: fully from 10 pixels out,
    // not at all within 2 pixels.
    UFUNCTION(BlueprintCallable)
    FVector2D GetDirectionTowardsCenter(FVector2D Previous) const;
    // The direction's yaw in degrees plus 90, in [-180, 180].
    UFUNCTION(BlueprintPure)
    static float ConvertDirectionToAngle(FVector2D Direction);
    UFUNCTION(BlueprintCallable)
    static UMaterialInterface* LoadMaterial(TSoftObjectPtr<UMaterialInterface> Material);
    // A position local to the game viewport widget in absolute coordinates.
    UFUNCTION(BlueprintPure)
    static void ViewportToAbsolute(UObject* WorldContextObject, FVector2D ViewportPosition, FVector2D& AbsoluteDesktopCoordinate);

    void NativeDestruct() override;

private:
    void StepActorAlpha();
    float EdgeFadeOpacity(const FVector2D& ViewportSize) const;
    void ApplyVisibility();
};
