/*
 * Decides where a city grid may put gates and items. Gates are left to PlaceRoadGates, while an
 * item is refused where its point lies over or under the meshes of the location's castle.
 */
#include "Locations/CastrelCityGrid.h"

#include "CollisionQuery.h"
#include "Locations/BuildingBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "StaticMeshComponent.h"

namespace
{
bool IsLive(const AActor* Actor)
{
    return IsValid(Actor) && !Actor->IsActorBeingDestroyed();
}

// The castle actor of a location: the building of its castle data.
const AActor* CastleOf(const ALocationBase* Location)
{
    const UCastleData* Castle = Location->FindComponentByClass<UCastleData>();
    if (!IsValid(Castle) || Castle->IsBeingDestroyed())
    {
        return nullptr;
    }
    const ABuildingBase* Building = Castle->BuildingBase.Get();
    return IsLive(Building) ? Building : nullptr;
}
} // namespace

bool ACastrelCityGrid::FindGatePositions(TArray<FVector>& WallPoints, TArray<FVector>& OutGates)
{
    return PlaceRoadGates(WallPoints, OutGates);
}

bool ACastrelCityGrid::CheckPositionForItem(FVector Point, bool bCheck)
{
    if (!bCheck)
    {
        // True means the point may be used. It is also the answer when there is no live location
        // or no castle to collide with.
        return true;
    }
    const ALocationBase* Location = CachedLocation.LoadSynchronous();
    if (!IsLive(Location))
    {
        return true;
    }
    const AActor* Castle = CastleOf(Location);
    return !Castle || IsPointClearOf(Castle, Point);
}

bool ACastrelCityGrid::IsPointClearOf(const AActor* Castle, const FVector& Point)
{
    TArray<UStaticMeshComponent*> Meshes;
    Castle->GetComponents(Meshes);
    const FCollisionQueryParams Params(FName("CheckPositionForItem"), false);
    for (const UStaticMeshComponent* Mesh : Meshes)
    {
        // Each mesh is traced straight down from just above its bounds to just below, so the
        // point's own Z plays no part. With an origin at 100 and an extent of 50, the line runs
        // from 151 to 49.
        const float Top = Mesh->Bounds.Origin.Z + Mesh->Bounds.BoxExtent.Z;
        const float Bottom = Mesh->Bounds.Origin.Z - Mesh->Bounds.BoxExtent.Z;
        FHitResult Hit;
        Mesh->LineTraceComponent(Hit, FVector(Point.X, Point.Y, Top + 1.f), FVector(Point.X, Point.Y, Bottom - 1.f), Params);
        if (Hit.bBlockingHit || Hit.bStartPenetrating)
        {
            return false;
        }
    }
    return true;
}
