/*
 * Carries the player's view from the current view target to another actor, with this actor as the
 * view target in between. SetupBlend must come first: it records the start and takes over the
 * view. Each UpdateBlend call then advances one step and returns true once the blend is over. If
 * asked to move first, it steers the pawn near the target before time starts to count. The elapsed
 * share H then drives camera settings, position and rotation, each along its own curve, until the
 * view is handed to the target.
 */
#include "Strategy/BlendingCamera.h"

#include "CameraComponent.h"
#include "Locations/LocationBase.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "SceneComponent.h"
#include "Strategy/StrategyPawn.h"

#include <cmath>

namespace
{
constexpr float HandOverBlendTime = 0.1f;

UCameraComponent* CameraOf(const AActor* Actor)
{
    return Actor ? Actor->FindComponentByClass<UCameraComponent>() : nullptr;
}

// Gives the world origin when there is no actor or it has no root component.
FVector RootLocationOf(const AActor* Actor)
{
    return Actor && Actor->GetRootComponent() ? Actor->GetActorLocation() : FVector::ZeroVector;
}

// A slerp that gives the identity rather than a degenerate rotation.
FQuat SafeSlerp(const FQuat& From, const FQuat& To, float Alpha)
{
    const FQuat Result = FQuat::Slerp_NotNormalized(From, To, Alpha);
    return Result.SizeSquared() < 1e-8f ? FQuat::Identity : Result.GetNormalized(1e-8f);
}

// Weighting both ends makes the result exactly From at 0 and exactly To at 1 for finite values.
float Lerp(float From, float To, float Alpha)
{
    return (1.f - Alpha) * From + Alpha * To;
}

int32 FindBlendable(const TArray<FWeightedBlendable>& Blendables, const UObject* Object)
{
    for (int32 Index = 0; Index < Blendables.Num(); ++Index)
    {
        if (Blendables[Index].Object == Object)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}
} // namespace

// The lens values set here last only until SetupBlend finds a camera on the view target it leaves
// and copies that camera's values.
ABlendingCamera::ABlendingCamera()
{
    SceneComponent = CreateDefaultSubobject<USceneComponent>("SceneComponent");
    RootComponent = SceneComponent;
    CameraComponent = CreateDefaultSubobject<UCameraComponent>("CameraComponent");
    CameraComponent->SetupAttachment(SceneComponent);
    CameraComponent->FieldOfView = 90.f;
    CameraComponent->AspectRatio = 1.7777778f;
    CameraComponent->bConstrainAspectRatio = false;
    CameraComponent->PostProcessBlendWeight = 1.f;
}

float ABlendingCamera::FractionalPower(float A, float B)
{
    if (!std::isfinite(B))
    {
        return A;
    }
    const float Whole = std::trunc(B);
    const float Power = std::pow(A, FMath::Max(Whole, 1.f));
    const float Fraction = B - Whole;
    return Power * (1.f - Fraction) + Power * A * Fraction;
}

float ABlendingCamera::PositionShare(float H, float Exponent, bool Bezier, bool TargetIsHigher)
{
    if (Bezier)
    {
        return SmoothStep(H);
    }
    // A climb covers most of its way early and a descent late. With H 0.5 and exponent 2, a higher
    // target gives a share of 0.75 and a lower one 0.25.
    return TargetIsHigher ? 1.f - FractionalPower(1.f - H, Exponent) : FractionalPower(H, Exponent);
}

void ABlendingCamera::GetActorViewPoint(const AActor* Actor, FVector& OutLocation, FQuat& OutRotation)
{
    FMinimalViewInfo View;
    APlayerCameraManager::CalcActorView(Actor, 0.f, View);
    OutLocation = View.Location;
    OutRotation = View.Rotation.Quaternion();
}

// Succeeds only for locations; for other actors, or null, it returns false and leaves OutRotation
// untouched.
bool ABlendingCamera::GetLookAtRotation(const AActor* Actor, const FVector& Point, FQuat& OutRotation)
{
    const ALocationBase* Location = Cast<ALocationBase>(Actor);
    if (!Location)
    {
        return false;
    }
    const USceneComponent* Root = Location->GetRootComponent();
    // The look-at vector is relative to the location's root, so it moves and turns with the
    // location. Without a root it is taken as a world position.
    const FVector LookAt = Root ? Root->GetComponentTransform().TransformPosition(Location->LookAtTargetVector) : Location->LookAtTargetVector;
    FVector Direction = LookAt - Point;
    if (Direction.SizeSquared() > 1e-8f)
    {
        Direction = Direction.GetSafeNormal(1e-8f);
    }
    // Roll is forced to 0 to keep the horizon level.
    OutRotation = FRotator(Direction.Rotation().Pitch, Direction.Rotation().Yaw, 0.f).Quaternion();
    return true;
}

void ABlendingCamera::SetupBlend(APlayerController* Controller, AActor* InTarget, FVector Position, FQuat Rotation,
                                 float InDuration, bool MoveFirst)
{
    StartPosition = Position;
    StartRotation = Rotation;
    Time = 0.f;
    Duration = InDuration;
    PlayerController = Controller;
    // Must be read before the view target is switched below; afterwards the controller would
    // report this camera as the source.
    Source = Controller ? Controller->GetViewTarget() : nullptr;
    Target = InTarget;
    if (Controller)
    {
        Controller->SetViewTargetWithBlend(this, 0.f, VTBlend_Linear);
    }
    MoveToPosition = MoveFirst;
    IsInPosition = !MoveFirst;
    const AStrategyPawn* Pawn = Controller ? Cast<AStrategyPawn>(Controller->GetPawn()) : nullptr;
    // Kept because the fly-in may lower the pawn's target height; UpdateBlend puts it back at the
    // end. A value of 0 means there is nothing to restore.
    OldTargetHeight = Pawn ? Pawn->TargetHeight : 0.f;
    CameraComponent->SetRelativeLocationAndRotation(FVector::ZeroVector, FRotator::ZeroRotator);
    // Copying the source camera's look keeps the picture from jumping when the view switches here
    // without a blend. The camera is not copied onto itself.
    if (const UCameraComponent* SourceCamera = CameraOf(Source.Get()); SourceCamera && SourceCamera != CameraComponent)
    {
        CameraComponent->PostProcessBlendWeight = SourceCamera->PostProcessBlendWeight;
        CameraComponent->PostProcessSettings = SourceCamera->PostProcessSettings;
        CameraComponent->FieldOfView = SourceCamera->FieldOfView;
        CameraComponent->AspectRatio = SourceCamera->AspectRatio;
        CameraComponent->bConstrainAspectRatio = SourceCamera->bConstrainAspectRatio;
    }
}

float ABlendingCamera::BlendShare(float InTime, float InDuration, bool FlyingIn)
{
    if (InDuration > 0.f)
    {
        return InTime / InDuration;
    }
    // Without a duration there is nothing to blend: the first update after the fly-in ends it.
    return FlyingIn ? 0.f : 1.f;
}

// Returns false only when there is no pawn to move. Otherwise it returns true, whether or not the
// pawn has arrived; arrival is reported through IsInPosition.
bool ABlendingCamera::UpdateFlyIn(const AActor* Viewed)
{
    APlayerController* Controller = PlayerController.Get();
    AStrategyPawn* Pawn = Controller ? Cast<AStrategyPawn>(Controller->GetPawn()) : nullptr;
    if (!Pawn)
    {
        return false;
    }
    // Read again on each step, so the timed blend starts where the pawn really ended up and not
    // where SetupBlend was told.
    GetActorViewPoint(Pawn, StartPosition, StartRotation);
    SetActorLocation(StartPosition);
    // With heights from 100 to 500 this is 300. A pawn aiming for 450 is brought down to 300,
    // while one aiming for 200 stays at 200.
    const float MidHeight = (Pawn->MaxHeight - Pawn->MinHeight) * 0.5f + Pawn->MinHeight;
    const FVector ViewedLocation = RootLocationOf(Viewed);
    if (FVector::Dist(ViewedLocation, RootLocationOf(Pawn)) > CameraBlendDistance)
    {
        Pawn->TargetPosition = ViewedLocation;
        Pawn->TargetHeight = FMath::Clamp(FMath::Min(Pawn->TargetHeight, MidHeight), Pawn->MinHeight, Pawn->MaxHeight);
    }
    else
    {
        IsInPosition = true;
    }
    return true;
}

void ABlendingCamera::BlendCameraSettings(const AActor* Viewed, float H)
{
    const UCameraComponent* From = CameraOf(Source.Get());
    const UCameraComponent* To = CameraOf(Viewed);
    // Without a camera at both ends there is nothing to mix, and the values set earlier stay.
    if (!From || !To)
    {
        return;
    }
    CameraComponent->FieldOfView = Lerp(From->FieldOfView, To->FieldOfView, H);
    CameraComponent->OrthoWidth = Lerp(From->OrthoWidth, To->OrthoWidth, H);
    CameraComponent->OrthoNearClipPlane = Lerp(From->OrthoNearClipPlane, To->OrthoNearClipPlane, H);
    CameraComponent->OrthoFarClipPlane = Lerp(From->OrthoFarClipPlane, To->OrthoFarClipPlane, H);
    CameraComponent->AspectRatio = Lerp(From->AspectRatio, To->AspectRatio, H);

    // This is the camera's own list, edited in place, so entries added in one step are still there
    // in the next.
    TArray<FWeightedBlendable>& Own = CameraComponent->PostProcessSettings.WeightedBlendables.Array;
    const TArray<FWeightedBlendable>& Incoming = To->PostProcessSettings.WeightedBlendables.Array;
    for (const FWeightedBlendable& Blendable : Incoming)
    {
        const int32 Index = FindBlendable(Own, Blendable.Object);
        if (Index != INDEX_NONE)
        {
            Own[Index].Weight = H;
        }
        else
        {
            Own.Add(FWeightedBlendable{H * H, Blendable.Object});
        }
    }
    for (FWeightedBlendable& Blendable : Own)
    {
        if (FindBlendable(Incoming, Blendable.Object) == INDEX_NONE)
        {
            // Blendables the target lacks fade out by the square: at H 0.5 their weight is 0.25,
            // and they near 0 as the blend ends.
            Blendable.Weight = (1.f - H) * (1.f - H);
        }
    }
}

// A location as target takes precedence over one as source, so between two locations the camera
// turns to the new one early and then follows it.
FQuat ABlendingCamera::BlendRotation(const AActor* Viewed, const FVector& Position, const FQuat& ViewRotation, float H) const
{
    const float Turn = BlendingCameraRotation;
    FQuat LookAt;
    if (GetLookAtRotation(Viewed, Position, LookAt))
    {
        // Turn towards the location during the first share of the blend, then keep looking at it.
        if (H >= Turn)
        {
            return LookAt;
        }
        // With Turn 0.25 and H 0.1, K is 0.4, so the turn is complete when H reaches 0.25.
        const float K = Turn > 0.f ? FMath::Clamp(H / Turn, 0.f, 1.f) : (H >= Turn ? 1.f : 0.f);
        return SafeSlerp(StartRotation, LookAt, UseBlendingCameraRotationBezier ? SmoothStep(K) : K);
    }
    if (GetLookAtRotation(Source.Get(), Position, LookAt))
    {
        // Keep looking back at the location the blend left, and turn away during the last share.
        if (H < 1.f - Turn)
        {
            return LookAt;
        }
        const float J = Turn > 0.f ? FMath::Clamp((H - (1.f - Turn)) / Turn, 0.f, 1.f) : (H >= 1.f ? 1.f : 0.f);
        const float I = 1.f - J;
        return SafeSlerp(ViewRotation, LookAt, UseBlendingCameraRotationBezier ? SmoothStep(I) : I);
    }
    return StartRotation + (ViewRotation - StartRotation) * H;
}

bool ABlendingCamera::UpdateBlend(float DeltaTime)
{
    APlayerController* Controller = PlayerController.Get();
    if (!Controller)
    {
        // Nobody looks through the camera any more: the blend is over.
        return true;
    }
    // If the target is unset or has been destroyed, the view goes to the controller's pawn
    // instead.
    AActor* Viewed = Target.IsValid() ? Target.Get() : Controller->GetPawn();

    // Fixed before UpdateFlyIn can set IsInPosition, so the step in which the pawn arrives still
    // counts as flying in and adds no time.
    const bool FlyingIn = MoveToPosition && !IsInPosition;
    if (!FlyingIn)
    {
        Time += DeltaTime;
    }
    else if (!UpdateFlyIn(Viewed))
    {
        return false;
    }

    const float H = BlendShare(Time, Duration, FlyingIn);
    if (H >= 1.f)
    {
        // With a duration of 2, this is reached once 2 seconds have been counted. The short blend
        // covers the remaining difference between this camera and the target.
        Controller->SetViewTargetWithBlend(Viewed, HandOverBlendTime, VTBlend_Linear);
        AStrategyPawn* Pawn = Cast<AStrategyPawn>(Controller->GetPawn());
        if (Pawn && OldTargetHeight > 0.f)
        {
            Pawn->TargetHeight = OldTargetHeight;
        }
        return true;
    }

    BlendCameraSettings(Viewed, H);
    // IsInPosition is tested afresh here: on the step of arrival the code goes on and places the
    // camera at the start of the blend.
    if (MoveToPosition && !IsInPosition)
    {
        return false;
    }

    FVector ViewLocation;
    FQuat ViewRotation;
    // The target's view is read on every step, so the blend follows a target that moves.
    GetActorViewPoint(Viewed, ViewLocation, ViewRotation);
    const float Share = PositionShare(H, BlendingCameraPosition, UseBlendingCameraPositionBezier, ViewLocation.Z > StartPosition.Z);
    const FVector Position = StartPosition + (ViewLocation - StartPosition) * Share;
    // Uses the position just computed, so that the look-at direction fits where the camera will be
    // in this step.
    const FQuat Rotation = BlendRotation(Viewed, Position, ViewRotation, H);
    SetActorLocation(Position);
    SetActorRotation(Rotation);
    return false;
}
