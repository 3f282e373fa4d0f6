/*
 * Creates the event widget and forwards changes in the event manager and the game state to the
 * manager's own widget update. CreateEventWidget copies the references from the manager,
 * subscribes to both sources and asks for a first refresh. The handlers all end in
 * MarkDirtyForUpdate, which decides whether the manager has anything to update. NativeDestruct
 * takes the subscriptions back, since the manager and the state can outlive the widget.
 */
#include "Widgets/EventWidget.h"

#include "EENM_ActiveEvent.h"
#include "Events/Tessaron_EventManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/DetailWidgetFactory.h"

UEventWidget* UEventWidget::CreateEventWidget(AStrategyPlayerController* InController, TSoftClassPtr<UEventWidget> WidgetClass,
                                              ATessaron_EventManager* InManager)
{
    if (WidgetClass.IsNull() || !IsValid(InManager) || !IsValid(InController))
    {
        return nullptr;
    }
    UClass* Class = DetailWidgets::ResolveClass(WidgetClass, StaticClass());
    auto* Widget = Class ? Cast<UEventWidget>(DetailWidgets::MakeKept(InController, Class, StaticClass())) : nullptr;
    if (!Widget)
    {
        return nullptr;
    }
    InController->AddToHostWidget(Widget, 99);
    Widget->EventManager = InManager;
    Widget->StrategyPlayerController = InManager->StrategyPlayerController;
    Widget->GameState = InManager->GameState;
    Widget->GameInstance = InManager->GameInstance;
    // The manager may have no game state. The widget then works from the manager's events alone.
    if (ATessaron_GameState* State = Widget->GameState.Get())
    {
        State->OnMainMenuChanged.AddUniqueDynamic(Widget, &UEventWidget::OnMainMenuChanged);
        State->OnStateChanged.AddDynamic(Widget, &UEventWidget::MarkDirtyForUpdate);
    }
    InManager->OnActiveEventListChanged.AddDynamic(Widget, &UEventWidget::MarkDirtyForUpdate);
    InManager->OnActiveEventRemoved.AddDynamic(Widget, &UEventWidget::MarkDirtyForUpdate);
    InManager->OnNewActiveEvent.AddUniqueDynamic(Widget, &UEventWidget::OnNewActiveEvent);
    Widget->OnSetup();
    // The widget starts collapsed, and this has to come before the refresh below, or it would undo
    // whatever visibility that refresh sets.
    Widget->SetVisibility(ESlateVisibility::Collapsed);
    Widget->MarkDirtyForUpdate();
    return Widget;
}

void UEventWidget::MarkDirtyForUpdate()
{
    ATessaron_EventManager* Manager = EventManager.Get();
    if (!IsValid(Manager))
    {
        return;
    }
    const bool PlayerEvent =
        Manager->ActiveEvents.ContainsByPredicate([](const FEENM_ActiveEvent& Active) { return Active.IsPlayerEvent; });
    // The manager is called when it has a refresh pending or at least one active event belongs to
    // the player. With two active events, neither the player's, and no pending refresh, nothing
    // happens.
    if (Manager->WidgetRefreshPending || PlayerEvent)
    {
        Manager->UpdateWidget();
    }
}

void UEventWidget::OnMainMenuChanged(bool InMainMenu)
{
    // The delegate passes a bool that the refresh does not need; this handler exists to match its
    // signature, as OnNewActiveEvent does for an index.
    MarkDirtyForUpdate();
}

void UEventWidget::OnNewActiveEvent(int32 Index)
{
    MarkDirtyForUpdate();
}

void UEventWidget::OnSetup_Implementation() {}
void UEventWidget::OnUpdate_Implementation(bool BecameVisible) {}

bool UEventWidget::ShouldBeVisible_Implementation()
{
    // Without an override the widget raises no objection to being shown.
    return true;
}

void UEventWidget::NativeDestruct()
{
    if (ATessaron_EventManager* Manager = EventManager.Get(); IsValid(Manager))
    {
        // The list goes beyond the three manager events bound at creation. RemoveAll does nothing
        // on a delegate that holds no binding to this object, so the extra entries cost little.
        for (FMulticastScriptDelegate* Event :
             std::initializer_list<FMulticastScriptDelegate*>{&Manager->OnActiveEventListChanged, &Manager->OnActiveEventRemoved, &Manager->OnNewActiveEvent,
                                                              &Manager->OnActiveEventChoice, &Manager->OnActiveEventOutcomes, &Manager->OnChoiceHovered,
                                                              &Manager->OnChoiceUnhovered})
        {
            Event->RemoveAll(this);
        }
    }
    if (ATessaron_GameState* State = GameState.Get(); IsValid(State))
    {
        State->ClearAllEvents(this);
    }
    UUserWidget::NativeDestruct();
}
