/*
 * Fills a view description from a camera component's transform and lens settings. If the pawn's
 * control rotation is to be used, the component itself is turned first, so the rotation copied
 * afterwards already contains it.
 */
#include "CameraComponent.h"

#include "Pawn.h"

UCameraComponent::UCameraComponent()
{
    bAutoActivate = true;
}

void UCameraComponent::GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView)
{
    if (bUsePawnControlRotation)
    {
        // An owner that is no pawn, or a pawn without a controller, leaves the component's own
        // rotation in force.
        if (const APawn* Pawn = Cast<APawn>(GetOwner()); Pawn && Pawn->GetController())
        {
            const FRotator Control = Pawn->GetControlRotation();
            if (Control != GetComponentRotation())
            {
                SetWorldRotation(Control);
            }
        }
    }
    DesiredView.Location = GetComponentLocation();
    DesiredView.Rotation = GetComponentRotation();
    DesiredView.FOV = FieldOfView;
    DesiredView.OrthoWidth = OrthoWidth;
    DesiredView.OrthoNearClipPlane = OrthoNearClipPlane;
    DesiredView.OrthoFarClipPlane = OrthoFarClipPlane;
    DesiredView.AspectRatio = AspectRatio;
    DesiredView.bConstrainAspectRatio = bConstrainAspectRatio;
    DesiredView.PostProcessBlendWeight = PostProcessBlendWeight;
    DesiredView.PostProcessSettings = PostProcessSettings;
}
