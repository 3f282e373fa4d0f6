/*
 * Opens a gate in a settlement's outline for each road that leads out of it. For every link of the
 * location with a usable spline, the code finds the outline edge whose middle lies nearest to the
 * road, places a gate on that edge and writes the gate's two ends into Outline. The outline is a
 * closed loop edited in place, so a later link already sees the points of earlier gates. Distances
 * are compared in X and Y only.
 */
#include "Locations/CastrelCityGrid.h"
#include "Locations/LocationBase.h"
#include "InstancedStaticMeshComponent.h"
#include "Map/NodeBase.h"
#include "SplineComponent.h"
#include "StaticMesh.h"

namespace
{
float Horizontal(const FVector& A, const FVector& B)
{
    return FVector2D(A.X - B.X, A.Y - B.Y).Size();
}

FVector UnitOrRaw(const FVector& Vector)
{
    return Vector.SizeSquared() > 1e-8f ? Vector.GetSafeNormal() : Vector;
}

// T is the share of the way from A to B, clamped to the segment: with A (0,0), B (10,0) and Point
// (13,4) it is 130 / 100 = 1.3, cut to 1, which gives B. A zero-length edge gives A.
FVector ClosestOnSegment(const FVector& A, const FVector& B, const FVector& Point)
{
    const FVector Edge = B - A;
    const float Squared = Edge.SizeSquared();
    const float T = Squared > 0.f ? FMath::Clamp(FVector::DotProduct(Point - A, Edge) / Squared, 0.f, 1.f) : 0.f;
    return A + Edge * T;
}

// The nearest road cell's centre, or the point itself without road cells.
FVector SnapToRoad(const TArray<FGridQuad>& RoadQuads, const FVector& Point)
{
    FVector Best = Point;
    float BestDistance = std::numeric_limits<float>::max();
    for (const FGridQuad& Quad : RoadQuads)
    {
        const float Distance = Horizontal(Quad.Center, Point);
        if (Distance < BestDistance)
        {
            BestDistance = Distance;
            Best = Quad.Center;
        }
    }
    return Best;
}

// The nearest cell corner within Radius; false when none is.
bool SnapToCorner(const TArray<FGridQuad>& Quads, float Radius, FVector& InOutPoint)
{
    // Starting from Radius makes the limit strict: a corner exactly Radius away is not taken.
    float BestDistance = Radius;
    bool Found = false;
    FVector Best = InOutPoint;
    for (const FGridQuad& Quad : Quads)
    {
        for (const FVector& Corner : Quad.Points)
        {
            const float Distance = Horizontal(Corner, InOutPoint);
            if (Distance < BestDistance)
            {
                BestDistance = Distance;
                Best = Corner;
                Found = true;
            }
        }
    }
    InOutPoint = Best;
    return Found;
}
} // namespace

bool ACastrelCityGrid::PlaceRoadGates(TArray<FVector>& Outline, TArray<FVector>& OutGates)
{
    OutGates.Reset();
    ALocationBase* Location = CachedLocation.Get();
    // An edge needs two points; fewer have no edge to open.
    if (!IsValid(Location) || Location->IsPendingKillPending() || Outline.Num() < 2)
    {
        return false;
    }
    float Half = BuildingSize * 0.25f;
    if (WallPillarsMesh && WallPillarsMesh->GetStaticMesh() && WallMesh && WallMesh->GetStaticMesh())
    {
        Half = WallMesh->GetStaticMesh()->GetBoundingBox().GetExtent().X;
    }
    const bool SnapCorners = GateCheckClosestNodes > 0.f;
    for (const FNodeLink& Link : Location->Links)
    {
        ANodeBase* Other = ANodeBase::ResolveLink(Link);
        // The spline belongs to whichever end created the link, so a link made from the other side
        // is looked up there.
        USplineComponent* Spline = Other ? (Link.CreatedByMe ? Link.SplineComponent : Other->GetOwnLinkSpline(Location)) : nullptr;
        if (!IsValid(Spline))
        {
            continue;
        }
        int32 Edge = INDEX_NONE;
        float EdgeDistance = std::numeric_limits<float>::max();
        FVector Target = FVector::ZeroVector;
        for (int32 Index = 0; Index < Outline.Num(); ++Index)
        {
            const FVector Middle = (Outline[Index] + Outline[(Index + 1) % Outline.Num()]) * 0.5f;
            const FVector Snapped = SnapToRoad(SavedRoadQuads, Spline->FindLocationClosestToWorldLocation(Middle, ESplineCoordinateSpace::World));
            const float Distance = Horizontal(Snapped, Middle);
            if (Distance < EdgeDistance)
            {
                EdgeDistance = Distance;
                Edge = Index;
                Target = Snapped;
            }
        }
        if (Edge == INDEX_NONE)
        {
            continue;
        }
        const FVector A = Outline[Edge];
        const FVector B = Outline[(Edge + 1) % Outline.Num()];
        FVector Gate = ClosestOnSegment(A, B, Target);
        FVector Direction = UnitOrRaw(B - A);
        FVector Start = Gate - Direction * Half;
        bool Snapped = false;
        if (SnapCorners && SnapToCorner(SavedQuads, GateCheckClosestNodes, Start))
        {
            // Start may have moved, so the gate is aimed and placed again from it. With Half 100
            // and Gate at 500, Start 400 snapping to 380 moves Gate to 480 and End to 580.
            Direction = UnitOrRaw(Gate - Start);
            Gate = Start + Direction * Half;
            Snapped = true;
        }
        int32 EndIndex = (Edge + 1) % Outline.Num();
        // An end within one gate width of a corner replaces that corner, which avoids a sliver of
        // wall; otherwise it becomes a new point.
        if (Horizontal(Start, A) <= 2.f * Half)
        {
            Outline[Edge] = Start;
        }
        else
        {
            Outline.Insert(Start, Edge + 1);
            // The insertion moved B up by one. On the closing edge of four points, (3 + 2) % 5
            // still gives 0.
            EndIndex = (Edge + 2) % Outline.Num();
        }
        FVector End = Gate + Direction * Half;
        if (SnapCorners && SnapToCorner(SavedQuads, GateCheckClosestNodes, End))
        {
            Snapped = true;
        }
        if (Horizontal(End, Outline[EndIndex]) > 2.f * Half)
        {
            Outline.Insert(End, EndIndex);
        }
        else
        {
            Outline[EndIndex] = End;
        }
        OutGates.Add(Snapped ? (Start + End) * 0.5f : Gate);
    }
    return OutGates.Num() > 0;
}
