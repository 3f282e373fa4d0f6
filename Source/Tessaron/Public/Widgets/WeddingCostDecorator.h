#pragma once

// Complete types for the reflected parameters: a sanitizer build cannot link their type
// information against an incomplete class.
#include "Components/RichTextBlock.h"
#include "CoreMinimal.h"
#include "Locations/LocationTypes.h"
#include "Widgets/GameTooltips.h"
#include "WeddingCostDecorator.generated.h"

class SHoverHelper;

// Reads <weddingcost id="Row">name</>: the wedding's name, opening its cost tooltip on hover.
UCLASS(Blueprintable)
class UWeddingCostDecorator : public URichTextBlockDecorator
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor ColorAndOpacity = FSlateColor(FLinearColor(1.f, 0.f, 1.f, 1.f));
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UWeddingCostTooltip> WidgetClass;

    TSharedPtr<ITextDecorator> CreateDecorator(URichTextBlock* InOwner) override;

    void OnWeddingCostRunHovered(FName ID, const SHoverHelper& Run, URichTextBlock* Owner, const TArray<FResourceValue>& Cost, float StartTime);
    void OnRunUnhovered(FName ID);

    // The cost of the row in the wedding table of the campaign's first family; false without
    // such a row.
    static bool FindWeddingCost(const URichTextBlock* Owner, FName Row, TArray<FResourceValue>& OutCost);

    // The run of a wedding-cost row under its shown name. Culture-invariant.
    UFUNCTION(BlueprintPure)
    static FText CreateWeddingCostDecoratorText(FName Row, FText WeddingName);
};
