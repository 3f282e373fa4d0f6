/*
 * Fills the campaign's simpler tooltips through the shared Fill, which finds the title, text and
 * image by name. Their updates take no notice of the visibility flag and write everything afresh
 * from the current data, so setup and update give the same result. Two other widgets stand apart:
 * a bar that follows its tooltip's time fraction, and a resource amount.
 */
#include "Widgets/CampaignTooltips.h"

#include "CampaignTooltipLayout.h"

#include "Characters/CharacterBase.h"
#include "Components/ContentWidgets.h"
#include "Components/Image.h"
#include "Components/RichTextBlock.h"
#include "Components/TextBlock.h"
#include "Families/FamilyBase.h"
#include "Locations/ResourceData.h"
#include "MaterialInterface.h"
#include "Widgets/FamilyCrestDecorator.h"
#include "Widgets/FamilyDecorator.h"
#include "Widgets/ResourceDecorator.h"
#include "Widgets/TooltipDecorator.h"

using CampaignTooltipLayout::Fill;

namespace
{
FText CharacterText(const UCharacterBase* Character)
{
    if (!IsValid(Character))
    {
        return FText();
    }
    const UFamilyBase* Family = Character->GetFamily();
    // The house line brings its own line break, so the hint stands alone with no blank line above
    // it when there is no family.
    const FString House = IsValid(Family) ? FString("Of the house of ") + UFamilyDecorator::CreateFamilyDecoratorText(Family).ToString() + FString(".\n")
                                          : FString();
    return FText::AsCultureInvariant(House + UTooltipDecorator::CreateTooltipDecoratorText("Character", FText::FromString("What a character is"))
                                                 .ToString());
}
} // namespace

void UCampaignLockProgress::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    UUserWidget::NativeTick(MyGeometry, InDeltaTime);
    const UTooltipWidget* Tooltip = UTooltipWidget::FindTooltipAncestor(this);
    auto* Bar = Cast<USizeBox>(GetWidgetFromName("Bar"));
    if (Tooltip && Bar)
    {
        // With a BarWidth of 200 and a time fraction of 0.25 the box is 50 wide. While the tooltip
        // or the bar is missing the width stays as it was.
        Bar->SetWidthOverride(BarWidth * Tooltip->GetTimeFraction());
    }
}

void UCampaignDataTooltip::OnSetup_Implementation()
{
    // A null material makes Fill collapse the image, so the tooltip then has title and text alone.
    Fill(*this, Title, Text, TooltipMaterial);
}

void UCampaignDataTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    Fill(*this, Title, Text, TooltipMaterial);
}

void UCampaignCharacterTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignCharacterTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    const UCharacterBase* Shown = Character.Get();
    Fill(*this, IsValid(Shown) ? Shown->GetTitle() : FText(), CharacterText(Shown), nullptr);
}

void UCampaignFamilyTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignFamilyTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    const UFamilyBase* Shown = Family.Get();
    Fill(*this, IsValid(Shown) ? Shown->Surname : FText(), IsValid(Shown) ? UFamilyCrestDecorator::CreateFamilyCrestDecoratorText(Shown, true) : FText(),
         nullptr);
}

void UCampaignWeddingCostTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignWeddingCostTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    // ResourceLines divides by 100 and drops the rest, so a cost entry of 250 reads as 2.
    Fill(*this, FText::FromString("The wedding costs"), FText::AsCultureInvariant(CampaignTooltipLayout::ResourceLines(Cost)), nullptr);
}

void UCampaignResourceAmount::NativeConstruct()
{
    if (auto* Amount = Cast<UTextBlock>(GetWidgetFromName("Amount")))
    {
        // The value is shown undivided, unlike in ResourceLines, and with the culture's digit
        // grouping: 1200 reads "1,200" in English.
        Amount->SetText(FText::AsNumber(Value));
    }
    UResourceDecoratorWidget::NativeConstruct();
}
