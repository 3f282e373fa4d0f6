#pragma once

#include "CoreMinimal.h"
#include "GridTypes.h"

// Small geometry and random helpers the city grid's builders share.
namespace CityGridMath
{
// A random index below N from the engine's seeded stream: 0 when N < 2, so small lists draw nothing.
int32 RandomIndexBelow(int32 N);

// The direction made unit length when it is long enough, else left as it is.
FVector NormalizedIfLong(const FVector& V);

// The right-hand (Y) axis of the frame whose X axis is X, unit length or zero.
FVector RightAxisOf(const FVector& X);

// Convex hull by X and Y (Andrew's monotone chain), counter-clockwise seen from above with Z up
// and X to the right. Points that make no strict left turn are dropped, so collinear and
// repeated points never become hull points.
TArray<FVector> ConvexHull2D(const TArray<FVector>& Points);

// A wall point per hull point, pushed out from the root by half a building, at the root's height.
TArray<FVector> PushOutFromRoot(const TArray<FVector>& Hull, const FVector& Root, float BuildingSize);

// Pulls every long wall segment inwards, step by step, wherever no building centre stands
// close; the points added go after the segment's start.
void TightenWall(TArray<FVector>& Points, const TArray<FVector>& Centers, const FVector& Root, float BuildingSize);

// Whether a traced actor (or any object) is water: its class name or its own name holds
// "Water", "Ocean" or "Lake", without regard to case.
bool IsWaterObject(const UObject* Object);

// The four corners pulled onto the lowest of them, the centre onto their mean at that height.
void FlattenGridQuad(FGridQuad& Quad);
} // namespace CityGridMath
