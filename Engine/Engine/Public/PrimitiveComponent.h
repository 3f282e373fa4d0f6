#pragma once

#include "CollisionGeometry.h"
#include "CollisionQuery.h"
#include "CoreMinimal.h"
#include "Math/Box.h"
#include "PrimitiveSceneProxy.h"
#include "SceneComponent.h"

#include <memory>

#include "PrimitiveComponent.generated.h"

class UMaterialInterface;

// A box and a sphere around the same centre, in world space.
struct FBoxSphereBounds
{
    FVector Origin = FVector::ZeroVector;
    FVector BoxExtent = FVector::ZeroVector;
    float SphereRadius = 0.f;

    FBoxSphereBounds() = default;
    FBoxSphereBounds(const FVector& InOrigin, const FVector& InBoxExtent, float InSphereRadius)
        : Origin(InOrigin), BoxExtent(InBoxExtent), SphereRadius(InSphereRadius)
    {
    }
    explicit FBoxSphereBounds(const FBox& Box);
    FBox GetBox() const { return FBox(Origin - BoxExtent, Origin + BoxExtent); }
    // The bounds of a local box carried into world space.
    static FBoxSphereBounds FromLocalBox(const FBox& LocalBox, const FTransform& LocalToWorld);
};

// A component with a shape: it has bounds, materials, and collision that line traces meet.
// Collision is set by profile ("NoCollision", "BlockAll", "BlockAllDynamic", "OverlapAll",
// "IgnoreOnlyPawn", "Custom") or per channel.
UCLASS()
class UPrimitiveComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    UPrimitiveComponent();

    UPROPERTY()
    FName CollisionProfileName = FName(TEXT("BlockAllDynamic"));

    UPROPERTY()
    TArray<UMaterialInterface*> OverrideMaterials;

    UPROPERTY()
    bool bGenerateOverlapEvents = true;

    UPROPERTY()
    bool CastShadow = true;

    UPROPERTY()
    bool bCastDynamicShadow = true;

    UPROPERTY()
    bool bOwnerNoSee = false;

    UPROPERTY()
    bool bVisibleInRayTracing = true;

    UPROPERTY()
    bool bAffectDynamicIndirectLighting = true;

    UPROPERTY()
    bool bAffectDistanceFieldLighting = true;

    UPROPERTY()
    bool bRenderCustomDepth = false;

    UPROPERTY()
    int32 CustomDepthStencilValue = 0;

    // Scales the extent and radius of bounds that a component computes for a transform.
    UPROPERTY()
    float BoundsScale = 1.f;

    FBoxSphereBounds Bounds;

    // The engine's profiles, then those of the project's engine config (FORMATS.md).
    void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
    FName GetCollisionProfileName() const { return CollisionProfileName; }
    void SetCollisionEnabled(ECollisionEnabled::Type NewType);
    ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
    bool IsQueryCollisionEnabled() const;
    void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
    void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
    ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const;
    void SetCollisionObjectType(ECollisionChannel Channel) { ObjectType = Channel; }
    ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
    void SetGenerateOverlapEvents(bool bInGenerateOverlapEvents) { bGenerateOverlapEvents = bInGenerateOverlapEvents; }
    void SetRenderCustomDepth(bool bValue) { bRenderCustomDepth = bValue; }
    void SetCustomDepthStencilValue(int32 Value) { CustomDepthStencilValue = Value; }

    // Materials by slot; an override wins over the shape's own.
    virtual int32 GetNumMaterials() const;
    virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const;
    virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);
    void SetMaterialByName(FName MaterialSlotName, UMaterialInterface* Material);
    virtual int32 GetMaterialIndex(FName MaterialSlotName) const { return INDEX_NONE; }

    // A trace against this component alone. It meets nothing while the component's query
    // collision is off.
    bool LineTraceComponent(FHitResult& OutHit, const FVector& Start, const FVector& End,
                            const FCollisionQueryParams& Params) const;

    // The shape in the component's own space, before scale. Simple collision unless bComplex.
    virtual FShapeHit TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex,
                                      int32& OutItem, int32& OutFaceIndex) const;
    virtual FBox CalcLocalBounds() const;
    void UpdateBounds();
    FBox GetBoundsBox() const { return Bounds.GetBox(); }

    void OnRegister() override;
    void OnUnregister() override;

    // Render state: while registered, the component keeps a scene proxy made by
    // CreateSceneProxy. Registration makes it, a transform change or MarkRenderStateDirty
    // makes it again, unregistration drops it. Null for a component that draws nothing.
    virtual FPrimitiveSceneProxy* CreateSceneProxy() { return nullptr; }
    void MarkRenderStateDirty();
    FPrimitiveSceneProxy* GetSceneProxy() const { return SceneProxy.get(); }
    // How many times the render state was built (registration, transform changes, dirty marks).
    int32 GetRenderStateBuildCount() const { return RenderStateBuildCount; }

protected:
    void OnUpdateTransform() override;
    void RecreateRenderState();
    void DestroyRenderState();

private:
    bool ApplyProjectCollisionProfile(FName InCollisionProfileName);

    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    ECollisionChannel ObjectType = ECC_WorldDynamic;
    ECollisionResponse Responses[ECC_MAX];
    std::unique_ptr<FPrimitiveSceneProxy> SceneProxy;
    int32 RenderStateBuildCount = 0;
};
