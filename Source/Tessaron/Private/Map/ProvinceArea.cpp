// How a province shows on the map: its area in the colour of its display state.
#include "Map/Province.h"
#include "Map/ProvinceStateColour.h"

#include "ProceduralMeshComponent.h"
#include "SplineComponent.h"

#include <utility>

namespace
{
// Points along a curved piece of the outline; straight ones need only their ends.
constexpr int32 OutlineSamplesPerSegment = 8;
// The area lies just under what runs over it (roads, the outline).
constexpr float AreaDepth = 5.f;

// Twice the signed area of ABC in XY, positive when the corners run counterclockwise with X right
// and Y up: (0,0), (10,0), (0,10) gives 100. Doubles keep the products of large map coordinates
// from losing precision.
double Cross(const FVector& A, const FVector& B, const FVector& C)
{
    return (static_cast<double>(B.X) - A.X) * (static_cast<double>(C.Y) - A.Y) -
           (static_cast<double>(B.Y) - A.Y) * (static_cast<double>(C.X) - A.X);
}

bool InTriangle(const FVector& P, const FVector& A, const FVector& B, const FVector& C)
{
    // Expects a counterclockwise triangle. Points on an edge count as inside, so a corner touching
    // the edge blocks the ear.
    return Cross(A, B, P) >= 0.0 && Cross(B, C, P) >= 0.0 && Cross(C, A, P) >= 0.0;
}

// Ear clipping of a simple polygon in the XY plane, either winding.
TArray<int32> Triangulate(const TArray<FVector>& Points)
{
    TArray<int32> Triangles;
    // Indices of the corners not yet clipped, kept counterclockwise because the tests below depend
    // on that sign.
    TArray<int32> Left;
    double Area = 0.0;
    for (int32 Index = 0; Index < Points.Num(); ++Index)
    {
        Left.Add(Index);
        const FVector& A = Points[Index];
        const FVector& B = Points[(Index + 1) % Points.Num()];
        // Sums to twice the signed area. The default square of side 1000 gives 2,000,000, so its
        // order stays; a negative sum is reversed below.
        Area += static_cast<double>(A.X) * B.Y - static_cast<double>(B.X) * A.Y;
    }
    if (Area < 0.0)
    {
        for (int32 Low = 0, High = Left.Num() - 1; Low < High; ++Low, --High)
        {
            std::swap(Left[Low], Left[High]);
        }
    }
    // Each round clips one corner or returns, so this bound is well above the rounds needed.
    int32 Guard = Left.Num() * Left.Num();
    while (Left.Num() > 3 && Guard-- > 0)
    {
        bool bClipped = false;
        for (int32 Corner = 0; Corner < Left.Num() && !bClipped; ++Corner)
        {
            const int32 Prev = Left[(Corner + Left.Num() - 1) % Left.Num()];
            const int32 This = Left[Corner];
            const int32 Next = Left[(Corner + 1) % Left.Num()];
            // An inward or straight corner cannot be an ear.
            if (Cross(Points[Prev], Points[This], Points[Next]) <= 0.0)
            {
                continue;
            }
            bool bEmpty = true;
            for (const int32 Other : Left)
            {
                if (Other != Prev && Other != This && Other != Next &&
                    InTriangle(Points[Other], Points[Prev], Points[This], Points[Next]))
                {
                    bEmpty = false;
                    break;
                }
            }
            if (bEmpty)
            {
                // For a square 0, 1, 2, 3 the first ear is 3, 0, 1; removing 0 leaves 1, 2, 3 as
                // the closing triangle.
                Triangles.Append({Prev, This, Next});
                Left.RemoveAt(Corner);
                bClipped = true;
            }
        }
        if (!bClipped)
        {
            // Not simple (it crosses itself): what is left stays open.
            return Triangles;
        }
    }
    // Fewer than three points reach this with nothing to add, so the result is empty.
    if (Left.Num() == 3)
    {
        Triangles.Append({Left[0], Left[1], Left[2]});
    }
    return Triangles;
}
} // namespace

FColor GetProvinceStateColour(EProvinceState State)
{
    switch (State)
    {
    case EProvinceState::Normal:
        return FColor(118, 132, 84, 255);
    case EProvinceState::MapMode_Green:
        return FColor(70, 150, 70, 255);
    case EProvinceState::MapMode_Red:
        return FColor(170, 60, 50, 255);
    case EProvinceState::MapMode_Yellow:
        return FColor(200, 180, 70, 255);
    case EProvinceState::MapMode_Orange:
        return FColor(200, 120, 50, 255);
    case EProvinceState::MapMode_BrightGreen:
        return FColor(110, 215, 110, 255);
    case EProvinceState::MapMode_BrightRed:
        return FColor(240, 90, 80, 255);
    case EProvinceState::MapMode_BrightYellow:
        return FColor(245, 225, 110, 255);
    case EProvinceState::MapMode_BrightOrange:
        return FColor(245, 160, 80, 255);
    case EProvinceState::MapMode_Disabled:
        return FColor(70, 70, 70, 255);
    case EProvinceState::Disabled:
        // Leaves the switch for the grey below, which also covers any value not listed.
        break;
    }
    return FColor(92, 92, 92, 255);
}

// Builds the area once. Any existing section stops it, so later changes to the outline are not
// picked up while that section remains.
void AProvince::BuildAreaFromOutline()
{
    if (!ProceduralMesh || !SplineComponent || ProceduralMesh->GetNumSections() > 0)
    {
        return;
    }
    TArray<FVector> Points;
    const int32 Segments = SplineComponent->GetNumberOfSplineSegments();
    for (int32 Segment = 0; Segment < Segments; ++Segment)
    {
        // Only the start of a piece is sampled, since its end is the start of the next one;
        // repeating it would add duplicate corners. A curved piece 2 yields keys 2, 2.125 and so
        // on up to 2.875.
        const int32 Samples = SplineComponent->GetSplinePointType(Segment) == ESplinePointType::Linear ? 1 : OutlineSamplesPerSegment;
        for (int32 Sample = 0; Sample < Samples; ++Sample)
        {
            const float Key = static_cast<float>(Segment) + static_cast<float>(Sample) / static_cast<float>(Samples);
            Points.Add(SplineComponent->GetLocationAtSplineInputKey(Key, ESplineCoordinateSpace::Local) - FVector(0.f, 0.f, AreaDepth));
        }
    }
    const TArray<int32> Triangles = Triangulate(Points);
    // No section is made, so the next ShowState tries again.
    if (Triangles.IsEmpty())
    {
        return;
    }
    TArray<FColor> Colours;
    Colours.Init(GetProvinceStateColour(State), Points.Num());
    // The last argument asks for collision, which the line trace in IsHovered needs in order to
    // hit the area.
    ProceduralMesh->CreateMeshSection(0, Points, Triangles, {}, {}, Colours, {}, true);
}

void AProvince::ShowState(EProvinceState Shown, bool Selected)
{
    // Must come first, as there is nothing to colour until a section exists.
    BuildAreaFromOutline();
    if (!ProceduralMesh || ProceduralMesh->GetNumSections() == 0)
    {
        return;
    }
    FColor Colour = GetProvinceStateColour(Shown);
    if (Selected)
    {
        // Moves each channel a third of the way to white, which cannot exceed 255. Normal (118,
        // 132, 84) becomes (163, 173, 141).
        Colour = FColor(static_cast<uint8>(Colour.R + (255 - Colour.R) / 3), static_cast<uint8>(Colour.G + (255 - Colour.G) / 3),
                        static_cast<uint8>(Colour.B + (255 - Colour.B) / 3), 255);
    }
    // Covers every section, because the mesh may already have had some that BuildAreaFromOutline
    // left alone.
    for (int32 Section = 0; Section < ProceduralMesh->GetNumSections(); ++Section)
    {
        const FProcMeshSection* Mesh = ProceduralMesh->GetProcMeshSection(Section);
        if (!Mesh)
        {
            continue;
        }
        TArray<FColor> Colours;
        // The count comes from the section itself, not from the outline, so it fits whatever
        // geometry is there.
        Colours.Init(Colour, Mesh->ProcVertexBuffer.Num());
        ProceduralMesh->UpdateMeshSection(Section, {}, {}, {}, Colours, {});
    }
}
