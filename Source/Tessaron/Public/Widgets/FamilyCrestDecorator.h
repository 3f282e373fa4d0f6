#pragma once

// Complete types for the reflected const-pointer parameters: a sanitizer build cannot link their
// type information against an incomplete class.
#include "Families/FamilyBase.h"
#include "Components/RichTextBlock.h"
#include "CoreMinimal.h"
#include "FamilyCrestDecorator.generated.h"

// Reads <familycrest object="..." text="1"/>: the family's crest sized to the line, and its
// surname beside it when asked.
UCLASS(Blueprintable)
class UFamilyCrestDecorator : public URichTextBlockDecorator
{
    GENERATED_BODY()

public:
    TSharedPtr<ITextDecorator> CreateDecorator(URichTextBlock* InOwner) override;

    // The crest run of the family, or "NULL FAMILY!". Culture-invariant.
    UFUNCTION(BlueprintPure)
    static FText CreateFamilyCrestDecoratorText(const UFamilyBase* InFamily, bool InShowText);
};
