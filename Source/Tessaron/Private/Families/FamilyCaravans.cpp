/*
 * Runs the daily pass over a family's own armies, signals caravan changes in its wars, and picks
 * one war among those shared with another family.
 */
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Map/CaravanBase.h"

void UFamilyBase::UpdateWarCaravans()
{
    // Handlers of the broadcast may change Wars, so the loop walks a copy of the list.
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

void UFamilyBase::RunArmyDay()
{
    TArray<UCaravanBase*> Listed;
    if (!GameInstance.IsValid() || !GameInstance->GetFamilyCaravans(Listed, this))
    {
        return;
    }
    for (UCaravanBase* Caravan : Listed)
    {
        if (IsValid(Caravan) && Caravan->CaravanType == ECaravanType::Army)
        {
            Caravan->IncreaseArmyDuration();
            Caravan->HealArmy();
            Caravan->CheckArmyRecovered();
        }
    }
}

UWarBase* UFamilyBase::GetRelatedWar(UFamilyBase* InFamily)
{
    TArray<UWarBase*> Shared;
    GetWarsWith(InFamily, Shared);
    UWarBase* Closest = nullptr;
    int64 Smallest = 0;
    for (UWarBase* War : Shared)
    {
        if (!IsValid(War))
        {
            continue;
        }
        // The first score is widened to 64 bits so the subtraction cannot overflow. Scores of 40
        // and 25 give a gap of 15; on equal gaps the war listed first stays chosen.
        const int64 Gap = FMath::Abs(static_cast<int64>(War->GetWarscore(this)) - War->GetWarscore(InFamily));
        if (!Closest || Gap < Smallest)
        {
            Closest = War;
            Smallest = Gap;
        }
    }
    return Closest;
}
