/*
 * Builds a data asset's id from its native class name and its own name.
 */
#include "DataAsset.h"

FPrimaryAssetId UPrimaryDataAsset::GetPrimaryAssetId() const
{
    const UClass* Native = GetClass()->GetNativeClass();
    return FPrimaryAssetId(FPrimaryAssetType(Native->GetFName()), GetFName());
}
