/*
 * Keeps a location's resource stocks in lists addressed by each resource's Index, with values in
 * hundredths of a unit. Stock reads and writes pass through CheckedResourceIndex, which stops the
 * program for a resource without a slot, so the lists have to be laid out first, as
 * RebuildResourceStocks does. Callers give amounts in whole units, scaled by 100 here, or as
 * internal values taken unscaled. AddResource and SetResource finish with OnValuesChanged, while
 * TryUseResource and the tax list change without it. TryUseResource can also grant more than the
 * stock holds, and UpdateResourceCheats counts how long that has gone on.
 */
#include "Locations/LocationBase.h"

#include "Families/FamilyBase.h"
#include "Locations/ResourceData.h"
#include "Math/MathUtility.h"
#include "Misc/FatalError.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32 MaxResourceIndex = 31;

// The null test stands first, so the pending-kill query is not made through a null pointer.
bool IsUsableResource(const UResourceData* Resource)
{
    return IsValid(Resource) && !Resource->IsPendingKill();
}

// The stock an entry holds for the resource; an entry of another resource holds none of it.
int32 StockOf(const TArray<FResourceValue>& List, const UResourceData* Resource, int32 Index)
{
    return List[Index].Resource == Resource ? List[Index].Value : 0;
}

// Discards the old list and puts each resource at the position of its own Index with a value of 0.
// Indexes 0 and 3 give four entries, where 1 and 2 are default entries that no resource claims.
// The pointers must be non-null and the indexes non-negative; RebuildResourceStocks filters them
// beforehand.
void FillEntries(TArray<FResourceValue>& List, const TArray<UResourceData*>& Resources)
{
    List.Empty();
    for (UResourceData* Resource : Resources)
    {
        if (List.Num() <= Resource->Index)
        {
            List.SetNum(Resource->Index + 1);
        }
        List[Resource->Index] = FResourceValue{Resource, 0};
        UResourceData::ClampResourceValue(List[Resource->Index]);
    }
}
} // namespace

// The null check has to precede the range check, which already reads Index. Neither failure
// returns a fallback: LowLevelFatalError ends the program, so callers may use the result as a
// position straight away.
int32 ALocationBase::CheckedResourceIndex(const UResourceData* InResource, const TArray<FResourceValue>& List)
{
    if (!IsUsableResource(InResource))
    {
        LowLevelFatalError("Null resource! Callstack:\n%s", *FFatalError::GetCallstack());
    }
    // A negative index fails this test too, as does an index in a list that has not been laid out
    // yet.
    if (!List.IsValidIndex(InResource->Index))
    {
        LowLevelFatalError("Resource %s with index of %d does not have valid index in resource array of %d", *InResource->GetTitle().ToString(),
                           InResource->Index, List.Num());
    }
    return InResource->Index;
}

// InTaxFactor is the share withheld, so 1 - InTaxFactor of the amount is booked. In whole units, 3
// with multiplier 1.5 and factor 0.25 gives 337.5 hundredths, floored to 337. As an internal value
// nothing is scaled by 100: 10 with multiplier 1 and factor 0.25 adds 7. A negative InValue takes
// stock away.
void ALocationBase::AddResourceEntry(TArray<FResourceValue>& List, UResourceData* InResource, int32 InValue, float InMultiplier,
                                     float InTaxFactor, bool AsInternalValue)
{
    const int32 Index = CheckedResourceIndex(InResource, List);
    FResourceValue& Entry = List[Index];
    const float Value = static_cast<float>(InValue);
    if (Entry.Resource == InResource)
    {
        if (AsInternalValue)
        {
            // The factor is negated, so subtracting adds the amount: -250 with factor 0 becomes
            // 250 and lowers the stock by 250.
            Entry.Value -= FMath::TruncToInt((InTaxFactor - 1.f) * Value * InMultiplier);
        }
        else
        {
            const float Added = std::floor(Value * InMultiplier * (1.f - InTaxFactor) * 100.f);
            Entry.Value = FMath::TruncToInt(static_cast<float>(Entry.Value) + Added);
        }
    }
    else
    {
        // A slot held by another resource, or by none, is taken over. Its old value is replaced
        // rather than added to, since it did not count this resource.
        Entry.Resource = InResource;
        Entry.Value = AsInternalValue ? FMath::TruncToInt(Value * InMultiplier * (1.f - InTaxFactor))
                                      : FMath::FloorToInt(Value * InMultiplier * (1.f - InTaxFactor) * 100.f);
    }
    UResourceData::ClampResourceValue(Entry);
}

void ALocationBase::AddResource(UResourceData* InResource, int32 InValue, float InMultiplier, float InTaxMultiplier, bool AsInternalValue)
{
    AddResourceEntry(Resources, InResource, InValue, InMultiplier, InTaxMultiplier, AsInternalValue);
    OnValuesChanged();
}

// Books the part that AddResource withholds at the same rate. Passing 1 - InTaxMultiplier makes
// AddResourceEntry keep the rate itself: 10 units at 0.25 book 250 hundredths here, while
// AddResource books 750. Without a valid owner family that has an overlord nothing is booked.
void ALocationBase::AddTaxResource(UResourceData* InResource, int32 InValue, float InMultiplier, float InTaxMultiplier, bool AsInternalValue)
{
    const UFamilyBase* Family = OwnerFamilyBase.Get();
    if (!IsValid(Family) || !Family->Overlord.IsValid())
    {
        return;
    }
    AddResourceEntry(TaxResources, InResource, InValue, InMultiplier, 1.f - InTaxMultiplier, AsInternalValue);
}

void ALocationBase::SetResource(UResourceData* InResource, int32 InValue, float InMultiplier, bool AsInternalValue)
{
    // Written at the resource's index like every other stock write: an entry appended past the
    // laid-out list would hold a stock no read ever finds.
    const int32 Index = CheckedResourceIndex(InResource, Resources);
    FResourceValue& Entry = Resources[Index];
    Entry.Resource = InResource;
    const float Value = static_cast<float>(InValue);
    Entry.Value = AsInternalValue ? FMath::TruncToInt(Value * InMultiplier) : FMath::FloorToInt(Value * InMultiplier * 100.f);
    UResourceData::ClampResourceValue(Entry);
    OnValuesChanged();
}

// Value goes in as the multiplier of an amount of 1, because the amount is an integer and would
// lose the fraction: 2.5 is stored as 250. A name that no entry carries changes nothing.
void ALocationBase::SetResourceValue(FName Name, float Value)
{
    for (const FResourceValue& Entry : Resources)
    {
        if (Entry.Resource && Entry.Resource->GetFName() == Name)
        {
            SetResource(Entry.Resource, 1, Value, false);
            return;
        }
    }
}

// When no entry has this name, Value keeps what the caller put in it, so it should be set
// beforehand.
void ALocationBase::GetResourceValue(FName Name, float& Value) const
{
    for (const FResourceValue& Entry : Resources)
    {
        if (Entry.Resource && Entry.Resource->GetFName() == Name)
        {
            Value = GetResourceAsFloat(Entry.Resource);
            return;
        }
    }
}

// Returns how much of the request is granted, in hundredths. With InUseResource false the stock
// stays as it is and the call is a pure query. Stock is taken through AddResourceEntry, so
// OnValuesChanged is not called here.
int32 ALocationBase::TryUseResource(UResourceData* InResource, int32 InInternalValue, bool InUseResource, bool InIsForEating, bool UseCheats)
{
    const int32 Index = CheckedResourceIndex(InResource, Resources);
    const int32 Stock = StockOf(Resources, InResource, Index);
    if (Stock >= InInternalValue)
    {
        if (InUseResource)
        {
            AddResourceEntry(Resources, InResource, -InInternalValue, 1.f, 0.f, true);
        }
        return InInternalValue;
    }
    // A stock that falls short is used up completely, even when the full request is granted
    // further down.
    if (InUseResource)
    {
        AddResourceEntry(Resources, InResource, -Stock, 1.f, 0.f, true);
    }
    if (IsOwnedByPlayer())
    {
        return Stock;
    }
    // Locations not owned by the player may get the full request in spite of the missing stock.
    // With durations 3 and 2, other requests are covered while the count is at most 3 and eating
    // while it is at most 5. If both durations are 0 or less, the resource has no such cover.
    const int32 Step1 = InResource->CheatStep1Duration;
    const int32 Step2 = InResource->CheatStep2Duration;
    if (Step1 <= 0 && Step2 <= 0)
    {
        return Stock;
    }
    const int32* Found = ResourcesCheatDurations.Find(InResource);
    const int32 DaysRun = Found ? *Found : 0;
    if (DaysRun > Step1 + Step2 || (!InIsForEating && DaysRun > Step1))
    {
        return Stock;
    }
    // UseCheats decides whether the resource is marked for UpdateResourceCheats, not how much is
    // returned.
    if (InUseResource && UseCheats)
    {
        ResourcesCheatedToday.AddUnique(InResource);
    }
    return InInternalValue;
}

// Raises the count of the marked resources and drops the counts of the others, so a single round
// without a mark starts the run again from nothing. The marks are cleared last because the removal
// still reads them.
void ALocationBase::UpdateResourceCheats()
{
    for (UResourceData* Resource : ResourcesCheatedToday)
    {
        ResourcesCheatDurations.FindOrAdd(Resource) += 1;
    }
    ResourcesCheatDurations.RemoveAll([this](const auto& Pair) { return !ResourcesCheatedToday.Contains(Pair.Key); });
    ResourcesCheatedToday.Empty();
}

void ALocationBase::ResetTaxResources()
{
    for (FResourceValue& Entry : TaxResources)
    {
        Entry.Value = 0;
        UResourceData::ClampResourceValue(Entry);
    }
}

// Covers production and consumption alone; APopulationCenter::OnMonthChanged zeroes the trade and
// tax averages itself.
void ALocationBase::ResetAvgResources()
{
    for (TArray<FResourceValue>* List : {&AvgProduction, &AvgConsumption})
    {
        for (FResourceValue& Entry : *List)
        {
            Entry.Value = 0;
        }
    }
}

void ALocationBase::ResetCachedResources()
{
    InvalidateResourceCaches();
}

void ALocationBase::InvalidateResourceCaches()
{
    for (FCachedResource* Cache : {&CachedResourcesProduction, &CachedResourcesConsumption, &CachedShortage, &CachedStockpile,
                                   &CachedBaseProduction, &CachedFuture, &CachedTaxResources, &CachedTaxesReceivedResources})
    {
        Cache->Invalidate();
    }
    CachedPriorities.Empty();
}

// Integer division drops the fraction: a stock of 250 reads as 2, where GetResourceAsFloat gives
// 2.5.
int32 ALocationBase::GetResource(UResourceData* InResource) const
{
    return GetResourceAsInternalValue(InResource) / 100;
}

float ALocationBase::GetResourceAsFloat(UResourceData* InResource) const
{
    return static_cast<float>(GetResourceAsInternalValue(InResource)) * 0.01f;
}

int32 ALocationBase::GetResourceAsInternalValue(UResourceData* InResource) const
{
    return StockOf(Resources, InResource, CheckedResourceIndex(InResource, Resources));
}

int32 ALocationBase::GetTaxResource(UResourceData* InResource) const
{
    return StockOf(TaxResources, InResource, CheckedResourceIndex(InResource, TaxResources)) / 100;
}

bool ALocationBase::HasTaxResources() const
{
    return TaxResources.ContainsByPredicate([](const FResourceValue& Entry) { return Entry.Value > 0; });
}

// Compares in hundredths, so fractions count: 3 with multiplier 0.5 needs 150, and a stock of 149
// is not enough although it rounds to the same whole unit.
bool ALocationBase::CheckHasEnoughResource(UResourceData* InResource, int32 InValue, float InMultiplier) const
{
    return GetResourceAsInternalValue(InResource) >= FMath::FloorToInt(static_cast<float>(InValue) * InMultiplier * 100.f);
}

// Builds a separate clamped value from whole units; the location's stock is not touched.
FResourceValue ALocationBase::CreateResourceValue(UResourceData* InResource, int32 InValue, float InMultiplier)
{
    FResourceValue Value{InResource, FMath::FloorToInt(static_cast<float>(InValue) * InMultiplier * 100.f)};
    UResourceData::ClampResourceValue(Value);
    return Value;
}

// A resource without a count is in neither step. With durations 3 and 2, counts up to 3 belong to
// step 1, and 4 and 5 to step 2.
bool ALocationBase::IsResourceCheatStep1(UResourceData* InResource) const
{
    const int32* Days = InResource ? ResourcesCheatDurations.Find(InResource) : nullptr;
    return Days && *Days <= InResource->CheatStep1Duration;
}

bool ALocationBase::IsResourceCheatStep2(UResourceData* InResource) const
{
    const int32* Days = InResource ? ResourcesCheatDurations.Find(InResource) : nullptr;
    return Days && *Days > InResource->CheatStep1Duration && *Days <= InResource->CheatStep1Duration + InResource->CheatStep2Duration;
}

bool ALocationBase::GetResources(TArray<UResourceData*>& OutResources, bool Sort, bool All) const
{
    OutResources.Reset();
    for (const FResourceValue& Entry : Resources)
    {
        // Slots without a resource are gaps in the index layout. All also lists empty stocks of
        // resources that are otherwise hidden at zero.
        if (Entry.Resource && (All || !Entry.Resource->RemoveFromLocationIfZero || Entry.Value != 0))
        {
            OutResources.Add(Entry.Resource);
        }
    }
    if (Sort)
    {
        // The stable sort leaves resources that compare equal in index order.
        std::stable_sort(OutResources.begin(), OutResources.end(), [](const UResourceData* A, const UResourceData* B) {
            return UResourceData::SortsBefore(*A, *B);
        });
    }
    return !OutResources.IsEmpty();
}

void ALocationBase::GetSortedResources(TArray<UResourceData*>& OutResources) const
{
    GetResources(OutResources, true, true);
}

// Lays out all stock, average and cache lists for the accepted resources, carrying over the main
// stocks but starting the tax stocks from zero. When two resources claim one index, the first in
// LoadedResources keeps it and the other is reported and left out.
void ALocationBase::RebuildResourceStocks(const TArray<UResourceData*>& LoadedResources)
{
    // The caches mark a resource by one bit of 32: an index outside 0..31 or held by two
    // resources would make two resources share a stock and a cache entry.
    TArray<UResourceData*> Usable;
    TMap<int32, UResourceData*> ByIndex;
    for (UResourceData* Resource : LoadedResources)
    {
        if (!IsUsableResource(Resource) || Usable.Contains(Resource))
        {
            continue;
        }
        if (Resource->Index < 0 || Resource->Index > MaxResourceIndex)
        {
            ReportContentError(FString::Printf("Resource %s has index %d outside 0..%d; it is left out of %s", *Resource->GetName(),
                                               Resource->Index, MaxResourceIndex, *GetName()));
            continue;
        }
        if (UResourceData** Holder = ByIndex.Find(Resource->Index))
        {
            ReportContentError(FString::Printf("Resource %s shares index %d with %s; it is left out of %s", *Resource->GetName(),
                                               Resource->Index, *(*Holder)->GetName(), *GetName()));
            continue;
        }
        ByIndex.Add(Resource->Index, Resource);
        Usable.Add(Resource);
    }

    // Copied before FillEntries empties the list. Old stocks are then found by resource and not by
    // position, so a stock survives a changed Index.
    const TArray<FResourceValue> Saved = Resources;
    FillEntries(Resources, Usable);
    FillEntries(TaxResources, Usable);
    for (UResourceData* Resource : Usable)
    {
        const FResourceValue* Kept = Saved.FindByPredicate([Resource](const FResourceValue& Entry) { return Entry.Resource == Resource; });
        FResourceValue& Entry = Resources[Resource->Index];
        Entry.Value = Kept ? Kept->Value : 0;
        UResourceData::ClampResourceValue(Entry);
    }
    FillEntries(AvgProduction, Usable);
    AvgConsumption = AvgProduction;
    AvgTradeInflow = AvgProduction;
    AvgTradeOutflow = AvgProduction;
    AvgTax = AvgProduction;
    for (FCachedResource* Cache : {&CachedResourcesProduction, &CachedResourcesConsumption, &CachedShortage, &CachedStockpile,
                                   &CachedBaseProduction, &CachedFuture, &CachedTaxResources, &CachedTaxesReceivedResources})
    {
        Cache->CacheValue = 0;
        Cache->Cache.Init(0, Resources.Num());
    }
}
