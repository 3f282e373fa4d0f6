/*
 * Turns a family's war actions into score on each war it shares with the family it acted against,
 * and keeps its war weariness within 0 to 1000. Burning is scored at once, while GiveDailyWarScore
 * walks the home fiefdom, the sieging caravans and the conquered fiefdoms in turn. Amounts come
 * from the war's own FWarScore row; a war without one gets no periodic score.
 */
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"

namespace
{
constexpr int32 MaxWarWeariness = 1000;

int32 ClampWeariness(int32 Value)
{
    return FMath::Clamp(Value, 0, MaxWarWeariness);
}
} // namespace

// Tests run from the highest threshold down, so the first hit is the level: 99 gives 0, 100 gives
// 1, 260 gives 2 and 500 gives 3.
int32 UFamilyBase::GetWarWearinessLevel() const
{
    if (WarWeariness >= 500)
    {
        return 3;
    }
    if (WarWeariness >= 250)
    {
        return 2;
    }
    return WarWeariness >= 100 ? 1 : 0;
}

int32 UFamilyBase::AddWarWeariness(int32 Value)
{
    // Both ends are clamped: 990 plus 50 is stored as 1000, and 20 minus 50 as 0.
    WarWeariness = ClampWeariness(WarWeariness + Value);
    return WarWeariness;
}

void UFamilyBase::GiveWarScoreForBurningProductionLocation(UFamilyBase* InVictim)
{
    // GetWarsWith treats an invalid family as a fatal error, so the victim has to be checked
    // first.
    if (!IsValid(InVictim))
    {
        return;
    }
    TArray<UWarBase*> Shared;
    GetWarsWith(InVictim, Shared);
    for (UWarBase* War : Shared)
    {
        const FWarScore* Row = War->GetWarScoreData();
        // Without a row the score is 0, yet the family is still marked as a burner below.
        War->AddWarscore(this, Row ? Row->ProductionLocationBurningStart : 0, false);
        War->MarkLocationBurner(this);
    }
}

void UFamilyBase::GiveDailyWarScore()
{
    if (!IsInAWar())
    {
        return;
    }
    if (const AFiefdom* Home = Fiefdom.Get(); IsValid(Home) && !Home->IsUnderSiege())
    {
        for (UWarBase* War : GetWars())
        {
            if (const FWarScore* Row = War->GetWarScoreData())
            {
                War->AddWarscore(this, Row->CastleStillFreePerMonth, true);
            }
        }
    }
    TArray<UWarBase*> Shared;
    // Looping over a copy keeps the iteration valid if Caravans changes while score is being
    // added.
    const TArray<TWeakObjectPtr<UCaravanBase>> Own = Caravans;
    for (const TWeakObjectPtr<UCaravanBase>& Entry : Own)
    {
        const UCaravanBase* Caravan = Entry.Get();
        if (!IsValid(Caravan) || !Caravan->IsSieging())
        {
            continue;
        }
        const ALocationBase* Besieged = Cast<ALocationBase>(Caravan->CurrentNode.LoadSynchronous());
        const bool AtFiefdom = Besieged && Besieged->IsA<AFiefdom>();
        if (!AtFiefdom && !(Besieged && Besieged->IsA<AProductionLocation>()))
        {
            continue;
        }
        GetWarsWith(Besieged->OwnerFamilyBase.Get(), Shared);
        for (UWarBase* War : Shared)
        {
            // A besieged fiefdom earns this score and the blocked score below; a production
            // location earns only the latter.
            if (const FWarScore* Row = War->GetWarScoreData(); Row && AtFiefdom)
            {
                War->AddWarscore(this, Row->CastleSiegedPerMonth, true);
            }
        }
        for (UWarBase* War : Shared)
        {
            if (const FWarScore* Row = War->GetWarScoreData())
            {
                War->AddWarscore(this, Row->ProductionLocationBlockedPerMonth, true);
            }
        }
    }
    const TArray<TWeakObjectPtr<UFamilyBase>> Conquered = ConqueredFiefdoms;
    for (const TWeakObjectPtr<UFamilyBase>& Entry : Conquered)
    {
        UFamilyBase* Other = Entry.Get();
        if (!IsValid(Other))
        {
            continue;
        }
        GetWarsWith(Other, Shared);
        for (UWarBase* War : Shared)
        {
            if (const FWarScore* Row = War->GetWarScoreData())
            {
                War->AddWarscore(this, Row->CastleConqueredPerMonth, true);
            }
        }
    }
}
