#include "Locations/ResourceData.h"

const FPrimaryAssetType UResourceData::ResourceAssetType("Resource");

FPrimaryAssetId UResourceData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(ResourceAssetType, GetFName());
}
