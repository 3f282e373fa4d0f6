/*
 * Manages many placements of one static mesh as an array of transforms relative to the component.
 * World-space input passes through ToRelative before it is stored, and the methods that change the
 * array finish with UpdateBounds so the bounds follow the instances. Traces and bounds reuse the
 * base class's single-mesh result, applied once per instance.
 */
#include "InstancedStaticMeshComponent.h"

#include "StaticMesh.h"

namespace
{
// Gives 0 for a zero divisor, where a plain division would give infinity or NaN and spoil the
// stored transform.
float SafeDivide(float Value, float By)
{
    return By == 0.f ? 0.f : Value / By;
}
} // namespace

UInstancedStaticMeshComponent::UInstancedStaticMeshComponent() = default;

// Undoes the component's transform part by part. With a component scale of 2 on X, a world scale
// of 6 is stored as 3.
FTransform UInstancedStaticMeshComponent::ToRelative(const FTransform& Transform, bool bWorldSpace) const
{
    if (!bWorldSpace)
    {
        return Transform;
    }
    const FTransform& Component = GetComponentTransform();
    FTransform Relative;
    Relative.Translation = Component.InverseTransformPosition(Transform.Translation);
    // The right-hand rotation applies first, so the component's inverse is taken off the outside
    // of the world rotation.
    Relative.Rotation = Component.Rotation.Inverse() * Transform.Rotation;
    // A zero scale axis of the component maps to zero, as its inverse transform does.
    Relative.Scale3D = FVector(SafeDivide(Transform.Scale3D.X, Component.Scale3D.X), SafeDivide(Transform.Scale3D.Y, Component.Scale3D.Y),
                               SafeDivide(Transform.Scale3D.Z, Component.Scale3D.Z));
    return Relative;
}

// The returned index is a position in the array and holds only until a lower instance is removed.
int32 UInstancedStaticMeshComponent::AddInstance(const FTransform& InstanceTransform, bool bWorldSpace)
{
    const int32 Index = PerInstanceTransforms.Add(ToRelative(InstanceTransform, bWorldSpace));
    UpdateBounds();
    return Index;
}

TArray<int32> UInstancedStaticMeshComponent::AddInstances(const TArray<FTransform>& InstanceTransforms, bool bShouldReturnIndices,
                                                          bool bWorldSpace)
{
    TArray<int32> Indices;
    for (const FTransform& Transform : InstanceTransforms)
    {
        const int32 Index = PerInstanceTransforms.Add(ToRelative(Transform, bWorldSpace));
        // Without this flag the instances are still added, but the returned array is empty.
        if (bShouldReturnIndices)
        {
            Indices.Add(Index);
        }
    }
    // Once after the loop, as each update walks all instances.
    UpdateBounds();
    return Indices;
}

bool UInstancedStaticMeshComponent::RemoveInstance(int32 InstanceIndex)
{
    if (!IsValidInstance(InstanceIndex))
    {
        return false;
    }
    // Later instances move down by one: after removing index 1, the old index 2 is found at 1.
    PerInstanceTransforms.RemoveAt(InstanceIndex);
    UpdateBounds();
    return true;
}

void UInstancedStaticMeshComponent::ClearInstances()
{
    PerInstanceTransforms.Empty();
    UpdateBounds();
}

bool UInstancedStaticMeshComponent::GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace) const
{
    if (!IsValidInstance(InstanceIndex))
    {
        return false;
    }
    const FTransform& Relative = PerInstanceTransforms[InstanceIndex];
    // Transform products apply the left side first: instance to component, then component to
    // world.
    OutInstanceTransform = bWorldSpace ? Relative * GetComponentTransform() : Relative;
    return true;
}

bool UInstancedStaticMeshComponent::UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewInstanceTransform, bool bWorldSpace,
                                                            bool bMarkRenderStateDirty, bool bTeleport)
{
    if (!IsValidInstance(InstanceIndex))
    {
        return false;
    }
    PerInstanceTransforms[InstanceIndex] = ToRelative(NewInstanceTransform, bWorldSpace);
    UpdateBounds();
    return true;
}

void UInstancedStaticMeshComponent::ShiftInstances(const FVector& Offset, bool bWorldSpace)
{
    // A vector transform leaves out the component's translation, as an offset is a direction and
    // distance and not a place. Converted once, since it is the same for all instances.
    const FVector RelativeOffset = bWorldSpace ? GetComponentTransform().InverseTransformVector(Offset) : Offset;
    for (FTransform& Transform : PerInstanceTransforms)
    {
        Transform.Translation += RelativeOffset;
    }
    UpdateBounds();
}

// Returns the nearest hit over all instances. OutItem becomes the instance index, not the base
// class's item, and both outputs are left untouched when nothing is hit.
FShapeHit UInstancedStaticMeshComponent::TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex,
                                                         int32& OutItem, int32& OutFaceIndex) const
{
    FShapeHit Best;
    for (int32 Index = 0; Index < PerInstanceTransforms.Num(); ++Index)
    {
        const FTransform& Instance = PerInstanceTransforms[Index];
        int32 Item = INDEX_NONE;
        int32 Face = INDEX_NONE;
        // The fraction along the segment is the same in the instance's space.
        FShapeHit Hit = Super::TraceLocalShape(Instance.InverseTransformPosition(LocalStart), Instance.InverseTransformPosition(LocalEnd),
                                               bComplex, Item, Face);
        // On equal times the lower index stays, because the comparison is strict.
        if (Hit.bHit && (!Best.bHit || Hit.Time < Best.Time))
        {
            // The transform also applies the instance's scale, so the length has to be brought
            // back to one.
            Hit.Normal = Instance.TransformVector(Hit.Normal).GetSafeNormal();
            Best = Hit;
            OutItem = Index;
            OutFaceIndex = Face;
        }
    }
    return Best;
}

FBox UInstancedStaticMeshComponent::CalcLocalBounds() const
{
    const FBox MeshBox = Super::CalcLocalBounds();
    FBox Result(ForceInit);
    for (const FTransform& Instance : PerInstanceTransforms)
    {
        for (int32 Corner = 0; Corner < 8; ++Corner)
        {
            // The three bits of Corner choose Max or Min per axis: 5 is binary 101, giving Max.X,
            // Min.Y, Max.Z. All eight corners are needed because a rotated instance can have its
            // extremes at different ones.
            const FVector Point((Corner & 1) ? MeshBox.Max.X : MeshBox.Min.X, (Corner & 2) ? MeshBox.Max.Y : MeshBox.Min.Y,
                                (Corner & 4) ? MeshBox.Max.Z : MeshBox.Min.Z);
            Result += Instance.TransformPosition(Point);
        }
    }
    // With no instances the box was never extended, so an empty box at the component's origin is
    // returned.
    return Result.IsValid ? Result : FBox(FVector::ZeroVector, FVector::ZeroVector);
}
