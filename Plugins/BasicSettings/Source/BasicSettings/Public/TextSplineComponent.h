#pragma once

#include "CoreMinimal.h"
#include "SplineComponent.h"
#include "TextSplineComponent.generated.h"

// The spline a curved text follows; a spline component with nothing of its own.
UCLASS(BlueprintType, Blueprintable)
class UTextSplineComponent : public USplineComponent
{
    GENERATED_BODY()
};
