#pragma once

#include "CoreMinimal.h"
#include "GridTypes.h"

class AActor;
struct FHitResult;

// The irregular quad grid generator: hexagon rings of triangles paired at random into quads,
// cut into four-sided cells, eased towards equal size, squared up, dropped onto the terrain and
// filtered. Every draw comes from the engine's seeded stream, started from the seed.
struct FIrregularGridParams
{
    int32 Seed = 0;
    FVector Center = FVector::ZeroVector;
    int32 RingCount = 0;
    float RingRadius = 100.f;
    bool bTrace = false;
    float TraceHeight = 20000.f;
    int32 EaseIterations = 0;
    float MaxZHeightDifference = 0.f;
};

// A triangle or a quad of vertex indices while triangles are paired.
struct FGridPolygon
{
    TArray<int32> Vertices;
    bool bMerged = false;
    bool bRemoved = false;
};

namespace IrregularGrid
{
// The centre, then every ring, side by side: 3N(N + 1) + 1 vertices.
TArray<FVector> MakeRingVertices(const FVector& Center, int32 RingCount, float RingRadius);
// 6N² triangles, ring by ring.
TArray<FGridPolygon> MakeRingTriangles(int32 RingCount);
// Pairs neighbouring triangles into quads at random (draws from the seeded stream).
void PairTriangles(TArray<FGridPolygon>& Polygons);
// Four-sided cells of every polygon left, flattened.
TArray<FGridQuad> SubdivideIntoCells(const TArray<FGridPolygon>& Polygons, const TArray<FVector>& Vertices);
void EaseCells(TArray<FGridQuad>& Cells, int32 Iterations);
void SquareCells(TArray<FGridQuad>& Cells);

// Owner gives the world to trace and is left out of the traces; without an owner in a world
// there is no terrain to drop onto or filter by, so the cells stay as squared.
TArray<FGridQuad> Generate(AActor* Owner, const FIrregularGridParams& Params);

// Per cell four vertices raised by 1, two triangles, up normals and corner UVs.
void MakeCellMeshData(const TArray<FGridQuad>& Cells, TArray<FVector>& OutVertices, TArray<int32>& OutTriangles,
                      TArray<FVector>& OutNormals, TArray<FVector2D>& OutUVs);
} // namespace IrregularGrid
