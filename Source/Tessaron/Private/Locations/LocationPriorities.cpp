/*
 * Ranks a location's resources and works out how its people should be spread over professions.
 * Shortage and surplus come first, each computed on demand and cached per resource index in
 * hundredths of a unit. Priority weights build on those two and are cached as a map sorted from
 * highest to lowest, which the top-N checks and the population targets then walk in order. Since
 * the caches feed one another, code that changes staffing has to drop them before asking again, as
 * the food loop does after each move. The profession getters at the end offer the same shortage
 * and surplus figures by resource name.
 */
#include "Characters/TradeMeter.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Misc/FatalError.h"
#include "Strategy/Tessaron_GameState.h"

#include <algorithm>

namespace
{
bool IsLiveSlot(const UProfessionData* Slot)
{
    return IsValid(Slot) && !Slot->IsPendingKill() && !Slot->IsBeingDestroyed();
}

// Internal values are hundredths of a unit. The integer division drops the remainder, so 250
// becomes 2 and 99 becomes 0.
int32 InUnits(int32 Value, bool AsInternalValue)
{
    return AsInternalValue ? Value : Value / 100;
}

// The day's answers are kept per resource even by the queries that only read the location.
FCachedResource& DayCache(const FCachedResource& Cache)
{
    // The cast lets const queries fill the cache on first use, so a query declared const still
    // writes to the location.
    return const_cast<FCachedResource&>(Cache);
}

// Falls back to the class defaults when no settings instance is cached, so callers get a horizon
// either way.
int32 ShortageHorizon()
{
    const UTradeMeter* Settings = UTradeMeter::GetCachedInstance();
    return Settings ? Settings->ShortageMaxDays : GetDefault<UTradeMeter>()->ShortageMaxDays;
}

// Largest first; among equal amounts the list order stays.
void SortByAmount(TArray<FResourceValue>& List)
{
    std::stable_sort(List.begin(), List.end(), [](const FResourceValue& A, const FResourceValue& B) { return A.Value > B.Value; });
}
} // namespace

// Asks for the forecast at the shortage horizon and keeps only its negative part: a forecast of
// -250 is stored as 250, a forecast of 40 as 0. The internal value is what gets cached, and the
// conversion happens on return, so both kinds of caller share one entry. A null resource gives 0.
int32 ALocationBase::GetResourceShortage(UResourceData* InResource, bool AsInternalValue) const
{
    if (!InResource)
    {
        return 0;
    }
    const int32 Index = CheckedResourceIndex(InResource, Resources);
    if (!CachedShortage.IsValidFor(Index))
    {
        DayCache(CachedShortage).Store(Index, std::max(0, -GetResourceInFuture(InResource, ShortageHorizon(), true, false)));
    }
    return InUnits(CachedShortage.Cache[Index], AsInternalValue);
}

// Surplus is the stock divided by the production base, not the raw stock, and it is computed only
// when the shortage query returns less than 1. A stock of 900 with a base of 4 is cached as 225,
// which is returned as 225 internally or as 2 in units.
int32 ALocationBase::GetResourceSurplus(UResourceData* InResource, bool AsInternalValue) const
{
    if (!InResource)
    {
        return 0;
    }
    const int32 Index = CheckedResourceIndex(InResource, Resources);
    if (!CachedStockpile.IsValidFor(Index))
    {
        int32 Surplus = 0;
        if (GetResourceShortage(InResource, AsInternalValue) < 1)
        {
            const float Base = GetProductionBase(InResource);
            // The entry at Index is compared with the requested resource before its stock is used;
            // on a mismatch the stock counts as 0.
            const int32 Stock = Resources[Index].Resource == InResource ? Resources[Index].Value : 0;
            // A base of zero or less gives no surplus, which also keeps the division away from
            // zero.
            Surplus = Base > 0.f ? FMath::TruncToInt(static_cast<float>(Stock) / Base) : 0;
        }
        DayCache(CachedStockpile).Store(Index, Surplus);
    }
    return InUnits(CachedStockpile.Cache[Index], AsInternalValue);
}

// Gathers resource and amount together so that the list can be sorted by amount, then hands out
// the resources alone. Without Sort they keep the order of Resources. The output is cleared first,
// and the result tells whether anything was found.
bool ALocationBase::GetResourcesShortage(TArray<UResourceData*>& OutResources, bool Sort) const
{
    TArray<FResourceValue> Short;
    for (const FResourceValue& Entry : Resources)
    {
        // Amounts are compared as internal values, so a shortage of less than one whole unit still
        // counts. Entries without a resource get 0 and drop out here.
        if (const int32 Amount = Entry.Resource ? GetResourceShortage(Entry.Resource, true) : 0; Amount > 0)
        {
            Short.Add(FResourceValue{Entry.Resource, Amount});
        }
    }
    if (Sort)
    {
        SortByAmount(Short);
    }
    OutResources.Reset();
    for (const FResourceValue& Entry : Short)
    {
        OutResources.Add(Entry.Resource);
    }
    return !OutResources.IsEmpty();
}

// Works like GetResourcesShortage, with the surplus query as the source of the amounts.
bool ALocationBase::GetResourcesSurplus(TArray<UResourceData*>& OutResources, bool Sort) const
{
    TArray<FResourceValue> Spare;
    for (const FResourceValue& Entry : Resources)
    {
        if (const int32 Amount = Entry.Resource ? GetResourceSurplus(Entry.Resource, true) : 0; Amount > 0)
        {
            Spare.Add(FResourceValue{Entry.Resource, Amount});
        }
    }
    if (Sort)
    {
        SortByAmount(Spare);
    }
    OutResources.Reset();
    for (const FResourceValue& Entry : Spare)
    {
        OutResources.Add(Entry.Resource);
    }
    return !OutResources.IsEmpty();
}

// Puts both lists into one array and tells them apart by sign: surpluses first as positive values,
// then shortages as negative ones. MaxCount limits each list separately, so the result can hold
// twice that many entries. With MaxCount 2, surpluses 500, 300, 100 and shortages 400, 50 give
// 500, 300, -400, -50.
bool ALocationBase::GetShortagesAndSurpluses(TArray<FResourceValue>& OutResources, int32 MaxCount) const
{
    TArray<FResourceValue> Short, Spare;
    for (const FResourceValue& Entry : Resources)
    {
        if (!Entry.Resource)
        {
            continue;
        }
        if (const int32 Shortage = GetResourceShortage(Entry.Resource, true); Shortage > 0)
        {
            Short.Add(FResourceValue{Entry.Resource, Shortage});
        }
        else if (const int32 Surplus = GetResourceSurplus(Entry.Resource, true); Surplus > 0)
        {
            Spare.Add(FResourceValue{Entry.Resource, Surplus});
        }
    }
    for (TArray<FResourceValue>* List : {&Short, &Spare})
    {
        SortByAmount(*List);
        // A MaxCount of zero or less means no limit. The comparison with Num() keeps SetNum from
        // growing a shorter list with blank entries.
        if (MaxCount > 0 && MaxCount < List->Num())
        {
            List->SetNum(MaxCount);
        }
    }
    OutResources = Spare;
    for (const FResourceValue& Entry : Short)
    {
        // Negated only after sorting, so the largest shortage leads its part of the list.
        OutResources.Add(FResourceValue{Entry.Resource, -Entry.Value});
    }
    return !OutResources.IsEmpty();
}

// Returns the cached map and total when there are any; otherwise it builds a weight for each
// resource and stores the result. The total is summed with each resource's PriorityMultiplier,
// while the map holds the weights without it, so the two need not agree. With no resources the
// cache stays empty and the next call computes again.
bool ALocationBase::CalculateResourcePriorityWeights(TMap<UResourceData*, float>& OutResources, float& OutTotal) const
{
    if (!CachedPriorities.IsEmpty())
    {
        OutResources = CachedPriorities;
        OutTotal = CachedPriorityTotal;
        return true;
    }
    OutResources.Empty();
    OutTotal = 0.f;
    for (const FResourceValue& Entry : Resources)
    {
        UResourceData* Resource = Entry.Resource;
        if (!Resource)
        {
            continue;
        }
        const UProfessionData* Producer = GetProducer(Resource);
        const float Built = Producer ? static_cast<float>(Producer->BuiltBuildings.Num()) : 0.f;
        const float Production = std::min(std::max(GetResourceTotalProductionMultiplier(Resource) * ProductionMultiplierImportance,
                                                   ProductionMultiplierImportanceMin),
                                          ProductionMultiplierImportanceMax);
        // The internal shortage is scaled back to units by 0.01 and then capped: a shortage of 250
        // with an importance of 2 adds 5, unless ShortageImportanceMax is lower.
        const float Shortage = std::min(std::max(static_cast<float>(GetResourceShortage(Resource, true)) * ShortageImportance * 0.01f, 0.f),
                                        ShortageImportanceMax);
        // The upper limit of 0 means a stockpile can lower a weight but not raise it. A surplus of
        // 10000 with an importance of -5 gives -1, and StockpileImportanceMin limits how far down
        // it goes.
        const float Stockpile = std::min(std::max(static_cast<float>(GetResourceSurplus(Resource, true)) * StockpileImportance * 0.00002f,
                                                  StockpileImportanceMin),
                                         0.f);
        const float Weight = Built * BuiltBuildingsImportance + Stockpile + Shortage + (Production + Resource->BasePriority);
        OutTotal += Weight * Resource->PriorityMultiplier;
        OutResources.Add(Resource, Weight);
    }
    // Sorting has to come before the map is cached, because readers take the iteration order as
    // the ranking.
    OutResources.ValueSort([](float A, float B) { return A > B; });
    auto* Self = const_cast<ALocationBase*>(this);
    Self->CachedPriorities = OutResources;
    Self->CachedPriorityTotal = OutTotal;
    return !OutResources.IsEmpty();
}

// Relies on the weights map being sorted from highest to lowest, so a resource's position is its
// rank. With NumberOfTopResource 2 the first two entries are tested and the loop stops at the
// third; with 0 the answer is false.
bool ALocationBase::IsTopPriorityResource(UResourceData* InResource, int32 NumberOfTopResource) const
{
    TMap<UResourceData*, float> Weights;
    float Total = 0.f;
    CalculateResourcePriorityWeights(Weights, Total);
    int32 Rank = 0;
    for (const auto& [Resource, Weight] : Weights)
    {
        if (Rank++ >= NumberOfTopResource)
        {
            break;
        }
        if (Resource == InResource)
        {
            return true;
        }
    }
    return false;
}

bool ALocationBase::IsTopPriorityProfession(UProfessionData* InProfession, int32 NumberOfTopResource) const
{
    UResourceData* Resource = GetResourceForProfession(InProfession);
    return Resource && IsTopPriorityResource(Resource, NumberOfTopResource);
}

// Collects every compared resource that shares the highest multiplier and checks whether
// InResource is among them. An empty InOptionalResources means all mapped resources are compared.
// With 1.2, 1.2 and 0.9 the first two both count as highest. If all compared resources tie,
// InRequireActuallyHigherThanOthers decides: true when it is off, false when it is on.
bool ALocationBase::ResourceHasHigherProductionMultiplierThanOthers(UResourceData* InResource, bool InRequireActuallyHigherThanOthers,
                                                                    const TArray<UResourceData*>& InOptionalResources) const
{
    const int32 Compared = InOptionalResources.IsEmpty() ? ResourceToBuilding.Num() : InOptionalResources.Num();
    TArray<UResourceData*> Best;
    float BestValue = 0.f;
    for (const auto& [Resource, Profession] : ResourceToBuilding)
    {
        if (!InOptionalResources.IsEmpty() && !InOptionalResources.Contains(Resource))
        {
            continue;
        }
        const float Value = GetResourceTotalProductionMultiplier(Resource);
        if (Value > BestValue)
        {
            Best.Reset();
            BestValue = Value;
        }
        // Not an else branch: a value that has just become the best must be added too, as must
        // later ties. BestValue starts at 0, so negative multipliers do not enter the list.
        if (Value >= BestValue)
        {
            Best.Add(Resource);
        }
    }
    if (Best.Num() == Compared)
    {
        return !InRequireActuallyHigherThanOthers;
    }
    return Best.IsEmpty() || Best.Contains(InResource);
}

// Translates the profession into its resource, narrows the comparison to live professions that
// pass the relevancy filter, and leaves the ranking to
// ResourceHasHigherProductionMultiplierThanOthers. That method reads an empty list as no filter at
// all.
bool ALocationBase::ProfessionHasHigherProductionMultiplierThanOthers(UProfessionData* InProfession, bool InRequireActuallyHigherThanOthers,
                                                                      ERelevantProfession InRelevantProfessions) const
{
    if (InRelevantProfessions == ERelevantProfession::DontCheckMultipliers)
    {
        return true;
    }
    // This check depends on the numeric order of ERelevantProfession: a value placed after
    // CompareToOnlyBuiltProfessions ends in the fatal error until it is handled here.
    if (static_cast<uint8>(InRelevantProfessions) > static_cast<uint8>(ERelevantProfession::CompareToOnlyBuiltProfessions))
    {
        LowLevelFatalError("Value %d not implemented!", static_cast<int32>(InRelevantProfessions));
    }
    // Every profession that passes the filter is compared: with the first alone the answer
    // would not depend on InProfession's own multiplier.
    TArray<UResourceData*> Compared;
    UResourceData* Own = nullptr;
    for (const auto& [Resource, Profession] : ResourceToBuilding)
    {
        const UProfessionData* Slot = Profession.Get();
        if (!Own && Slot == InProfession)
        {
            Own = Resource;
        }
        if (IsLiveSlot(Slot) && Slot->ProfessionPassesRelevancy(InRelevantProfessions))
        {
            Compared.Add(Resource);
        }
    }
    // A profession with no mapped resource has no multiplier to compare, so it is not held back.
    if (!Own)
    {
        return true;
    }
    return ResourceHasHigherProductionMultiplierThanOthers(Own, InRequireActuallyHigherThanOthers, Compared);
}

// Sorts a copy from highest to lowest priority and leaves the input alone. Equal priorities keep
// their order, and null entries are kept and ranked as priority 0.
TArray<UProfessionData*> ALocationBase::SortBuildingsByPriority(const TArray<UProfessionData*>& InBuildings) const
{
    TArray<UProfessionData*> Sorted = InBuildings;
    std::stable_sort(Sorted.begin(), Sorted.end(), [](const UProfessionData* A, const UProfessionData* B)
                     { return (A ? A->ProfessionPriority : 0) > (B ? B->ProfessionPriority : 0); });
    return Sorted;
}

// Moves people one at a time out of the food profession until food production no longer exceeds
// consumption, filling the other professions in the order of Buildings. It stops at the first
// point where the difference is zero or less, so the balance may end at exactly zero.
void ALocationBase::SetFoodProductionNegative()
{
    UProfessionData* Farmers = nullptr;
    for (UProfessionData* Slot : Buildings)
    {
        // The food profession is recognised by its negative maximum population. There is no break,
        // so the last match wins.
        if (IsLiveSlot(Slot) && (Slot->HasBeenBuilt() || Slot->IsUpdating) && Slot->GetMaxPopulation() < 0)
        {
            Farmers = Slot;
        }
    }
    if (!Farmers)
    {
        LowLevelFatalError("Tried to SetFoodProductionNegative without framers!");
        return;
    }
    UResourceData* Food = nullptr;
    Farmers->GetProducedResource(Food);
    // Measured afresh on every pass, since each move changes the staffing. Without a produced
    // resource it yields 0 and the loop does not start.
    const auto Surplus = [this, Food]
    { return Food ? GetResourceProduction(Food, false, true, -1, nullptr) - GetResourceConsumption(Food, false, true, true) : 0; };
    while (Surplus() > 0)
    {
        UProfessionData* Open = nullptr;
        for (UProfessionData* Slot : Buildings)
        {
            if (Slot != Farmers && IsLiveSlot(Slot) && (Slot->HasBeenBuilt() || Slot->IsUpdating) && Slot->HasBeenUnlocked &&
                Slot->Population < Slot->GetMaxPopulation())
            {
                Open = Slot;
                break;
            }
        }
        // Food can still exceed its use when no other profession has room: nothing more to move.
        if (!Open || UProfessionData::MovePopulation(Farmers, Open, 1) < 1)
        {
            // Leaving when nobody was moved also prevents an endless loop, because the surplus
            // would stay the same.
            break;
        }
        // Staffing has changed, so cached resource answers are dropped before the next pass
        // measures again.
        InvalidateResourceCaches();
    }
    for (UProfessionData* Slot : Buildings)
    {
        if (IsLiveSlot(Slot) && Slot->Population > 0)
        {
            Slot->ResetWorkEfficiency();
        }
    }
}

// --- Population targets ----------------------------------------------------------------------

int32 APopulationCenter::GetPopulationTargetValue(UResourceData* InResource) const
{
    // Shares the population among resources with a live, built producer, in proportion to their
    // weights and in priority order, and returns the share of InResource. Adding 0.3 before
    // truncating rounds up from a fraction of about 0.7: 4 people and weights 7 and 3 give 2.8 and
    // 1.2, which become 3 and 1. A resource that has no such producer gets 0.
    TMap<UResourceData*, float> Weights;
    float Total = 0.f;
    CalculateResourcePriorityWeights(Weights, Total);
    TArray<TPair<UResourceData*, float>> Kept;
    float Sum = 0.f;
    for (const auto& [Resource, Weight] : Weights)
    {
        const TWeakObjectPtr<UProfessionData>* Found = ResourceToBuilding.Find(Resource);
        const UProfessionData* Producer = Found ? Found->Get() : nullptr;
        if (IsLiveSlot(Producer) && Producer->HasBeenBuilt())
        {
            Kept.Add(TPair<UResourceData*, float>(Resource, Weight));
            Sum += Weight;
        }
    }
    int32 Remaining = Population;
    for (const auto& [Resource, Weight] : Kept)
    {
        // Weights can be negative: without a positive sum there is nothing to share by.
        const int32 Share = Sum > 0.f ? FMath::TruncToInt(1.f / Sum * Weight * static_cast<float>(Population) + 0.3f) : 0;
        // A share of zero or less still gets one person while people are left. Rounding can
        // promise too many, so Remaining limits it: 11 people over four equal weights give 3, 3, 3
        // and then 2.
        const int32 Target = Share > 0 ? std::min(Share, Remaining) : 1;
        if (Resource == InResource)
        {
            return Target;
        }
        Remaining -= Target;
        // Higher priorities have used up everyone, so the resources after them get nothing.
        if (Remaining < 1)
        {
            return 0;
        }
    }
    return 0;
}

// A profession without a resource has no target, so neither this check nor
// ProfessionHasTooMuchPopulation reports it.
bool APopulationCenter::ProfessionHasTooLittlePopulation(UProfessionData* InProfession) const
{
    UResourceData* Resource = GetResourceForProfession(InProfession);
    return Resource && InProfession->Population < GetPopulationTargetValue(Resource);
}

bool APopulationCenter::ProfessionHasTooMuchPopulation(UProfessionData* InProfession) const
{
    UResourceData* Resource = GetResourceForProfession(InProfession);
    return Resource && GetPopulationTargetValue(Resource) < InProfession->Population;
}

// Needs an exact match for each live profession. The target for an unbuilt one is 0, so people
// left in it also make the answer false.
bool APopulationCenter::AreBuildingsOptimizedBasedOnPriority() const
{
    for (const auto& [Resource, Profession] : ResourceToBuilding)
    {
        const UProfessionData* Slot = Profession.Get();
        if (IsLiveSlot(Slot) && Slot->Population != GetPopulationTargetValue(Resource))
        {
            return false;
        }
    }
    return true;
}

// --- Formula getters of professions -----------------------------------------------------------

namespace
{
// The owner centre and the named resource, when the profession plays in a campaign.
bool OwnerAndResource(const UProfessionData& Profession, FName Name, const APopulationCenter*& OutCenter, UResourceData*& OutResource)
{
    const ATessaron_GameState* State = Profession.Tessaron_GameState.Get();
    const auto* Center = Cast<APopulationCenter>(Profession.GetOwner());
    // Without a campaign state, game instance and live owning centre the getters keep the neutral
    // value they set beforehand.
    if (!State || !State->CastrelGameInstance.IsValid() || !IsValid(Center) || Center->IsPendingKill())
    {
        return false;
    }
    TSoftObjectPtr<UResourceData> Found;
    if (!UTessaron_AssetManager::GetResourceByName(Name.ToString(), Found))
    {
        return false;
    }
    // The asset is loaded on the spot if it is not in memory, so a first call can block.
    OutResource = Found.LoadSynchronous();
    OutCenter = Center;
    return OutResource != nullptr;
}
} // namespace

// Gives whole units as a float: the division by 100 is done on integers, so 250 gives 2.0. A
// result of 0 can also mean that the owner or the resource was not found.
void UProfessionData::GetOwnerShortageOf(FName Name, float& Return) const
{
    Return = 0.f;
    const APopulationCenter* Center = nullptr;
    UResourceData* Resource = nullptr;
    if (OwnerAndResource(*this, Name, Center, Resource))
    {
        Return = static_cast<float>(Center->GetResourceShortage(Resource, true) / 100);
    }
}

// Rounds and falls back to 0 in the same way as GetOwnerShortageOf.
void UProfessionData::GetOwnerSurplusOf(FName Name, float& Return) const
{
    Return = 0.f;
    const APopulationCenter* Center = nullptr;
    UResourceData* Resource = nullptr;
    if (OwnerAndResource(*this, Name, Center, Resource))
    {
        Return = static_cast<float>(Center->GetResourceSurplus(Resource, true) / 100);
    }
}

// Tests the internal value, so a shortage of 50 is reported here although GetOwnerShortageOf
// returns 0 for it.
void UProfessionData::IfOwnerHasShortageOf(FName Name, bool& Return) const
{
    Return = false;
    const APopulationCenter* Center = nullptr;
    UResourceData* Resource = nullptr;
    if (OwnerAndResource(*this, Name, Center, Resource))
    {
        Return = Center->GetResourceShortage(Resource, true) > 0;
    }
}

// Like the shortage test, this one also notices amounts below one whole unit.
void UProfessionData::IfOwnerHasSurplusOf(FName Name, bool& Return) const
{
    Return = false;
    const APopulationCenter* Center = nullptr;
    UResourceData* Resource = nullptr;
    if (OwnerAndResource(*this, Name, Center, Resource))
    {
        Return = Center->GetResourceSurplus(Resource, true) > 0;
    }
}
