/*
 * Brings vassal lists in line with the Overlord pointers: a family its overlord does not list is
 * first taken off every valid family's list, then added to that overlord's.
 */
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"

void UTessaron_GameInstance::FixupVassals()
{
    for (UFamilyBase* Family : Families)
    {
        UFamilyBase* Overlord = IsValid(Family) ? Family->Overlord.Get() : nullptr;
        if (!Overlord || Overlord->Vassals.Contains(Family))
        {
            continue;
        }
        for (UFamilyBase* Other : Families)
        {
            if (IsValid(Other))
            {
                Other->RemoveVassal(Family);
            }
        }
        Overlord->AddVassal(Family);
    }
}
