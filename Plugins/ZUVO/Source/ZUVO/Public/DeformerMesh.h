#pragma once

#include "CoreMinimal.h"
#include "ProceduralMeshComponent.h"
#include "DeformerMesh.generated.h"

class UStaticMesh;

// A static mesh bent onto a four-cornered footprint: the mesh's bounding box is a lattice of
// eight corners, and moving a corner drags the vertices with it by trilinear weights.
// Corners 0..3 are the top front left, back left, back right and front right; 4..7 the same
// at the bottom.
UCLASS(BlueprintType)
class UDeformerMesh : public UProceduralMeshComponent
{
    GENERATED_BODY()

public:
    // The lattice in the component's own space; empty until a mesh is set.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    TArray<FVector> Positions;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UStaticMesh* StaticMesh = nullptr;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    bool ArePositionsDirty = true;

    UFUNCTION(BlueprintCallable)
    void SetFrontLeft(FVector Position, bool Update);
    UFUNCTION(BlueprintCallable)
    void SetBackLeft(FVector Position, bool Update);
    UFUNCTION(BlueprintCallable)
    void SetBackRight(FVector Position, bool Update);
    UFUNCTION(BlueprintCallable)
    void SetFrontRight(FVector Position, bool Update);
    UFUNCTION(BlueprintCallable)
    void SetPosition(int32 Index, FVector Position, bool Update);
    UFUNCTION(BlueprintCallable)
    void SetStaticMesh(UStaticMesh* InMesh, bool Update);
    UFUNCTION(BlueprintCallable)
    void UpdateMesh();

    void PostInitProperties() override;

    // Writes one footprint corner (top and bottom entries TopIndex and TopIndex + 4) without
    // rebuilding; false without a mesh.
    bool WriteFootprintCorner(int32 TopIndex, const FVector& Position);

    // The eight corners of a box in lattice order.
    static TArray<FVector> MakeLattice(const FBox& Bounds);

private:
    void InitPositionsFromBounds();
    void SetCorner(int32 TopIndex, const FVector& Position, bool Update);
};
