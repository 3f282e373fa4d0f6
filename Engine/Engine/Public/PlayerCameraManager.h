#pragma once

#include "Actor.h"
#include "CameraTypes.h"
#include "CoreMinimal.h"
#include "Math/IntPoint.h"
#include "Math/Vector2D.h"
#include "ViewProjection.h"
#include "PlayerCameraManager.generated.h"

class APlayerController;

// Works out what the player sees: the view of the controller's view target, blended into the
// pending one while a view-target blend runs (the controller keeps the blend's clock). Screen
// projection and deprojection go through this view.
UCLASS()
class APlayerCameraManager : public AActor
{
    GENERATED_BODY()

public:
    APlayerCameraManager();

    UPROPERTY()
    APlayerController* PCOwner = nullptr;

    // The view of an actor without a camera.
    UPROPERTY()
    float DefaultFOV = 90.f;

    UPROPERTY()
    float DefaultAspectRatio = 1.33333333f;

    UPROPERTY()
    bool bDefaultConstrainAspectRatio = false;

    // The controller's camera manager, spawned in its world on first use.
    static APlayerCameraManager* FindOrSpawn(APlayerController* Controller);

    // An actor's own view: its first active camera component, else its eyes (a pawn's eye
    // height and control rotation, another actor's location and rotation).
    static void CalcActorView(const AActor* Actor, float DeltaTime, FMinimalViewInfo& OutView, float InDefaultFOV = 90.f);

    // The view the controller has now.
    FMinimalViewInfo ComputeView(float DeltaTime = 0.f) const;
    // Called every frame with the undilated frame time; caches the view.
    virtual void UpdateCamera(float DeltaTime);
    const FMinimalViewInfo& GetCameraCacheView() const { return CachedView; }
    FVector GetCameraLocation() const { return CachedView.Location; }
    FRotator GetCameraRotation() const { return CachedView.Rotation; }
    float GetFOVAngle() const { return CachedView.FOV; }

    // Through the controller's current view into a viewport of the given size. Without a
    // camera manager the controller's view target is looked through directly.
    static FViewProjection GetViewProjection(const APlayerController* Controller, const FIntPoint& ViewportSize);
    static bool DeprojectScreenPositionToWorld(const APlayerController* Controller, const FIntPoint& ViewportSize,
                                               float ScreenX, float ScreenY, FVector& WorldLocation,
                                               FVector& WorldDirection);
    static bool ProjectWorldLocationToScreen(const APlayerController* Controller, const FIntPoint& ViewportSize,
                                             const FVector& WorldLocation, FVector2D& ScreenLocation);

private:
    FMinimalViewInfo CachedView;
    // The outgoing view frozen when a blend that locks it starts.
    FMinimalViewInfo LockedOutgoingView;
    TWeakObjectPtr<AActor> LockedForPending;
};
