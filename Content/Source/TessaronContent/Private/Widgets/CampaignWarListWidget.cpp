#include "Widgets/CampaignWarListWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Map/CaravanBase.h"

void UCampaignWarListWidget::OnCaravansChanged_Implementation()
{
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
