/*
 * Answers queries about a mesh's bounds, material slots and sockets. Bounds are computed on first
 * use and then kept, so code that alters the geometry has to call MarkGeometryChanged.
 */
#include "StaticMesh.h"

#include "Math/Quat.h"

FBox UStaticMesh::GetBoundingBox() const
{
    if (!bBoundsKnown)
    {
        KnownBounds = CalcBoundingBox();
        bBoundsKnown = true;
    }
    return KnownBounds;
}

void UStaticMesh::PostLoad()
{
    Super::PostLoad();
    // A component may have asked while the properties were still being read.
    MarkGeometryChanged();
}

// Vertices alone decide the bounds when there are any. Collision shapes serve only a mesh without
// vertices, and one with neither gets a zero-sized box at the origin.
FBox UStaticMesh::CalcBoundingBox() const
{
    FBox Box(ForceInit);
    for (const FStaticMeshSection& Section : Sections)
    {
        for (const FVector& Vertex : Section.Vertices)
        {
            Box += Vertex;
        }
    }
    if (Box.IsValid)
    {
        return Box;
    }
    for (const FKBoxElem& Elem : CollisionBoxes)
    {
        const FQuat Rotation = Elem.Rotation.Quaternion();
        for (int32 Corner = 0; Corner < 8; ++Corner)
        {
            // The three bits of Corner choose the signs: 5 is binary 101 and gives +X, -Y, +Z. X,
            // Y and Z are full edge lengths, hence the half below.
            const FVector Local((Corner & 1) ? Elem.X : -Elem.X, (Corner & 2) ? Elem.Y : -Elem.Y, (Corner & 4) ? Elem.Z : -Elem.Z);
            Box += Elem.Center + Rotation.RotateVector(Local * 0.5f);
        }
    }
    for (const FKSphereElem& Elem : CollisionSpheres)
    {
        Box += Elem.Center - FVector(Elem.Radius);
        Box += Elem.Center + FVector(Elem.Radius);
    }
    return Box.IsValid ? Box : FBox(FVector::ZeroVector, FVector::ZeroVector);
}

UMaterialInterface* UStaticMesh::GetMaterial(int32 MaterialIndex) const
{
    return StaticMaterials.IsValidIndex(MaterialIndex) ? StaticMaterials[MaterialIndex].MaterialInterface : nullptr;
}

// The first slot with the name wins; INDEX_NONE means there is none.
int32 UStaticMesh::GetMaterialIndex(FName MaterialSlotName) const
{
    return StaticMaterials.IndexOfByPredicate([&](const FStaticMaterial& M) { return M.MaterialSlotName == MaterialSlotName; });
}

const FStaticMeshSocketData* UStaticMesh::FindSocket(FName InSocketName) const
{
    return Sockets.FindByPredicate([&](const FStaticMeshSocketData& S) { return S.SocketName == InSocketName; });
}
