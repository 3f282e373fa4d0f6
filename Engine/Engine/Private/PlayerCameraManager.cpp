/*
 * Works out what a player sees and uses that view to convert between screen and world points. A
 * view starts at the controller's view target, gives way to a frozen outgoing view when the blend
 * asks for one, and is then mixed with the pending target's view. UpdateCamera maintains the
 * frozen and cached views, while the projection helpers compute a view anew on each call and also
 * work without a camera manager.
 */
#include "PlayerCameraManager.h"

#include "CameraComponent.h"
#include "Pawn.h"
#include "PlayerController.h"
#include "ViewProjection.h"
#include "World.h"

APlayerCameraManager::APlayerCameraManager()
{
    PrimaryActorTick.bCanEverTick = false;
}

APlayerCameraManager* APlayerCameraManager::FindOrSpawn(APlayerController* Controller)
{
    if (!IsValid(Controller))
    {
        return nullptr;
    }
    // A valid manager is reused, so repeated calls do not spawn a second one.
    if (IsValid(Controller->PlayerCameraManager))
    {
        return Controller->PlayerCameraManager;
    }
    UWorld* World = Controller->GetWorld();
    if (!World)
    {
        return nullptr;
    }
    FActorSpawnParameters Parameters;
    Parameters.Owner = Controller;
    APlayerCameraManager* Manager = World->SpawnActor<APlayerCameraManager>(Parameters);
    if (Manager)
    {
        Manager->PCOwner = Controller;
        Controller->PlayerCameraManager = Manager;
    }
    return Manager;
}

void APlayerCameraManager::CalcActorView(const AActor* Actor, float DeltaTime, FMinimalViewInfo& OutView, float InDefaultFOV)
{
    // Filled before the check, so an invalid actor still yields a default view with the requested
    // field of view.
    OutView = FMinimalViewInfo();
    OutView.FOV = InDefaultFOV;
    if (!IsValid(Actor))
    {
        return;
    }
    TArray<UCameraComponent*> Cameras;
    Actor->GetComponents(Cameras);
    for (UCameraComponent* Camera : Cameras)
    {
        // The first active camera decides the view; the fallback below is reached only when none
        // is active.
        if (IsValid(Camera) && Camera->IsActive())
        {
            Camera->GetCameraView(DeltaTime, OutView);
            return;
        }
    }
    OutView.Location = Actor->GetActorLocation();
    OutView.Rotation = Actor->GetActorRotation();
    if (const APawn* Pawn = Cast<APawn>(Actor))
    {
        OutView.Location.Z += Pawn->BaseEyeHeight;
        // Without a usable controller GetControlRotation would return zero, so the actor's own
        // rotation is kept instead.
        if (Pawn->GetController())
        {
            OutView.Rotation = Pawn->GetControlRotation();
        }
    }
}

namespace
{
// The controller's view without a camera manager: its view target's own view, blended.
FMinimalViewInfo ViewOf(const APlayerController* Controller, float DefaultFOV, const FMinimalViewInfo* LockedOutgoing)
{
    FMinimalViewInfo View;
    const AActor* Target = Controller->GetViewTarget();
    if (!Target)
    {
        Target = Controller->GetPawn() ? static_cast<const AActor*>(Controller->GetPawn()) : Controller;
    }
    APlayerCameraManager::CalcActorView(Target, 0.f, View, DefaultFOV);
    if (LockedOutgoing)
    {
        View = *LockedOutgoing;
    }
    if (const AActor* Pending = Controller->GetPendingViewTarget())
    {
        const FViewTargetTransitionParams& Params = Controller->GetViewTargetBlendParams();
        // Share of the blend already done: with a BlendTime of 2 and 0.5 left, 1 - 0.25 gives
        // 0.75. A zero time counts as finished, which also avoids the division.
        const float TimePct = Params.BlendTime > 0.f ? 1.f - Controller->GetViewTargetBlendTimeToGo() / Params.BlendTime : 1.f;
        FMinimalViewInfo Incoming;
        APlayerCameraManager::CalcActorView(Pending, 0.f, Incoming, DefaultFOV);
        View.BlendViewInfo(Incoming, Params.GetBlendAlpha(TimePct));
    }
    return View;
}
} // namespace

FMinimalViewInfo APlayerCameraManager::ComputeView(float DeltaTime) const
{
    if (!IsValid(PCOwner))
    {
        FMinimalViewInfo View;
        View.FOV = DefaultFOV;
        return View;
    }
    // The frozen view counts only if it was taken for the present pending target. Until
    // UpdateCamera has taken it, the outgoing target is followed live.
    const bool bLocked = PCOwner->GetPendingViewTarget() && PCOwner->GetViewTargetBlendParams().bLockOutgoing &&
                         LockedForPending.Get() == PCOwner->GetPendingViewTarget();
    return ViewOf(PCOwner, DefaultFOV, bLocked ? &LockedOutgoingView : nullptr);
}

void APlayerCameraManager::UpdateCamera(float DeltaTime)
{
    // Skipped while the pending target stays the same, so the frozen view is not overwritten
    // during its blend. CachedView still holds the previous update's result here, which is why
    // this comes before the refresh.
    if (IsValid(PCOwner) && PCOwner->GetPendingViewTarget() && PCOwner->GetViewTargetBlendParams().bLockOutgoing &&
        LockedForPending.Get() != PCOwner->GetPendingViewTarget())
    {
        // A new blend that keeps the outgoing view where it is now.
        LockedOutgoingView = CachedView;
        LockedForPending = PCOwner->GetPendingViewTarget();
    }
    CachedView = ComputeView(DeltaTime);
}

FViewProjection APlayerCameraManager::GetViewProjection(const APlayerController* Controller, const FIntPoint& ViewportSize)
{
    if (!IsValid(Controller))
    {
        return FViewProjection(FMinimalViewInfo(), ViewportSize);
    }
    const APlayerCameraManager* Manager = Controller->PlayerCameraManager;
    // Without a manager there is no frozen view to pass and the field of view falls back to 90
    // degrees.
    const FMinimalViewInfo View = IsValid(Manager) ? Manager->ComputeView() : ViewOf(Controller, 90.f, nullptr);
    return FViewProjection(View, ViewportSize);
}

bool APlayerCameraManager::DeprojectScreenPositionToWorld(const APlayerController* Controller, const FIntPoint& ViewportSize,
                                                          float ScreenX, float ScreenY, FVector& WorldLocation,
                                                          FVector& WorldDirection)
{
    WorldLocation = FVector::ZeroVector;
    WorldDirection = FVector::ZeroVector;
    if (!IsValid(Controller))
    {
        return false;
    }
    return GetViewProjection(Controller, ViewportSize).DeprojectScreenToWorld(FVector2D(ScreenX, ScreenY), WorldLocation, WorldDirection);
}

bool APlayerCameraManager::ProjectWorldLocationToScreen(const APlayerController* Controller, const FIntPoint& ViewportSize,
                                                        const FVector& WorldLocation, FVector2D& ScreenLocation)
{
    // On this failure ScreenLocation keeps whatever the caller had in it.
    if (!IsValid(Controller))
    {
        return false;
    }
    return GetViewProjection(Controller, ViewportSize).ProjectWorldToScreen(WorldLocation, ScreenLocation);
}
