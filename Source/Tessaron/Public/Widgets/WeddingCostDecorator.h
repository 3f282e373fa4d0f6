#pragma once

#include "Components/RichTextBlock.h"
#include "CoreMinimal.h"
#include "Slate/SlateColor.h"
#include "WeddingCostDecorator.generated.h"

// Reads <weddingcost id="Row">name</>: the wedding's name, opening its cost tooltip on hover.
UCLASS(Blueprintable)
class UWeddingCostDecorator : public URichTextBlockDecorator
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor ColorAndOpacity = FSlateColor(FLinearColor(1.f, 0.f, 1.f, 1.f));

    // The run of a wedding-cost row under its shown name. Culture-invariant.
    UFUNCTION(BlueprintPure)
    static FText CreateWeddingCostDecoratorText(FName Row, FText WeddingName);
};
