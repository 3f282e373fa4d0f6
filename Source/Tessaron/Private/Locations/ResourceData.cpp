/*
 * Gives resource assets their primary asset ID, stores and limits resource amounts, and compares
 * resources for filters and sorting. Amounts are kept in integer hundredths while Min and Max are
 * whole units, so bounds are scaled before they are compared.
 */
#include "Locations/ResourceData.h"

#include "Math/MathUtility.h"

#include <algorithm>

const FPrimaryAssetType UResourceData::ResourceAssetType("Resource");

namespace
{
// Content bounds may be any int32: a hundredfold bound saturates instead of overflowing.
int32 InHundredths(int32 Units)
{
    // The product is formed in 64 bits: 30,000,000 units would be 3,000,000,000 hundredths, which
    // is cut to MAX_int32.
    return static_cast<int32>(std::clamp<int64>(static_cast<int64>(Units) * 100, MIN_int32, MAX_int32));
}
} // namespace

FPrimaryAssetId UResourceData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(ResourceAssetType, GetFName());
}

// Value is in whole units, so 5 is stored as 500. Resource must already be set, because the clamp
// takes its bounds from there and does nothing without it.
void UResourceData::SetResourceValue(FResourceValue& ResourceValue, int32 Value)
{
    ResourceValue.Value = FMath::FloorToInt(static_cast<float>(Value) * 100.f);
    ClampResourceValue(ResourceValue);
}

void UResourceData::ClampResourceValue(FResourceValue& ResourceValue)
{
    const UResourceData* Resource = ResourceValue.Resource;
    if (!Resource)
    {
        return;
    }
    if (Resource->ClampMin)
    {
        ResourceValue.Value = std::max(ResourceValue.Value, InHundredths(Resource->Min));
    }
    // The upper bound is applied last, so it wins if Min exceeds Max.
    if (Resource->ClampMax)
    {
        ResourceValue.Value = std::min(ResourceValue.Value, InHundredths(Resource->Max));
    }
}

UResourceData* UResourceData::LoadResourceData(TSoftObjectPtr<UResourceData> ResourceData)
{
    return ResourceData.IsNull() ? nullptr : ResourceData.LoadSynchronous();
}

bool UResourceData::AreResourcesEmptyOrContain(const TArray<UResourceData*>& Resources, UResourceData* Resource)
{
    return Resources.IsEmpty() || Resources.Contains(Resource);
}

bool UResourceData::DoesContainResource(const TArray<FResourceValue>& InArray, UResourceData* InResource)
{
    return InArray.ContainsByPredicate([InResource](const FResourceValue& Entry) { return Entry.Resource == InResource; });
}

// Higher group first, then higher priority. Equal resources compare false both ways, as a sort
// predicate requires.
bool UResourceData::SortsBefore(const UResourceData& A, const UResourceData& B)
{
    if (A.ResourceGroup != B.ResourceGroup)
    {
        return A.ResourceGroup > B.ResourceGroup;
    }
    return static_cast<float>(A.ResourcePriority) > static_cast<float>(B.ResourcePriority);
}
