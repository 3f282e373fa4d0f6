/*
 * Fills the prompt layouts by looking up their child widgets by name. A category writes its title
 * once at set-up, starts collapsed and hands its panel to the base class to be filled with
 * prompts. Each prompt then rewrites its title and target rows on update, and each target row
 * works out its own text from the object it stands for.
 */
#include "Prompts/CampaignPromptWidgets.h"

#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Characters/CharacterBase.h"
#include "EENM_TargetInterface.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/ObjectiveTechNode.h"
#include "Locations/ResourceData.h"
#include "Prompts/ActionPrompt.h"

namespace
{
// A layout without a text block of this name is left as it is, so a design may omit one.
void WriteText(UUserWidget& Layout, FName Name, const FText& Text, const FSlateColor& Color)
{
    if (auto* Block = Cast<UTextBlock>(Layout.GetWidgetFromName(Name)))
    {
        Block->SetText(Text);
        Block->SetColorAndOpacity(Color);
    }
}
} // namespace

void UCampaignPromptCategoryWidget::OnSetup()
{
    WriteText(*this, "CategoryTitle", Title, TitleColor);
    // Shown only once the manager finds it worth showing.
    SetVisibility(ESlateVisibility::Collapsed);
    CreateActionPromptList(Cast<UPanelWidget>(GetWidgetFromName("Prompts")));
}

void UCampaignPromptCategoryWidget::OnBecameVisible(bool Visible)
{
    // SelfHitTestInvisible keeps the category itself from catching clicks, while its children can
    // still receive them.
    SetVisibility(Visible ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
}

void UCampaignPromptWidget::OnUpdate()
{
    UActionPrompt* Prompt = ActionPrompt.Get();
    if (!Prompt)
    {
        return;
    }
    WriteText(*this, "PromptTitle", Prompt->GetTitle(), TitleColor);
    CreateTargetWidgets(Cast<UPanelWidget>(GetWidgetFromName("TargetRows")));
}

// The prompt's own wording wins, then the known classes, then the target interface. An unknown
// target gives an empty text.
FText UCampaignPromptTargetWidget::TargetTitle(UActionPrompt* Prompt, UObject* Target)
{
    if (!IsValid(Target))
    {
        return FText();
    }
    if (IsValid(Prompt))
    {
        const FText Own = Prompt->OverrideTargetTitle(Target);
        if (!Own.IsEmpty())
        {
            return Own;
        }
    }
    // A character's target title is a rich-text run; the row is plain text.
    if (const auto* Character = Cast<UCharacterBase>(Target))
    {
        return Character->GetTitle();
    }
    if (auto* Condition = Cast<UObjectiveCondition>(Target))
    {
        return Condition->GetDescription(IsValid(Prompt) ? Prompt->PlayerFamily.Get() : nullptr);
    }
    if (const auto* Resource = Cast<UResourceData>(Target))
    {
        return Resource->GetTitle();
    }
    if (const auto* Family = Cast<UFamilyBase>(Target))
    {
        const UFamilyData* Data = Family->FamilyData;
        // The localized name comes first; the plain FamilyName stands in when it is empty.
        return !Data ? FText() : Data->LocalizedFamilyName.Text.IsEmpty() ? FText::FromString(Data->FamilyName) : Data->LocalizedFamilyName.Text;
    }
    if (Target->GetClass()->ImplementsInterface(UEENM_TargetInterface::StaticClass()))
    {
        return IEENM_TargetInterface::Execute_GetTargetTitle(Target);
    }
    return FText();
}

void UCampaignPromptTargetWidget::OnUpdate()
{
    // The two leading spaces indent the target under its prompt.
    WriteText(*this, "TargetTitle", FText::FromString("  " + TargetTitle(ActionPrompt.Get(), Object.Get()).ToString()), TextColor);
}
