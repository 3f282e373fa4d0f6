/*
 * Describes a map mode as a primary asset, loads its icon on request, and puts lists of modes in
 * display order.
 */
#include "Strategy/MapModeData.h"

#include "MaterialInterface.h"

const FPrimaryAssetType UMapModeData::MapModeType("MapMode");

FPrimaryAssetId UMapModeData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(MapModeType, GetFName());
}

UMaterialInterface* UMapModeData::GetIcon() const
{
    return Icon.LoadSynchronous();
}

// Modes that are not loaded are skipped, not loaded. Higher SortPriority comes first, and equal
// priorities keep their order from InModes. Returns false when no mode is left.
bool UMapModeData::SortMapModes(const TArray<TSoftObjectPtr<UMapModeData>>& InModes, TArray<UMapModeData*>& OutModes)
{
    OutModes.Empty();
    for (const TSoftObjectPtr<UMapModeData>& Reference : InModes)
    {
        if (UMapModeData* Mode = Reference.Get())
        {
            OutModes.Add(Mode);
        }
    }
    OutModes.StableSort([](const UMapModeData* A, const UMapModeData* B) { return A->SortPriority > B->SortPriority; });
    return OutModes.Num() > 0;
}
