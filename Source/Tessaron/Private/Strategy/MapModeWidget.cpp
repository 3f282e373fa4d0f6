/*
 * Creates and refreshes the panel that belongs to the active map mode. CreateMapModeWidget keeps
 * the current panel while its mode is unchanged; otherwise it empties the parent and builds a new
 * one from the mode's data. OnSetup runs once for a new panel, while OnUpdate runs then and on
 * each later refresh, after CurrentState has been fetched anew.
 */
#include "Strategy/MapModeWidget.h"

#include "Components/PanelWidget.h"
#include "Locations/LocationBase.h"
#include "Strategy/MapModeBase.h"
#include "Strategy/MapModeData.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Widgets/DetailWidgetFactory.h"

UMapModeWidget* UMapModeWidget::CreateMapModeWidget(UMapModeBase* InMapMode, UMapModeWidget* Current, UPanelWidget* InParent, AFiefdom* InFiefdom)
{
    if (!IsValid(InParent))
    {
        return Current;
    }
    // A panel whose mode is gone shows nothing any more: it is no panel of "no mode".
    if (IsValid(Current) && IsValid(InMapMode) && Current->MapMode.Get() == InMapMode)
    {
        Current->RefreshCurrentState();
        Current->OnUpdate();
        return Current;
    }
    // The parent is emptied before the checks below, so each null return from here on leaves it
    // without a panel.
    InParent->ClearChildren();
    if (!IsValid(InMapMode) || !IsValid(InMapMode->Data))
    {
        return nullptr;
    }
    // A valid fiefdom selects the fiefdom panel, otherwise the general info panel is used.
    const TSoftClassPtr<UMapModeWidget>& Soft = IsValid(InFiefdom) ? InMapMode->Data->FiefdomWidget : InMapMode->Data->InfoWidget;
    UClass* Class = DetailWidgets::ResolveClass(Soft, StaticClass());
    ATessaron_GameState* State = InMapMode->GameState.Get();
    AStrategyPlayerController* Controller = IsValid(State) ? State->StrategyPlayerController.Get() : nullptr;
    auto* Widget = Class && IsValid(Controller) ? Cast<UMapModeWidget>(Controller->CreateWidget(Class)) : nullptr;
    if (!IsValid(Widget))
    {
        return nullptr;
    }
    // Moves the widget under the parent as its outer; the null name lets the engine choose a
    // unique one.
    Widget->Rename(nullptr, InParent);
    InParent->AddChild(Widget);
    Widget->MapMode = InMapMode;
    Widget->Fiefdom = InFiefdom;
    Widget->GameState = State;
    Widget->PlayerController = Controller;
    // Needs GameState, which is assigned just above. OnSetup and OnUpdate follow last, so
    // overrides find all the fields filled in.
    Widget->RefreshCurrentState();
    Widget->OnSetup();
    Widget->OnUpdate();
    return Widget;
}

void UMapModeWidget::RefreshCurrentState()
{
    ATessaron_GameState* State = GameState.Get();
    CurrentState = IsValid(State) ? State->GetCurrentTessaronState(false) : nullptr;
}

void UMapModeWidget::Update()
{
    RefreshCurrentState();
    OnUpdate();
}

void UMapModeWidget::OnSetup_Implementation() {}
void UMapModeWidget::OnUpdate_Implementation() {}
