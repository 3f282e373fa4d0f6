/*
 * Prices armies for a fiefdom, tells whether it can bear given costs, and manages its farm fields
 * and start population. The cost methods fill lists with one entry per resource, the form the
 * affordability checks work on; those compare a cost with the present stock, the family's balance
 * or a projection some days ahead. A fiefdom that does not pay for armies gets an empty list and
 * false. The field methods count from the front of Fields, so they depend on InitializeFields
 * having sorted the list by distance.
 */
#include "Characters/DelegationBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Map/Province.h"

#include <algorithm>

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// An existing entry grows; a new resource is appended, so entries keep their first order.
void MergeCost(TArray<FResourceValue>& Cost, UResourceData* Resource, int32 Value)
{
    if (FResourceValue* Entry = Cost.FindByPredicate([Resource](const FResourceValue& Each) { return Each.Resource == Resource; }))
    {
        Entry->Value += Value;
        return;
    }
    Cost.Add(FResourceValue{Resource, Value});
}

const FString TemplateContext = "Fiefdom template";
} // namespace

// --- Army costs --------------------------------------------------------------------------------

bool AFiefdom::PaysForArmies() const
{
    // Without a live owner the type falls back to Emperor, so an ownerless fiefdom pays nothing.
    const UFamilyBase* Family = GetLiveOwnerFamily();
    const EFamilyType Type = Family ? Family->GetFamilyType() : EFamilyType::Emperor;
    return Type != EFamilyType::Emperor && Type != EFamilyType::Bandits;
}

int32 AFiefdom::ReducedUpkeep(UResourceData* InResource, int32 InValue) const
{
    // Reductions are applied one after another and cut to whole numbers in between: 15 under
    // reductions of 50 and 25 becomes 7 and then 5. The clamp at the end also runs when no
    // tradition applies.
    const UFamilyBase* Family = GetLiveOwnerFamily();
    for (const UTraditionData* Tradition : Family ? Family->Traditions : TArray<UTraditionData*>())
    {
        if (IsLive(Tradition) && Tradition->ArmyUpkeepReduction >= 1)
        {
            // The factor stops at 0, so a reduction above 100 cannot turn upkeep into income.
            const float Factor = std::clamp(1.f - static_cast<float>(Tradition->ArmyUpkeepReduction) * 0.01f, 0.f, 1.f);
            InValue = static_cast<int32>(static_cast<float>(InValue) * Factor);
        }
    }
    FResourceValue Clamped{InResource, InValue};
    UResourceData::ClampResourceValue(Clamped);
    return Clamped.Value;
}

// False means that there is nothing to pay. OutCost is emptied first, so costs from an earlier
// call do not survive an early return.
bool AFiefdom::CalculateArmiesCost(const TArray<UCaravanBase*>& InCaravans, TArray<FResourceValue>& OutCost) const
{
    OutCost.Reset();
    const UFamilyBase* Family = GetLiveOwnerFamily();
    if (!Family || !PaysForArmies())
    {
        return false;
    }
    for (const UCaravanBase* Caravan : InCaravans)
    {
        if (!IsLive(Caravan) || Caravan->Family.Get() != Family)
        {
            continue;
        }
        for (int32 Index = Caravan->Units.Num() - 1; Index >= 0; --Index)
        {
            const UMilitaryUnitBase* Unit = Caravan->Units[Index].Get();
            const UMilitaryUnitData* Data = IsLive(Unit) ? Unit->MilitaryUnitData : nullptr;
            for (const FResourceValue& Entry : Data ? Data->UpkeepCost : TArray<FResourceValue>())
            {
                // The reduction works on each unit before merging: at 50, two units with an upkeep
                // of 3 are cut to 1 each before the clamp, not to 3 together.
                MergeCost(OutCost, Entry.Resource, ReducedUpkeep(Entry.Resource, Entry.Value));
            }
        }
    }
    return !OutCost.IsEmpty();
}

// UpKeep selects the units' upkeep, lowered by the traditions, instead of their raise cost, which
// is taken as it is. The siege allowance applies to raising alone.
bool AFiefdom::CalculateArmyTotalCost(const TArray<UMilitaryUnitData*>& InUnits, UMilitaryUnitData* InAdditionalUnit, bool UpKeep,
                                      TArray<FResourceValue>& OutCost) const
{
    OutCost.Reset();
    if (!PaysForArmies())
    {
        return false;
    }
    const bool SiegeFree = IsUnderSiege() && CanCreateSiegeDefenderArmy;
    const auto AddUnit = [&](const UMilitaryUnitData* Unit, int32 Earlier) {
        if (!IsLive(Unit) || (!UpKeep && SiegeFree && Earlier < Unit->FreeDuringSiege))
        {
            return;
        }
        for (const FResourceValue& Entry : UpKeep ? Unit->UpkeepCost : Unit->RaiseCost)
        {
            MergeCost(OutCost, Entry.Resource, UpKeep ? ReducedUpkeep(Entry.Resource, Entry.Value) : Entry.Value);
        }
    };
    for (int32 Index = 0; Index < InUnits.Num(); ++Index)
    {
        // Counts equal units earlier in the list. With FreeDuringSiege at 2, three equal units get
        // 0, 1 and 2, so in a siege the third is the first one to cost something.
        const int32 Earlier = static_cast<int32>(std::count(InUnits.begin(), InUnits.begin() + Index, InUnits[Index]));
        AddUnit(InUnits[Index], Earlier);
    }
    if (InAdditionalUnit)
    {
        // The additional unit is priced as if it stood at the end of the list, so equal units
        // before it use up the free places first.
        AddUnit(InAdditionalUnit, static_cast<int32>(std::count(InUnits.begin(), InUnits.end(), InAdditionalUnit)));
    }
    return !OutCost.IsEmpty();
}

// --- Affordability -----------------------------------------------------------------------------

bool AFiefdom::CanAffordResources(const TArray<FResourceValue>& InResources, bool PerDay, float InSpendingScale) const
{
    // Entries are tested one by one against the full amount, so a resource listed twice is not
    // added up. An empty list is affordable.
    const UFamilyBase* Family = GetLiveOwnerFamily();
    for (const FResourceValue& Entry : InResources)
    {
        int32 Available = 0;
        if (PerDay)
        {
            if (!Family)
            {
                return false;
            }
            int32 Production = 0, Consumption = 0, Taxes = 0, TaxesReceived = 0, Trades = 0, Upkeep = 0, Paid = 0, Received = 0;
            // For daily costs the family's balance counts instead of the local stock. This method
            // reads Available and ignores the other figures.
            Family->CalculateCompleteBalance(Entry.Resource, Available, Production, Consumption, Taxes, TaxesReceived, Trades, Upkeep, Paid, Received);
        }
        else
        {
            Available = Entry.Resource ? GetResourceAsInternalValue(Entry.Resource) : 0;
        }
        // The scale limits the share that may be spent: at 0.5 an amount of 100 covers a cost of
        // 50 but not 51.
        if (static_cast<float>(Available) * InSpendingScale < static_cast<float>(Entry.Value))
        {
            return false;
        }
    }
    return true;
}

// Projects the stock InDays ahead from taxed production, consumption, trade deals and reparations.
// The result can be negative, which the caller's comparison relies on to detect a shortage.
// Without a live owner it is the present stock.
int32 AFiefdom::FutureStock(UResourceData* InResource, int32 InDays) const
{
    const int32 Stock = GetResourceAsInternalValue(InResource);
    UFamilyBase* Family = GetLiveOwnerFamily();
    if (!Family)
    {
        return Stock;
    }
    const float Production = static_cast<float>(InDays * GetResourceProduction(InResource, false, true, -1, nullptr));
    const float Consumption = static_cast<float>(InDays * GetResourceConsumption(InResource, false, true, true));
    // With 50 in stock, 10 produced and 4 consumed a day, and a tax level of 0.25, 5 days give
    // 37.5 + 50 - 20 = 67.5, cut to 67.
    int32 Future = static_cast<int32>(Production * (1.f - Family->GetAuthorityTaxingLevel()) + static_cast<float>(Stock) - Consumption);
    for (const TWeakObjectPtr<UDelegationBase>& Entry : Family->InvolvedDelegations)
    {
        const UDelegationBase* Deal = Entry.Get();
        // A deal that has not started counts if this family is the one in its FamilyBase.
        if (!IsLive(Deal) || (!Deal->TradeStarted && Deal->FamilyBase.Get() != Family))
        {
            continue;
        }
        // A deal without a positive length spreads nothing over its days.
        const float Length = static_cast<float>(Deal->Duration) * Deal->DurationBetweenLocations;
        if (Length <= 0.f)
        {
            continue;
        }
        // The daily share is cut to a whole number: 30 spread over 20 days counts as 1 a day.
        const auto PerDay = [&](bool OwnSide) {
            const int32 Given = Deal->GetResourceForFamily(Family, InResource, OwnSide, true);
            return Given != 0 ? static_cast<int32>(static_cast<float>(Given) / Length) : 0;
        };
        // A deal that ends within InDays counts for its own length and no further.
        Future += std::min(InDays, static_cast<int32>(Length)) * (PerDay(true) - PerDay(false));
    }
    Future -= Family->CalculateReparationsOwed(nullptr, InResource, InDays, true);
    Future += Family->CalculateReparationsIncome(nullptr, InResource, InDays);
    return Future;
}

bool AFiefdom::HasEnoughResoucesInFuture(const TArray<FResourceValue>& InInitialCost, const TArray<FResourceValue>& InUpKeep, int32 InDays) const
{
    for (const FResourceValue& Entry : InUpKeep)
    {
        const FResourceValue* Initial =
            InInitialCost.FindByPredicate([&Entry](const FResourceValue& Each) { return Each.Resource == Entry.Resource; });
        // The initial cost and the whole upkeep must fit together: 40 at the start and 6 a day for
        // 10 days need 100.
        if (FutureStock(Entry.Resource, InDays) < (Initial ? Initial->Value : 0) + InDays * Entry.Value)
        {
            return false;
        }
    }
    // A resource only paid once must be there too: it was not looked at by the upkeep.
    for (const FResourceValue& Entry : InInitialCost)
    {
        const bool Checked = InUpKeep.ContainsByPredicate([&Entry](const FResourceValue& Each) { return Each.Resource == Entry.Resource; });
        if (!Checked && FutureStock(Entry.Resource, InDays) < Entry.Value)
        {
            return false;
        }
    }
    return true;
}

// --- Fields and the start population ---------------------------------------------------------------

void AFiefdom::InitializeFields()
{
    // Runs backwards so that a removal does not shift entries still to be visited. Get does not
    // load a soft reference, so a field that is not in memory is dropped too.
    for (int32 Index = Fields.Num() - 1; Index >= 0; --Index)
    {
        if (!IsLive(Fields[Index].Get()))
        {
            Fields.RemoveAt(Index);
        }
    }
    const FVector Here = GetActorLocation();
    // The direct use of the pointer relies on the loop above having removed dead fields. Height is
    // left out of the distance.
    const auto Distance = [&Here](const TSoftObjectPtr<AFarmField>& Field) {
        const FVector There = Field.Get()->GetActorLocation();
        return FVector2D(There.X - Here.X, There.Y - Here.Y).Size();
    };
    std::stable_sort(Fields.begin(), Fields.end(),
                     [&Distance](const TSoftObjectPtr<AFarmField>& A, const TSoftObjectPtr<AFarmField>& B) { return Distance(A) < Distance(B); });
    SetEnabledFields(0);
}

int32 AFiefdom::GetEnabledFields() const
{
    return static_cast<int32>(std::count_if(Fields.begin(), Fields.end(), [](const TSoftObjectPtr<AFarmField>& Entry) {
        const AFarmField* Field = Entry.Get();
        return IsLive(Field) && Field->IsEnabled;
    }));
}

// Enables the first InCount fields and disables the rest, so the same call can grow or shrink the
// farmed area. With 0 no field stays enabled, and a count beyond the list enables them all.
void AFiefdom::SetEnabledFields(int32 InCount)
{
    for (int32 Index = 0; Index < Fields.Num(); ++Index)
    {
        if (AFarmField* Field = Fields[Index].Get(); IsLive(Field))
        {
            Field->Enable(Index < InCount);
        }
    }
}

void AFiefdom::SetEnableFieldsByPercentage(int32 InPercentage)
{
    // The share is rounded down: 50 percent of 7 fields is 3.5 and enables 3.
    SetEnabledFields(static_cast<int32>(static_cast<float>(InPercentage) * 0.01f * static_cast<float>(Fields.Num())));
}

// The row type is compared first because FindRow is asked for this exact structure. A result of 0
// can mean an unusable template as well as a row with no population.
int32 AFiefdom::GetStartPopulation() const
{
    if (!Template.DataTable || Template.RowName.IsNone() || Template.DataTable->GetRowStruct() != FFiefdomDataTemplate::StaticStruct())
    {
        return 0;
    }
    const FFiefdomDataTemplate* Row = Template.DataTable->FindRow<FFiefdomDataTemplate>(Template.RowName, TemplateContext, false);
    return Row ? Row->Population : 0;
}

AFiefdom* AFiefdom::GetFiefdomFromContainer(const FFiefdomContainer& Container)
{
    AFiefdom* Fiefdom = Container.Fiefdom.Get();
    return IsLive(Fiefdom) ? Fiefdom : nullptr;
}
