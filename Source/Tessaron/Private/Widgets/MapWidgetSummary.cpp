#include "Widgets/MapWidgetSummary.h"

#include "InputController.h"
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
        const UBaseWidget* Widget = Entry.Get();
        const bool IsLocation = Widget && Widget->IsA<ULocationWidget>();
        const bool IsCaravan = Widget && Widget->IsA<UCaravanWidget>();
        Locations += IsLocation ? 1 : 0;
        Caravans += IsCaravan ? 1 : 0;
        Shown += (IsLocation || IsCaravan) && Widget->PreviousShouldBeVisible ? 1 : 0;
    }
    OutLines.Add(FString::Printf("map widgets: %d locations, %d caravans, %d shown", Locations, Caravans, Shown));
}
} // namespace MapWidgetSummary
