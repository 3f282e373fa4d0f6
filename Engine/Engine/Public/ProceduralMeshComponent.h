#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"
#include "PrimitiveComponent.h"
#include "ProceduralMeshComponent.generated.h"

USTRUCT()
struct FProcMeshTangent
{
    GENERATED_BODY()

    UPROPERTY()
    FVector TangentX = FVector(1.f, 0.f, 0.f);

    UPROPERTY()
    bool bFlipTangentY = false;

    FProcMeshTangent() = default;
    FProcMeshTangent(float X, float Y, float Z) : TangentX(X, Y, Z) {}
    FProcMeshTangent(const FVector& InTangentX, bool bInFlipTangentY) : TangentX(InTangentX), bFlipTangentY(bInFlipTangentY) {}
};

USTRUCT()
struct FProcMeshVertex
{
    GENERATED_BODY()

    UPROPERTY()
    FVector Position = FVector::ZeroVector;

    UPROPERTY()
    FVector Normal = FVector(0.f, 0.f, 1.f);

    UPROPERTY()
    FProcMeshTangent Tangent;

    UPROPERTY()
    FColor Color = FColor(255, 255, 255, 255);

    UPROPERTY()
    FVector2D UV0 = FVector2D(0.f, 0.f);
};

// One section of a procedural mesh: triangles as index triples into the vertices.
USTRUCT()
struct FProcMeshSection
{
    GENERATED_BODY()

    UPROPERTY()
    TArray<FProcMeshVertex> ProcVertexBuffer;

    UPROPERTY()
    TArray<int32> ProcIndexBuffer;

    UPROPERTY()
    FBox SectionLocalBox;

    // Traces meet the section's triangles.
    UPROPERTY()
    bool bEnableCollision = false;

    UPROPERTY()
    bool bSectionVisible = true;

    void Reset() { *this = FProcMeshSection(); }
};

// A mesh built at run time from sections. Traces meet the triangles of the sections made with
// collision, for simple and complex traces alike.
UCLASS()
class UProceduralMeshComponent : public UPrimitiveComponent
{
    GENERATED_BODY()

public:
    UProceduralMeshComponent();

    UPROPERTY()
    TArray<FProcMeshSection> ProcMeshSections;

    UPROPERTY()
    bool bUseComplexAsSimpleCollision = true;

    // Collision is traced straight from the sections, so cooking and convex collision are kept
    // as state for callers that set them. The visible sections are drawn with their vertex
    // colours and section materials.
    UPROPERTY()
    bool bUseAsyncCooking = false;
    TArray<TArray<FVector>> CollisionConvexElems;

    void AddCollisionConvexMesh(const TArray<FVector>& ConvexVerts) { CollisionConvexElems.Add(ConvexVerts); }
    void ClearCollisionConvexMeshes() { CollisionConvexElems.Empty(); }
    void MarkRenderStateDirty()
    {
        bRenderStateDirty = true;
        UPrimitiveComponent::MarkRenderStateDirty();
    }
    FPrimitiveSceneProxy* CreateSceneProxy() override;
    bool IsRenderStateDirty() const { return bRenderStateDirty; }

    // Index triples that point past the vertices are dropped with a warning.
    void CreateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
                           const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FColor>& VertexColors,
                           const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision);
    void CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
                                       const TArray<FVector>& Normals, const TArray<FVector2D>& UV0,
                                       const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents,
                                       bool bCreateCollision);
    // New positions (and what else is given) for the section's existing vertices.
    void UpdateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<FVector>& Normals,
                           const TArray<FVector2D>& UV0, const TArray<FColor>& VertexColors,
                           const TArray<FProcMeshTangent>& Tangents);
    void ClearMeshSection(int32 SectionIndex);
    void ClearAllMeshSections();
    void SetMeshSectionVisible(int32 SectionIndex, bool bNewVisibility);
    bool IsMeshSectionVisible(int32 SectionIndex) const;
    int32 GetNumSections() const { return ProcMeshSections.Num(); }
    FProcMeshSection* GetProcMeshSection(int32 SectionIndex);
    void SetProcMeshSection(int32 SectionIndex, const FProcMeshSection& Section);

    int32 GetNumMaterials() const override { return FMath::Max(ProcMeshSections.Num(), Super::GetNumMaterials()); }
    FShapeHit TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex, int32& OutItem,
                              int32& OutFaceIndex) const override;
    FBox CalcLocalBounds() const override;

private:
    bool bRenderStateDirty = false;

    FProcMeshSection& SectionAt(int32 SectionIndex);
    void FinishSection(FProcMeshSection& Section, const TArray<int32>& Triangles, bool bCreateCollision);
};

class UStaticMesh;

class UKismetProceduralMeshLibrary
{
public:
    // Copies one section of a static mesh (level of detail 0 only); empty lists when it has none.
    static void GetSectionFromStaticMesh(UStaticMesh* InMesh, int32 LODIndex, int32 SectionIndex, TArray<FVector>& Vertices,
                                         TArray<int32>& Triangles, TArray<FVector>& Normals, TArray<FVector2D>& UVs,
                                         TArray<FProcMeshTangent>& Tangents);
};
