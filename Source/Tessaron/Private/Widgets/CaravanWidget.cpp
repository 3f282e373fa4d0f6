/*
 * Puts a map widget on screen for one caravan and decides when it may be seen. The static factory
 * checks the visualizer, creates the widget through its controller, adds it to the map host at a
 * depth taken from the caravan, and then hands it to SetCaravanVisualizer. That call stores the
 * caravan and controller, which the visibility test and the teardown read later.
 */
#include "Widgets/CaravanWidget.h"

#include "Map/CaravanBase.h"
#include "Map/CaravanVisualizer.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Widgets/MapWidgetStates.h"
#include "Widgets/TooltipWidget.h"

UCaravanWidget* UCaravanWidget::CreateCaravanWidget(TSubclassOf<UCaravanWidget> WidgetClass, ACaravanVisualizer* Visualizer, FVector InOffset)
{
    if (!WidgetClass || !WidgetClass->IsChildOf(UCaravanWidget::StaticClass()) || !IsValid(Visualizer) ||
        !Visualizer->PlayerController.IsValid() || !Visualizer->Caravan.IsValid())
    {
        return nullptr;
    }
    AStrategyPlayerController* Controller = Visualizer->PlayerController.Get();
    UCaravanWidget* Widget = Cast<UCaravanWidget>(Controller->CreateWidget(WidgetClass.Get()));
    if (!Widget)
    {
        return nullptr;
    }
    Controller->AddToMapHostWidget(Widget, GetCaravanZOrder(*Visualizer->Caravan.Get()));
    Widget->SetCaravanVisualizer(Visualizer, InOffset);
    return Widget;
}

int32 UCaravanWidget::GetCaravanZOrder(const UCaravanBase& InCaravan)
{
    // The sum runs from 8 to 11: a player's army gets 8 + 2 + 1 = 11, another army 10, a player's
    // other caravan 9 and the rest 8, so being an army outweighs being the player's.
    return 8 + (InCaravan.CaravanType == ECaravanType::Army ? 2 : 0) + (InCaravan.IsPlayerCaravan() ? 1 : 0);
}

void UCaravanWidget::SetCaravanVisualizer(ACaravanVisualizer* Visualizer, FVector InOffset)
{
    CaravanVisualizer = Visualizer;
    Caravan = IsValid(Visualizer) ? Visualizer->Caravan.Get() : nullptr;
    StrategyController = IsValid(Visualizer) ? Visualizer->PlayerController.Get() : nullptr;
    SetupBaseWidget(StrategyController.Get(), Visualizer, InOffset);
}

bool UCaravanWidget::ShouldBeVisible_Implementation() const
{
    const UCaravanBase* Shown = Caravan.Get();
    const ATessaron_GameState* Campaign = nullptr;
    const ATessaron_StateBase* State = MapWidgetStates::StateShowingMapWidgets(StrategyController.Get(), Campaign);
    if (!IsValid(Shown) || !State)
    {
        return false;
    }
    // Campaign is filled in by the state lookup above, so it is read after the check on State has
    // passed.
    if (Campaign->IsInDefaultState() && Shown->ShouldBeVisibleInNodeWidget())
    {
        return false;
    }
    const UCaravanBase* Selected = State->CaravanBase.Get();
    if (!IsValid(Selected))
    {
        return true;
    }
    // With an army selected all armies stay visible; with any other kind selected, just that
    // caravan does.
    if (Selected->CaravanType == ECaravanType::Army)
    {
        return Shown->CaravanType == Selected->CaravanType;
    }
    return Shown == Selected;
}

void UCaravanWidget::NativeDestruct()
{
    Super::NativeDestruct();
    UTooltipWidget::ClearWidgetTooltip(this, NAME_None);
    if (AStrategyPlayerController* Controller = StrategyController.Get())
    {
        Controller->DestroyTooltip(TooltipID, true);
    }
    if (UCaravanBase* Shown = Caravan.Get())
    {
        Shown->ClearAllEvents(this);
    }
}
