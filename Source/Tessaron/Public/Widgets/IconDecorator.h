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
    // The material of the last image run built.
    UPROPERTY(Transient)
    UMaterialInterface* LoadedMaterial = nullptr;

    TSharedPtr<ITextDecorator> CreateDecorator(URichTextBlock* InOwner) override;
    // The material a path names, loaded when needed; only an asset the registry lists as a
    // material: a path in a mod's or a save's text loads nothing else.
    virtual UMaterialInterface* FindMaterial(const FString& Src);

    // The image run of the material's path; the material is not loaded. Culture-invariant.
    UFUNCTION(BlueprintPure)
    static FText CreateIconDecoratorText(TSoftObjectPtr<UMaterialInterface> Icon);
};
