/*
 * Keeps a component's place in an attachment tree and derives its world transform from it. The
 * relative location, rotation and scale are the stored source, and ComponentToWorld is a cache
 * that UpdateComponentToWorld rebuilds for the component and then for everything attached below
 * it. World-space setters work backwards: they change a copy of the cache, turn it into relative
 * values against the parent, and rebuild. Attaching, detaching and destroying keep AttachParent
 * and the parent's AttachChildren in step, and refuse links that would close a loop, since the
 * recursive updates and parent walks rely on the tree having an end.
 */
#include "SceneComponent.h"

#include "Actor.h"

DEFINE_LOG_CATEGORY_STATIC(LogSceneComponent, Log, All);

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// Location and rotation snap to the new parent, while the scale is recomputed so that the world
// scale stays as it was.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget,
                                                                                         EAttachmentRule::SnapToTarget,
                                                                                         EAttachmentRule::KeepWorld,
                                                                                         false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget,
                                                                                      false);
const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

namespace
{
// Divides per axis and gives 0 where the divisor is 0, so a parent flattened on one axis does not
// put infinities or NaNs into a relative scale. For example (6, 6, 6) by (2, 0, 3) gives (3, 0,
// 2).
FVector SafeDivide(const FVector& A, const FVector& B)
{
    auto Div = [](float X, float Y) { return Y == 0.f ? 0.f : X / Y; };
    return FVector(Div(A.X, B.X), Div(A.Y, B.Y), Div(A.Z, B.Z));
}
} // namespace

USceneComponent::USceneComponent()
{
    // An actor's first scene component becomes its root.
    if (AActor* Owner = GetOwner())
    {
        if (!Owner->GetRootComponent())
        {
            Owner->SetRootComponent(this);
        }
    }
}

FTransform USceneComponent::GetRelativeTransform() const
{
    return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D);
}

// Without a parent the identity is used, which makes relative and world values the same numbers.
FTransform USceneComponent::GetParentTransform() const
{
    return AttachParent ? AttachParent->GetSocketTransform(AttachSocketName) : FTransform::Identity;
}

// Must run after any change to the relative values, the absolute flags or the parent link, because
// the component getters read only the cached result.
void USceneComponent::UpdateComponentToWorld()
{
    const FTransform Parent = GetParentTransform();
    // Transforms combine left to right: the relative one is applied first, then the parent's. With
    // a parent at (100, 0, 0) and scale 2, a relative location of (10, 0, 0) ends up at (120, 0,
    // 0).
    FTransform World = GetRelativeTransform() * Parent;
    // Each absolute flag replaces just its own part of the combined result with the relative
    // value, read as a world value; the other parts still follow the parent.
    if (bAbsoluteLocation)
    {
        World.SetTranslation(RelativeLocation);
    }
    if (bAbsoluteRotation)
    {
        World.SetRotation(RelativeRotation.Quaternion());
    }
    if (bAbsoluteScale)
    {
        World.SetScale3D(RelativeScale3D);
    }
    ComponentToWorld = World;
    // The hook runs once the new transform is stored but before the children move, so it sees this
    // component's new place and the children's old ones.
    OnUpdateTransform();
    // A copy is walked because code run by the updates may attach or detach children, which would
    // change the array during the loop.
    const TArray<USceneComponent*> Children = AttachChildren;
    for (USceneComponent* Child : Children)
    {
        if (IsValid(Child))
        {
            Child->UpdateComponentToWorld();
        }
    }
}

void USceneComponent::OnUpdateTransform() {}

// The inverse of UpdateComponentToWorld: finds the relative values that reproduce NewWorld under
// the present parent and absolute flags. With a parent at (100, 0, 0) and scale 2, a world
// location of (120, 0, 0) becomes (10, 0, 0), and a world scale of 6 becomes 3.
void USceneComponent::SetRelativeFromWorld(const FTransform& NewWorld)
{
    if (!AttachParent)
    {
        RelativeLocation = NewWorld.GetTranslation();
        RelativeRotation = NewWorld.Rotator();
        RelativeScale3D = NewWorld.GetScale3D();
        UpdateComponentToWorld();
        return;
    }
    const FTransform Parent = GetParentTransform();
    RelativeLocation =
        bAbsoluteLocation ? NewWorld.GetTranslation() : Parent.InverseTransformPosition(NewWorld.GetTranslation());
    // Quaternions combine right to left, unlike the transforms above: world is parent times
    // relative, so the parent's inverse goes on the left.
    RelativeRotation =
        bAbsoluteRotation ? NewWorld.Rotator() : (Parent.GetRotation().Inverse() * NewWorld.GetRotation()).Rotator();
    // On an axis where the parent's scale is 0 the relative scale becomes 0, because no value
    // there could give the wanted world scale.
    RelativeScale3D = bAbsoluteScale ? NewWorld.GetScale3D() : SafeDivide(NewWorld.GetScale3D(), Parent.GetScale3D());
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    RelativeLocation = NewLocation;
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    RelativeRotation = NewRotation;
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    SetRelativeRotation(NewRotation.Rotator(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D)
{
    RelativeScale3D = NewScale3D;
    UpdateComponentToWorld();
}

// Sets both parts before one rebuild, so the subtree is updated once and the hook does not see the
// new location with the old rotation.
void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
                                                     FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    RelativeLocation = NewLocation;
    RelativeRotation = NewRotation;
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
                                           ETeleportType Teleport)
{
    RelativeLocation = NewTransform.GetTranslation();
    RelativeRotation = NewTransform.Rotator();
    RelativeScale3D = NewTransform.GetScale3D();
    UpdateComponentToWorld();
}

void USceneComponent::AddRelativeLocation(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    SetRelativeLocation(RelativeLocation + DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

// Adds pitch, yaw and roll as separate angles rather than composing two rotations;
// AddWorldRotation composes quaternions instead.
void USceneComponent::AddRelativeRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    SetRelativeRotation(RelativeRotation + DeltaRotation, bSweep, OutSweepHitResult, Teleport);
}

// The offset follows the component's own axes: it is turned by the relative rotation into the
// parent's space, without scaling. At a relative yaw of 90 degrees, an offset of (10, 0, 0) adds
// (0, 10, 0) to the relative location.
void USceneComponent::AddLocalOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                     ETeleportType Teleport)
{
    SetRelativeLocation(RelativeLocation + RelativeRotation.RotateVector(DeltaLocation), bSweep, OutSweepHitResult,
                        Teleport);
}

// Leaves RelativeLocation as it is and only changes how it is read, so the component can jump.
// With a relative (10, 0, 0) under an unrotated, unscaled parent at (100, 0, 0), turning the flag
// on moves it from (110, 0, 0) to (10, 0, 0). The rotation and scale versions work the same way.
void USceneComponent::SetUsingAbsoluteLocation(bool bInAbsoluteLocation)
{
    bAbsoluteLocation = bInAbsoluteLocation;
    UpdateComponentToWorld();
}

void USceneComponent::SetUsingAbsoluteRotation(bool bInAbsoluteRotation)
{
    bAbsoluteRotation = bInAbsoluteRotation;
    UpdateComponentToWorld();
}

void USceneComponent::SetUsingAbsoluteScale(bool bInAbsoluteScale)
{
    bAbsoluteScale = bInAbsoluteScale;
    UpdateComponentToWorld();
}

FVector USceneComponent::GetComponentLocation() const
{
    return ComponentToWorld.GetTranslation();
}

FRotator USceneComponent::GetComponentRotation() const
{
    return ComponentToWorld.Rotator();
}

FQuat USceneComponent::GetComponentQuat() const
{
    return ComponentToWorld.GetRotation();
}

FVector USceneComponent::GetComponentScale() const
{
    return ComponentToWorld.GetScale3D();
}

FVector USceneComponent::GetForwardVector() const
{
    return ComponentToWorld.GetRotation().GetForwardVector();
}

FVector USceneComponent::GetRightVector() const
{
    return ComponentToWorld.GetRotation().GetRightVector();
}

FVector USceneComponent::GetUpVector() const
{
    return ComponentToWorld.GetRotation().GetUpVector();
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    // Starting from the cached transform carries the current world rotation and scale through the
    // conversion; only the translation is replaced.
    FTransform World = ComponentToWorld;
    World.SetTranslation(NewLocation);
    SetRelativeFromWorld(World);
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    SetWorldRotation(NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    FTransform World = ComponentToWorld;
    World.SetRotation(NewRotation);
    SetRelativeFromWorld(World);
}

void USceneComponent::SetWorldScale3D(FVector NewScale)
{
    FTransform World = ComponentToWorld;
    World.SetScale3D(NewScale);
    SetRelativeFromWorld(World);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
                                                  FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // Both parts go into one transform, so there is one conversion and one rebuild instead of two.
    FTransform World = ComponentToWorld;
    World.SetTranslation(NewLocation);
    World.SetRotation(NewRotation.Quaternion());
    SetRelativeFromWorld(World);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
                                        ETeleportType Teleport)
{
    SetRelativeFromWorld(NewTransform);
}

void USceneComponent::AddWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                     ETeleportType Teleport)
{
    SetWorldLocation(GetComponentLocation() + DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    // The delta stands on the left, so it turns the component about the world axes after its
    // current rotation.
    SetWorldRotation(DeltaRotation.Quaternion() * GetComponentQuat(), bSweep, OutSweepHitResult, Teleport);
}

// The socket name is not used here, so any name yields the component's own origin. TransformSpace
// decides what that origin is measured against.
FTransform USceneComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
    switch (TransformSpace)
    {
    case ERelativeTransformSpace::RTS_Actor:
    {
        const AActor* Owner = GetOwner();
        const USceneComponent* Root = Owner ? Owner->GetRootComponent() : nullptr;
        // The root measured against itself is the identity. With no owner or no root there is
        // nothing to measure against, and the world transform is returned.
        if (!Root || Root == this)
        {
            return Root == this ? FTransform::Identity : ComponentToWorld;
        }
        const FTransform RootWorld = Root->GetComponentTransform();
        // Expresses this component relative to the actor's root with the same inverse steps that
        // SetRelativeFromWorld applies to a parent.
        return FTransform((RootWorld.GetRotation().Inverse() * ComponentToWorld.GetRotation()),
                          RootWorld.InverseTransformPosition(ComponentToWorld.GetTranslation()),
                          SafeDivide(ComponentToWorld.GetScale3D(), RootWorld.GetScale3D()));
    }
    case ERelativeTransformSpace::RTS_Component:
    case ERelativeTransformSpace::RTS_ParentBoneSpace:
        // The origin measured from the component itself is no offset at all.
        return FTransform::Identity;
    default:
        return ComponentToWorld;
    }
}

// Links to a parent without adjusting the relative values, which from then on are read in the new
// parent's space. A null parent is accepted and leaves the component unattached.
void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
    // IsAttachedTo does not count a component as attached to itself, so that case is tested
    // separately. A loop would leave the recursion in UpdateComponentToWorld without an end.
    if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
    {
        UE_LOG(LogSceneComponent, Warning, "SetupAttachment: %s cannot be attached below itself", *GetName());
        return;
    }
    // The old parent must drop its entry first, or it would go on moving a child that now follows
    // another parent.
    if (AttachParent)
    {
        AttachParent->AttachChildren.Remove(this);
    }
    AttachParent = InParent;
    AttachSocketName = InSocketName;
    if (InParent)
    {
        InParent->AttachChildren.AddUnique(this);
    }
    UpdateComponentToWorld();
}

// Moves the component under Parent and picks each relative part by its own rule. Unlike
// SetupAttachment it refuses a null parent; a refusal returns false and changes nothing.
bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                                        FName SocketName)
{
    if (!Parent || Parent == this || Parent->IsAttachedTo(this))
    {
        UE_LOG(LogSceneComponent, Warning, "AttachToComponent: %s cannot be attached to %s", *GetName(),
               Parent ? *Parent->GetName() : "None");
        return false;
    }
    // Taken before the links change, as the KeepWorld results below are worked out from the place
    // the component had until now.
    const FTransform OldWorld = ComponentToWorld;
    if (AttachParent)
    {
        AttachParent->AttachChildren.Remove(this);
    }
    AttachParent = Parent;
    AttachSocketName = SocketName;
    Parent->AttachChildren.AddUnique(this);

    // Read only after AttachParent and AttachSocketName are set, because GetParentTransform uses
    // both.
    const FTransform ParentWorld = GetParentTransform();
    // All three candidates are computed by the caller and the rule merely selects one. They must
    // share one type, since the lambda's return type is deduced from every return.
    auto Apply = [](EAttachmentRule Rule, auto Relative, auto KeepWorld, auto Snapped)
    {
        switch (Rule)
        {
        case EAttachmentRule::KeepWorld:
            return KeepWorld;
        case EAttachmentRule::SnapToTarget:
            return Snapped;
        default:
            return Relative;
        }
    };
    // For KeepWorld, an old world location of (120, 0, 0) under a new parent at (100, 0, 0) with
    // scale 2 gives (10, 0, 0). Snapping gives zero, which is the parent's own location.
    RelativeLocation = Apply(AttachmentRules.LocationRule, RelativeLocation,
                             ParentWorld.InverseTransformPosition(OldWorld.GetTranslation()), FVector::ZeroVector);
    RelativeRotation =
        Apply(AttachmentRules.RotationRule, RelativeRotation,
              (ParentWorld.GetRotation().Inverse() * OldWorld.GetRotation()).Rotator(), FRotator::ZeroRotator);
    RelativeScale3D = Apply(AttachmentRules.ScaleRule, RelativeScale3D,
                            SafeDivide(OldWorld.GetScale3D(), ParentWorld.GetScale3D()), FVector::OneVector);
    UpdateComponentToWorld();
    return true;
}

// Does nothing without a parent. Parts whose rule is not KeepWorld keep their relative numbers,
// which then count as world values: a relative 10 under a parent at 100 ends at 10, whereas
// KeepWorld leaves it at 110.
void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
    if (!AttachParent)
    {
        return;
    }
    const FTransform OldWorld = ComponentToWorld;
    AttachParent->AttachChildren.Remove(this);
    AttachParent = nullptr;
    AttachSocketName = NAME_None;
    if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
    {
        RelativeLocation = OldWorld.GetTranslation();
    }
    if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld)
    {
        RelativeRotation = OldWorld.Rotator();
    }
    if (DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld)
    {
        RelativeScale3D = OldWorld.GetScale3D();
    }
    UpdateComponentToWorld();
}

// Replaces the contents of Children. Descendants come depth first, each child directly before its
// own: if A holds B and D, and B holds C, the result is B, C, D. An invalid child is skipped
// together with its subtree.
void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
    Children.Reset();
    for (USceneComponent* Child : AttachChildren)
    {
        if (!IsValid(Child))
        {
            continue;
        }
        Children.Add(Child);
        if (bIncludeAllDescendants)
        {
            // The recursive call resets the array it is given, so it needs its own; passing
            // Children would wipe what was gathered so far.
            TArray<USceneComponent*> Below;
            Child->GetChildrenComponents(true, Below);
            Children.Append(Below);
        }
    }
}

USceneComponent* USceneComponent::GetChildComponent(int32 ChildIndex) const
{
    return AttachChildren.IsValidIndex(ChildIndex) ? AttachChildren[ChildIndex] : nullptr;
}

// Walks up from the parent, so it finds ancestors at any depth but never the component itself.
bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
    for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
    {
        if (Parent == TestComp)
        {
            return true;
        }
    }
    return false;
}

// The topmost component may belong to another actor than this one when actors are attached to each
// other.
AActor* USceneComponent::GetAttachmentRootActor() const
{
    const USceneComponent* Top = this;
    while (Top->AttachParent)
    {
        Top = Top->AttachParent;
    }
    return Top->GetOwner();
}

// Without propagation the children keep their own flags. With it, the value overwrites theirs all
// the way down, whatever they were before.
void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
    bVisible = bNewVisibility;
    if (bPropagateToChildren)
    {
        for (USceneComponent* Child : AttachChildren)
        {
            if (IsValid(Child))
            {
                Child->SetVisibility(bNewVisibility, true);
            }
        }
    }
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
    bHiddenInGame = bNewHidden;
    if (bPropagateToChildren)
    {
        for (USceneComponent* Child : AttachChildren)
        {
            if (IsValid(Child))
            {
                Child->SetHiddenInGame(bNewHidden, true);
            }
        }
    }
}

// Relative values may have been written without a setter before registration, so the cached world
// transform is rebuilt here.
void USceneComponent::OnRegister()
{
    Super::OnRegister();
    UpdateComponentToWorld();
}

// Releases the children in place before the component goes. They move up to its parent if
// promotion is asked for and there is one; otherwise they are detached, with their world
// transforms turned into relative values.
void USceneComponent::DestroyComponent(bool bPromoteChildren)
{
    // Stops a second call while destruction is already under way.
    if (IsBeingDestroyed())
    {
        return;
    }
    USceneComponent* Parent = AttachParent;
    // Every attach or detach below removes an entry from AttachChildren, so the loop needs a copy.
    const TArray<USceneComponent*> Children = AttachChildren;
    for (USceneComponent* Child : Children)
    {
        if (!IsValid(Child))
        {
            continue;
        }
        if (bPromoteChildren && Parent)
        {
            Child->AttachToComponent(Parent, FAttachmentTransformRules::KeepWorldTransform);
        }
        else
        {
            Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
        }
    }
    // Takes this component out of the parent's child list, so the parent does not keep a pointer
    // to a destroyed component.
    DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    Super::DestroyComponent(bPromoteChildren);
}
