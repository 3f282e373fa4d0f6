/*
 * Places components in a tree and keeps a world transform for each of them. The relative fields,
 * the absolute flags and the parent are the source; ComponentToWorld is a cache computed from them
 * by UpdateComponentToWorld, which then carries the change down to the children. World-space
 * setters therefore have to be turned back into relative values through the parent. After the
 * cache changes, OnUpdateTransform lets subclasses such as UPrimitiveComponent refresh what they
 * derive from it.
 */
#pragma once

#include "ActorComponent.h"
#include "CoreMinimal.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "SceneComponent.generated.h"

struct FHitResult;

// The frame in which GetSocketTransform gives its answer; a caller that names none gets RTS_World.
enum class ERelativeTransformSpace : uint8
{
    RTS_World,
    RTS_Actor,
    RTS_Component,
    RTS_ParentBoneSpace,
};

// A component with a transform, relative to the component it is attached to (or to the world
// at the top of the tree). The world transform is kept up to date on every change and pushed
// down to the attached children.
UCLASS()
class USceneComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    USceneComponent();

    // Public for reflection and constructors, but a direct write leaves ComponentToWorld stale
    // until UpdateComponentToWorld runs; the setters avoid that. The same holds for the rotation,
    // the scale and the absolute flags.
    UPROPERTY()
    FVector RelativeLocation = FVector::ZeroVector;

    UPROPERTY()
    FRotator RelativeRotation = FRotator::ZeroRotator;

    UPROPERTY()
    FVector RelativeScale3D = FVector::OneVector;

    // An absolute part ignores the parent's.
    UPROPERTY()
    bool bAbsoluteLocation = false;
    UPROPERTY()
    bool bAbsoluteRotation = false;
    UPROPERTY()
    bool bAbsoluteScale = false;

    // Separate from bHiddenInGame: IsVisible reports this flag alone and looks neither at the
    // other one nor at the parents.
    UPROPERTY()
    bool bVisible = true;

    UPROPERTY()
    bool bHiddenInGame = false;

    // Has no UPROPERTY, so code that works through reflection does not see it, unlike the fields
    // above.
    EComponentMobility::Type Mobility = EComponentMobility::Movable;

    // Relative transform.
    FVector GetRelativeLocation() const { return RelativeLocation; }
    FRotator GetRelativeRotation() const { return RelativeRotation; }
    FVector GetRelativeScale3D() const { return RelativeScale3D; }
    FTransform GetRelativeTransform() const;
    void SetRelativeLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    // RelativeRotation is a rotator, so the quaternion has to be converted to be kept. The angles
    // read back may differ from those it was made from while the orientation is the same.
    void SetRelativeRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeScale3D(FVector NewScale3D);
    // Changes both parts in one call; two separate setters would push the transform down the tree
    // twice.
    void SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
                                        FHitResult* OutSweepHitResult = nullptr,
                                        ETeleportType Teleport = ETeleportType::None);
    void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false,
                              FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    // Moves along the parent's axes, unlike AddLocalOffset. With a relative yaw of 90 degrees and
    // unit scale, (10, 0, 0) adds 10 to the relative X here, but 10 to the relative Y there.
    void AddRelativeLocation(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void AddRelativeRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    // Offset in the component's own frame.
    void AddLocalOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                        ETeleportType Teleport = ETeleportType::None);
    // Decides how RelativeLocation is read. With an unrotated, unscaled parent at (100, 0, 0) and
    // a RelativeLocation of (10, 0, 0), the world location is (110, 0, 0) with the flag off and
    // (10, 0, 0) with it on.
    void SetUsingAbsoluteLocation(bool bInAbsoluteLocation);
    void SetUsingAbsoluteRotation(bool bInAbsoluteRotation);
    void SetUsingAbsoluteScale(bool bInAbsoluteScale);

    // World transform.
    const FTransform& GetComponentTransform() const { return ComponentToWorld; }
    FVector GetComponentLocation() const;
    FRotator GetComponentRotation() const;
    FQuat GetComponentQuat() const;
    FVector GetComponentScale() const;
    FVector GetForwardVector() const;
    FVector GetRightVector() const;
    FVector GetUpVector() const;
    void SetWorldLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldScale3D(FVector NewScale);
    void SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
                                     FHitResult* OutSweepHitResult = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                           ETeleportType Teleport = ETeleportType::None);
    void AddWorldOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                        ETeleportType Teleport = ETeleportType::None);
    void AddWorldRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    // A plain scene component has no sockets: every socket is the component's own transform.
    // Components with sockets (a spring arm's end) override both.
    virtual FTransform
    GetSocketTransform(FName InSocketName,
                       ERelativeTransformSpace TransformSpace = ERelativeTransformSpace::RTS_World) const;
    // GetSocketTransform answers even for an unknown name, so only this tells a real socket from
    // the fallback.
    virtual bool DoesSocketExist(FName InSocketName) const { return false; }

    // Attachment. SetupAttachment is for constructors; AttachToComponent applies the rules.
    void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
    // The parent must not be this component or one of its descendants: a loop would leave the
    // downward push of transforms without an end. Check the result before relying on the
    // attachment.
    bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                           FName SocketName = NAME_None);
    void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
    USceneComponent* GetAttachParent() const { return AttachParent; }
    FName GetAttachSocketName() const { return AttachSocketName; }
    // Refers to the live array, so a loop that attaches or detaches children must walk a copy.
    const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
    void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;
    int32 GetNumChildrenComponents() const { return AttachChildren.Num(); }
    USceneComponent* GetChildComponent(int32 ChildIndex) const;
    bool IsAttachedTo(const USceneComponent* TestComp) const;
    // The actor of the parent component (or of this component at the top).
    AActor* GetAttachmentRootActor() const;

    // Visibility.
    void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
    // Children receive this component's new value instead of each flipping its own: a visible
    // parent with a hidden child ends with both hidden.
    void ToggleVisibility(bool bPropagateToChildren = false) { SetVisibility(!bVisible, bPropagateToChildren); }
    bool IsVisible() const { return bVisible; }
    void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);
    void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }

    // Recomputes the world transform from the parent's and pushes it to the children.
    void UpdateComponentToWorld();

    void OnRegister() override;
    void DestroyComponent(bool bPromoteChildren = false) override;

protected:
    // Hook for subclasses that cache world-space data (bounds, trace shapes).
    virtual void OnUpdateTransform();

private:
    // One end of a link whose other end is the parent's AttachChildren. Both must change together,
    // or a child would follow a parent that never pushes its moves to it.
    UPROPERTY()
    USceneComponent* AttachParent = nullptr;

    UPROPERTY()
    FName AttachSocketName;

    UPROPERTY(Transient)
    TArray<USceneComponent*> AttachChildren;

    // Derived data without a UPROPERTY, so it has to be computed again after the relative fields
    // are filled in from outside.
    FTransform ComponentToWorld;

    FTransform GetParentTransform() const;
    // Needed because a world value written only to ComponentToWorld would be lost at the next
    // recompute. Under an unrotated, unscaled parent at (100, 0, 0), a world location of (110, 0,
    // 0) becomes a RelativeLocation of (10, 0, 0).
    void SetRelativeFromWorld(const FTransform& NewWorld);
};
