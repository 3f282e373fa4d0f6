/*
 * Draws the highlighted route of a journey and the arrow ribbons on the map, and keeps track of
 * the one highlighted location. ShowPath takes a ready list of nodes, while ShowPathFor works the
 * route out itself, from the owner's caravan if that is under way and otherwise from the start
 * node. Both walk the route link by link, gather the ribbons in an FRouteMesh and hand them to
 * ProceduralMesh as one section. They share the CurrentPath fields, which let a repeated request
 * return early and tell ClearPathFor whose route is shown.
 */
#include "Characters/CharacterBase.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Math/RotationMatrix.h"
#include "ProceduralMeshComponent.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object);
}

// The ribbons of a route collected into one mesh section.
struct FRouteMesh
{
    TArray<FVector> Vertices;
    TArray<int32> Triangles;
    TArray<FVector> Normals;
    TArray<FVector2D> UVs;

    void Append(const ANodeBase* From, int32 LinkIndex, float SegmentLength, float HalfWidth, float Start, float End)
    {
        TArray<FVector> PieceVertices;
        TArray<int32> PieceTriangles;
        TArray<FVector> PieceNormals;
        TArray<FVector2D> PieceUVs;
        if (!From->GenerateLinkMesh(LinkIndex, PieceVertices, PieceTriangles, PieceNormals, PieceUVs, SegmentLength, HalfWidth, Start, End))
        {
            return;
        }
        // The indices of a piece count from its own first vertex, so they are moved up by the
        // number already collected. Base must be read before the vertices are appended: with 8
        // present, a piece triangle 0, 1, 3 becomes 8, 9, 11.
        const int32 Base = Vertices.Num();
        for (const int32 Index : PieceTriangles)
        {
            Triangles.Add(Index + Base);
        }
        Vertices.Append(PieceVertices);
        Normals.Append(PieceNormals);
        UVs.Append(PieceUVs);
    }
};
} // namespace

// InPath lists the nodes after InStart and ends with the destination. A negative InIndex wipes all
// sections first, 0 draws into section 0 and leaves the others, and a positive one draws into its
// own section, so several routes can be shown together. True means the request reached the drawing
// stage, even if no link gave a ribbon.
bool AMapManager::ShowPath(ANodeBase* InStart, float InStartOffset, const TArray<ANodeBase*>& InPath, float InEndOffset, UObject* InOwner,
                           bool InReturningHome, int32 InIndex)
{
    ANodeBase* End = InPath.IsEmpty() ? nullptr : InPath.Last();
    if (!IsLive(InStart) || !IsLive(End) || InStart == End)
    {
        return false;
    }
    UMaterialInterface* Material = InReturningHome ? HilighReturningHomeMaterial : HilightRoadSplineMaterial;
    // Asking for the same route again costs only a change of material, which is still needed
    // because the trip may now be a return home. A positive index skips this test, since its
    // section has to be drawn even when the ends match.
    if (InIndex <= 0 && InStart == CurrentPathStart.Get() && End == CurrentPathEnd.Get() &&
        FMath::Abs(InStartOffset - CurrentPathStartOffset) < 1e-8f && FMath::Abs(InEndOffset - CurrentPathEndOffset) < 1e-8f)
    {
        if (ProceduralMesh)
        {
            ProceduralMesh->SetMaterial(0, Material);
        }
        return false;
    }
    CurrentPathOwner = InOwner;
    CurrentPathStart = InStart;
    CurrentPathEnd = End;
    CurrentPathStartOffset = InStartOffset;
    CurrentPathEndOffset = InEndOffset;
    // A start offset as long as the first link puts that whole link behind the starting point, so
    // drawing begins at InPath[0]. If the two nodes share no link, GetDistanceToNode gives the
    // largest float and the first step is not skipped here.
    const bool SkipFirst = InStartOffset >= InStart->GetDistanceToNode(InPath[0]);
    if (InIndex < 0 && ProceduralMesh)
    {
        ProceduralMesh->ClearAllMeshSections();
    }
    if (!HilightRoadSplineMaterial || RoadSplineSegment < 10.f || !ProceduralMesh)
    {
        return false;
    }
    FRouteMesh Route;
    ANodeBase* From = InStart;
    for (int32 Index = 0; Index < InPath.Num(); ++Index)
    {
        ANodeBase* To = InPath[Index];
        if (Index == 0 && SkipFirst)
        {
            From = To;
            continue;
        }
        const int32 LinkIndex = From && To ? From->FindLinkIndex(To) : INDEX_NONE;
        if (LinkIndex == INDEX_NONE)
        {
            continue;
        }
        const float Length = From->GetDistanceToNode(To);
        // The spline belongs to the node that made the link, so walking from the other end runs
        // against it and the offsets must be handled the other way round.
        const bool Reversed = !From->Links[LinkIndex].CreatedByMe;
        const bool IsLast = Index == InPath.Num() - 1;
        float Start = 0.f;
        float Cut = 0.f;
        // A route of one link takes both offsets on the same ribbon. A longer one takes the start
        // offset on its first link and the end offset on its last, and the links between keep 0
        // for both values.
        if (InStartOffset > 0.f)
        {
            if (Index == 0)
            {
                if (InPath.Num() == 1)
                {
                    CalculateBothPathOffset(Length, Reversed, InStartOffset, InEndOffset, Start, Cut);
                }
                else
                {
                    CalculateStartPathOffset(Length, Reversed, InStartOffset, Start, Cut);
                }
            }
            else if (IsLast && InEndOffset >= 0.f)
            {
                CalculateEndPathOffset(Length, Reversed, InEndOffset, Start, Cut);
            }
        }
        else if (IsLast && InEndOffset >= 0.f)
        {
            if (!Reversed)
            {
                Cut = Length - InEndOffset;
            }
            else
            {
                Start = InPath.Num() == 1 ? Length - InEndOffset : InEndOffset;
            }
        }
        Start = FMath::Clamp(Start, 0.f, Length);
        Cut = FMath::Clamp(Cut, 0.f, Length);
        Route.Append(From, LinkIndex, RoadSplineSegment, RoadSplineRadius, Start, Cut);
        From = To;
    }
    if (!Route.Triangles.IsEmpty())
    {
        const int32 Section = FMath::Max(InIndex, 0);
        ProceduralMesh->CreateMeshSection(Section, Route.Vertices, Route.Triangles, Route.Normals, Route.UVs, {}, {}, false);
        ProceduralMesh->SetMaterial(Section, Material);
    }
    ProceduralMesh->MarkRenderStateDirty();
    return true;
}

bool AMapManager::ShowPathFor(ANodeBase* InStart, ANodeBase* InEnd, UObject* InOwner, bool AllowWater, bool ReturningHome)
{
    if (!IsLive(InStart) || !IsLive(InEnd) || InStart == InEnd)
    {
        return false;
    }
    ANodeBase* Start = InStart;
    float StartOffset = 0.f;
    TArray<ANodeBase*> Route;
    // For a character whose caravan has already covered some distance, the caravan works out the
    // route, and Start and StartOffset come from its answer. If it finds none, the route is
    // searched from InStart with an offset of 0.
    if (const auto* Character = Cast<UCharacterBase>(InOwner))
    {
        UCaravanBase* Caravan = Character->Caravan.Get();
        if (IsLive(Caravan) && !Caravan->Path.IsEmpty() && Caravan->DistanceTravelled > 0.f)
        {
            ANodeBase* Current = Caravan->CurrentNode.Get();
            if (!Caravan->CalculatePathFromPosition(InEnd, Current, Route, StartOffset, AllowWater) || !Current)
            {
                Route.Reset();
                StartOffset = 0.f;
            }
            else
            {
                Start = Current;
            }
        }
    }
    if (Start == CurrentPathStart.Get() && InEnd == CurrentPathEnd.Get() && FMath::Abs(StartOffset - CurrentPathStartOffset) < 1e-8f &&
        FMath::Abs(CurrentPathEndOffset) < 1e-8f)
    {
        return false;
    }
    CurrentPathOwner = InOwner;
    CurrentPathStart = Start;
    CurrentPathEnd = InEnd;
    CurrentPathStartOffset = StartOffset;
    CurrentPathEndOffset = 0.f;
    if (ProceduralMesh)
    {
        // Cleared before the search, so a destination without a route leaves no old highlight
        // behind.
        ProceduralMesh->ClearAllMeshSections();
    }
    float Length = 0.f;
    if (Route.IsEmpty() && !Start->FindPathTo(InEnd, Route, Length, AllowWater))
    {
        return false;
    }
    if (!HilightRoadSplineMaterial || RoadSplineSegment < 10.f || !ProceduralMesh)
    {
        return false;
    }
    FRouteMesh Mesh;
    ANodeBase* From = Start;
    for (int32 Index = 0; Index < Route.Num(); ++Index)
    {
        ANodeBase* To = Route[Index];
        // To can be null, because a cached route holds weak references and gives null for a step
        // whose node has died since.
        const int32 LinkIndex = From && To ? From->FindLinkIndex(To) : INDEX_NONE;
        if (LinkIndex == INDEX_NONE)
        {
            continue;
        }
        const float LinkLength = From->GetDistanceToNode(To);
        float Cut = 0.f;
        float StartCut = 0.f;
        if (Index == 0)
        {
            CalculateStartPathOffset(LinkLength, !From->Links[LinkIndex].CreatedByMe, CurrentPathStartOffset, StartCut, Cut);
        }
        Mesh.Append(From, LinkIndex, RoadSplineSegment, RoadSplineRadius, FMath::Clamp(StartCut, 0.f, LinkLength), FMath::Clamp(Cut, 0.f, LinkLength));
        From = To;
    }
    if (!Mesh.Triangles.IsEmpty())
    {
        ProceduralMesh->CreateMeshSection(0, Mesh.Vertices, Mesh.Triangles, Mesh.Normals, Mesh.UVs, {}, {}, false);
        ProceduralMesh->SetMaterial(0, ReturningHome ? HilighReturningHomeMaterial : HilightRoadSplineMaterial);
    }
    ProceduralMesh->MarkRenderStateDirty();
    return true;
}

// While the recorded owner and InOwner are both live, they must be the same object; a null
// InOwner, or a recorded owner that has died, lets the route be cleared. The offsets can stay,
// because the emptied start and end never match the live nodes of a new request.
bool AMapManager::ClearPathFor(UObject* InOwner, bool AllIndeces)
{
    if (IsLive(InOwner) && IsLive(CurrentPathOwner.Get()) && CurrentPathOwner.Get() != InOwner)
    {
        return false;
    }
    CurrentPathOwner = nullptr;
    CurrentPathStart = nullptr;
    CurrentPathEnd = nullptr;
    if (ProceduralMesh)
    {
        if (AllIndeces)
        {
            ProceduralMesh->ClearAllMeshSections();
        }
        else
        {
            ProceduralMesh->ClearMeshSection(0);
        }
    }
    return true;
}

void AMapManager::EnableHilightFor(ALocationBase* InLocation)
{
    if (HighlightLocation.Get() == InLocation)
    {
        return;
    }
    if (ALocationBase* Previous = HighlightLocation.Get(); IsLive(Previous))
    {
        Previous->EnableHilight(false);
    }
    HighlightLocation = InLocation;
    if (IsLive(InLocation))
    {
        InLocation->EnableHilight(true);
    }
}

void AMapManager::ClearHilightFor(ALocationBase* InLocation)
{
    // A clear that arrives after the highlight has moved on does nothing, so it cannot switch off
    // the newer location.
    if (IsLive(InLocation) && HighlightLocation.Get() == InLocation)
    {
        InLocation->EnableHilight(false);
        HighlightLocation = nullptr;
    }
}

bool AMapManager::GetArchPath(FVector InStart, FVector InEnd, TArray<FVector>& OutPath, float InTipLength, bool IsTip, float InArch, float InSegmentLenth)
{
    OutPath.Reset();
    const FVector Span = InEnd - InStart;
    const float Distance = Span.Size();
    // The negated comparison also refuses a NaN distance, and it keeps the division below away
    // from 0.
    if (!(Distance >= 1e-8f))
    {
        return false;
    }
    const float H = InTipLength / Distance;
    // V runs from 0 at InStart to 1 at InEnd, and the sine adds InArch of height at the middle and
    // none at the ends. The tip covers 0 to H and the other points start at H, so both calls need
    // the same InTipLength to meet.
    auto PointAt = [&](float V) { return InStart + Span * V + FVector(0.f, 0.f, FMath::Sin(V * PI) * InArch); };
    if (IsTip)
    {
        if (!(InTipLength >= 1e-8f))
        {
            return false;
        }
        OutPath = {InStart, PointAt(H)};
        return true;
    }
    // A segment length of 0 or less, or one longer than the arrow, gives one segment.
    const float Segments = InSegmentLenth > 0.f ? Distance / InSegmentLenth : 1.f;
    // The limit is tested before the cast, since casting a float beyond the int32 range is
    // undefined. With a distance of 100, a tip of 20 and segments of 25, Count is 4 and the points
    // lie at V 0.2, 0.4, 0.6 and 0.8.
    const int32 Count = FMath::Max(1, Segments < static_cast<float>(MAX_int32) ? static_cast<int32>(Segments) : MAX_int32);
    for (int32 Step = 0; Step < Count; ++Step)
    {
        OutPath.Add(PointAt((1.f - H) * Step / Count + H));
    }
    return true;
}

// Each path point becomes two vertices, InWidth to either side, so the ribbon is twice InWidth
// wide. InVerticesOffset shifts only the indices, for a caller that places these vertices behind
// others.
bool AMapManager::GenerateArrowMesh(const TArray<FVector>& InPath, int32 InVerticesOffset, TArray<FVector>& OutNormals, TArray<FVector>& OutVertices,
                                    TArray<int32>& OutTriangles, TArray<FVector2D>& OutUVs, float InWidth)
{
    OutNormals.Reset();
    OutVertices.Reset();
    OutTriangles.Reset();
    OutUVs.Reset();
    if (InPath.Num() < 2)
    {
        return false;
    }
    for (int32 Index = 0; Index < InPath.Num(); ++Index)
    {
        FVector Direction = Index == 0 ? InPath[1] - InPath[0] : InPath[Index] - InPath[Index - 1];
        if (Direction.SizeSquared() > 1e-8f)
        {
            Direction = Direction.GetSafeNormal();
        }
        FVector Side = FRotationMatrix::MakeFromX(Direction).GetScaledAxis(EAxis::Y);
        Side = Side.SizeSquared() < 1e-8f ? FVector::ZeroVector : Side.GetSafeNormal();
        OutVertices.Add(InPath[Index] - Side * InWidth);
        OutVertices.Add(InPath[Index] + Side * InWidth);
    }
    for (int32 Segment = 0; Segment + 1 < InPath.Num(); ++Segment)
    {
        const int32 A = InVerticesOffset + 2 * Segment;
        // Vertices come in pairs, so segment 1 with an offset of 0 starts at 2 and gives the
        // triangles 2, 3, 5 and 2, 5, 4.
        OutTriangles.Append({A, A + 1, A + 3, A, A + 3, A + 2});
    }
    for (int32 Vertex = 0; Vertex < OutVertices.Num(); ++Vertex)
    {
        OutNormals.Add(FVector(0.f, 0.f, 1.f));
        OutUVs.Add(FVector2D(static_cast<float>(Vertex / 2), static_cast<float>(Vertex % 2)));
    }
    return !OutTriangles.IsEmpty();
}

void AMapManager::SetArrowMesh(int32 InSection, UMaterialInterface* InMaterial, const TArray<FVector>& InNormals, const TArray<FVector>& InVertices,
                               const TArray<int32>& InTriangles, const TArray<FVector2D>& InUVs)
{
    if (!ArrowProceduralMesh)
    {
        return;
    }
    // An arrow without triangles empties its section, so an earlier arrow does not stay on screen.
    if (InTriangles.IsEmpty())
    {
        ArrowProceduralMesh->ClearMeshSection(InSection);
        return;
    }
    ArrowProceduralMesh->CreateMeshSection(InSection, InVertices, InTriangles, InNormals, InUVs, {}, {}, false);
    ArrowProceduralMesh->SetMaterial(InSection, InMaterial);
}

void AMapManager::ClearArrowMesh()
{
    if (ArrowProceduralMesh)
    {
        ArrowProceduralMesh->ClearAllMeshSections();
    }
}
