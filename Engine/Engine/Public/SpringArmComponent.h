#pragma once

#include "CoreMinimal.h"
#include "SceneComponent.h"
#include "SpringArmComponent.generated.h"

// Holds its children at the end of an arm pointing back along its X axis. Nothing blocks the
// arm here, so it always has its full length. It ticks even while the game is paused, so a
// camera on it follows every change of the arm.
UCLASS()
class USpringArmComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    USpringArmComponent();

    // The socket at the end of the arm.
    static const FName SocketName;

    UPROPERTY()
    float TargetArmLength = 300.f;

    // Offset of the end, in the arm's frame.
    UPROPERTY()
    FVector SocketOffset = FVector::ZeroVector;

    // Offset of the start, in world space.
    UPROPERTY()
    FVector TargetOffset = FVector::ZeroVector;

    UPROPERTY()
    bool bDoCollisionTest = true;

    UPROPERTY()
    bool bUsePawnControlRotation = false;

    UPROPERTY()
    bool bEnableCameraLag = false;

    UPROPERTY()
    bool bEnableCameraRotationLag = false;

    // Pushes the new end to the children at once.
    void SetTargetArmLength(float InLength);
    // The end of the arm for SocketName, else the arm's own transform.
    FTransform GetSocketTransform(FName InSocketName,
                                  ERelativeTransformSpace TransformSpace = ERelativeTransformSpace::RTS_World) const override;
    FTransform GetArmEndTransform() const;
    bool DoesSocketExist(FName InSocketName) const override { return InSocketName == SocketName; }

    // Moves the children when the arm's length or offsets were changed directly.
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
    float AppliedArmLength = 300.f;
    FVector AppliedSocketOffset = FVector::ZeroVector;
    FVector AppliedTargetOffset = FVector::ZeroVector;

    void OnUpdateTransform() override;
};
