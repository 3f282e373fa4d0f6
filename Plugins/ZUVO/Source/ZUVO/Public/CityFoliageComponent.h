#pragma once

#include "CoreMinimal.h"
#include "InstancedStaticMeshComponent.h"
#include "CityFoliageComponent.generated.h"

// Foliage a city grid scatters over its free cells: content puts any number of these under the
// grid's root, each with its own mesh, weight and scale range.
UCLASS(BlueprintType)
class UCityFoliageComponent : public UInstancedStaticMeshComponent
{
    GENERATED_BODY()

public:
    UCityFoliageComponent();

    // Share of the instances this component receives; 0 or less leaves it out.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Weight = 10.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float MinScale = 1.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float MaxScale = 1.f;
};
