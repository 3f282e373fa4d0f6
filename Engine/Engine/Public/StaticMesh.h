#pragma once

#include "CoreMinimal.h"
#include "Math/Box.h"
#include "Math/Rotator.h"
#include "Math/Vector2D.h"
#include "UObject/Object.h"
#include "StaticMesh.generated.h"

class UMaterialInterface;

USTRUCT()
struct FStaticMaterial
{
    GENERATED_BODY()

    UPROPERTY()
    UMaterialInterface* MaterialInterface = nullptr;

    UPROPERTY()
    FName MaterialSlotName;
};

// The triangles of one material slot.
USTRUCT()
struct FStaticMeshSection
{
    GENERATED_BODY()

    UPROPERTY()
    TArray<FVector> Vertices;

    UPROPERTY()
    TArray<int32> Triangles;

    UPROPERTY()
    TArray<FVector> Normals;

    UPROPERTY()
    TArray<FVector2D> UVs;

    UPROPERTY()
    int32 MaterialIndex = 0;
};

// A box of simple collision: centre, rotation and full size along its axes.
USTRUCT()
struct FKBoxElem
{
    GENERATED_BODY()

    UPROPERTY()
    FVector Center = FVector::ZeroVector;

    UPROPERTY()
    FRotator Rotation = FRotator::ZeroRotator;

    UPROPERTY()
    float X = 1.f;

    UPROPERTY()
    float Y = 1.f;

    UPROPERTY()
    float Z = 1.f;
};

USTRUCT()
struct FKSphereElem
{
    GENERATED_BODY()

    UPROPERTY()
    FVector Center = FVector::ZeroVector;

    UPROPERTY()
    float Radius = 1.f;
};

USTRUCT()
struct FStaticMeshSocketData
{
    GENERATED_BODY()

    UPROPERTY()
    FName SocketName;

    UPROPERTY()
    FVector RelativeLocation = FVector::ZeroVector;

    UPROPERTY()
    FRotator RelativeRotation = FRotator::ZeroRotator;

    UPROPERTY()
    FVector RelativeScale = FVector::OneVector;
};

// A mesh asset: triangles per material slot (the complex collision), simple collision shapes,
// sockets. Bounds cover the triangles, or the simple shapes when there are no triangles; they are
// worked out once and kept, since every move of every component showing the mesh asks for them.
UCLASS()
class UStaticMesh : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<FStaticMaterial> StaticMaterials;

    UPROPERTY()
    TArray<FStaticMeshSection> Sections;

    UPROPERTY()
    TArray<FKBoxElem> CollisionBoxes;

    UPROPERTY()
    TArray<FKSphereElem> CollisionSpheres;

    // Simple traces meet the triangles too.
    UPROPERTY()
    bool bUseComplexAsSimpleCollision = false;

    UPROPERTY()
    TArray<FStaticMeshSocketData> Sockets;

    FBox GetBoundingBox() const;
    // Code that edits the sections or the collision shapes of a mesh already in use calls this,
    // so the kept bounds are worked out again.
    void MarkGeometryChanged() { bBoundsKnown = false; }
    int32 GetNumSections(int32 LODIndex = 0) const { return LODIndex == 0 ? Sections.Num() : 0; }
    UMaterialInterface* GetMaterial(int32 MaterialIndex) const;
    int32 GetMaterialIndex(FName MaterialSlotName) const;
    const FStaticMeshSocketData* FindSocket(FName InSocketName) const;
    void PostLoad() override;

private:
    FBox CalcBoundingBox() const;

    mutable FBox KnownBounds = FBox(ForceInit);
    mutable bool bBoundsKnown = false;
};
