// The building a delegation kind is sent to have built, found among a location's buildings.
#include "Characters/DelegationData.h"
#include "Locations/BuildingSettings.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"

// Searches the buildings in list order and returns the settings of the first entry whose ID equals
// the delegation's row. A row of None returns null at once, so an unset choice can't match a
// building whose ID is also None.
const FBuildingSettings* ALocationBase::GetBuildingSettingsForDelegation(const UDelegationData* InDelegation) const
{
    if (!InDelegation || InDelegation->BuildingToBuild.RowName.IsNone())
    {
        return nullptr;
    }
    const FName Row = InDelegation->BuildingToBuild.RowName;
    for (const UProfessionData* Building : Buildings)
    {
        if (!Building)
        {
            continue;
        }
        for (int32 Index = 0; Index < Building->GetNumBuildings(); ++Index)
        {
            if (Building->GetBuildingID(Index) == Row)
            {
                return Building->GetSettings(Index);
            }
        }
    }
    return nullptr;
}
