/*
 * Rebuilds two lists when caravans change: a button for each active war of the player's family,
 * and a text row with the title of each war caravan. The wars come first and use a panel of their
 * own, so either list works in a layout that lacks the other.
 */
#include "Widgets/CampaignWarListWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "Map/CaravanBase.h"

void UCampaignWarListWidget::OnCaravansChanged_Implementation()
{
    ShowWars();
    auto* Rows = Cast<UPanelWidget>(GetWidgetFromName("WarArmies"));
    if (!Rows || !WidgetTree)
    {
        return;
    }
    Rows->ClearChildren();
    TArray<UCaravanBase*> Armies;
    GetWarCaravans(Armies);
    for (const UCaravanBase* Army : Armies)
    {
        auto* Row = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass());
        Row->SetText(Army->GetTitle());
        Rows->AddChild(Row);
    }
}

void UCampaignWarListWidget::ShowWars()
{
    auto* Buttons = Cast<UPanelWidget>(GetWidgetFromName("WarButtons"));
    UClass* Class = ButtonClass.IsNull() ? nullptr : ButtonClass.LoadSynchronous();
    // This return comes before the clear, so without a usable button class the old buttons stay.
    // Past the clear, an invalid family leaves the panel empty.
    if (!Buttons || !Class || !Class->IsChildOf(UWarButtonWidget::StaticClass()))
    {
        return;
    }
    Buttons->ClearChildren();
    UFamilyBase* Family = PlayerFamily.Get();
    if (!IsValid(Family))
    {
        return;
    }
    for (UWarBase* War : Family->GetWars())
    {
        // Wars that are no longer active stay in the family's list, so they are left out here.
        if (!IsValid(War) || !War->IsActive)
        {
            continue;
        }
        if (auto* Button = CreateWidget<UWarButtonWidget>(this, Class))
        {
            Buttons->AddChild(Button);
            Button->Setup(War, Family, War->GetOpposite(Family));
        }
    }
}
