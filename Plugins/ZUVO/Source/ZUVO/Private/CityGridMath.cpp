/*
 * Small helpers for the city code: seeded random indices, vector and hull geometry, a name test
 * for water, and the leveling of cells. They keep no state of their own, but RandomIndexBelow
 * advances the engine's seeded stream.
 */
#include "CityGridMath.h"

#include "Math/RotationMatrix.h"
#include "UObject/Class.h"

#include <algorithm>

namespace CityGridMath
{
int32 RandomIndexBelow(int32 N)
{
    // Zero, negative and single counts all give 0 without a draw, so callers must check for an
    // empty array themselves.
    if (N < 2)
    {
        return 0;
    }
    return FMath::Min(FMath::TruncToInt(FMath::SRand() * static_cast<float>(N)), N - 1);
}

FVector NormalizedIfLong(const FVector& V)
{
    FVector Result = V;
    // A vector too short to normalize keeps its value instead of becoming a unit vector.
    Result.Normalize(1.e-8f);
    return Result;
}

FVector RightAxisOf(const FVector& X)
{
    return FRotationMatrix::MakeFromX(X).GetUnitAxis(EAxis::Y);
}

namespace
{
// Positive when the path from O over A to B turns from +X towards +Y, and zero when the three lie
// on a line.
float Cross2D(const FVector& O, const FVector& A, const FVector& B)
{
    return (A.X - O.X) * (B.Y - O.Y) - (A.Y - O.Y) * (B.X - O.X);
}
} // namespace

// Builds the hull in two sweeps over the sorted points, ignoring Z for the shape but keeping it in
// the result.
TArray<FVector> ConvexHull2D(const TArray<FVector>& Points)
{
    std::vector<FVector> Sorted(Points.begin(), Points.end());
    std::stable_sort(Sorted.begin(), Sorted.end(),
                     [](const FVector& A, const FVector& B) { return A.X < B.X || (A.X == B.X && A.Y < B.Y); });
    const int32 N = static_cast<int32>(Sorted.size());
    if (N < 3)
    {
        return TArray<FVector>(Sorted.begin(), Sorted.end());
    }
    std::vector<FVector> Hull;
    Hull.reserve(2 * N);
    for (int32 i = 0; i < N; ++i)
    {
        // Zero is dropped too, so the middle one of three points on a line is not kept.
        while (Hull.size() >= 2 && Cross2D(Hull[Hull.size() - 2], Hull.back(), Sorted[i]) <= 0.f)
        {
            Hull.pop_back();
        }
        Hull.push_back(Sorted[i]);
    }
    // Stops the way back from removing points of the first sweep.
    const size_t LowerSize = Hull.size() + 1;
    for (int32 i = N - 2; i >= 0; --i)
    {
        while (Hull.size() >= LowerSize && Cross2D(Hull[Hull.size() - 2], Hull.back(), Sorted[i]) <= 0.f)
        {
            Hull.pop_back();
        }
        Hull.push_back(Sorted[i]);
    }
    // The last point repeats the first.
    Hull.pop_back();
    return TArray<FVector>(Hull.begin(), Hull.end());
}

bool IsWaterObject(const UObject* Object)
{
    if (!Object)
    {
        return false;
    }
    const FString ClassName = Object->GetClass()->GetName();
    const FString Name = Object->GetName();
    for (const char* Word : {"Water", "Ocean", "Lake"})
    {
        if (ClassName.Contains(Word) || Name.Contains(Word))
        {
            return true;
        }
    }
    return false;
}

void FlattenGridQuad(FGridQuad& Quad)
{
    // Corner heights 10, 12, 11 and 14 all become 10.
    const float Lowest = FMath::Min(FMath::Min(Quad.Points[0].Z, Quad.Points[1].Z), FMath::Min(Quad.Points[2].Z, Quad.Points[3].Z));
    FVector Sum = FVector::ZeroVector;
    for (FVector& Point : Quad.Points)
    {
        Point.Z = Lowest;
        Sum += Point;
    }
    Quad.Center = FVector(Sum.X / 4.f, Sum.Y / 4.f, Lowest);
}
} // namespace CityGridMath
