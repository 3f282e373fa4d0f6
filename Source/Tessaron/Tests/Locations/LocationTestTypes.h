#pragma once

#include "CoreMinimal.h"
#include "Locations/BuildingBase.h"
#include "LocationTestTypes.generated.h"

// Records the script events the building raises, in order: +1 for OnActivate, -1 for OnDeactivate.
UCLASS()
class ARecordingBuilding : public ABuildingBase
{
    GENERATED_BODY()

public:
    TArray<int32> Raised;

    void OnActivate_Implementation() override { Raised.Add(1); }
    void OnDeactivate_Implementation() override { Raised.Add(-1); }
};
