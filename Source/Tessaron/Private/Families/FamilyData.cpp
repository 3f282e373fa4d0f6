#include "Families/FamilyData.h"

const FPrimaryAssetType UFamilyData::FamilyAssetType("Family");

FPrimaryAssetId UFamilyData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(FamilyAssetType, GetFName());
}
