#pragma once

#include "CoreMinimal.h"
#include "Math/Vector.h"

// Where a segment first meets a shape, in the shape's own space.
struct FShapeHit
{
    bool bHit = false;
    // The segment starts inside the shape: Time is 0 and Normal points back along the segment.
    bool bStartInside = false;
    // Fraction of the segment, 0 at its start and 1 at its end.
    float Time = 1.f;
    FVector Normal = FVector::ZeroVector;
};

// Segment tests against the shapes components collide as. Shapes are centred on the origin of
// their space; a triangle is hit from either side.
namespace FCollisionGeometry
{
FShapeHit SegmentBox(const FVector& Start, const FVector& End, const FVector& Extent);
FShapeHit SegmentSphere(const FVector& Start, const FVector& End, float Radius);
FShapeHit SegmentTriangle(const FVector& Start, const FVector& End, const FVector& A, const FVector& B, const FVector& C);
// The nearest hit among triangles given as index triples into Vertices; a segment that starts
// on no side of a closed mesh is not detected as inside (triangle soups have no inside).
FShapeHit SegmentTriangles(const FVector& Start, const FVector& End, const TArray<FVector>& Vertices,
                           const TArray<int32>& Indices);
} // namespace FCollisionGeometry
