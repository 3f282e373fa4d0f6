/*
 * Brings a location's city grid and building actors into view and hides them again. The first load
 * goes through a one-time setup that ties building actors to their data, links the grid back to
 * the location, hides everything and queues a grid refresh. Loading then reveals the grid and
 * marks it as loaded, and that mark makes repeated loads return early. Rebuilding the grid's
 * contents is mostly requested as deferred work rather than done on the spot.
 */
#include "InputController.h"
#include "Locations/BuildingBase.h"
#include "Locations/Castle.h"
#include "Locations/CastrelCityGrid.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "StaticMeshComponent.h"

namespace
{
bool IsLiveActor(const AActor* Actor)
{
    return IsValid(Actor) && !Actor->IsActorBeingDestroyed();
}
} // namespace

ACastrelCityGrid* ALocationBase::GetCityGrid() const
{
    // LoadSynchronous blocks until the grid is in memory, so the first call can be slow. The
    // result is null when no grid is set or the object has another type.
    TSoftObjectPtr<ACastrelCityGrid> Grid = CachedCityGrid;
    return Cast<ACastrelCityGrid>(Grid.LoadSynchronous());
}

void ALocationBase::RefreshCityGrid(bool ForceUpdate)
{
    if (ACastrelCityGrid* Grid = GetCityGrid(); IsLiveActor(Grid))
    {
        Grid->SetBuildings(Grid->MaxBuildings, 0, 0, ForceUpdate);
    }
}

bool ALocationBase::InitializeCityGrid()
{
    // Tested before the done flag, so the method returns false without a live controller even
    // after setup has succeeded.
    if (!IsLiveActor(StrategyController.Get()))
    {
        return false;
    }
    if (HasInitializedCityGrid)
    {
        return true;
    }
    ACastrelCityGrid* Grid = GetCityGrid();
    if (!IsLiveActor(Grid))
    {
        return false;
    }
    HasInitializedCityGrid = true;
    // Buildings has listed the location's building data since Initialize, in priority order.
    for (UProfessionData* Building : Buildings)
    {
        ABuildingBase* Actor = IsValid(Building) ? Building->BuildingBase.Get() : nullptr;
        // An actor owned by something else is skipped, so setup binds only actors that belong to
        // this location.
        if (IsLiveActor(Actor) && Actor->GetOwner() == this)
        {
            Actor->InitializeBuilding(this, Building);
            Building->SetBuildingBase(Actor);
        }
    }
    Grid->CachedLocation = this;
    IsLoadedIn = true;
    // Setup ends hidden and with IsLoadedIn false; LoadCityGrid, which calls it, sets the flag
    // again after showing the grid.
    UnloadCityGrid();
    RequestDeferredWork(ELocationFlags::RefreshGrid);
    return true;
}

void ALocationBase::LoadCityGrid()
{
    if (IsLoadedIn)
    {
        return;
    }
    InitializeCityGrid();
    if (LocationFlags & (ELocationFlags::RefreshGrid | ELocationFlags::RefreshGridBuildings))
    {
        RequestDeferredWork(ELocationFlags::RefreshGrid);
    }
    if (ACastrelCityGrid* Grid = GetCityGrid(); IsLiveActor(Grid))
    {
        Grid->SetActorHiddenInGame(false);
    }
    IsLoadedIn = true;
    for (UProfessionData* Building : Buildings)
    {
        ABuildingBase* Actor = IsValid(Building) ? Building->BuildingBase.Get() : nullptr;
        if (!IsLiveActor(Actor))
        {
            continue;
        }
        Actor->RefreshBuilding();
        // Other buildings are drawn by the grid's instances.
        if (Actor->IsA<ACastle>())
        {
            Actor->SetActorHiddenInGame(false);
        }
    }
    if (LocationMesh)
    {
        LocationMesh->SetVisibility(IsLocationMeshVisibleWithGrid(), true);
    }
}

// Has no early return, so it can run in any state. It hides every live building actor, while
// loading reveals castles only.
void ALocationBase::UnloadCityGrid()
{
    if (ACastrelCityGrid* Grid = GetCityGrid(); IsLiveActor(Grid))
    {
        Grid->SetActorHiddenInGame(true);
    }
    for (UProfessionData* Building : Buildings)
    {
        ABuildingBase* Actor = IsValid(Building) ? Building->BuildingBase.Get() : nullptr;
        if (IsLiveActor(Actor))
        {
            Actor->SetActorHiddenInGame(true);
        }
    }
    IsLoadedIn = false;
    if (LocationMesh)
    {
        LocationMesh->SetVisibility(IsLocationMeshVisibleWithGrid(), true);
    }
}

void ALocationBase::UpdateLocationGrid()
{
    RequestDeferredWork(ELocationFlags::RefreshGrid);
}
