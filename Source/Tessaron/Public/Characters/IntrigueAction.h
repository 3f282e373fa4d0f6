#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "IntrigueAction.generated.h"

// The description of one intrigue action; its fields come with the spy subsystem.
UCLASS(BlueprintType)
class UIntrigueAction : public UPrimaryDataAsset
{
    GENERATED_BODY()
};
