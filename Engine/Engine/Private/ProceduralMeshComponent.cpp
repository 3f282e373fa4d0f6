/*
 * Keeps meshes made at run time as a list of numbered sections and supports drawing and tracing
 * them. Creating a section copies the vertices first and then filters the triangles against them;
 * updating changes vertex data and keeps the triangles. Each section caches a local box, which
 * feeds the component's bounds and lets traces pass over sections they cannot meet. Changes to
 * geometry therefore end by refreshing the bounds and then the render state. A helper extracts a
 * static mesh section into arrays that fit the create call.
 */
#include "ProceduralMeshComponent.h"

#include "StaticMesh.h"

DEFINE_LOG_CATEGORY_STATIC(LogProceduralMesh, Log, All);

namespace
{
// Section indices are chosen by callers; this bounds what a bad one can allocate.
constexpr int32 MaxSections = 65536;

// The attributes given for vertex i; a shorter list leaves the rest as they are.
void CopyVertexAttributes(FProcMeshVertex& Vertex, int32 i, const TArray<FVector>& Normals, const TArray<FVector2D>& UV0,
                          const TArray<FColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents)
{
    // With four vertices and three normals, the fourth vertex keeps its default normal on creation
    // and its previous one on update. The lists are independent, so each may have its own length
    // or be empty.
    if (Normals.IsValidIndex(i))
    {
        Vertex.Normal = Normals[i];
    }
    if (UV0.IsValidIndex(i))
    {
        Vertex.UV0 = UV0[i];
    }
    if (VertexColors.IsValidIndex(i))
    {
        Vertex.Color = VertexColors[i];
    }
    if (Tangents.IsValidIndex(i))
    {
        Vertex.Tangent = Tangents[i];
    }
}
} // namespace

UProceduralMeshComponent::UProceduralMeshComponent() = default;

// Grows the list so that the index exists: index 5 on an empty list makes six sections, the first
// five empty. Callers check the range first. The reference holds only until the list is resized
// again.
FProcMeshSection& UProceduralMeshComponent::SectionAt(int32 SectionIndex)
{
    if (ProcMeshSections.Num() <= SectionIndex)
    {
        ProcMeshSections.SetNum(SectionIndex + 1);
    }
    return ProcMeshSections[SectionIndex];
}

// The common end of creating and setting a section. Expects the vertices in place and the index
// buffer empty, since the indices are checked against the former and appended to the latter.
void UProceduralMeshComponent::FinishSection(FProcMeshSection& Section, const TArray<int32>& Triangles, bool bCreateCollision)
{
    const int32 NumVertices = Section.ProcVertexBuffer.Num();
    int32 Dropped = 0;
    // Goes by whole triples, so one or two left-over indices are ignored: 7 indices give two
    // triangles. A triangle with one bad index is dropped as a whole, which keeps the buffer a
    // multiple of three.
    for (int32 i = 0; i + 2 < Triangles.Num(); i += 3)
    {
        const int32 A = Triangles[i], B = Triangles[i + 1], C = Triangles[i + 2];
        if (A < 0 || B < 0 || C < 0 || A >= NumVertices || B >= NumVertices || C >= NumVertices)
        {
            ++Dropped;
            continue;
        }
        Section.ProcIndexBuffer.Append({A, B, C});
    }
    // Left-over indices also raise the warning, so the count in it can be 0.
    if (Dropped > 0 || Triangles.Num() % 3 != 0)
    {
        UE_LOG(LogProceduralMesh, Warning, "%s: %d triangles with bad vertex indices dropped", *GetPathName(), Dropped);
    }
    // Starts as an invalid box, and the first vertex sets both ends. Vertices that no triangle
    // uses count as well; a section without vertices keeps the invalid box, which CalcLocalBounds
    // looks for.
    Section.SectionLocalBox = FBox(ForceInit);
    for (const FProcMeshVertex& Vertex : Section.ProcVertexBuffer)
    {
        Section.SectionLocalBox += Vertex.Position;
    }
    Section.bEnableCollision = bCreateCollision;
    Section.bSectionVisible = true;
    UpdateBounds();
    MarkRenderStateDirty();
}

void UProceduralMeshComponent::CreateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices,
                                                 const TArray<int32>& Triangles, const TArray<FVector>& Normals,
                                                 const TArray<FVector2D>& UV0, const TArray<FColor>& VertexColors,
                                                 const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision)
{
    if (SectionIndex < 0 || SectionIndex >= MaxSections)
    {
        return;
    }
    FProcMeshSection& Section = SectionAt(SectionIndex);
    // Replaces whatever the section held. The input arrays must not be the section's own buffers,
    // as they would be emptied here before being read.
    Section.Reset();
    for (int32 i = 0; i < Vertices.Num(); ++i)
    {
        FProcMeshVertex& Vertex = Section.ProcVertexBuffer.AddDefaulted_GetRef();
        Vertex.Position = Vertices[i];
        CopyVertexAttributes(Vertex, i, Normals, UV0, VertexColors, Tangents);
    }
    FinishSection(Section, Triangles, bCreateCollision);
}

void UProceduralMeshComponent::CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
                                                             const TArray<int32>& Triangles, const TArray<FVector>& Normals,
                                                             const TArray<FVector2D>& UV0,
                                                             const TArray<FLinearColor>& VertexColors,
                                                             const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision)
{
    TArray<FColor> Colors;
    for (const FLinearColor& Color : VertexColors)
    {
        // False leaves out the sRGB curve, so the linear values are scaled to bytes directly.
        Colors.Add(Color.ToFColor(false));
    }
    CreateMeshSection(SectionIndex, Vertices, Triangles, Normals, UV0, Colors, Tangents, bCreateCollision);
}

// Neither adds nor removes vertices: extra input is ignored, and vertices beyond a shorter list
// keep their positions. For a different vertex count or different triangles the section must be
// created again.
void UProceduralMeshComponent::UpdateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices,
                                                 const TArray<FVector>& Normals, const TArray<FVector2D>& UV0,
                                                 const TArray<FColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents)
{
    if (!ProcMeshSections.IsValidIndex(SectionIndex))
    {
        return;
    }
    FProcMeshSection& Section = ProcMeshSections[SectionIndex];
    // Rebuilt from nothing, because adding moved vertices to the old box could never make it
    // smaller.
    Section.SectionLocalBox = FBox(ForceInit);
    for (int32 i = 0; i < Section.ProcVertexBuffer.Num(); ++i)
    {
        FProcMeshVertex& Vertex = Section.ProcVertexBuffer[i];
        if (Vertices.IsValidIndex(i))
        {
            Vertex.Position = Vertices[i];
        }
        CopyVertexAttributes(Vertex, i, Normals, UV0, VertexColors, Tangents);
        Section.SectionLocalBox += Vertex.Position;
    }
    UpdateBounds();
    MarkRenderStateDirty();
}

void UProceduralMeshComponent::ClearMeshSection(int32 SectionIndex)
{
    if (ProcMeshSections.IsValidIndex(SectionIndex))
    {
        // The slot is emptied, not removed, so the indices of later sections stay the same.
        ProcMeshSections[SectionIndex].Reset();
        UpdateBounds();
    MarkRenderStateDirty();
    }
}

void UProceduralMeshComponent::ClearAllMeshSections()
{
    // Unlike clearing one section, this removes the slots too, so no index is valid until sections
    // are created again.
    ProcMeshSections.Empty();
    UpdateBounds();
    MarkRenderStateDirty();
}

// Affects drawing alone. Bounds and TraceLocalShape do not look at the flag, so a hidden section
// with collision can still be hit.
void UProceduralMeshComponent::SetMeshSectionVisible(int32 SectionIndex, bool bNewVisibility)
{
    if (ProcMeshSections.IsValidIndex(SectionIndex))
    {
        ProcMeshSections[SectionIndex].bSectionVisible = bNewVisibility;
        MarkRenderStateDirty();
    }
}

bool UProceduralMeshComponent::IsMeshSectionVisible(int32 SectionIndex) const
{
    return ProcMeshSections.IsValidIndex(SectionIndex) && ProcMeshSections[SectionIndex].bSectionVisible;
}

// Points into the section list, so the pointer is invalid once the list is resized or emptied.
// Changes made through it do not refresh the cached box, the bounds or the render state.
FProcMeshSection* UProceduralMeshComponent::GetProcMeshSection(int32 SectionIndex)
{
    return ProcMeshSections.IsValidIndex(SectionIndex) ? &ProcMeshSections[SectionIndex] : nullptr;
}

void UProceduralMeshComponent::SetProcMeshSection(int32 SectionIndex, const FProcMeshSection& Section)
{
    if (SectionIndex < 0 || SectionIndex >= MaxSections)
    {
        return;
    }
    // The source may be an element of this very list, obtained from GetProcMeshSection, and
    // SectionAt can reallocate the list. Copying first keeps the data valid.
    FProcMeshSection Copy = Section;
    const TArray<int32> Triangles = Copy.ProcIndexBuffer;
    // FinishSection appends the triangles that pass its check, so the buffer has to start empty or
    // they would be in it twice.
    Copy.ProcIndexBuffer.Reset();
    const bool bVisible = Copy.bSectionVisible;
    FProcMeshSection& Target = SectionAt(SectionIndex);
    Target = Copy;
    FinishSection(Target, Triangles, Copy.bEnableCollision);
    Target.bSectionVisible = bVisible;
}

FShapeHit UProceduralMeshComponent::TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex,
                                                    int32& OutItem, int32& OutFaceIndex) const
{
    FShapeHit Best;
    // There is no simple shape, so a simple trace misses unless the triangles are allowed to stand
    // in for one.
    if (!bComplex && !bUseComplexAsSimpleCollision)
    {
        return Best;
    }
    for (int32 SectionIndex = 0; SectionIndex < ProcMeshSections.Num(); ++SectionIndex)
    {
        const FProcMeshSection& Section = ProcMeshSections[SectionIndex];
        // A cheap test before the triangles. SegmentBox takes a box centred on the origin, hence
        // the shift by the box centre. The extra unit on each side gives a flat section some
        // thickness, so that a plane is not lost to rounding.
        if (!Section.bEnableCollision || !FCollisionGeometry::SegmentBox(LocalStart - Section.SectionLocalBox.GetCenter(),
                                                                         LocalEnd - Section.SectionLocalBox.GetCenter(),
                                                                         Section.SectionLocalBox.GetExtent() + FVector(1.f))
                                               .bHit)
        {
            continue;
        }
        const TArray<FProcMeshVertex>& V = Section.ProcVertexBuffer;
        const TArray<int32>& I = Section.ProcIndexBuffer;
        for (int32 i = 0; i + 2 < I.Num(); i += 3)
        {
            // Indices were checked on creation, but GetProcMeshSection gives out writable
            // sections, so they are checked again before use.
            if (!V.IsValidIndex(I[i]) || !V.IsValidIndex(I[i + 1]) || !V.IsValidIndex(I[i + 2]))
            {
                continue;
            }
            const FShapeHit Hit = FCollisionGeometry::SegmentTriangle(LocalStart, LocalEnd, V[I[i]].Position,
                                                                      V[I[i + 1]].Position, V[I[i + 2]].Position);
            // Keeps the hit nearest the start over all sections. On equal times the earlier one
            // stays.
            if (Hit.bHit && (!Best.bHit || Hit.Time < Best.Time))
            {
                Best = Hit;
                OutItem = SectionIndex;
                // Three indices make a triangle, so i = 6 is face 2. The number counts within the
                // section's filtered buffer, where dropped triangles have no place.
                OutFaceIndex = i / 3;
            }
        }
    }
    return Best;
}

FBox UProceduralMeshComponent::CalcLocalBounds() const
{
    FBox Box(ForceInit);
    for (const FProcMeshSection& Section : ProcMeshSections)
    {
        // Empty sections have an invalid box and must not add to the bounds. With no geometry at
        // all the result is a zero box at the origin.
        if (Section.SectionLocalBox.IsValid)
        {
            Box += Section.SectionLocalBox;
        }
    }
    return Box.IsValid ? Box : FBox(FVector::ZeroVector, FVector::ZeroVector);
}

void UKismetProceduralMeshLibrary::GetSectionFromStaticMesh(UStaticMesh* InMesh, int32 LODIndex, int32 SectionIndex,
                                                            TArray<FVector>& Vertices, TArray<int32>& Triangles,
                                                            TArray<FVector>& Normals, TArray<FVector2D>& UVs,
                                                            TArray<FProcMeshTangent>& Tangents)
{
    // Cleared before the checks, so a bad mesh, section or LOD gives empty arrays instead of
    // leftovers from an earlier call. LOD 0 is the one supported.
    Vertices.Reset();
    Triangles.Reset();
    Normals.Reset();
    UVs.Reset();
    Tangents.Reset();
    if (!IsValid(InMesh) || LODIndex != 0 || !InMesh->Sections.IsValidIndex(SectionIndex))
    {
        return;
    }
    const FStaticMeshSection& Section = InMesh->Sections[SectionIndex];
    // All vertices are copied, used or not, so the triangle indices need no renumbering.
    Vertices = Section.Vertices;
    for (int32 i = 0; i + 2 < Section.Triangles.Num(); i += 3)
    {
        const int32 A = Section.Triangles[i], B = Section.Triangles[i + 1], C = Section.Triangles[i + 2];
        if (Vertices.IsValidIndex(A) && Vertices.IsValidIndex(B) && Vertices.IsValidIndex(C))
        {
            Triangles.Append({A, B, C});
        }
    }
    for (int32 i = 0; i < Vertices.Num(); ++i)
    {
        // Gaps are filled so that the normals, UVs and tangents each match the vertex count. A
        // missing normal points up along Z, and tangents are default ones throughout.
        Normals.Add(Section.Normals.IsValidIndex(i) ? Section.Normals[i] : FVector(0.f, 0.f, 1.f));
        UVs.Add(Section.UVs.IsValidIndex(i) ? Section.UVs[i] : FVector2D(0.f, 0.f));
        Tangents.Add(FProcMeshTangent());
    }
}
