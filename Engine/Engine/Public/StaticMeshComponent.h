#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "PrimitiveComponent.h"
#include "StaticMeshComponent.generated.h"

class UStaticMesh;

// Shows a static mesh; traces meet the mesh's simple shapes, or its triangles when complex.
UCLASS()
class UStaticMeshComponent : public UPrimitiveComponent
{
    GENERATED_BODY()

public:
    UStaticMeshComponent();

    UPROPERTY()
    UStaticMesh* StaticMesh = nullptr;

    // False when the mesh is already the one shown.
    virtual bool SetStaticMesh(UStaticMesh* NewMesh);
    UStaticMesh* GetStaticMesh() const { return StaticMesh; }

    // Draws the mesh's sections with their materials.
    FPrimitiveSceneProxy* CreateSceneProxy() override;
    int32 GetNumMaterials() const override;
    UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
    int32 GetMaterialIndex(FName MaterialSlotName) const override;
    FShapeHit TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex, int32& OutItem,
                              int32& OutFaceIndex) const override;
    FBox CalcLocalBounds() const override;
    void PostLoad() override;
};

// A placed static mesh: an actor whose root is its mesh component.
UCLASS()
class AStaticMeshActor : public AActor
{
    GENERATED_BODY()

public:
    AStaticMeshActor();

    UPROPERTY()
    UStaticMeshComponent* StaticMeshComponent = nullptr;

    UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }
};
