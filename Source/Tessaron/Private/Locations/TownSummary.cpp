/*
 * Writes the town lines of an economy summary, taking a cached location with a valid city grid as
 * a town. Details of loaded towns are gathered in a separate array, because the totals line goes
 * out first and needs the final counts.
 */
#include "InstancedStaticMeshComponent.h"
#include "Locations/CastrelCityGrid.h"
#include "Locations/EconomySummary.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "SplineComponent.h"

void TessaronEconomySummary::GetTownLines(const AMapManager& Map, TArray<FString>& OutLines)
{
    int32 Towns = 0;
    TArray<FString> Loaded;
    for (const TWeakObjectPtr<ALocationBase>& Entry : Map.CachedLocations)
    {
        const ALocationBase* Location = Entry.Get();
        const ACastrelCityGrid* Grid = IsValid(Location) ? Location->GetCityGrid() : nullptr;
        if (!IsValid(Grid))
        {
            continue;
        }
        // Counted before the loaded test, so the first figure covers unloaded towns too: five
        // towns with two loaded give one totals line and two detail lines.
        ++Towns;
        if (!Location->IsLoadedIn)
        {
            continue;
        }
        int32 Instances = 0;
        for (const UInstancedStaticMeshComponent* Component : Grid->BuildingsMeshes)
        {
            // Invalid components count as zero instances.
            Instances += IsValid(Component) ? Component->GetInstanceCount() : 0;
        }
        const int32 WallPoints = Grid->WallSpline ? Grid->WallSpline->GetNumberOfSplinePoints() : 0;
        const int32 Gates = Grid->GateMesh ? Grid->GateMesh->GetInstanceCount() : 0;
        Loaded.Add(FString::Printf("town %s: %d people, %d buildings, %d building instances, %d wall points, %d gates",
                                   *Location->GetName(), Location->GetPopulation(), Grid->Buildings, Instances, WallPoints, Gates));
    }
    OutLines.Add(FString::Printf("towns: %d, loaded %d", Towns, Loaded.Num()));
    OutLines.Append(Loaded);
}
