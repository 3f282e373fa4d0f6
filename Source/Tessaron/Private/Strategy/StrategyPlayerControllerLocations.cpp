/*
 * Ranks the map's cached towns by distance from the player's pawn at a timed interval, then loads
 * the city grids of the nearest ones and unloads the others. Nothing runs before initialisation or
 * while loading or waiting.
 */
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Pawn.h"
#include "SceneComponent.h"
#include "Strategy/StrategyPlayerController.h"

#include <algorithm>

namespace
{
FVector RootLocation(const AActor* Actor)
{
    const USceneComponent* Root = Actor ? Actor->GetRootComponent() : nullptr;
    return Root ? Root->GetComponentLocation() : FVector::ZeroVector;
}
} // namespace

void AStrategyPlayerController::UpdateLocations(float DeltaTime)
{
    if (!WasInitialized || IsLoading || StartedWaiting)
    {
        return;
    }
    TimeUnitNextLocationsUpdate -= DeltaTime;
    if (TimeUnitNextLocationsUpdate > 0.f)
    {
        return;
    }
    const AMapManager* Map = MapManager.Get();
    if (!Map)
    {
        return;
    }
    // Rearmed only once a map is there, so without one every later tick tries again.
    TimeUnitNextLocationsUpdate = UpdateLocationsDelay;

    // Without a pawn the towns are ranked from the origin, as for a pawn without a root.
    const FVector View = RootLocation(GetPawn());
    struct FRanked
    {
        ALocationBase* Location;
        double Distance;
    };
    TArray<FRanked> Ranked;
    for (const TWeakObjectPtr<ALocationBase>& Entry : Map->CachedLocations)
    {
        ALocationBase* Location = Entry.Get();
        // Towns skipped here take no slot and are neither loaded nor unloaded.
        if (!IsValid(Location) || Location->IsActorBeingDestroyed() || !Location->GetCityGrid())
        {
            continue;
        }
        // Active towns count as distance 0 and sort to the front: with MaxLocationsVisible at 3
        // and one active town far away, two slots remain for the nearest others.
        const double Distance = Location->IsActive ? 0.0 : FVector::Dist2D(RootLocation(Location), View);
        Ranked.Add({Location, Distance});
    }
    std::sort(Ranked.begin(), Ranked.end(), [](const FRanked& A, const FRanked& B) { return A.Distance < B.Distance; });
    for (int32 i = 0; i < Ranked.Num(); ++i)
    {
        if (i < MaxLocationsVisible)
        {
            Ranked[i].Location->LoadCityGrid();
        }
        else
        {
            Ranked[i].Location->UnloadCityGrid();
        }
    }
}
