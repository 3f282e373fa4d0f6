/*
 * Gives family assets default classes for the family, its caravans and their visualizer, and an
 * asset id built from the object name, so a rename changes the id.
 */
#include "Families/FamilyData.h"

#include "Families/FamilyBase.h"
#include "Map/CaravanBase.h"
#include "Map/CaravanVisualizer.h"

const FPrimaryAssetType UFamilyData::FamilyAssetType("Family");

UFamilyData::UFamilyData()
    : GameplayClass(UFamilyBase::StaticClass()), CaravanClass(UCaravanBase::StaticClass()),
      CaravanVisualizerClass(ACaravanVisualizer::StaticClass())
{
}

FPrimaryAssetId UFamilyData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(FamilyAssetType, GetFName());
}
