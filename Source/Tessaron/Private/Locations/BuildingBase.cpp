/*
 * Runs the life cycle shared by buildings: binding to a location and its data, switching on and
 * off, and refreshing. Each step ends in an event that is empty here and meant to be overridden.
 */
#include "Locations/BuildingBase.h"

#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"

void ABuildingBase::SetIsActive(bool InIsActive)
{
    // Events fire only on a real change, and without a live location the flag keeps its old value.
    if (InIsActive == IsActive || !Location.IsValid())
    {
        return;
    }
    IsActive = InIsActive;
    if (IsActive)
    {
        OnActivate();
    }
    else
    {
        OnDeactivate();
    }
}

void ABuildingBase::OnActivate_Implementation()
{
}

void ABuildingBase::OnDeactivate_Implementation()
{
}

void ABuildingBase::InitializeBuilding(ALocationBase* InLocation, UProfessionData* InBuildingData)
{
    Location = InLocation;
    BuildingData = InBuildingData;
    // Both pointers are stored even if the data is null; only the events are skipped.
    if (IsValid(InBuildingData))
    {
        OnInitialize();
        OnUpdate();
    }
}

void ABuildingBase::RefreshBuildingLevel()
{
    if (BuildingData.IsValid())
    {
        OnUpgrade();
    }
}

void ABuildingBase::RefreshBuilding()
{
    const ALocationBase* Owner = Location.Get();
    if (IsValid(Owner) && Owner->GetIsLoadedIn() && BuildingData.IsValid())
    {
        OnUpdate();
    }
}

void ABuildingBase::OnInitialize_Implementation()
{
}

void ABuildingBase::OnUpdate_Implementation()
{
}

void ABuildingBase::OnUpgrade_Implementation()
{
}
