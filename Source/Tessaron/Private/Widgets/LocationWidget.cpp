/*
 * Creates and runs a map widget for one location. CreateLocationWidget checks its inputs, resolves
 * the class, makes the widget and hands it to the controller's map host before SetupLocationWidget
 * stores the location, controller and campaign state and anchors it. From then on a day change can
 * trigger Update, and ShouldBeVisible decides from the current screen, zoom and selected caravan
 * whether to show it. NativeDestruct undoes the event bindings through the same stored pointers.
 */
#include "Widgets/LocationWidget.h"

#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Strategy/StrategyPawn.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Widgets/MapWidgetStates.h"
#include "Widgets/TooltipWidget.h"

ULocationWidget::ULocationWidget()
{
    FadeScreenBounds = FMargin(150.f, 20.f, 150.f, 20.f);
}

ULocationWidget* ULocationWidget::CreateLocationWidget(TSoftClassPtr<ULocationWidget> WidgetClass, ALocationBase* InLocation, FVector InOffset,
                                                       AActor* AnchorActor)
{
    if (WidgetClass.IsNull() || !IsValid(InLocation) || InLocation->IsActorBeingDestroyed())
    {
        return nullptr;
    }
    AStrategyPlayerController* Controller = Cast<AStrategyPlayerController>(InLocation->StrategyController.Get());
    if (!IsValid(Controller))
    {
        return nullptr;
    }
    // A class already in memory is used at once; only otherwise does the blocking load run.
    UClass* Class = WidgetClass.Get();
    if (!Class)
    {
        Class = WidgetClass.LoadSynchronous();
    }
    if (!Class || !Class->IsChildOf(ULocationWidget::StaticClass()))
    {
        return nullptr;
    }
    ULocationWidget* Widget = CreateWidget<ULocationWidget>(Controller, Class);
    if (!Widget)
    {
        return nullptr;
    }
    Controller->CurrentlyCreatedObjects.Add(Widget);
    Controller->AddToMapHostWidget(Widget, Widget->ZOrder);
    Widget->SetupLocationWidget(InLocation, InOffset, AnchorActor);
    return Widget;
}

void ULocationWidget::SetupLocationWidget(ALocationBase* InLocation, FVector InOffset, AActor* AnchorActor)
{
    Location = InLocation;
    StrategyController = IsValid(InLocation) ? Cast<AStrategyPlayerController>(InLocation->StrategyController.Get()) : nullptr;
    GameState = IsValid(InLocation) ? InLocation->Tessaron_GameState.Get() : nullptr;
    // UpdateOnDayChange is read only here, so changing it after setup neither adds nor removes the
    // binding. The unique add keeps a repeated setup from calling Update twice per day change.
    if (ATessaron_GameState* Campaign = GameState.Get(); UpdateOnDayChange && Campaign)
    {
        Campaign->OnDayChanged.AddUniqueDynamic(this, &ULocationWidget::OnDayChanged);
    }
    // A missing or dying anchor falls back to the location itself, so the widget still has a place
    // on the map.
    AActor* Anchor = IsValid(AnchorActor) && !AnchorActor->IsActorBeingDestroyed() ? AnchorActor : InLocation;
    SetupBaseWidget(StrategyController.Get(), Anchor, InOffset);
}

void ULocationWidget::OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    Update();
}

void ULocationWidget::SetZOrder(int32 NewIndex)
{
    ZOrder = NewIndex;
    // The slot is not touched here; it is passed along with the new order for listeners of
    // ZOrderChanged to act on.
    ZOrderChanged.Broadcast(ZOrder, MapHostPanelSlot);
}

void ULocationWidget::OnFamilyChanged_Implementation() {}
void ULocationWidget::OnLocationMenuOpened_Implementation(ALocationBase* InLocation) {}

bool ULocationWidget::ShouldBeVisible_Implementation() const
{
    const AStrategyPlayerController* Controller = StrategyController.Get();
    const ATessaron_GameState* Campaign = nullptr;
    const ATessaron_StateBase* State = MapWidgetStates::StateShowingMapWidgets(Controller, Campaign);
    // Without a pawn there is no zoom step to compare with.
    const AStrategyPawn* Pawn = State ? Controller->StrategyPawn.Get() : nullptr;
    // The bound is exclusive: with ZoomLevelToShow at 3, level 2 passes and level 3 hides the
    // widget. Controller needs no check of its own, since a non-null State is returned only for a
    // valid one.
    if (!IsValid(Pawn) || Pawn->PreviousZoomLevel >= ZoomLevelToShow)
    {
        return false;
    }
    const UCaravanBase* Selected = State->CaravanBase.Get();
    if (!IsValid(Selected))
    {
        return true;
    }
    // Only a node already in memory: a visibility test never loads.
    const ANodeBase* Node = Selected->CurrentNode.Get();
    // Hides the widget only while the selected caravan's current node is this very location.
    return !Node || Node != Location.Get();
}

void ULocationWidget::NativeDestruct()
{
    UTooltipWidget::ClearWidgetTooltip(this, NAME_None);
    if (ALocationBase* Shown = Location.Get())
    {
        Shown->ANodeBase::UnbindCharacterEvents(this);
    }
    if (ATessaron_GameState* Campaign = GameState.Get())
    {
        Campaign->ClearAllEvents(this);
    }
    Super::NativeDestruct();
}
