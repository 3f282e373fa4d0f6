#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "Math/Quat.h"
#include "Math/Vector.h"
#include "UObject/WeakObjectPtr.h"
#include "BlendingCamera.generated.h"

class APlayerController;
class UCameraComponent;
class USceneComponent;

// A camera that takes over the player's view for a cinematic change of view: it blends position,
// rotation, lens settings and post-process blendables from the view at the start to the view of
// a target actor, optionally after first flying the pawn near the target. The controller drives
// it every frame with the undilated frame time and lets it go once the blend reports its end.
UCLASS()
class ABlendingCamera : public AActor
{
    GENERATED_BODY()

public:
    ABlendingCamera();

    UPROPERTY(VisibleAnywhere)
    UCameraComponent* CameraComponent = nullptr;

    UPROPERTY(VisibleAnywhere)
    USceneComponent* SceneComponent = nullptr;

    // The view at the start of the blend (after the fly-in, where there is one).
    UPROPERTY()
    FVector StartPosition = FVector::ZeroVector;

    UPROPERTY()
    FQuat StartRotation = FQuat(0.f, 0.f, 0.f, 0.f);

    UPROPERTY()
    float Time = 0.f;

    UPROPERTY()
    float Duration = 0.f;

    // The pawn is first flown near the target.
    UPROPERTY()
    bool MoveToPosition = false;

    // The fly-in is over, or there is none.
    UPROPERTY()
    bool IsInPosition = false;

    UPROPERTY()
    TWeakObjectPtr<APlayerController> PlayerController;

    // The view target at the start, and the actor blended to.
    UPROPERTY()
    TWeakObjectPtr<AActor> Source;

    UPROPERTY()
    TWeakObjectPtr<AActor> Target;

    // Share of the blend used to turn towards (or away from) a location.
    UPROPERTY()
    float BlendingCameraRotation = 3.f;

    // Easing exponent of the position.
    UPROPERTY()
    float BlendingCameraPosition = 1.f;

    UPROPERTY()
    bool UseBlendingCameraPositionBezier = false;

    UPROPERTY()
    bool UseBlendingCameraRotationBezier = false;

    // Distance to the target at which the fly-in ends.
    UPROPERTY()
    float CameraBlendDistance = 0.f;

    // The pawn's target height before the blend, given back at its end.
    UPROPERTY()
    float OldTargetHeight = 0.f;

    // Starts (or restarts) a blend from Position and Rotation to InTarget; the controller looks
    // through this camera at once.
    void SetupBlend(APlayerController* Controller, AActor* InTarget, FVector Position, FQuat Rotation, float InDuration,
                    bool MoveFirst);
    // One frame of the blend; true once it has ended and the view was handed to the target.
    bool UpdateBlend(float DeltaTime);

    // The share of the blend reached. A blend without duration ends at its first update after
    // the fly-in, instead of dividing by zero.
    static float BlendShare(float InTime, float InDuration, bool FlyingIn);

    // A power with a fractional exponent, blended between the whole powers around it.
    static float FractionalPower(float A, float B);
    static float SmoothStep(float X) { return (3.f - 2.f * X) * X * X; }
    // The share of the way from the start position at blend share H.
    static float PositionShare(float H, float Exponent, bool Bezier, bool TargetIsHigher);
    // The view point the engine's camera gives for the actor: its active camera, else its eyes.
    static void GetActorViewPoint(const AActor* Actor, FVector& OutLocation, FQuat& OutRotation);
    // The rotation that looks from Point at a location's look-at point; false unless Actor is a
    // location.
    static bool GetLookAtRotation(const AActor* Actor, const FVector& Point, FQuat& OutRotation);

private:
    // The first-phase step: the pawn flies towards V until it is close enough.
    bool UpdateFlyIn(const AActor* Viewed);
    void BlendCameraSettings(const AActor* Viewed, float H);
    FQuat BlendRotation(const AActor* Viewed, const FVector& Position, const FQuat& ViewRotation, float H) const;
};
