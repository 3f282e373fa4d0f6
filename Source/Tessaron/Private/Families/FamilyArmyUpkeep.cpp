/*
 * Charges a family's army upkeep to the stock of its home fiefdom, wears down the armies that
 * defend it under siege, rules on whether an army may be raised, and adds up the daily balance of
 * one resource. PayArmyUpkeep charges first and looks for shortages afterwards, so siege losses
 * depend on what the payment has left. The balance only reads the family and its fiefdom and
 * reports through out parameters. All three methods start from the home fiefdom, though bandits
 * may raise an army without one.
 */
#include "Characters/UnitBase.h"
#include "Characters/UnitData.h"
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Misc/FatalError.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
constexpr int32 MaxWarWeariness = 1000;
constexpr int32 UnpaidUpkeepWeariness = 2;
constexpr float DefaultTierMinHealth = 0.1f;

// A resource's Index is its slot in the fiefdom's array. A slot that holds a different resource
// counts as no stock, while a null resource or an index outside the array stops the program.
int32 StockBefore(const AFiefdom* Fiefdom, const UResourceData* Resource)
{
    if (!IsValid(Resource))
    {
        LowLevelFatalError("Null resource! Callstack:\n%s", *FFatalError::GetCallstack());
    }
    if (!Fiefdom->Resources.IsValidIndex(Resource->Index))
    {
        LowLevelFatalError("Resource %s with index of %d does not have valid index in resource array of %d", *Resource->GetName(), Resource->Index,
                           Fiefdom->Resources.Num());
    }
    const FResourceValue& Slot = Fiefdom->Resources[Resource->Index];
    return Slot.Resource == Resource ? Slot.Value : 0;
}

// 1 + the longest siege among the besiegers, within 1 and the family's cap.
int32 SiegeDayCount(const AFiefdom* Fiefdom, int32 Cap)
{
    TArray<UCaravanBase*> Sieges;
    Fiefdom->GetSieges(Sieges);
    int32 Longest = 0;
    for (const UCaravanBase* Caravan : Sieges)
    {
        Longest = FMath::Max(Longest, Caravan->SiegeDuration);
    }
    // The cap is applied last and so wins over the minimum of 1. Sieges of 3 and 5 days give 6, or
    // 4 under a cap of 4; no sieges give 1.
    return FMath::Min(FMath::Max(1, Longest + 1), Cap);
}

// An army with a path still to walk does not count, even while it is on the home node.
bool IsDefendingArmy(const UCaravanBase* Caravan, const UFamilyBase* Family, const AFiefdom* Fiefdom)
{
    return IsValid(Caravan) && Caravan->CaravanType == ECaravanType::Army && Caravan->Path.IsEmpty() && Caravan->Family.Get() == Family &&
           Caravan->CurrentNode.Get() == Fiefdom;
}
} // namespace

void UFamilyBase::PayArmyUpkeep()
{
    AFiefdom* Home = Fiefdom.Get();
    if (!IsValid(Home))
    {
        return;
    }
    TArray<FResourceValue> Upkeep;
    if (GetArmyUpkeepCost(Upkeep))
    {
        // Charged in full whatever the stock holds; the stock's own limits stop it.
        bool PaidInFull = true;
        for (const FResourceValue& Cost : Upkeep)
        {
            // The stock has to be read before the charge, because afterwards a shortfall could no
            // longer be told from an exact payment.
            const int32 Before = StockBefore(Home, Cost.Resource);
            Home->AddResource(Cost.Resource, -Cost.Value, 1.f, 0.f, true);
            PaidInFull &= Before >= Cost.Value;
        }
        if (!PaidInFull)
        {
            // Weariness rises once per call, however many resources fell short, and stops at the
            // maximum: 999 becomes 1000, not 1001.
            WarWeariness = FMath::Min(WarWeariness + UnpaidUpkeepWeariness, MaxWarWeariness);
        }
    }
    if (!Home->IsUnderSiege())
    {
        return;
    }
    const int32 Days = SiegeDayCount(Home, MaxSiegeHealthReductionFromDay);
    // The loop runs over a copy, so a change to Caravans while units lose health cannot upset it.
    const TArray<TWeakObjectPtr<UCaravanBase>> Own = Caravans;
    for (const TWeakObjectPtr<UCaravanBase>& Entry : Own)
    {
        UCaravanBase* Army = Entry.Get();
        TArray<UUnitBase*> Units;
        if (!IsDefendingArmy(Army, this, Home) || !Army->GetUnitsCallable(Units))
        {
            continue;
        }
        for (UUnitBase* Unit : Units)
        {
            const UUnitData* Data = IsValid(Unit) ? Unit->GetUnitData() : nullptr;
            if (!Data)
            {
                continue;
            }
            float Loss = 0.f;
            for (const FResourceValue& Cost : Data->UpkeepCost)
            {
                if (Home->GetResourceShortage(Cost.Resource, true) > 0)
                {
                    // Each short resource costs at least one step. With 0.5 health per resource on
                    // day 3, an upkeep of 250 takes 2 * 0.5 * 3 = 3 health, and one of 40 rounds
                    // down to 0, is raised to 1 and takes 1.5.
                    Loss += static_cast<float>(FMath::Max(1, Cost.Value / 100)) * SiegeHealthReductionPerResource * static_cast<float>(Days);
                }
            }
            const float* TierFloor = SiegeTierMinHealth.Find(Data->Tier);
            const float Start = Unit->GetPlaygroundStartingHealth();
            const float Floor = Start * (TierFloor ? *TierFloor : DefaultTierMinHealth);
            const float Health = Unit->Health - Loss;
            // The result stays between the floor and the starting health. With a start of 100 and
            // the default tier share the floor is about 10, so 12 health with a loss of 5 ends at
            // the floor and not at 7.
            Unit->SetHealth(Health >= Floor ? FMath::Min(Health, Start) : Floor);
        }
    }
}

bool UFamilyBase::CanCreateArmy() const
{
    if (IsBandits())
    {
        return true;
    }
    const AFiefdom* Home = Fiefdom.Get();
    if (!FiefdomConqueredBy.IsEmpty() || !IsValid(Home))
    {
        return false;
    }
    // A siege blocks new armies unless the fiefdom explicitly allows one for its defence.
    return Home->CanCreateSiegeDefenderArmy || !Home->IsUnderSiege();
}

void UFamilyBase::CalculateCompleteBalance(UResourceData* InResource, int32& OutBalance, int32& OutProduction, int32& OutConsumption,
                                           int32& OutTaxes, int32& OutTaxesReceived, int32& OutTrades, int32& OutArmyUpkeep,
                                           int32& OutReparationsPaid, int32& OutReparationsReceived) const
{
    const AFiefdom* Home = Fiefdom.Get();
    if (!IsValid(Home))
    {
        // Without a valid home the out parameters keep whatever the caller put in them, so they
        // need starting values.
        return;
    }
    OutProduction = Home->GetResourceProduction(InResource, false, true);
    const bool StopsPaying = Traditions.ContainsByPredicate([](const UTraditionData* Tradition) { return IsValid(Tradition) && Tradition->StopPayingTaxes; });
    const float* Share = AuthorityTaxing.Find(CrownAuthority);
    const float TaxRate = IsRefusingToPayTaxes || HasTaxExemption() || StopsPaying || !Share ? 0.f : *Share;
    // The cast drops the fraction: a production of 55 at a rate of 0.1 pays 5.
    OutTaxes = static_cast<int32>(static_cast<float>(OutProduction) * TaxRate);
    OutConsumption = Home->GetResourceConsumption(InResource, false, false, true);
    OutTaxesReceived = Home->GetCachedTaxesReceived(InResource);
    int32 TradeIn = 0;
    int32 TradeOut = 0;
    if (const UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        Instance->GetTradeResourceProductionAndConsumption(const_cast<UFamilyBase*>(this), InResource, TradeIn, TradeOut, true, true);
    }
    OutTrades = TradeIn - TradeOut;
    OutArmyUpkeep = GetArmyUpkeepCostResource(InResource);
    OutReparationsPaid = CalculateReparationsPerDay(nullptr, InResource, true);
    OutReparationsReceived = CalculateReparationsReceivedPerDay(nullptr, InResource, true);
    // Taxes, consumption, upkeep and reparations paid are positive numbers taken off here.
    // Production 100, trades 5, taxes 10, upkeep 20 and consumption 40 leave 35.
    OutBalance = OutTaxesReceived + OutTrades + OutReparationsReceived + OutProduction - OutTaxes - OutArmyUpkeep - OutReparationsPaid - OutConsumption;
}
