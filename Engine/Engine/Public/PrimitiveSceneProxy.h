#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "UObject/WeakObjectPtr.h"

class UMaterialInterface;
class UPrimitiveComponent;

// One vertex of a dynamic mesh, in the primitive's local space.
struct FDynamicMeshVertex
{
    static constexpr int32 MaxTexCoords = 8;

    FVector Position = FVector::ZeroVector;
    FVector TangentX = FVector(1.f, 0.f, 0.f);
    FVector TangentZ = FVector(0.f, 0.f, 1.f);
    // The sign of the binormal, as a normalised byte (127 is +1).
    int8 TangentZSign = 127;
    FVector2D TextureCoordinate[MaxTexCoords];
    FColor Color = FColor(255, 255, 255, 255);
};

// A run of triangles drawn with one material. Indices are relative to FirstVertex, so a
// section reaches at most 65536 vertices through its 16-bit indices. The material is held
// weakly: a proxy may outlive it, and then draws with the default material.
struct FDynamicMeshSection
{
    int32 FirstIndex = 0;
    int32 NumIndices = 0;
    int32 FirstVertex = 0;
    int32 NumVertices = 0;
    TWeakObjectPtr<UMaterialInterface> Material;
};

struct FDynamicMeshData
{
    static constexpr int32 MaxSectionVertices = 65536;

    TArray<FDynamicMeshVertex> Vertices;
    TArray<uint16> Indices;
    TArray<FDynamicMeshSection> Sections;

    void Reset() { *this = FDynamicMeshData(); }
};

// What a primitive draws, as a snapshot taken on the game thread when its render state is
// built: subclasses copy what they need from the component in their constructor and build
// their mesh in CreateRenderThreadResources, from those copies alone. There is no render
// thread; the proxy is the boundary one would cross.
class FPrimitiveSceneProxy
{
public:
    explicit FPrimitiveSceneProxy(const UPrimitiveComponent* InComponent);
    virtual ~FPrimitiveSceneProxy() = default;
    FPrimitiveSceneProxy(const FPrimitiveSceneProxy&) = delete;
    FPrimitiveSceneProxy& operator=(const FPrimitiveSceneProxy&) = delete;

    // Builds the mesh; called once, right after the proxy is made.
    virtual void CreateRenderThreadResources() {}
    // Local to world for the mesh; the component's world transform unless a subclass shifts it.
    virtual FTransform GetRenderMatrix() const { return LocalToWorld; }

    // True when the mesh lies in local space and takes nothing else from where the component
    // stands: a move then only hands over the new transform instead of building the mesh again.
    virtual bool FollowsMovesByTransform() const { return false; }
    void SetLocalToWorld(const FTransform& InLocalToWorld) { LocalToWorld = InLocalToWorld; }

    const FTransform& GetLocalToWorld() const { return LocalToWorld; }
    const FDynamicMeshData& GetMeshData() const { return Mesh; }

protected:
    FDynamicMeshData Mesh;

private:
    FTransform LocalToWorld;
};
