#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "Widgets/TooltipDecorator.h"
#include "ResourceDecorator.generated.h"

class UResourceData;

// A content widget drawing a resource and an amount in a resource run.
UCLASS(Abstract, Blueprintable)
class UResourceDecoratorWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    // Set before the widget's layout is built.
    UPROPERTY(BlueprintReadOnly)
    UResourceData* Resource = nullptr;
    UPROPERTY(BlueprintReadOnly)
    int32 Value = 0;

    // Not raised by the decorator.
    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
};

// Reads <resource name="..."/>: the resource's icon and title, opening its row of the data set
// on hover.
UCLASS(Blueprintable)
class UResourceDecorator : public UTooltipDecorator
{
    GENERATED_BODY()

public:
    // With a "value", runs show this widget in place of the icon and title.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UResourceDecoratorWidget> ResourceWidgetClass;

    TSharedPtr<ITextDecorator> CreateDecorator(URichTextBlock* InOwner) override;

    // The resource run; an empty name without a resource. Culture-invariant.
    UFUNCTION(BlueprintPure)
    static FText CreateResourceDecoratorText(UResourceData* Resource);
};
