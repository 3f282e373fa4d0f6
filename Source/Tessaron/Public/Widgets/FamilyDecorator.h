#pragma once

// Complete types for the reflected const-pointer parameters: a sanitizer build cannot link their
// type information against an incomplete class.
#include "Families/FamilyBase.h"
#include "Components/RichTextBlock.h"
#include "CoreMinimal.h"
#include "Slate/SlateColor.h"
#include "UObject/SoftObjectPath.h"
#include "Widgets/FamilyTooltip.h"
#include "FamilyDecorator.generated.h"

class SHoverHelper;

// Reads <family object="...">surname</>: the surname in the run's colour, opening the family's
// tooltip on hover.
UCLASS(Blueprintable)
class UFamilyDecorator : public URichTextBlockDecorator
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor ColorAndOpacity = FSlateColor(FLinearColor(1.f, 0.f, 1.f, 1.f));
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor PlayerColorAndOpacity = FSlateColor(FLinearColor(1.f, 0.f, 1.f, 1.f));
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UFamilyTooltip> WidgetClass;

    TSharedPtr<ITextDecorator> CreateDecorator(URichTextBlock* InOwner) override;
    void OnFamilyRunHovered(FName ID, const SHoverHelper& Run, URichTextBlock* Owner, UFamilyBase* Family, float StartTime);
    void OnRunUnhovered(FName ID);

    // The run naming the family by its surname, or "NULL FAMILY!". Culture-invariant.
    UFUNCTION(BlueprintPure)
    static FText CreateFamilyDecoratorText(const UFamilyBase* InFamily);
};
