#include "Families/FamilyData.h"

#include "Families/FamilyBase.h"
#include "Map/CaravanBase.h"

const FPrimaryAssetType UFamilyData::FamilyAssetType("Family");

UFamilyData::UFamilyData() : GameplayClass(UFamilyBase::StaticClass()), CaravanClass(UCaravanBase::StaticClass())
{
}

FPrimaryAssetId UFamilyData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(FamilyAssetType, GetFName());
}
