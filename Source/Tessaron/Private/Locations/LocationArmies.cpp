/*
 * Creates, removes and counts the armed units of a location. CreateArmyInLocation picks a table
 * row by population, removes the old garrison and draws new units at random by weight. Garrison
 * units are not kept in the location but looked up in the game instance through the owner family's
 * data. The queries share two methods: GetFamilyArmyCaravansAtLocationCallable finds the caravans,
 * and CountFamilyArmy joins their members with the garrison.
 */
#include "Characters/CharacterBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "DataTable.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationArmy.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"

#include <algorithm>

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// The mask keeps the result within 0 to 32767 whatever the platform's random range is, which
// matches the divisor used for the roll.
int32 DrawIndex()
{
    return FMath::Rand() & 0x7FFF;
}
} // namespace

bool ALocationBase::CreateArmyInLocation(UDataTable* InDataTable)
{
    if (!IsLive(InDataTable))
    {
        LowLevelFatalError("No datatable for CreateArmyInLocation!");
        return false;
    }
    if (InDataTable->GetRowStruct() != FLocationArmy::StaticStruct())
    {
        LowLevelFatalError("%s is not FLocationArmy!", *InDataTable->GetName());
        return false;
    }
    TArray<FLocationArmy*> Rows;
    InDataTable->GetAllRows<FLocationArmy>(TEXT("CreateArmyInLocation"), Rows);
    // The old garrison goes once the table has proved usable, but before a row is chosen. If no
    // row or unit fits below, the method returns false and the old units are gone.
    DestroyArmyInLocation();

    const int32 Population = std::max(1, GetPopulation());
    const FLocationArmy* Best = nullptr;
    for (const FLocationArmy* Row : Rows)
    {
        // Takes the highest threshold the population reaches: with rows at 0, 50 and 200, a
        // population of 120 gets the row at 50. Of rows with equal thresholds the later one wins.
        if (Row && Row->NeededPopulation <= Population && (!Best || Row->NeededPopulation >= Best->NeededPopulation))
        {
            Best = Row;
        }
    }
    // Tables that start above a small population happen in play: a content error, not a crash.
    if (!Best)
    {
        ReportContentError(FString::Printf("Failed to find best row from \"%s\" with %d population", *InDataTable->GetName(), Population));
        return false;
    }

    // One entry per unit type: a unit named more than once, within a list or across both, has its
    // weights added together. Total must stay the sum of the weights, since the roll is scaled by
    // it.
    TArray<TPair<UMilitaryUnitData*, int32>> Pool;
    int32 Total = 0;
    const auto AddToPool = [&Pool, &Total](const FWeightedUnit& Entry)
    {
        TPair<UMilitaryUnitData*, int32>* Found =
            Pool.FindByPredicate([&Entry](const TPair<UMilitaryUnitData*, int32>& Each) { return Each.Key == Entry.Unit; });
        if (!Found)
        {
            Found = &Pool.Emplace_GetRef(Entry.Unit, 0);
        }
        Found->Value += Entry.Weight;
        Total += Entry.Weight;
    };
    for (const FWeightedUnit& Entry : Best->AlwaysAllowedUnits)
    {
        if (Entry.Unit)
        {
            AddToPool(Entry);
        }
    }
    const TArray<UMilitaryUnitData*> Unlocked = GetAllUnlockedMilitaryUnits();
    for (const FWeightedUnit& Entry : Best->UnitsThatRequireHavingBeenUnlocked)
    {
        if (Entry.Unit && Unlocked.Contains(Entry.Unit))
        {
            AddToPool(Entry);
        }
    }
    // A row whose units are all still locked happens early in a campaign.
    if (Pool.IsEmpty() || Total < 1)
    {
        ReportContentError(FString::Printf("No units to unlock! %s has no unit to draw from \"%s\"", *GetName(), *InDataTable->GetName()));
        return false;
    }

    // A population of 120 with a multiplier of 0.25 gives 30, which a MaxArmySize of 20 cuts to
    // 20. When the product is below 1, as with a population of 3, one unit is drawn instead.
    const int32 Scaled = FMath::TruncToInt(static_cast<float>(Population) * Best->ArmySizeMultiplier);
    const int32 Count = Scaled > 0 ? std::min(Scaled, Best->MaxArmySize) : 1;
    UTessaron_GameInstance* Instance = GetOwningGameInstance();
    UFamilyBase* Owner = GetLiveOwnerFamily();
    for (int32 Drawn = 0; Drawn < Count; ++Drawn)
    {
        // The highest draw divides to exactly 1 and would give Total itself, so the roll is capped
        // at Total - 1.
        const int32 Roll = std::min(FMath::TruncToInt(static_cast<float>(DrawIndex()) / 32767.f * static_cast<float>(Total)), Total - 1);
        // The first unit whose running sum reaches the roll: a roll of 0 always takes the first.
        UMilitaryUnitData* Chosen = nullptr;
        int32 Sum = 0;
        for (const auto& [Unit, Weight] : Pool)
        {
            Sum += Weight;
            if (Sum >= Roll)
            {
                Chosen = Unit;
                break;
            }
        }
        if (!Chosen)
        {
            LowLevelFatalError("Calculating weights went broken!");
            return false;
        }
        if (Instance)
        {
            Instance->CreateMilitaryUnit(Chosen, Owner);
        }
    }
    return true;
}

// Works on a local list of the owner's units, so a change Death makes to the records of the game
// instance does not disturb the loop. Without a live owner or a game instance nothing is removed.
bool ALocationBase::DestroyArmyInLocation()
{
    UTessaron_GameInstance* Instance = GetOwningGameInstance();
    UFamilyBase* Owner = GetLiveOwnerFamily();
    TArray<UMilitaryUnitBase*> Units;
    if (Instance && Owner && Instance->GetMilitaryUnits(Owner->FamilyData, Units, true))
    {
        for (UMilitaryUnitBase* Unit : Units)
        {
            if (IsLive(Unit))
            {
                Unit->Death();
            }
        }
    }
    return false;
}

bool ALocationBase::GetFamilyArmyCaravansAtLocationCallable(UFamilyBase* InFamily, TArray<UCaravanBase*>& OutCaravans, bool DisallowTravelling) const
{
    OutCaravans.Reset();
    if (!GetOwningGameInstance())
    {
        return false;
    }
    for (const TWeakObjectPtr<UCaravanBase>& Entry : Caravans)
    {
        UCaravanBase* Caravan = Entry.Get();
        // An army counts as present when this is its current node and it has not covered any
        // distance from it.
        if (IsLive(Caravan) && Caravan->CaravanType == ECaravanType::Army && Caravan->Family.Get() == InFamily &&
            Caravan->CurrentNode.Get() == this && Caravan->DistanceTravelled <= 0.f)
        {
            OutCaravans.Add(Caravan);
        }
    }
    return !OutCaravans.IsEmpty();
}

bool ALocationBase::GetArmyCaravansAtLocationCallable(TArray<UCaravanBase*>& OutCaravans, bool DisallowTravelling) const
{
    return GetFamilyArmyCaravansAtLocationCallable(GetLiveOwnerFamily(), OutCaravans, DisallowTravelling);
}

// Serves both as a counter and as a collector: OutUnits may be null when the number is enough.
// Units are appended, so a caller that wants a fresh list must reset it first.
int32 ALocationBase::CountFamilyArmy(UFamilyBase* InFamily, TArray<UUnitBase*>* OutUnits) const
{
    if (!IsLive(InFamily))
    {
        return 0;
    }
    int32 Count = 0;
    const auto Take = [&Count, OutUnits](UUnitBase* Unit)
    {
        ++Count;
        if (OutUnits)
        {
            OutUnits->Add(Unit);
        }
    };
    TArray<UCaravanBase*> Armies;
    GetFamilyArmyCaravansAtLocationCallable(InFamily, Armies, true);
    for (const UCaravanBase* Caravan : Armies)
    {
        for (const TWeakObjectPtr<UCharacterBase>& Character : Caravan->Characters)
        {
            // Characters of another family who travel with the army are left out of its strength.
            if (Character.IsValid() && Character->GetFamily() == Caravan->Family.Get())
            {
                Take(Character.Get());
            }
        }
        for (const TWeakObjectPtr<UMilitaryUnitBase>& Unit : Caravan->Units)
        {
            if (Unit.IsValid())
            {
                Take(Unit.Get());
            }
        }
    }
    UTessaron_GameInstance* Instance = GetOwningGameInstance();
    TArray<UMilitaryUnitBase*> Garrison;
    // The garrison is counted just in the family's own fiefdom; elsewhere its caravans are its
    // whole presence.
    if (Instance && InFamily->Fiefdom.Get() == this && Instance->GetMilitaryUnits(InFamily->FamilyData, Garrison, true))
    {
        for (UMilitaryUnitBase* Unit : Garrison)
        {
            Take(Unit);
        }
    }
    return Count;
}

// The list is reset here because CountFamilyArmy appends to it and returns early for a family that
// is not live.
bool ALocationBase::GetFamilyArmyUnitsAtLocationCallable(UFamilyBase* InFamily, TArray<UUnitBase*>& OutUnits) const
{
    OutUnits.Reset();
    return CountFamilyArmy(InFamily, &OutUnits) > 0;
}

bool ALocationBase::GetArmyUnitsAtLocationCallable(TArray<UUnitBase*>& OutUnits) const
{
    return GetFamilyArmyUnitsAtLocationCallable(GetLiveOwnerFamily(), OutUnits);
}
