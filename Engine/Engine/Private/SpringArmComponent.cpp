/*
 * Places a socket at the end of a rigid arm that extends backwards along the component's local X
 * axis. The arm end is computed on demand from the component transform and the arm's three
 * settings. Copies of the settings are taken on each transform update, and the tick compares
 * against them to notice values that were written directly.
 */
#include "SpringArmComponent.h"

const FName USpringArmComponent::SocketName(TEXT("SpringEndpoint"));

USpringArmComponent::USpringArmComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    // Arm settings changed during a pause still take effect.
    PrimaryComponentTick.bTickEvenWhenPaused = true;
}

void USpringArmComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    // The comparison holds until OnUpdateTransform has copied the new values, so an unchanged arm
    // costs no transform update.
    if (TargetArmLength != AppliedArmLength || SocketOffset != AppliedSocketOffset || TargetOffset != AppliedTargetOffset)
    {
        UpdateComponentToWorld();
    }
}

void USpringArmComponent::OnUpdateTransform()
{
    Super::OnUpdateTransform();
    AppliedArmLength = TargetArmLength;
    AppliedSocketOffset = SocketOffset;
    AppliedTargetOffset = TargetOffset;
}

// TargetOffset is added along world axes, whereas SocketOffset turns with the arm. Unrotated at
// the origin, length 300, TargetOffset (0, 0, 50) and SocketOffset (0, 20, 0) end at (-300, 20,
// 50). Component scale does not stretch the arm.
FTransform USpringArmComponent::GetArmEndTransform() const
{
    const FTransform& Arm = GetComponentTransform();
    const FVector Start = Arm.GetTranslation() + TargetOffset;
    const FVector End = Start + Arm.GetRotation().RotateVector(FVector(-TargetArmLength, 0.f, 0.f) + SocketOffset);
    return FTransform(Arm.GetRotation(), End, Arm.GetScale3D());
}

FTransform USpringArmComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
    if (InSocketName != SocketName)
    {
        return USceneComponent::GetSocketTransform(InSocketName, TransformSpace);
    }
    const FTransform End = GetArmEndTransform();
    switch (TransformSpace)
    {
    case ERelativeTransformSpace::RTS_World:
        return End;
    case ERelativeTransformSpace::RTS_Component:
    case ERelativeTransformSpace::RTS_ParentBoneSpace:
        // The arm end shares the component's rotation, so relative to the component only the
        // position differs.
        return FTransform(FQuat::Identity, GetComponentTransform().InverseTransformPosition(End.GetTranslation()));
    case ERelativeTransformSpace::RTS_Actor:
        break;
    }
    // Goes from world to component space and then through the component's own transform relative
    // to the actor.
    const FTransform ActorSpace = USceneComponent::GetSocketTransform(NAME_None, ERelativeTransformSpace::RTS_Actor);
    return FTransform(ActorSpace.GetRotation(),
                      ActorSpace.TransformPosition(GetComponentTransform().InverseTransformPosition(End.GetTranslation())),
                      ActorSpace.GetScale3D());
}

void USpringArmComponent::SetTargetArmLength(float InLength)
{
    TargetArmLength = InLength;
    // Updates at once, so callers need not wait for the next tick.
    UpdateComponentToWorld();
}
