#pragma once

#include "Blueprint/UserWidget.h"
#include "Components/ContentWidgets.h"
#include "Components/Image.h"
#include "Components/RichTextBlock.h"
#include "Components/TextBlock.h"
#include "MaterialInterface.h"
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

inline void ShowLockProgress(UTooltipWidget& Tooltip, float Width)
{
    if (auto* Bar = Cast<USizeBox>(Tooltip.GetWidgetFromName("LockProgress")))
    {
        Bar->SetWidthOverride(Width * Tooltip.GetTimeFraction());
    }
}
} // namespace CampaignTooltipLayout
