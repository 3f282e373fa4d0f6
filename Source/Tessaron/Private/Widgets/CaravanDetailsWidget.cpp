/*
 * Shows caravans as detail widgets and refreshes the list lazily. Delegates from the game state,
 * the location and the caravans only raise ShouldUpdate, and the next tick calls the overridable
 * Update once. CreateList does the actual matching of widgets to caravans. Teardown removes the
 * widgets and then releases the list's bindings on the game state and location.
 */
#include "Widgets/CaravanDetailsWidget.h"

#include "Components/PanelWidget.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/DetailWidgetFactory.h"
#include "Widgets/TooltipWidget.h"

UCaravanDetailsWidget* UCaravanDetailsWidget::CreateCaravanDetailsWidget(UPanelWidget* Parent, TSoftClassPtr<UCaravanDetailsWidget> WidgetClass,
                                                                         UCaravanBase* InCaravan)
{
    if (!IsValid(Parent) || WidgetClass.IsNull() || !IsValid(InCaravan))
    {
        return nullptr;
    }
    // The controller is looked up through the parent panel, not through the caravan, so the panel
    // must belong to a world with a strategy controller.
    AStrategyPlayerController* Controller = DetailWidgets::FirstStrategyController(Parent);
    UClass* Class = Controller ? DetailWidgets::ResolveClass(WidgetClass, StaticClass()) : nullptr;
    auto* Widget = Class ? Cast<UCaravanDetailsWidget>(DetailWidgets::MakeKept(Controller, Class, StaticClass())) : nullptr;
    if (!Widget)
    {
        return nullptr;
    }
    Parent->AddChild(Widget);
    // Caravan, controller and game state are assigned before the hooks, because OnSetup and
    // OnUpdate may read them right away.
    Widget->Caravan = InCaravan;
    Widget->StrategyController = Controller;
    Widget->GameState = DetailWidgets::CampaignStateOf(Controller);
    Widget->OnSetup();
    Widget->OnUpdate();
    return Widget;
}

void UCaravanDetailsWidget::Update()
{
    OnUpdate();
}

void UCaravanDetailsWidget::OnSetup_Implementation() {}
void UCaravanDetailsWidget::OnUpdate_Implementation() {}

void UCaravanDetailsWidget::NativeDestruct()
{
    UWidgetWithTooltipBase::NativeDestruct();
    UTooltipWidget::ClearWidgetTooltip(this, NAME_None);
    // A caravan may be gone before its widget, so it is checked before its events are cleared.
    if (UCaravanBase* Live = Caravan.Get(); IsValid(Live))
    {
        Live->ClearAllEvents(this);
    }
}

// Keeps widgets whose caravan is still listed, removes the rest and creates the missing ones. It
// returns true when at least one widget is left, including one kept from an earlier call.
bool UCaravanDetailsList::CreateList(UPanelWidget* Parent, TSoftClassPtr<UCaravanDetailsWidget> WidgetClass, TArray<UCaravanBase*> InCaravans)
{
    if (!IsValid(Parent) || WidgetClass.IsNull())
    {
        return false;
    }
    // The valid GameState doubles as the sign that MarkUpdate is already bound. SetupPointers uses
    // the same test, so whichever runs first does the binding and the other skips it.
    if (!GameState.IsValid())
    {
        GameState = DetailWidgets::CampaignStateOf(static_cast<const UObject*>(this));
        if (ATessaron_GameState* State = GameState.Get())
        {
            State->OnStateChanged.AddDynamic(this, &UCaravanDetailsList::MarkUpdate);
        }
    }
    for (int32 Index = CaravanWidgets.Num() - 1; Index >= 0; --Index)
    {
        UCaravanDetailsWidget* Widget = CaravanWidgets[Index];
        if (IsValid(Widget) && Widget->Caravan.Get() && InCaravans.Contains(Widget->Caravan.Get()))
        {
            Widget->OnUpdate();
            continue;
        }
        if (IsValid(Widget))
        {
            Widget->RemoveFromParent();
        }
        // Swapping in the last widget is fine in a backward loop because that one has been
        // checked. It can change the array order, which nothing in this list depends on.
        CaravanWidgets.RemoveAtSwap(Index);
    }
    for (UCaravanBase* Caravan : InCaravans)
    {
        // Widgets added in this loop are searched as well, so a caravan listed twice gets one
        // widget and one StartedTravelling binding.
        const bool Shown = CaravanWidgets.ContainsByPredicate(
            [Caravan](const UCaravanDetailsWidget* Widget) { return IsValid(Widget) && Widget->Caravan.Get() == Caravan; });
        if (Shown)
        {
            continue;
        }
        if (UCaravanDetailsWidget* Widget = UCaravanDetailsWidget::CreateCaravanDetailsWidget(Parent, WidgetClass, Caravan))
        {
            Caravan->StartedTravelling.AddDynamic(this, &UCaravanDetailsList::OnStartedTravelling);
            CaravanWidgets.Add(Widget);
        }
    }
    return !CaravanWidgets.IsEmpty();
}

void UCaravanDetailsList::DestroyList()
{
    for (UCaravanDetailsWidget* Widget : CaravanWidgets)
    {
        if (!IsValid(Widget))
        {
            continue;
        }
        if (UCaravanBase* Caravan = Widget->Caravan.Get())
        {
            // Uses the list as the argument, while each widget clears its own events in
            // NativeDestruct.
            Caravan->ClearAllEvents(this);
        }
        Widget->RemoveFromParent();
    }
    CaravanWidgets.Empty();
}

void UCaravanDetailsList::MarkUpdate()
{
    // Setting a flag instead of updating at once merges bursts: three events before a tick lead to
    // one Update.
    ShouldUpdate = true;
}

void UCaravanDetailsList::OnStartedTravelling(UCaravanBase* Caravan)
{
    ShouldUpdate = true;
}

void UCaravanDetailsList::SetLocation(ALocationBase* InLocation)
{
    // An unchanged location returns early, which also prevents binding MarkUpdate twice to it.
    if (InLocation == Location.Get())
    {
        return;
    }
    if (ALocationBase* Previous = Location.Get(); IsValid(Previous))
    {
        Previous->UnbindCharacterEvents(this);
    }
    Location = InLocation;
    if (IsValid(InLocation))
    {
        InLocation->CharactersChanged.AddDynamic(this, &UCaravanDetailsList::MarkUpdate);
    }
    // Set even when the location becomes null, so the list also refreshes after losing its
    // location.
    ShouldUpdate = true;
}

void UCaravanDetailsList::SetupPointers()
{
    if (GameState.IsValid())
    {
        return;
    }
    GameState = DetailWidgets::CampaignStateOf(static_cast<const UObject*>(this));
    if (ATessaron_GameState* State = GameState.Get())
    {
        State->OnStateChanged.AddDynamic(this, &UCaravanDetailsList::MarkUpdate);
    }
}

void UCaravanDetailsList::Update_Implementation() {}

void UCaravanDetailsList::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    UUserWidget::NativeTick(MyGeometry, InDeltaTime);
    if (ShouldUpdate)
    {
        Update();
        // Cleared after Update, so a mark raised while Update runs does not cause another pass on
        // the next tick.
        ShouldUpdate = false;
    }
}

void UCaravanDetailsList::NativeDestruct()
{
    // The widgets go first, while their caravans can still be reached through them to clear the
    // list's events.
    DestroyList();
    if (ATessaron_GameState* State = GameState.Get(); IsValid(State))
    {
        State->ClearAllEvents(this);
    }
    if (ALocationBase* Live = Location.Get(); IsValid(Live))
    {
        Live->UnbindCharacterEvents(this);
    }
    UUserWidget::NativeDestruct();
}
