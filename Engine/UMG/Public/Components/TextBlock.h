/*
 * Holds a text's content and look as properties and feeds them to a Slate text block.
 * RebuildWidget supplies that block, and SynchronizeProperties then pushes the properties to it.
 * The content goes through a TAttribute, which can carry either a fixed text or a bound function
 * such as TextDelegate.
 */
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Slate/SlateFontInfo.h"
#include "Slate/SlateStyles.h"
#include "Slate/STextBlock.h"
#include "TextBlock.generated.h"

// Text in one font and colour.
UCLASS()
class UTextBlock : public UWidget
{
    GENERATED_BODY()

public:
    UTextBlock();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FText Text;

    UPROPERTY()
    FGetText TextDelegate;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor ColorAndOpacity = FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f));

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateFontInfo Font;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector2D ShadowOffset = FVector2D(1.f, 1.f);

    // Alpha starts at 0, so the shadow is invisible despite its (1, 1) offset; changing
    // ShadowOffset alone shows nothing until this alpha is raised.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor ShadowColorAndOpacity = FLinearColor(0.f, 0.f, 0.f, 0.f);

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ETextJustify Justification = ETextJustify::Left;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AutoWrapText = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float WrapTextAt = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FMargin Margin;

    // The default is 1, not 100. Like Margin it has no setter, so a later change needs
    // SynchronizeProperties.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float LineHeightPercentage = 1.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float MinDesiredWidth = 0.f;

    FText GetText() const;
    void SetText(FText InText);
    void SetColorAndOpacity(FSlateColor InColorAndOpacity);
    void SetOpacity(float InOpacity);
    void SetFont(FSlateFontInfo InFontInfo);
    void SetShadowOffset(FVector2D InShadowOffset);
    void SetShadowColorAndOpacity(FLinearColor InShadowColorAndOpacity);
    void SetJustification(ETextJustify InJustification);
    void SetAutoWrapText(bool InAutoTextWrap);
    void SetWrapTextAt(float InWrapTextAt);
    void SetMinDesiredWidth(float InMinDesiredWidth);

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

private:
    // A bound attribute runs its function at every read, so the text follows its source without
    // SetText, but a slow function costs time on each read.
    TAttribute<FText> MakeTextAttribute();
    TSharedPtr<STextBlock> MyTextBlock;
};
