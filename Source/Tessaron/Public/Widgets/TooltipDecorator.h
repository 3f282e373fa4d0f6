#pragma once

#include "Components/RichTextBlock.h"
#include "CoreMinimal.h"
#include "DataTable.h"
#include "Slate/SlateColor.h"
#include "UObject/SoftObjectPath.h"
#include "Widgets/TooltipWidget.h"
#include "TooltipDecorator.generated.h"

class SHoverHelper;
class UMaterialInterface;

// Reads <tooltip id="Row">words</>, optionally with custom_namespace and custom_key naming a
// string-table entry that replaces the row: the words open the data tooltip on hover.
UCLASS(Abstract, Blueprintable)
class UTooltipDecorator : public URichTextBlockDecorator
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor ColorAndOpacity = FSlateColor(FLinearColor(1.f, 0.f, 1.f, 1.f));
    // Rows of FTooltipDataRow by tooltip ID.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UDataTable> DataSet;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UTooltipWidget> WidgetClass;

    TSharedPtr<ITextDecorator> CreateDecorator(URichTextBlock* InOwner) override;
    // Opens the data tooltip of ID beside the run: a custom text, else the row of ID.
    void OnTooltipRunHovered(FName ID, const SHoverHelper& Run, URichTextBlock* Owner, const FText& CustomText, UMaterialInterface* CustomMaterial,
                             const FText& CustomTitle);
    void OnRunUnhovered(FName ID);

    // The run opening the row's tooltip over Text; follows Text through a change of culture.
    UFUNCTION(BlueprintPure)
    static FText CreateTooltipDecoratorText(FName Tooltip, const FText& Text);
    // The same, naming the string-table entry Custom was taken from: "None" and an empty key for
    // a text from no table.
    UFUNCTION(BlueprintPure)
    static FText CreateCustomTooltipDecoratorText(FName Tooltip, const FText& Text, const FText& Custom);
    // The row's text, its icon placeholders made image runs when SetupIcons; empty without a row.
    UFUNCTION(BlueprintCallable)
    static FText FindTooltipText(TSoftObjectPtr<UDataTable> InDataSet, FName InID, bool SetupIcons);
};
