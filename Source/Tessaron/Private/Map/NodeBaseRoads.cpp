/*
 * Turns a node's links into flat ribbons of quads that follow their splines, one mesh section per
 * link. BuildRoadMeshes walks the links, has GenerateLinkMesh lay out each ribbon in world space,
 * moves the vertices into the mesh component's space and picks the road or water material.
 * GenerateLinkMesh empties the arrays it is given before filling them, so one set serves all
 * links. It builds on SideOf for the sideways direction of each segment.
 */
#include "Map/NodeBase.h"

#include "MaterialInterface.h"
#include "ProceduralMeshComponent.h"
#include "SplineComponent.h"

namespace
{
// Shrinks the length that offsets and segment count are measured against, not the stretch covered:
// times are divided by the same shrunken length. A water spline of 1000 with segments of 50 gives
// 350 / 50 = 7 segments, still running from end to end.
constexpr float WaterLengthFactor = 0.35f;
// More segments than a ribbon can sensibly have; a tiny segment length stops here.
constexpr int32 MaxRibbonSegments = 100000;

FVector SideOf(const FVector& Start, const FVector& End)
{
    FVector D = Start - End;
    if (D.SizeSquared() > 1e-8f)
    {
        D = D.GetSafeNormal();
    }
    // Sideways is the direction turned a quarter in the XY plane. A near-vertical direction has
    // almost no XY part, so it is turned in the YZ plane instead. Coinciding points end as a zero
    // vector.
    const FVector Side = FMath::Abs(D.Z) >= 0.9999f ? FVector(0.f, -D.Z, D.Y) : FVector(-D.Y, D.X, 0.f);
    return Side.GetSafeNormal();
}
} // namespace

bool ANodeBase::GenerateLinkMesh(int32 LinkIndex, TArray<FVector>& Vertices, TArray<int32>& Triangles, TArray<FVector>& Normals,
                                 TArray<FVector2D>& UVs, float SegmentLength, float HalfWidth, float StartOffset, float EndOffset) const
{
    Vertices.Reset();
    Triangles.Reset();
    Normals.Reset();
    UVs.Reset();
    if (!Links.IsValidIndex(LinkIndex))
    {
        return false;
    }
    const FNodeLink& Link = Links[LinkIndex];
    USplineComponent* Spline = IsValid(Link.SplineComponent) ? Link.SplineComponent : nullptr;
    if (!Spline)
    {
        // A link without a usable spline of its own borrows the one held by the node at its other
        // end.
        if (ANodeBase* Other = ResolveLink(Link))
        {
            bool OtherOwns = false;
            Spline = Other->GetLinkTo(const_cast<ANodeBase*>(this), OtherOwns);
        }
    }
    if (!IsValid(Spline))
    {
        return false;
    }
    const float Length = Spline->GetSplineLength() * (Link.IsWater ? WaterLengthFactor : 1.f);
    const float Usable = Length - StartOffset - EndOffset;
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(Usable >= 1e-8f) || !std::isfinite(Usable))
    {
        return false;
    }
    // Rounds to the nearest whole count, then Step stretches to fit: 1040 over 100 gives 10
    // segments of 104.
    const float Count = SegmentLength > 0.f ? Usable / SegmentLength + 0.5f : 1.f;
    // The cap is applied while still a float, because casting a value beyond int32 is undefined.
    const int32 Segments = std::isfinite(Count) ? FMath::Clamp(static_cast<int32>(FMath::Min(Count, static_cast<float>(MaxRibbonSegments))), 1, MaxRibbonSegments) : 1;
    const float Step = Usable / Segments;
    const float Duration = Spline->Duration;

    TArray<FVector> Starts, Ends, Sides;
    for (int32 k = 0; k < Segments; ++k)
    {
        // Times are fractions of the (scaled) length, taken as fractions of the spline's time.
        const float From = (StartOffset + k * Step) / Length;
        // Same expression as the next segment's From, so neighbouring segments share their end
        // point.
        const float To = (StartOffset + (k + 1) * Step) / Length;
        Starts.Add(Spline->GetLocationAtTime(From * Duration, ESplineCoordinateSpace::World, false));
        Ends.Add(Spline->GetLocationAtTime(To * Duration, ESplineCoordinateSpace::World, false));
        Sides.Add(SideOf(Starts.Last(), Ends.Last()));
    }
    for (int32 k = 0; k < Segments; ++k)
    {
        const FVector Before = Sides[k > 0 ? k - 1 : k];
        const FVector After = Sides[k + 1 < Segments ? k + 1 : k];
        // Averaging with the neighbour gives both segments the same edge at their joint, so no gap
        // opens on bends. The mean of two sides at 90 degrees has length 0.71, which narrows the
        // ribbon there.
        const FVector C = (Sides[k] + Before) * 0.5f * HalfWidth;
        const FVector D = (Sides[k] + After) * 0.5f * HalfWidth;
        const int32 Base = Vertices.Num();
        Vertices.Add(Starts[k] + C);
        Vertices.Add(Starts[k] - C);
        Vertices.Add(Ends[k] - D);
        Vertices.Add(Ends[k] + D);
        UVs.Add(FVector2D(0.f, 0.f));
        UVs.Add(FVector2D(0.f, 1.f));
        UVs.Add(FVector2D(1.f, 1.f));
        UVs.Add(FVector2D(1.f, 0.f));
        for (int32 Corner = 0; Corner < 4; ++Corner)
        {
            Normals.Add(FVector(0.f, 0.f, 1.f));
        }
        // Both triangles share the diagonal from Base to Base + 2 and wind the same way.
        Triangles.Append({Base, Base + 2, Base + 3, Base, Base + 1, Base + 2});
    }
    return true;
}

void ANodeBase::BuildRoadMeshes(UMaterialInterface* RoadMaterial, UMaterialInterface* WaterMaterial, float SegmentLength, float Radius)
{
    if (!ProceduralMesh)
    {
        return;
    }
    ProceduralMesh->ClearAllMeshSections();
    // The old sections are already cleared here, so refused arguments leave an empty mesh.
    if (!RoadMaterial || !(SegmentLength >= 10.f) || IsExcludedFromTravel())
    {
        ProceduralMesh->UpdateBounds();
        return;
    }
    const FTransform& MeshToWorld = ProceduralMesh->GetComponentTransform();
    TArray<FVector> Vertices, Normals;
    TArray<int32> Triangles;
    TArray<FVector2D> UVs;
    for (int32 Index = 0; Index < Links.Num(); ++Index)
    {
        const FNodeLink& Link = Links[Index];
        ANodeBase* Other = ResolveLink(Link);
        if (!Link.SplineComponent || !Other || Other->IsExcludedFromTravel())
        {
            continue;
        }
        if (!GenerateLinkMesh(Index, Vertices, Triangles, Normals, UVs, SegmentLength, Radius, 0.f, 0.f) || Vertices.Num() == 0)
        {
            continue;
        }
        // The ribbon is laid out in world space; the section sits in the mesh's own.
        for (FVector& Vertex : Vertices)
        {
            Vertex = MeshToWorld.InverseTransformPosition(Vertex);
        }
        // The section number is the link index, which SetMaterial below relies on.
        ProceduralMesh->CreateMeshSection(Index, Vertices, Triangles, Normals, UVs, {}, {}, false);
        ProceduralMesh->SetMaterial(Index, Link.IsWater ? WaterMaterial : RoadMaterial);
    }
    ProceduralMesh->UpdateBounds();
}
