#include "Locations/ResourceData.h"

#include "Math/MathUtility.h"

#include <algorithm>

const FPrimaryAssetType UResourceData::ResourceAssetType("Resource");

FPrimaryAssetId UResourceData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(ResourceAssetType, GetFName());
}

void UResourceData::SetResourceValue(FResourceValue& ResourceValue, int32 Value)
{
    ResourceValue.Value = FMath::FloorToInt(static_cast<float>(Value) * 100.f);
    const UResourceData* Resource = ResourceValue.Resource;
    if (!Resource)
    {
        return;
    }
    // Content bounds may be any int32: a hundredfold bound saturates instead of overflowing.
    const auto InHundredths = [](int32 Units) {
        return static_cast<int32>(std::clamp<int64>(static_cast<int64>(Units) * 100, MIN_int32, MAX_int32));
    };
    if (Resource->ClampMin)
    {
        ResourceValue.Value = std::max(ResourceValue.Value, InHundredths(Resource->Min));
    }
    if (Resource->ClampMax)
    {
        ResourceValue.Value = std::min(ResourceValue.Value, InHundredths(Resource->Max));
    }
}
