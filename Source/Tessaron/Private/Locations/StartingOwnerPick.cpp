/*
 * Maps the number R to one of the instance's selectable families, or returns null when
 * GetSelectableFamilyData reports failure.
 */
#include "Locations/StartingOwnerPick.h"

#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationRelationPicks.h"

UFamilyData* StartingOwnerPick::Draw(const UTessaron_GameInstance& Instance, int32 R)
{
    TArray<UFamilyData*> Selectable;
    if (!Instance.GetSelectableFamilyData(Selectable))
    {
        return nullptr;
    }
    return Selectable[LocationRelationPicks::Index(R, Selectable.Num())];
}
