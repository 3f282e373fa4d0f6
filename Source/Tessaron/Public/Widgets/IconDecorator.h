#pragma once

#include "Components/RichTextBlock.h"
#include "CoreMinimal.h"
#include "MaterialInterface.h"
#include "UObject/SoftObjectPath.h"
#include "IconDecorator.generated.h"

// Reads <img src="/Path/To.Material"/>: the material as an image sized to the line.
UCLASS(Blueprintable)
class UIconDecorator : public URichTextBlockDecorator
{
    GENERATED_BODY()

public:
    // The image run of the material's path; the material is not loaded. Culture-invariant.
    UFUNCTION(BlueprintPure)
    static FText CreateIconDecoratorText(TSoftObjectPtr<UMaterialInterface> Icon);
};
