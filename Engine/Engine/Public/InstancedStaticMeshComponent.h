#pragma once

#include "CoreMinimal.h"
#include "Math/Transform.h"
#include "StaticMeshComponent.h"
#include "InstancedStaticMeshComponent.generated.h"

// One mesh drawn many times. Instances are kept relative to the component; the world-space forms
// go through the component's transform at the time of the call. Bounds and traces cover every
// instance; a trace reports the instance it met as its item.
UCLASS()
class UInstancedStaticMeshComponent : public UStaticMeshComponent
{
    GENERATED_BODY()

public:
    UInstancedStaticMeshComponent();

    UPROPERTY()
    TArray<FTransform> PerInstanceTransforms;

    // The new instance's index.
    virtual int32 AddInstance(const FTransform& InstanceTransform, bool bWorldSpace = false);
    int32 AddInstanceWorldSpace(const FTransform& WorldTransform) { return AddInstance(WorldTransform, true); }
    // The new indices when asked for, in order.
    TArray<int32> AddInstances(const TArray<FTransform>& InstanceTransforms, bool bShouldReturnIndices, bool bWorldSpace = false);
    // Later instances move down by one, as the engine's do.
    virtual bool RemoveInstance(int32 InstanceIndex);
    virtual void ClearInstances();

    int32 GetInstanceCount() const { return PerInstanceTransforms.Num(); }
    bool IsValidInstance(int32 InstanceIndex) const { return PerInstanceTransforms.IsValidIndex(InstanceIndex); }
    // False (and OutInstanceTransform untouched) for an index that is not an instance.
    bool GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace = false) const;
    virtual bool UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewInstanceTransform, bool bWorldSpace = false,
                                         bool bMarkRenderStateDirty = false, bool bTeleport = false);
    // Adds Offset to every instance's location (relative, or in world space).
    void ShiftInstances(const FVector& Offset, bool bWorldSpace = false);

    FShapeHit TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex, int32& OutItem,
                              int32& OutFaceIndex) const override;
    FBox CalcLocalBounds() const override;

private:
    FTransform ToRelative(const FTransform& Transform, bool bWorldSpace) const;
};
