#include "Widgets/CampaignMapWidgets.h"

#include "Components/CanvasPanel.h"
#include "Components/TextBlock.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"

namespace
{
void ShowTitle(UUserWidget& Layout, const FText& Title)
{
    if (auto* Block = Cast<UTextBlock>(Layout.GetWidgetFromName("MapTitle")))
    {
        Block->SetText(Title);
    }
}
} // namespace

void UCampaignCaravanWidget::OnSetup_Implementation()
{
    const UCaravanBase* Shown = Caravan.Get();
    ShowTitle(*this, IsValid(Shown) ? Shown->GetTitle() : FText());
}

void UCampaignLocationWidget::OnSetup_Implementation()
{
    MapHostPanelSlot = Cast<UCanvasPanelSlot>(Slot);
    const ALocationBase* Shown = Location.Get();
    ShowTitle(*this, IsValid(Shown) ? Shown->GetTitle() : FText());
}

void UCampaignLocationWidget::OnFamilyChanged_Implementation()
{
    OnSetup_Implementation();
}
