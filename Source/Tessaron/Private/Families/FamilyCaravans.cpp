#include "Families/FamilyBase.h"
#include "Families/WarBase.h"

void UFamilyBase::UpdateWarCaravans()
{
    for (const TWeakObjectPtr<UWarBase>& Entry : TArray<TWeakObjectPtr<UWarBase>>(Wars))
    {
        if (UWarBase* War = Entry.Get())
        {
            War->OnCaravansChanged.Broadcast(War);
        }
    }
    if (bIsPlayer)
    {
        OnWarCaravansChanged.Broadcast();
    }
}
