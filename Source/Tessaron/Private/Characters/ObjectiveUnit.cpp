#include "Characters/ObjectiveUnit.h"

const FPrimaryAssetType UObjectiveData::ObjectiveAssetType("Objective");

FPrimaryAssetId UObjectiveData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(ObjectiveAssetType, GetFName());
}
