/*
 * Keeps a panel's unit detail widgets in step with an array of unit data. CreateList keeps the
 * widgets whose unit is still listed, removes the others and has CreateUnitDetailsWidget build the
 * missing ones. Each widget also listens to the campaign's game state and refreshes itself when
 * that changes. UnitWidgets is the list's record of what it shows, and NativeDestruct empties it
 * through DestroyList.
 */
#include "Widgets/UnitDetailsList.h"

#include "Characters/MilitaryUnitData.h"
#include "Characters/UnitBase.h"
#include "Components/PanelWidget.h"
#include "DetailWidgetFactory.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

UUnitDetailsWidget* UUnitDetailsWidget::CreateUnitDetailsWidget(UPanelWidget* Parent, TSoftClassPtr<UUnitDetailsWidget> WidgetClass,
                                                                UMilitaryUnitData* InUnit)
{
    if (!IsValid(Parent) || WidgetClass.IsNull() || !IsValid(InUnit))
    {
        return nullptr;
    }
    AStrategyPlayerController* Controller = DetailWidgets::FirstStrategyController(Parent);
    UClass* Class = Controller ? DetailWidgets::ResolveClass(WidgetClass, UUnitDetailsWidget::StaticClass()) : nullptr;
    auto* Widget = Class ? Cast<UUnitDetailsWidget>(CreateWidget(Controller, Class)) : nullptr;
    if (!Widget)
    {
        return nullptr;
    }
    // Adding to a panel already on screen can construct the widget at once, before UnitData is
    // set; work that needs the unit belongs in OnSetup.
    Parent->AddChild(Widget);
    Widget->UnitData = InUnit;
    Widget->StrategyController = Controller;
    Widget->GameState = DetailWidgets::CampaignStateOf(Controller);
    // Without a game state the widget is still made, but refreshes only when its list asks.
    if (ATessaron_GameState* State = Widget->GameState.Get())
    {
        State->OnStateChanged.AddUniqueDynamic(Widget, &UUnitDetailsWidget::Update);
    }
    Widget->OnSetup();
    Widget->OnUpdate();
    // Under a mirrored parent the widget is flipped once more so that it reads the right way
    // round: -1 times -1 gives 1. Coming last, this replaces a render scale set in OnSetup or
    // OnUpdate.
    Widget->SetRenderScale(FVector2D(DetailWidgets::HorizontalScaleUpwards(Parent) < 0.f ? -1.f : 1.f, 1.f));
    return Widget;
}

void UUnitDetailsWidget::Update()
{
    OnUpdate();
}

void UUnitDetailsWidget::OnSetup_Implementation() {}
void UUnitDetailsWidget::OnUpdate_Implementation() {}

void UUnitDetailsWidget::NativeDestruct()
{
    // The base's step closes the widget's tooltip too.
    UWidgetWithTooltipBase::NativeDestruct();
    if (UUnitBase* Attached = Unit.Get())
    {
        Attached->ClearAllEvents(this);
    }
    if (ATessaron_GameState* State = GameState.Get())
    {
        State->ClearAllEvents(this);
    }
}

bool UUnitDetailsList::CreateList(UPanelWidget* Parent, TSoftClassPtr<UUnitDetailsWidget> WidgetClass, const TArray<UMilitaryUnitData*>& InUnit)
{
    // A bad parent or class leaves the present list as it was.
    if (!IsValid(Parent) || WidgetClass.IsNull())
    {
        return false;
    }
    // Backwards, since RemoveAt moves the later entries down.
    for (int32 Index = UnitWidgets.Num() - 1; Index >= 0; --Index)
    {
        UUnitDetailsWidget* Widget = UnitWidgets[Index];
        if (IsValid(Widget) && InUnit.Contains(Widget->UnitData.Get()))
        {
            Widget->OnUpdate();
            continue;
        }
        if (IsValid(Widget))
        {
            Widget->RemoveFromParent();
        }
        UnitWidgets.RemoveAt(Index);
    }
    for (UMilitaryUnitData* Unit : InUnit)
    {
        // Invalid widgets were dropped above, so each one can be read here. The test also catches
        // a unit listed twice, because its first widget is already in UnitWidgets.
        const bool Shown = UnitWidgets.ContainsByPredicate([Unit](const UUnitDetailsWidget* Widget) { return Widget->UnitData.Get() == Unit; });
        if (Shown)
        {
            continue;
        }
        if (UUnitDetailsWidget* Widget = UUnitDetailsWidget::CreateUnitDetailsWidget(Parent, WidgetClass, Unit))
        {
            // New widgets go after the kept ones, so the order may differ from InUnit: going from
            // A, B to C, B shows B, then C.
            UnitWidgets.Add(Widget);
        }
    }
    // Widgets kept from an earlier call count too, so true does not mean that something was added.
    return !UnitWidgets.IsEmpty();
}

void UUnitDetailsList::DestroyList()
{
    for (UUnitDetailsWidget* Widget : UnitWidgets)
    {
        if (IsValid(Widget))
        {
            Widget->RemoveFromParent();
        }
    }
    UnitWidgets.Empty();
}

void UUnitDetailsList::UpdateList()
{
    for (UUnitDetailsWidget* Widget : UnitWidgets)
    {
        if (IsValid(Widget))
        {
            Widget->OnUpdate();
        }
    }
}

void UUnitDetailsList::NativeDestruct()
{
    // The children are removed before the base class ends this widget.
    DestroyList();
    UUserWidget::NativeDestruct();
}
