/*
 * Tests the segment from Start to End against a box, a sphere or triangles, and reports the
 * contact as a fraction of the segment together with a surface normal. Box and sphere are centred
 * on the origin, so callers bring the points into the shape's own space first. An empty result
 * means a miss.
 */
#include "CollisionGeometry.h"

#include <utility>

namespace
{
FShapeHit StartInside(const FVector& Start, const FVector& End)
{
    FShapeHit Hit;
    Hit.bHit = true;
    Hit.bStartInside = true;
    Hit.Time = 0.f;
    // No surface was crossed, so the normal points back against the movement; a segment without
    // length gets a zero normal.
    Hit.Normal = (Start - End).GetSafeNormal();
    return Hit;
}
} // namespace

FShapeHit FCollisionGeometry::SegmentBox(const FVector& Start, const FVector& End, const FVector& Extent)
{
    const FVector Abs = Start.GetAbs();
    // Strictly inside only: a start exactly on a face is left to the slab test.
    if (Abs.X < Extent.X && Abs.Y < Extent.Y && Abs.Z < Extent.Z)
    {
        return StartInside(Start, End);
    }
    // Slabs: the latest entry over the three axes is the hit, if it comes before every exit.
    const FVector Delta = End - Start;
    float Enter = 0.f, Exit = 1.f;
    int32 EnterAxis = -1;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        if (FMath::Abs(Delta[Axis]) < SMALL_NUMBER)
        {
            // Moving parallel to this pair of faces, the segment either stays outside them and
            // misses, or the axis sets no limit.
            if (Abs[Axis] > Extent[Axis])
            {
                return {};
            }
            continue;
        }
        // Times at which the two faces are crossed. From X = -10 to 10 with extent 5 they are 0.25
        // and 0.75. Moving the other way reverses them, hence the swap.
        float T0 = (-Extent[Axis] - Start[Axis]) / Delta[Axis];
        float T1 = (Extent[Axis] - Start[Axis]) / Delta[Axis];
        if (T0 > T1)
        {
            std::swap(T0, T1);
        }
        // The second condition lets a start exactly on a face, with T0 = 0, still name an entry
        // axis.
        if (T0 > Enter || (EnterAxis < 0 && T0 >= Enter))
        {
            Enter = T0;
            EnterAxis = Axis;
        }
        Exit = FMath::Min(Exit, T1);
        if (Enter > Exit)
        {
            return {};
        }
    }
    // No face is entered at or after the start, so there is no hit to report.
    if (EnterAxis < 0)
    {
        return {};
    }
    FShapeHit Hit;
    Hit.bHit = true;
    Hit.Time = Enter;
    Hit.Normal[EnterAxis] = Delta[EnterAxis] > 0.f ? -1.f : 1.f;
    return Hit;
}

FShapeHit FCollisionGeometry::SegmentSphere(const FVector& Start, const FVector& End, float Radius)
{
    if (Start.SizeSquared() < Radius * Radius)
    {
        return StartInside(Start, End);
    }
    const FVector Delta = End - Start;
    const float A = Delta.SizeSquared();
    if (A < SMALL_NUMBER)
    {
        return {};
    }
    // Solves |Start + Delta * T| = Radius for T. From X = -10 to 10 with radius 5: A = 400, B =
    // -400, C = 75, the discriminant is 40000 and T = 0.25.
    const float B = 2.f * (Start | Delta);
    const float C = Start.SizeSquared() - Radius * Radius;
    const float Discriminant = B * B - 4.f * A * C;
    if (Discriminant < 0.f)
    {
        return {};
    }
    // The smaller root is where the segment enters. The larger one is the exit and is not needed,
    // as starts inside were handled above.
    const float T = (-B - FMath::Sqrt(Discriminant)) / (2.f * A);
    if (T < 0.f || T > 1.f)
    {
        return {};
    }
    FShapeHit Hit;
    Hit.bHit = true;
    Hit.Time = T;
    Hit.Normal = (Start + Delta * T).GetSafeNormal();
    return Hit;
}

FShapeHit FCollisionGeometry::SegmentTriangle(const FVector& Start, const FVector& End, const FVector& A,
                                              const FVector& B, const FVector& C)
{
    // Moller-Trumbore, both faces.
    const FVector Delta = End - Start;
    const FVector Edge1 = B - A;
    const FVector Edge2 = C - A;
    const FVector P = Delta ^ Edge2;
    const float Det = Edge1 | P;
    // Near zero the segment runs parallel to the triangle's plane or the triangle has no area;
    // dividing would be meaningless.
    if (FMath::Abs(Det) < 1e-12f)
    {
        return {};
    }
    const float InvDet = 1.f / Det;
    const FVector S = Start - A;
    // U and V are the weights of B and C at the crossing point. It lies in the triangle when
    // neither is negative and their sum is at most 1.
    const float U = (S | P) * InvDet;
    if (U < 0.f || U > 1.f)
    {
        return {};
    }
    const FVector Q = S ^ Edge1;
    const float V = (Delta | Q) * InvDet;
    if (V < 0.f || U + V > 1.f)
    {
        return {};
    }
    const float T = (Edge2 | Q) * InvDet;
    if (T < 0.f || T > 1.f)
    {
        return {};
    }
    FShapeHit Hit;
    Hit.bHit = true;
    Hit.Time = T;
    Hit.Normal = (Edge1 ^ Edge2).GetSafeNormal();
    // Winding does not matter: the normal is turned to face the side the segment comes from.
    if ((Hit.Normal | Delta) > 0.f)
    {
        Hit.Normal = -Hit.Normal;
    }
    return Hit;
}

FShapeHit FCollisionGeometry::SegmentTriangles(const FVector& Start, const FVector& End, const TArray<FVector>& Vertices,
                                               const TArray<int32>& Indices)
{
    FShapeHit Best;
    for (int32 i = 0; i + 2 < Indices.Num(); i += 3)
    {
        const int32 I0 = Indices[i], I1 = Indices[i + 1], I2 = Indices[i + 2];
        if (!Vertices.IsValidIndex(I0) || !Vertices.IsValidIndex(I1) || !Vertices.IsValidIndex(I2))
        {
            continue;
        }
        const FShapeHit Hit = SegmentTriangle(Start, End, Vertices[I0], Vertices[I1], Vertices[I2]);
        // The strict comparison keeps the earlier triangle when two are hit at the same time.
        if (Hit.bHit && (!Best.bHit || Hit.Time < Best.Time))
        {
            Best = Hit;
        }
    }
    return Best;
}
