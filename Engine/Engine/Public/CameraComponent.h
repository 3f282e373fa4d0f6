/*
 * Holds the lens settings of one view point as plain fields, which callers change directly or
 * through setters that only store. GetCameraView passes the view on through a caller-supplied
 * FMinimalViewInfo, whose fields mirror most of these settings.
 */
#pragma once

#include "CameraTypes.h"
#include "CoreMinimal.h"
#include "SceneComponent.h"
#include "CameraComponent.generated.h"

UENUM()
enum class ECameraProjectionMode : uint8
{
    Perspective,
    Orthographic,
};

// A view point with its lens settings; the camera manager looks through the first active
// camera of its view target.
UCLASS()
class UCameraComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    UCameraComponent();

    // Horizontal field of view in degrees.
    UPROPERTY()
    float FieldOfView = 90.f;

    UPROPERTY()
    float OrthoWidth = 512.f;

    UPROPERTY()
    float OrthoNearClipPlane = 0.f;

    UPROPERTY()
    float OrthoFarClipPlane = 2097152.f;

    // Width over height: 1.777778 is 16:9, whereas a fresh FMinimalViewInfo starts at 4:3.
    UPROPERTY()
    float AspectRatio = 1.777778f;

    UPROPERTY()
    bool bConstrainAspectRatio = false;

    // The view turns with the owning pawn's control rotation.
    UPROPERTY()
    bool bUsePawnControlRotation = false;

    // FMinimalViewInfo has no field for this, so code that needs the mode must read it from the
    // component.
    UPROPERTY()
    ECameraProjectionMode ProjectionMode = ECameraProjectionMode::Perspective;

    // Starts at 1, while a fresh FMinimalViewInfo starts at 0.
    UPROPERTY()
    float PostProcessBlendWeight = 1.f;

    // Not a UPROPERTY, so reflection does not see it or the raw object pointers in its blendables.
    FPostProcessSettings PostProcessSettings;

    // Like the setters below, stores the value unclamped; callers keep it in range.
    void SetFieldOfView(float InFieldOfView) { FieldOfView = InFieldOfView; }
    void SetOrthoWidth(float InOrthoWidth) { OrthoWidth = InOrthoWidth; }
    void SetOrthoNearClipPlane(float InOrthoNearClipPlane) { OrthoNearClipPlane = InOrthoNearClipPlane; }
    void SetOrthoFarClipPlane(float InOrthoFarClipPlane) { OrthoFarClipPlane = InOrthoFarClipPlane; }
    void SetAspectRatio(float InAspectRatio) { AspectRatio = InAspectRatio; }
    void SetConstraintAspectRatio(bool bInConstrainAspectRatio) { bConstrainAspectRatio = bInConstrainAspectRatio; }
    void SetPostProcessBlendWeight(float InPostProcessBlendWeight) { PostProcessBlendWeight = InPostProcessBlendWeight; }
    void SetProjectionMode(ECameraProjectionMode InProjectionMode) { ProjectionMode = InProjectionMode; }

    virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);
};
