#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "MilitaryUnitData.generated.h"

// The content of one kind of military unit; its fields come with the army subsystem.
UCLASS(BlueprintType)
class UMilitaryUnitData : public UPrimaryDataAsset
{
    GENERATED_BODY()
};
