/*
 * Fills rows and lists with the buildings and caravans that stand at a location. Each row reads
 * its profession or caravan through a pointer that may have gone stale, and then shows blank text
 * instead. Setting up a row simply runs its update, so a new row and a refreshed one get their
 * text by the same path.
 */
#include "Widgets/CampaignDetailWidgets.h"

#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Widgets/CampaignMapWidgets.h"

namespace
{
void ShowText(UUserWidget& Layout, FName Name, const FText& Text)
{
    if (auto* Block = Cast<UTextBlock>(Layout.GetWidgetFromName(Name)))
    {
        Block->SetText(Text);
    }
}
} // namespace

void UCampaignBuildingRow::OnSetup_Implementation()
{
    OnUpdate_Implementation();
}

void UCampaignBuildingRow::OnUpdate_Implementation()
{
    const UProfessionData* Shown = BuildingData.Get();
    ShowText(*this, "BuildingName", IsValid(Shown) ? Shown->GetTitle() : FText());
    ShowText(*this, "BuildingCount", IsValid(Shown) ? FText::FromString(FString::Printf("%d", Shown->BuiltBuildings.Num())) : FText());
}

// Returns false when the layout has no "Buildings" panel or CreateList reports failure. An invalid
// location is passed on as an empty array, not refused.
bool UCampaignBuildingList::ShowLocation(ALocationBase* InLocation)
{
    auto* Panel = Cast<UPanelWidget>(GetWidgetFromName("Buildings"));
    TArray<UProfessionData*> Standing;
    if (IsValid(InLocation))
    {
        InLocation->GetProfessionsCallable(Standing, false, true, false);
    }
    TArray<UBuildingDetailsWidget*> Rows;
    return Panel && CreateList(Panel, RowClass, Standing, Rows, true);
}

void UCampaignCaravanRow::OnSetup_Implementation()
{
    OnUpdate_Implementation();
}

void UCampaignCaravanRow::OnUpdate_Implementation()
{
    const UCaravanBase* Shown = Caravan.Get();
    ShowText(*this, "CaravanName", IsValid(Shown) ? UCampaignCaravanWidget::GetShownTitle(*Shown) : FText());
}

void UCampaignCaravanList::Update_Implementation()
{
    auto* Panel = Cast<UPanelWidget>(GetWidgetFromName("Caravans"));
    if (!Panel)
    {
        return;
    }
    TArray<UCaravanBase*> Standing;
    if (const ALocationBase* Place = Location.Get(); IsValid(Place))
    {
        for (const TWeakObjectPtr<UCaravanBase>& Entry : Place->Caravans)
        {
            // A caravan with a path left to travel is on the road, so just those with an empty
            // path are listed. Entries whose caravan is gone are skipped.
            if (UCaravanBase* Each = Entry.Get(); IsValid(Each) && Each->Path.IsEmpty())
            {
                Standing.Add(Each);
            }
        }
    }
    CreateList(Panel, RowClass, Standing);
}
