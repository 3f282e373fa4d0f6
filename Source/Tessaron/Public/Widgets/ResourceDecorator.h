#pragma once

#include "CoreMinimal.h"
#include "Widgets/TooltipDecorator.h"
#include "ResourceDecorator.generated.h"

class UResourceData;

// Reads <resource name="..."/>: the resource's icon and title, opening its row of the data set
// on hover.
UCLASS(Blueprintable)
class UResourceDecorator : public UTooltipDecorator
{
    GENERATED_BODY()

public:
    // The resource run; an empty name without a resource. Culture-invariant.
    UFUNCTION(BlueprintPure)
    static FText CreateResourceDecoratorText(UResourceData* Resource);
};
