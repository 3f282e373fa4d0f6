#include "Locations/BuildingBase.h"

#include "Locations/LocationBase.h"

void ABuildingBase::SetIsActive(bool InIsActive)
{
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
