/*
 * Event scripts that act on locations: a production bonus, a new construction with workers, and a
 * repair. Each goes through the given objects and skips those that lead to no location.
 * Construction picks the most urgent building that can be unlocked, then moves people from fuller
 * professions into empty ones.
 */
#include "Scripts/EconomyScripts.h"

#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"

#include <algorithm>

void ULocationProductionBoostScript::Activate(const TArray<UObject*>& Objects)
{
    for (UObject* Object : Objects)
    {
        if (ALocationBase* Location = GetLocation(Object))
        {
            Location->AddModifier(EModifierEffectType::ProductionMultiplier, Value, Duration, this, EModifierInvokerType::Event);
        }
    }
}

void UStartConstructionScript::Activate(const TArray<UObject*>& Objects)
{
    for (UObject* Object : Objects)
    {
        ALocationBase* Location = GetLocation(Object);
        // A location that is already building is left out entirely, its empty slots included.
        if (!Location || Location->IsBuilding())
        {
            continue;
        }
        // An AI house with a tree chooses its own constructions; the builders only bring hands.
        if (const UFamilyBase* Owner = Location->GetLiveOwnerFamily(); Owner && !Owner->bIsPlayer && Owner->LoadedAITree)
        {
            StaffEmptySlots(*Location);
            continue;
        }
        UProfessionData* Best = nullptr;
        int32 BestIndex = INDEX_NONE;
        int32 BestPriority = 0;
        for (UProfessionData* Slot : Location->Buildings)
        {
            // The validity test sits in the loop condition, so an invalid slot simply has no
            // rounds.
            for (int32 Index = 0; IsValid(Slot) && Index < Slot->Buildings.Num(); ++Index)
            {
                const int32 Priority = Slot->GetBuildingUIPriority(Index);
                // The first building that can be unlocked is taken whatever its priority, even a
                // negative one. After that only a higher one replaces it: of 3, 5 and 5 the first
                // 5 wins.
                if ((!Best || Priority > BestPriority) && Slot->CanBeUnlocked(Index, true, true, false))
                {
                    Best = Slot;
                    BestIndex = Index;
                    BestPriority = Priority;
                }
            }
        }
        if (Best)
        {
            Best->StartUpdating(BestIndex);
        }
        // Runs even when nothing could be started, so idle buildings still get hands.
        StaffEmptySlots(*Location);
    }
}

void UStartConstructionScript::StaffEmptySlots(ALocationBase& Location)
{
    // Nobody moves into a building that just opened or a construction without hands until the
    // family's own planning comes; the builders bring a few.
    for (UProfessionData* Slot : Location.Buildings)
    {
        // Only an unlocked, working slot with nobody in it and room for someone is staffed.
        if (!IsValid(Slot) || !Slot->HasBeenUnlocked || !Slot->IsWorking() || Slot->Population > 0 || Slot->GetMaxPopulation() == 0)
        {
            continue;
        }
        // Never the hands that grow what the newcomers eat.
        const auto GrowsTheirFood = [Slot](const UProfessionData* Other) {
            // A slot without food resources rules out no donor.
            return std::any_of(Slot->FoodResources.begin(), Slot->FoodResources.end(),
                               [Other](const FResourceValue& Food) { return Other->IsProducing(Food.Resource); });
        };
        UProfessionData* Donor = nullptr;
        for (UProfessionData* Other : Location.Buildings)
        {
            // The donor is the most populated profession left; on a tie the earlier one stays.
            if (IsValid(Other) && Other != Slot && !GrowsTheirFood(Other) && (!Donor || Other->Population > Donor->Population))
            {
                Donor = Other;
            }
        }
        // A negative maximum is no usable count, so one worker is asked for.
        const int32 Wanted = Slot->GetMaxPopulation() < 0 ? 1 : Slot->GetMaxPopulation();
        if (Donor && Donor->Population > 1)
        {
            // At least one worker stays behind: with 3 in the donor and 5 wanted, 2 move. A donor
            // with a single worker gives none.
            UProfessionData::MovePopulation(Donor, Slot, std::min(Wanted, Donor->Population - 1));
        }
    }
}

void UBuildingRepairScript::Activate(const TArray<UObject*>& Objects)
{
    for (UObject* Object : Objects)
    {
        ALocationBase* Location = GetLocation(Object);
        UProfessionData* Damaged = nullptr;
        for (UProfessionData* Slot : Location ? Location->Buildings : TArray<UProfessionData*>())
        {
            // The choice goes by population: the fullest building that is finished and not yet
            // under repair.
            if (IsValid(Slot) && Slot->HasBeenBuilt() && !Slot->IsRepairing && (!Damaged || Slot->Population > Damaged->Population))
            {
                Damaged = Slot;
            }
        }
        if (Damaged)
        {
            Damaged->SetProfessionNeedRepairing(Work);
        }
    }
}
