/*
 * Answers what a location produces, consumes, taxes and will hold of a resource. Amounts are
 * summed from the profession slots in hundredths of a unit and turned into whole units only on
 * return. The slower sums are stored per resource in day caches, which the const queries fill on
 * first use. Tax, balance and forecast build on the production and consumption queries, so a
 * change there reaches them all. Trade and army upkeep are added after the cache is read and are
 * never stored with it.
 */
#include "Characters/DelegationBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"

#include <algorithm>

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

bool IsLiveSlot(const UProfessionData* Slot)
{
    return IsLive(Slot) && !Slot->IsBeingDestroyed();
}

// Integer division drops the remainder toward zero: 1250 becomes 12 and -150 becomes -1. Convert
// once, after summing, or the remainders of the parts are lost.
int32 InUnits(int32 Value, bool AsInternalValue)
{
    return AsInternalValue ? Value : Value / 100;
}

// The day's answers are kept per resource even by the queries that only read the location.
FCachedResource& DayCache(const FCachedResource& Cache)
{
    return const_cast<FCachedResource&>(Cache);
}
} // namespace

UFamilyBase* ALocationBase::GetLiveOwnerFamily() const
{
    UFamilyBase* Family = OwnerFamilyBase.Get();
    return IsLive(Family) ? Family : nullptr;
}

// The map holds weak pointers, so an entry can outlast its slot. A dead slot is treated like a
// resource that nobody produces.
UProfessionData* ALocationBase::GetProducer(UResourceData* InResource) const
{
    const TWeakObjectPtr<UProfessionData>* Found = ResourceToBuilding.Find(InResource);
    UProfessionData* Producer = Found ? Found->Get() : nullptr;
    return IsLiveSlot(Producer) ? Producer : nullptr;
}

void ALocationBase::GetTradeFlows(UResourceData* InResource, int32& Inflow, int32& Outflow, bool PerDay) const
{
    // Both results are zeroed first, so callers can add them without checking whether there was an
    // owner or a game instance.
    Inflow = Outflow = 0;
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (UFamilyBase* Family = GetLiveOwnerFamily(); Family && Instance)
    {
        Instance->GetTradeResourceProductionAndConsumption(Family, InResource, Inflow, Outflow, true, PerDay);
    }
}

int32 ALocationBase::GetResourceProduction(UResourceData* InResource, bool IncludeTrade, bool AsInternalValue, int32 OverridePopulation,
                                           UCharacterBase* OverrideOverseer) const
{
    UProfessionData* Producer = GetProducer(InResource);
    int32 Produced = 0;
    // A population of 0 counts as an override; only a negative one means none. What-if answers
    // neither read nor fill the cache, so they can't replace the real figure for the day.
    if (OverrideOverseer || OverridePopulation >= 0)
    {
        TArray<FResourceValue> Production, Requirements;
        if (Producer)
        {
            Producer->GetCurrentProductionResources(Production, Requirements, OverridePopulation, OverrideOverseer);
        }
        for (const FResourceValue& Entry : Production)
        {
            // The slot lists everything it makes, so entries for other resources must be left out
            // of the sum.
            Produced += Entry.Resource == InResource ? Entry.Value : 0;
        }
    }
    else
    {
        const int32 Index = CheckedResourceIndex(InResource, Resources);
        if (CachedResourcesProduction.IsValidFor(Index))
        {
            Produced = CachedResourcesProduction.Cache[Index];
        }
        else
        {
            if (Producer)
            {
                // The producer's own cache, filled by a preview run when the resource is missing.
                Produced = Producer->GetResourceProduction(InResource, true);
            }
            // Stored before trade is added, so calls with and without trade share one entry. A
            // missing producer is stored as 0 and isn't looked up again while the entry is valid.
            DayCache(CachedResourcesProduction).Store(Index, Produced);
        }
    }
    if (IncludeTrade)
    {
        int32 Inflow = 0, Outflow = 0;
        GetTradeFlows(InResource, Inflow, Outflow, true);
        Produced += Inflow;
    }
    return InUnits(Produced, AsInternalValue);
}

// Adds up food, happiness goods and production inputs over the live slots, in hundredths. Army
// upkeep and trade are left to the caller.
int32 ALocationBase::GetProfessionsConsumption(UResourceData* InResource) const
{
    int32 Consumed = 0;
    for (const UProfessionData* Slot : Buildings)
    {
        if (!IsLiveSlot(Slot))
        {
            continue;
        }
        Consumed += Slot->GetDailyFoodConsumption(InResource, true);
        Consumed += Slot->GetDailyHappinessResourceConsumption(InResource, true, Slot->SelectedHappinessTier, -1, nullptr);
        // A repairing slot uses no inputs; a use below one hundredth is none.
        const int32 Use = Slot->IsRepairing ? 0 : Slot->GetResourceConsumption(InResource, true);
        Consumed += Use >= 1 ? Use : 0;
    }
    return Consumed;
}

int32 ALocationBase::GetResourceConsumption(UResourceData* InResource, bool IncludeTrade, bool IncludeArmy, bool AsInternalValue) const
{
    UFamilyBase* Family = GetLiveOwnerFamily();
    // Checked before the cache, so a location without a live owner reports 0 even when an entry is
    // stored.
    if (!Family)
    {
        return 0;
    }
    const int32 Index = CheckedResourceIndex(InResource, Resources);
    int32 Consumed = 0;
    if (CachedResourcesConsumption.IsValidFor(Index))
    {
        Consumed = CachedResourcesConsumption.Cache[Index];
    }
    else
    {
        Consumed = GetProfessionsConsumption(InResource);
        // Only the professions' share is kept. Army and trade depend on the arguments, so storing
        // them would give wrong answers to callers who leave them out.
        DayCache(CachedResourcesConsumption).Store(Index, Consumed);
    }
    if (IncludeArmy)
    {
        Consumed += Family->GetArmyUpkeepCostResource(InResource);
    }
    if (IncludeTrade)
    {
        int32 Inflow = 0, Outflow = 0;
        GetTradeFlows(InResource, Inflow, Outflow, true);
        Consumed += Outflow;
    }
    if (Consumed <= 0)
    {
        return 0;
    }
    // Any positive consumption shows as at least one unit.
    return AsInternalValue ? Consumed : std::max(Consumed / 100, 1);
}

int32 ALocationBase::GetResourceTaxing(UResourceData* InResource, bool AsInternalValue) const
{
    const UFamilyBase* Family = GetLiveOwnerFamily();
    if (!Family)
    {
        return 0;
    }
    const int32 Index = CheckedResourceIndex(InResource, Resources);
    if (!CachedTaxResources.IsValidFor(Index))
    {
        const float Produced = static_cast<float>(GetResourceProduction(InResource, false, true, -1, nullptr));
        // Tax is taken from production without trade. Producing 1250 at a level of 0.25 gives
        // 312.5, stored as 312 and shown as 3 units.
        DayCache(CachedTaxResources).Store(Index, FMath::TruncToInt(Produced * Family->GetAuthorityTaxingLevel()));
    }
    return InUnits(CachedTaxResources.Cache[Index], AsInternalValue);
}

// Production after tax, less consumption including the army but not trade. With 1000 produced, a
// level of 0.25 and 600 consumed, the balance is 750 - 600 = 150, or 1 unit. The result can be
// negative.
int32 ALocationBase::GetDailyBalance(UResourceData* InResource, bool AsInternalValue) const
{
    const UFamilyBase* Family = GetLiveOwnerFamily();
    if (!Family)
    {
        return 0;
    }
    const float Produced = static_cast<float>(GetResourceProduction(InResource, false, true, -1, nullptr));
    const float Consumed = static_cast<float>(GetResourceConsumption(InResource, false, true, true));
    return InUnits(FMath::TruncToInt(Produced * (1.f - Family->GetAuthorityTaxingLevel()) - Consumed), AsInternalValue);
}

int32 ALocationBase::GetResourceInFuture(UResourceData* InResource, int32 DurationInDays, bool AsInternalValue, bool IgnorePlans) const
{
    if (!InResource)
    {
        return 0;
    }
    const int32 Index = CheckedResourceIndex(InResource, Resources);
    // Only the 120-day forecast with plans included is cached, because the cache is keyed by
    // resource alone and couldn't tell other durations or options apart.
    const bool Cached = DurationInDays == 120 && !IgnorePlans;
    if (Cached && CachedFuture.IsValidFor(Index))
    {
        return InUnits(CachedFuture.Cache[Index], AsInternalValue);
    }
    // The entry at the index is compared with the resource, so a mismatch counts as no stock
    // instead of reading another resource's amount.
    const int32 Stock = Resources[Index].Resource == InResource ? Resources[Index].Value : 0;
    // Without a live owner the forecast stays at today's stock.
    int32 Future = Stock;
    if (UFamilyBase* Family = GetLiveOwnerFamily())
    {
        const float Days = static_cast<float>(DurationInDays);
        const float Produced = static_cast<float>(GetResourceProduction(InResource, false, true, -1, nullptr));
        const float Consumed = static_cast<float>(GetResourceConsumption(InResource, false, true, true));
        // Over 10 days, with 1000 produced, a level of 0.25, 600 consumed and 2000 in stock: 7500
        // + 2000 - 6000 = 3500.
        int32 Left = FMath::TruncToInt(Days * Produced * (1.f - Family->GetAuthorityTaxingLevel()) + static_cast<float>(Stock) - Days * Consumed);
        if (!IgnorePlans)
        {
            Left -= Family->GetPlannedPurchase(InResource);
        }
        for (const TWeakObjectPtr<UDelegationBase>& Entry : Family->InvolvedDelegations)
        {
            const UDelegationBase* Deal = Entry.Get();
            // A deal counts once its trade has started, or from the outset when this family is the
            // deal's own FamilyBase.
            if (!IsLive(Deal) || !(Deal->TradeStarted || Deal->FamilyBase.Get() == Family))
            {
                continue;
            }
            const float Span = static_cast<float>(Deal->Duration) * Deal->DurationBetweenLocations;
            // A deal without a positive span brings nothing in and takes nothing out.
            if (Span <= 0.f)
            {
                continue;
            }
            const int32 Received = FMath::TruncToInt(static_cast<float>(Deal->GetResourceForFamily(Family, InResource, true, true)) / Span);
            const int32 Given = FMath::TruncToInt(static_cast<float>(Deal->GetResourceForFamily(Family, InResource, false, true)) / Span);
            // Deal totals are spread evenly over the span and stop when it ends. Receiving 1000
            // over 3 days gives 333 a day, so a 10-day forecast adds 3 * 333 = 999.
            Left += std::min(DurationInDays, FMath::TruncToInt(Span)) * (Received - Given);
        }
        Future = Family->CalculateReparationsIncome(nullptr, InResource, DurationInDays) + Left -
                 Family->CalculateReparationsOwed(nullptr, InResource, DurationInDays, true);
    }
    if (Cached)
    {
        // Kept in hundredths, so callers wanting units and callers wanting internal values can
        // both use the entry.
        DayCache(CachedFuture).Store(Index, Future);
    }
    return InUnits(Future, AsInternalValue);
}

// Today's stock plus incoming and minus outgoing trade, asked for with PerDay false, unlike the
// production and consumption queries. Nothing is cached here.
int32 ALocationBase::GetPotentialResource(UResourceData* InResource, bool AsInternalValue) const
{
    const int32 Index = CheckedResourceIndex(InResource, Resources);
    int32 Inflow = 0, Outflow = 0;
    GetTradeFlows(InResource, Inflow, Outflow, false);
    const int32 Stock = Resources[Index].Resource == InResource ? Resources[Index].Value : 0;
    return InUnits(Stock + Inflow - Outflow, AsInternalValue);
}

float ALocationBase::GetPotentialResourceAsFloat(UResourceData* InResource) const
{
    const int32 Index = CheckedResourceIndex(InResource, Resources);
    int32 Inflow = 0, Outflow = 0;
    GetTradeFlows(InResource, Inflow, Outflow, false);
    const int32 Stock = Resources[Index].Resource == InResource ? Resources[Index].Value : 0;
    // Keeps the fraction that the integer version drops: 1250 becomes 12.5 instead of 12.
    return (static_cast<float>(Inflow - Outflow) + static_cast<float>(Stock)) * 0.01f;
}

// Sums the tax on what the direct vassals' fiefdoms produce. The result is in hundredths; there is
// no option for whole units.
int32 ALocationBase::GetCachedTaxesReceived(UResourceData* InResource) const
{
    const int32 Index = CheckedResourceIndex(InResource, Resources);
    if (CachedTaxesReceivedResources.IsValidFor(Index))
    {
        return CachedTaxesReceivedResources.Cache[Index];
    }
    int32 Received = 0;
    const UFamilyBase* Owner = GetLiveOwnerFamily();
    for (const TWeakObjectPtr<UFamilyBase>& Entry : Owner ? Owner->Vassals : TArray<TWeakObjectPtr<UFamilyBase>>())
    {
        const UFamilyBase* Vassal = Entry.Get();
        const AFiefdom* Fiefdom = IsLive(Vassal) ? Vassal->Fiefdom.Get() : nullptr;
        const float Level = Fiefdom ? Vassal->GetAuthorityTaxingLevel() : 0.f;
        // A vassal that is dead, has no fiefdom or pays no tax is skipped before its slots are
        // asked for production.
        if (Level <= 0.f)
        {
            continue;
        }
        for (UProfessionData* Slot : Fiefdom->Buildings)
        {
            if (IsLiveSlot(Slot) && Slot->HasBeenUnlocked)
            {
                // The running total is truncated after each slot. Two slots of 150 at a level of
                // 0.25 give 37, then 37 + 37.5 = 74, not 75.
                Received = FMath::TruncToInt(static_cast<float>(Received) + static_cast<float>(Slot->GetResourceProduction(InResource, true)) * Level);
            }
        }
    }
    DayCache(CachedTaxesReceivedResources).Store(Index, Received);
    return Received;
}

float ALocationBase::GetProductionBase(UResourceData* InResource) const
{
    if (!InResource)
    {
        return 0.f;
    }
    const int32 Index = CheckedResourceIndex(InResource, Resources);
    if (CachedBaseProduction.IsValidFor(Index))
    {
        return static_cast<float>(CachedBaseProduction.Cache[Index]) * 0.001f;
    }
    const UProfessionData* Producer = GetProducer(InResource);
    const float Base = Producer ? std::max(Producer->GetBaseProduction(InResource), 0.f) : 0.f;
    // The cache takes integers, so the base is stored in thousandths: 1.2345 goes in as 1234 and
    // is read back as 1.234. Negative bases were raised to 0 above.
    DayCache(CachedBaseProduction).Store(Index, FMath::TruncToInt(Base * 1000.f));
    return Base;
}

float ALocationBase::GetResourceTotalProductionMultiplier(UResourceData* InResource) const
{
    const UProfessionData* Producer = GetProducer(InResource);
    // The slot's general production modifier, which takes its overseer into account, and the
    // modifier for this resource are added, not multiplied. Without a producer the result is 0.
    return Producer ? Producer->GetTotalModifier(EModifierEffectType::ProductionMultiplier, Producer->GetOverseerCallable()) +
                          Producer->GetTotalResourceModifier(InResource)
                    : 0.f;
}

float ALocationBase::GetProfessionotalProductionMultiplier(UProfessionData* InProfession) const
{
    UResourceData* Resource = GetResourceForProfession(InProfession);
    return Resource ? GetResourceTotalProductionMultiplier(Resource) : 0.f;
}

int32 ALocationBase::GetDailyEatingAndDrinking(UResourceData* InResource, bool AsInternalValue) const
{
    int32 Eaten = 0;
    for (const UProfessionData* Slot : Buildings)
    {
        Eaten += IsLiveSlot(Slot) ? Slot->GetDailyFoodConsumption(InResource, true) : 0;
    }
    // Converted after the loop, so slots eating 60 and 70 hundredths show as 1 unit; converted one
    // by one they would show as 0.
    return InUnits(Eaten, AsInternalValue);
}

int32 ALocationBase::GetDailyHappinessConsumption(UResourceData* InResource, bool AsInternalValue) const
{
    int32 Paid = 0;
    for (const UProfessionData* Slot : Buildings)
    {
        Paid += IsLiveSlot(Slot) ? Slot->GetDailyHappinessResourceConsumption(InResource, true, Slot->SelectedHappinessTier, -1, nullptr) : 0;
    }
    return InUnits(Paid, AsInternalValue);
}
