/*
 * Bends a static mesh by moving the eight corners of its bounding box and rebuilds the result as
 * procedural mesh sections. The setters write to Positions and raise ArePositionsDirty; UpdateMesh
 * then measures how far each corner is from its resting place, and DeformSection blends these
 * offsets into the vertices. Passing Update as false lets several changes share one rebuild, but
 * the caller must then run UpdateMesh.
 */
#include "DeformerMesh.h"

#include "LocalAnalytics.h"
#include "MaterialInterface.h"
#include "StaticMesh.h"

DEFINE_LOG_CATEGORY_STATIC(LogDeformerMesh, Log, All);

// The order matters: 0 to 3 go around the top and 4 to 7 repeat it at the bottom, so index + 4 is
// the corner straight below. The corner setters and the offsets in UpdateMesh depend on it.
TArray<FVector> UDeformerMesh::MakeLattice(const FBox& B)
{
    return {FVector(B.Min.X, B.Max.Y, B.Max.Z), FVector(B.Min.X, B.Min.Y, B.Max.Z), FVector(B.Max.X, B.Min.Y, B.Max.Z),
            FVector(B.Max.X, B.Max.Y, B.Max.Z), FVector(B.Min.X, B.Max.Y, B.Min.Z), FVector(B.Min.X, B.Min.Y, B.Min.Z),
            FVector(B.Max.X, B.Min.Y, B.Min.Z), FVector(B.Max.X, B.Max.Y, B.Min.Z)};
}

void UDeformerMesh::PostInitProperties()
{
    Super::PostInitProperties();
    UpdateMesh();
}

void UDeformerMesh::InitPositionsFromBounds()
{
    // A full lattice is left alone, so corners already moved are not reset.
    if (Positions.Num() == 8 || !StaticMesh)
    {
        return;
    }
    Positions = MakeLattice(StaticMesh->GetBoundingBox());
}

// TopIndex must be 0 to 3. The mesh's own Z bounds are added to Position.Z: a Z of 10 with bounds
// 0 to 300 puts the pair at 310 and 10. An unchanged corner still returns true but does not raise
// the dirty flag; false means there is no mesh.
bool UDeformerMesh::WriteFootprintCorner(int32 TopIndex, const FVector& Position)
{
    if (!StaticMesh)
    {
        return false;
    }
    InitPositionsFromBounds();
    const FBox Bounds = StaticMesh->GetBoundingBox();
    const FVector Top(Position.X, Position.Y, Position.Z + Bounds.Max.Z);
    const FVector Bottom(Position.X, Position.Y, Position.Z + Bounds.Min.Z);
    if (Positions[TopIndex] != Top)
    {
        Positions[TopIndex] = Top;
        ArePositionsDirty = true;
    }
    if (Positions[TopIndex + 4] != Bottom)
    {
        Positions[TopIndex + 4] = Bottom;
        ArePositionsDirty = true;
    }
    return true;
}

void UDeformerMesh::SetCorner(int32 TopIndex, const FVector& Position, bool Update)
{
    if (WriteFootprintCorner(TopIndex, Position) && Update)
    {
        UpdateMesh();
    }
}

void UDeformerMesh::SetFrontLeft(FVector Position, bool Update)
{
    SetCorner(0, Position, Update);
}

void UDeformerMesh::SetBackLeft(FVector Position, bool Update)
{
    SetCorner(1, Position, Update);
}

void UDeformerMesh::SetBackRight(FVector Position, bool Update)
{
    SetCorner(2, Position, Update);
}

void UDeformerMesh::SetFrontRight(FVector Position, bool Update)
{
    SetCorner(3, Position, Update);
}

// Unlike the corner setters, this does not fill an empty lattice. After SetStaticMesh without an
// update, each index is refused until UpdateMesh or a footprint write has made the eight corners.
void UDeformerMesh::SetPosition(int32 Index, FVector Position, bool Update)
{
    // Content names the index; one past the lattice would write over other memory.
    if (!Positions.IsValidIndex(Index))
    {
        const FString Message = FString::Printf("Deformer mesh %s: lattice index %d is outside its %d positions", *GetPathName(),
                                                Index, Positions.Num());
        UE_LOG(LogDeformerMesh, Error, "%s", *Message);
        FLocalAnalytics::Get().AddErrorEvent(EAnalyticsErrorSeverity::Error, Message);
        return;
    }
    if (Positions[Index] == Position)
    {
        return;
    }
    Positions[Index] = Position;
    ArePositionsDirty = true;
    if (Update)
    {
        UpdateMesh();
    }
}

void UDeformerMesh::SetStaticMesh(UStaticMesh* InMesh, bool Update)
{
    if (InMesh == StaticMesh)
    {
        return;
    }
    StaticMesh = InMesh;
    // The old corners belong to the old bounds; if kept, they would pass as a finished lattice and
    // bend the new mesh.
    Positions.Empty();
    ArePositionsDirty = true;
    if (Update)
    {
        UpdateMesh();
    }
}

namespace
{
// 1 for t >= 1, t inside [0, 1), 0 below and for NaN.
float Clamp01(float T)
{
    if (T >= 1.f)
    {
        return 1.f;
    }
    return T >= 0.f ? T : 0.f;
}

// Weights are trilinear. In a box from 0 to 100 on each axis, a vertex at (25, 50, 100) gives
// corner 0 a weight of 0.75 x 0.5 x 1 = 0.375, so moving that corner by 8 moves the vertex by 3.
void DeformSection(TArray<FVector>& Vertices, const TArray<FVector>& Reference, const TArray<FVector>& Offsets, const FBox& Bounds)
{
    const FVector Size = Bounds.Max - Bounds.Min;
    // A flat axis has an infinite reciprocal; 0 x inf is NaN, which clamps to 0 and leaves the factor 1.
    const FVector Reciprocal(1.f / Size.X, 1.f / Size.Y, 1.f / Size.Z);
    for (FVector& Vertex : Vertices)
    {
        float Weights[8];
        float Total = 0.f;
        for (int32 k = 0; k < 8; ++k)
        {
            const FVector& R = Reference[k];
            Weights[k] = (1.f - Clamp01(FMath::Abs(R.X - Vertex.X) * Reciprocal.X)) *
                         (1.f - Clamp01(FMath::Abs(R.Y - Vertex.Y) * Reciprocal.Y)) *
                         (1.f - Clamp01(FMath::Abs(R.Z - Vertex.Z) * Reciprocal.Z));
            Total += Weights[k];
        }
        FVector Moved = Vertex;
        for (int32 k = 0; k < 8; ++k)
        {
            // On a flat axis both sides weigh 1 and the weights add up to 2, so without the
            // division the vertex would move twice as far.
            Moved += Offsets[k] * (Weights[k] / Total);
        }
        Vertex = Moved;
    }
}
} // namespace

void UDeformerMesh::UpdateMesh()
{
    // Without sections the mesh is built even if nothing is dirty, which covers the first call.
    if (!ArePositionsDirty && GetNumSections() > 0)
    {
        return;
    }
    ArePositionsDirty = false;
    ClearAllMeshSections();
    if (!StaticMesh)
    {
        Positions.Empty();
        return;
    }
    const FBox Bounds = StaticMesh->GetBoundingBox();
    const TArray<FVector> Reference = MakeLattice(Bounds);
    if (Positions.Num() != 8)
    {
        Positions = Reference;
    }
    TArray<FVector> Offsets;
    for (int32 k = 0; k < 8; ++k)
    {
        Offsets.Add(Positions[k] - Reference[k]);
    }
    for (int32 Slot = 0; Slot < StaticMesh->StaticMaterials.Num(); ++Slot)
    {
        TArray<FVector> Vertices;
        TArray<int32> Triangles;
        TArray<FVector> Normals;
        TArray<FVector2D> UVs;
        TArray<FProcMeshTangent> Tangents;
        UKismetProceduralMeshLibrary::GetSectionFromStaticMesh(StaticMesh, 0, Slot, Vertices, Triangles, Normals, UVs, Tangents);
        DeformSection(Vertices, Reference, Offsets, Bounds);
        // Normals and tangents stay as in the source mesh and do not turn with the bent surface.
        // The last argument leaves the section without collision.
        CreateMeshSection(Slot, Vertices, Triangles, Normals, UVs, TArray<FColor>(), Tangents, false);
        SetMaterial(Slot, StaticMesh->GetMaterial(Slot));
    }
    MarkRenderStateDirty();
}
