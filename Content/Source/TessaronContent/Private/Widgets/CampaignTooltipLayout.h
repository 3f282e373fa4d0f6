#pragma once

#include "Blueprint/UserWidget.h"
#include "Components/Image.h"
#include "Components/RichTextBlock.h"
#include "Components/TextBlock.h"
#include "Locations/LocationTypes.h"
#include "Locations/ResourceData.h"
#include "MaterialInterface.h"
#include "Slate/RichTextMarkupParser.h"
#include "Widgets/ResourceDecorator.h"
#include "Widgets/TooltipWidget.h"

// The shared tree of the campaign's tooltip layouts.
namespace CampaignTooltipLayout
{
inline void Fill(UUserWidget& Layout, const FText& Title, const FText& Text, UMaterialInterface* Material)
{
    if (auto* TitleBlock = Cast<UTextBlock>(Layout.GetWidgetFromName("TooltipTitle")))
    {
        TitleBlock->SetText(Title);
    }
    if (auto* TextBlock = Cast<URichTextBlock>(Layout.GetWidgetFromName("TooltipText")))
    {
        TextBlock->SetText(Text);
    }
    if (auto* Image = Cast<UImage>(Layout.GetWidgetFromName("TooltipImage")))
    {
        Image->SetBrushFromMaterial(Material);
        Image->SetVisibility(Material ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
    }
}

// A text of the game or of a save shown inside rich text as it stands, never read as markup.
inline FString Plain(const FText& Text)
{
    return FRichTextMarkupParser::EscapeText(Text.ToString());
}

// One resource run and its amount in whole units a line.
inline FString ResourceLines(const TArray<FResourceValue>& Values)
{
    TArray<FString> Lines;
    for (const FResourceValue& Entry : Values)
    {
        Lines.Add(UResourceDecorator::CreateResourceDecoratorText(Entry.Resource).ToString() + FString(" ") + FString::FromInt(Entry.Value / 100));
    }
    return FString::Join(Lines, "\n");
}

inline FText Markup(const TArray<FString>& Lines)
{
    return FText::AsCultureInvariant(FString::Join(Lines, "\n"));
}
} // namespace CampaignTooltipLayout
