// What the engine's own mesh components draw: procedural and static meshes by their sections,
// splines as flat lines along them.
#include "MaterialInterface.h"
#include "ProceduralMeshComponent.h"
#include "SplineComponent.h"
#include "StaticMesh.h"
#include "StaticMeshComponent.h"

#include <algorithm>
#include <unordered_map>

namespace
{
// Triangles with one material, before they are packed into 16-bit sections.
struct FMeshPiece
{
    TArray<FDynamicMeshVertex> Vertices;
    // Triples that index this piece's own Vertices, in 32 bits; Pack turns them into 16-bit
    // indices.
    TArray<int32> Indices;
    UMaterialInterface* Material = nullptr;
};

// A snapshot of pieces taken from the component; a piece of more vertices than a section holds
// is split into several sections.
class FMeshPiecesSceneProxy : public FPrimitiveSceneProxy
{
public:
    FMeshPiecesSceneProxy(const UPrimitiveComponent* Component, TArray<FMeshPiece>&& InPieces)
        : FPrimitiveSceneProxy(Component), Pieces(std::move(InPieces))
    {
    }

    // Packing appends to Mesh, and the pieces are then released, since the sections hold all that
    // drawing needs.
    void CreateRenderThreadResources() override
    {
        for (const FMeshPiece& Piece : Pieces)
        {
            Pack(Piece);
        }
        Pieces.Empty();
    }

    // The vertices are in the component's space and the render matrix places them, so a move needs
    // no new proxy.
    bool FollowsMovesByTransform() const override { return true; }

private:
    TArray<FMeshPiece> Pieces;

    // Copies each vertex at its first use in a section and hands out indices in that order.
    // Vertices that no triangle uses are left out, and one used on both sides of a split is copied
    // into both sections. Indices must already be valid, as Piece.Vertices is read without a check
    // here.
    void Pack(const FMeshPiece& Piece)
    {
        FDynamicMeshSection* Section = nullptr;
        std::unordered_map<int32, uint16> Remap;
        for (int32 Index = 0; Index + 2 < Piece.Indices.Num(); Index += 3)
        {
            // Assumes the worst case of three new vertices, so a triangle is never divided between
            // sections. With a limit of 100 and 98 vertices present, 98 + 3 is too many and a new
            // section starts, even if the triangle would reuse old vertices.
            if (!Section || Section->NumVertices + 3 > FDynamicMeshData::MaxSectionVertices)
            {
                Section = &Mesh.Sections.AddDefaulted_GetRef();
                Section->FirstIndex = Mesh.Indices.Num();
                Section->FirstVertex = Mesh.Vertices.Num();
                Section->Material = Piece.Material;
                // Indices restart at 0 in each section, so numbers from the previous one would
                // point to the wrong vertices.
                Remap.clear();
            }
            for (int32 Corner = 0; Corner < 3; ++Corner)
            {
                const int32 Source = Piece.Indices[Index + Corner];
                // The current count is the number a new vertex will get; a vertex seen before
                // keeps its old one. Source 70000 becomes 0 if it is the first in its section, and
                // readers add FirstVertex to get back to Mesh.Vertices.
                auto [Found, bNew] = Remap.try_emplace(Source, static_cast<uint16>(Section->NumVertices));
                if (bNew)
                {
                    Mesh.Vertices.Add(Piece.Vertices[Source]);
                    ++Section->NumVertices;
                }
                Mesh.Indices.Add(Found->second);
                ++Section->NumIndices;
            }
        }
    }
};

FDynamicMeshVertex VertexAt(const FVector& Position, const FVector2D& UV, const FColor& Color)
{
    FDynamicMeshVertex Vertex;
    Vertex.Position = Position;
    Vertex.TextureCoordinate[0] = UV;
    Vertex.Color = Color;
    return Vertex;
}

// Index triples that all point into the vertices.
void AddValidTriangles(const TArray<int32>& Triangles, int32 NumVertices, TArray<int32>& OutIndices)
{
    for (int32 Index = 0; Index + 2 < Triangles.Num(); Index += 3)
    {
        const int32 A = Triangles[Index], B = Triangles[Index + 1], C = Triangles[Index + 2];
        // One bad corner drops the whole triangle: with 4 vertices, 1, 2, 4 is left out. Pack
        // depends on this check.
        if (A >= 0 && B >= 0 && C >= 0 && A < NumVertices && B < NumVertices && C < NumVertices)
        {
            OutIndices.Append({A, B, C});
        }
    }
}

// Samples per curved segment of a drawn spline; straight ones need only their ends.
constexpr int32 SplineSamplesPerSegment = 12;
// A drawn spline lies a little above what it runs over, so it is not lost in that surface.
constexpr float SplineLift = 4.f;
} // namespace

FPrimitiveSceneProxy* UProceduralMeshComponent::CreateSceneProxy()
{
    TArray<FMeshPiece> Pieces;
    for (int32 SectionIndex = 0; SectionIndex < ProcMeshSections.Num(); ++SectionIndex)
    {
        const FProcMeshSection& Section = ProcMeshSections[SectionIndex];
        // Skipped sections still count in SectionIndex, so the others keep their own material
        // slot.
        if (!Section.bSectionVisible || Section.ProcIndexBuffer.IsEmpty())
        {
            continue;
        }
        FMeshPiece& Piece = Pieces.AddDefaulted_GetRef();
        Piece.Material = GetMaterial(SectionIndex);
        for (const FProcMeshVertex& Vertex : Section.ProcVertexBuffer)
        {
            Piece.Vertices.Add(VertexAt(Vertex.Position, Vertex.UV0, Vertex.Color));
        }
        // If no triangle passes, the piece has no indices and Pack makes no section of it.
        AddValidTriangles(Section.ProcIndexBuffer, Piece.Vertices.Num(), Piece.Indices);
    }
    return Pieces.IsEmpty() ? nullptr : new FMeshPiecesSceneProxy(this, std::move(Pieces));
}

FPrimitiveSceneProxy* UStaticMeshComponent::CreateSceneProxy()
{
    if (!IsValid(StaticMesh))
    {
        return nullptr;
    }
    TArray<FMeshPiece> Pieces;
    for (const FStaticMeshSection& Section : StaticMesh->Sections)
    {
        FMeshPiece& Piece = Pieces.AddDefaulted_GetRef();
        // The slot comes from the section, not from its position in the list, so several sections
        // can share a material.
        Piece.Material = GetMaterial(Section.MaterialIndex);
        for (int32 Index = 0; Index < Section.Vertices.Num(); ++Index)
        {
            // UVs may be fewer than the vertices; the rest get 0, 0. White leaves texture colours
            // unchanged when the two are multiplied.
            const FVector2D UV = Section.UVs.IsValidIndex(Index) ? Section.UVs[Index] : FVector2D(0.f, 0.f);
            Piece.Vertices.Add(VertexAt(Section.Vertices[Index], UV, FColor(255, 255, 255, 255)));
        }
        AddValidTriangles(Section.Triangles, Piece.Vertices.Num(), Piece.Indices);
    }
    return Pieces.IsEmpty() ? nullptr : new FMeshPiecesSceneProxy(this, std::move(Pieces));
}

// Builds a flat ribbon: each sample along the spline gives two vertices, one on each side, and
// neighbouring pairs are joined by two triangles.
FPrimitiveSceneProxy* USplineComponent::CreateSceneProxy()
{
    const int32 Segments = GetNumberOfSplineSegments();
    if (LineWidth <= 0.f || Segments <= 0)
    {
        return nullptr;
    }
    // Material stays null here, and the line colour is carried by the vertices.
    FMeshPiece Piece;
    const float Half = LineWidth * 0.5f;
    float Travelled = 0.f;
    FVector Previous = GetLocationAtSplineInputKey(0.f, ESplineCoordinateSpace::Local);
    for (int32 Segment = 0; Segment < Segments; ++Segment)
    {
        const bool bStraight = GetSplinePointType(Segment) == ESplinePointType::Linear;
        const int32 Samples = bStraight ? 1 : SplineSamplesPerSegment;
        // Later segments skip sample 0, which would repeat the end of the segment before. Two
        // curved segments give 13 + 12 = 25 samples, so 50 vertices and 24 quads.
        for (int32 Sample = (Segment == 0 ? 0 : 1); Sample <= Samples; ++Sample)
        {
            const float Key = static_cast<float>(Segment) + static_cast<float>(Sample) / static_cast<float>(Samples);
            const FVector At = GetLocationAtSplineInputKey(Key, ESplineCoordinateSpace::Local);
            FVector Direction = GetTangentAtSplineInputKey(Key, ESplineCoordinateSpace::Local);
            // Only the horizontal heading counts, which keeps the ribbon level across its width on
            // slopes. Where the spline runs straight up or has no tangent, there is no heading and
            // the side falls back to the Y axis.
            Direction.Z = 0.f;
            const FVector Side = Direction.IsNearlyZero() ? FVector(0.f, Half, 0.f)
                                                          : FVector(-Direction.Y, Direction.X, 0.f).GetSafeNormal() * Half;
            const FVector Lifted = At + FVector(0.f, 0.f, SplineLift);
            // Sums straight distances between samples, without the lift. The first adds 0, as
            // Previous starts at key 0. At width 10, a distance of 25 gives U = 2.5.
            Travelled += FVector::Distance(Previous, At);
            Previous = At;
            // Texture coordinates run along the line in units of its width.
            const float U = Travelled / LineWidth;
            Piece.Vertices.Add(VertexAt(Lifted - Side, FVector2D(U, 0.f), LineColor));
            Piece.Vertices.Add(VertexAt(Lifted + Side, FVector2D(U, 1.f), LineColor));
        }
    }
    // Left is the even index of a pair; Left + 3 must exist, so the last pair starts no quad. Both
    // triangles share the diagonal from Left to Left + 3.
    for (int32 Left = 0; Left + 3 < Piece.Vertices.Num(); Left += 2)
    {
        Piece.Indices.Append({Left, Left + 1, Left + 3, Left, Left + 3, Left + 2});
    }
    TArray<FMeshPiece> Pieces;
    Pieces.Add(std::move(Piece));
    return new FMeshPiecesSceneProxy(this, std::move(Pieces));
}
