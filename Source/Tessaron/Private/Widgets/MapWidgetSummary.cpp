/*
 * Builds two lines of text on the state of the map: how many location and caravan widgets the
 * controller tracks and how many of them are shown, then how many map modes were gathered and
 * which is active. It only reads the widgets and appends to OutLines, so lines already there stay.
 */
#include "Widgets/MapWidgetSummary.h"

#include "GameInstance/Tessaron_AssetManager.h"
#include "InputController.h"
#include "Strategy/MapModeBase.h"
#include "Strategy/MapModeData.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/DetailWidgetFactory.h"
#include "Widgets/CaravanWidget.h"
#include "Widgets/LocationWidget.h"

namespace MapWidgetSummary
{
void GetLines(const AInputController& Controller, TArray<FString>& OutLines)
{
    int32 Locations = 0;
    int32 Caravans = 0;
    int32 Shown = 0;
    for (const TWeakObjectPtr<UBaseWidget>& Entry : Controller.Widgets)
    {
        // A weak entry whose widget is gone gives null and adds to none of the counts.
        const UBaseWidget* Widget = Entry.Get();
        const bool IsLocation = Widget && Widget->IsA<ULocationWidget>();
        const bool IsCaravan = Widget && Widget->IsA<UCaravanWidget>();
        Locations += IsLocation ? 1 : 0;
        Caravans += IsCaravan ? 1 : 0;
        // Uses the stored visibility result instead of running the test again. Three locations and
        // two caravans, with one of each visible, give 2 shown.
        Shown += (IsLocation || IsCaravan) && Widget->PreviousShouldBeVisible ? 1 : 0;
    }
    OutLines.Add(FString::Printf("map widgets: %d locations, %d caravans, %d shown", Locations, Caravans, Shown));

    TArray<TSoftObjectPtr<UMapModeData>> Listed;
    TArray<UMapModeData*> Loaded;
    UTessaron_AssetManager::GetAllMapModes(Listed);
    UMapModeData::SortMapModes(Listed, Loaded);
    const ATessaron_GameState* Campaign = DetailWidgets::CampaignStateOf(&Controller);
    const UMapModeData* Active = Campaign && IsValid(Campaign->MapMode) ? Campaign->MapMode->Data : nullptr;
    OutLines.Add(FString::Printf("map modes: %d, active %s", Loaded.Num(), Active ? *Active->GetName() : "none"));
}
} // namespace MapWidgetSummary
