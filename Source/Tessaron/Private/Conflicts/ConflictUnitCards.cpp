/*
 * Finds unit cards, switches the selected card and builds the widgets of a playground. A selection
 * change runs in a fixed order: the old menu closes, a new one may open, hover answers are
 * recorded, the selection moves, then cards and unit actors are told. The widgets are created for
 * the strategy controller, so without it no menu or playground widget appears.
 */
#include "Conflicts/ConflictResolutionState.h"

#include "Characters/UnitBase.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/PlaygroundUnit.h"
#include "Strategy/StrategyPlayerController.h"
#include "UObject/UObjectIterator.h"
#include "Widgets/PlaygroundWidgets.h"
#include "Widgets/UnitCardWidget.h"

UUnitCardWidget* AConflictResolutionState::GetUnitCard(UUnitBase* InUnit) const
{
    if (!InUnit)
    {
        return nullptr;
    }
    for (const UPlaygroundSlot* Slot : ReserveSlots)
    {
        // The card hangs on the reserve slot the unit owns, not on the slot it currently stands
        // in, so it is still found after the unit has moved to a playground.
        if (Slot && Slot->OwnerUnit.Get() == InUnit)
        {
            const APlaygroundSlotActor* Actor = Slot->SlotActor.Get();
            return Actor ? Actor->UnitCardWidget : nullptr;
        }
    }
    return nullptr;
}

void AConflictResolutionState::SetSelectedUnitCard(UUnitBase* InUnit)
{
    UUnitCardWidget* Card = GetUnitCard(InUnit);
    // Selecting the same card again does nothing. A unit without a card gives null, which clears
    // an existing selection.
    if (Card == SelectedUnitCard.Get())
    {
        return;
    }
    if (IsValid(MenuWidget))
    {
        MenuWidget->CloseWidget();
    }
    MenuWidget = nullptr;

    UUnitBase* Unit = Card ? Card->Unit.Get() : nullptr;
    const UPlaygroundSlot* Standing = Unit ? GetStandingSlot(Unit) : nullptr;
    AStrategyPlayerController* Controller = StrategyController.Get();
    // The menu is only for a unit standing in a playground slot; in reserve it gets a selection
    // but no menu.
    if (Standing && !Standing->IsReserve && Controller && !UnitMenuWidgetClass.IsNull())
    {
        UClass* Class = UnitMenuWidgetClass.LoadSynchronous();
        if (Class && Class->IsChildOf(UUnitCardWidget::StaticClass()))
        {
            MenuWidget = CreateWidget<UUnitCardWidget>(Controller, Class);
            if (MenuWidget)
            {
                MenuWidget->UpdateHovering = false;
                Controller->AddToMapHostWidget(MenuWidget, 10001);
                MenuWidget->SetupCard(Controller, Unit, 10000, Unit->PlaygroundActor.Get(), UnitMenuOffset);
            }
        }
    }

    // The hover answers before the change: only the cards whose answer moves are refreshed.
    TArray<TPair<UUnitCardWidget*, bool>> Before;
    // The iterator visits card objects from every world in the process, so cards of other worlds
    // must be filtered out. It runs after the menu is created so that the new menu card can be
    // included.
    for (TObjectIterator<UUnitCardWidget> It; It; ++It)
    {
        if (IsValid(*It) && It->GetWorld() == GetWorld())
        {
            Before.Emplace(*It, It->IsActorOrWidgetHovered());
        }
    }
    auto Mark = [](UUnitCardWidget* InCard, bool Selected)
    {
        UUnitBase* Shown = InCard ? InCard->Unit.Get() : nullptr;
        APlaygroundUnit* Actor = Shown ? Shown->PlaygroundActor.Get() : nullptr;
        // Actors already in the wanted state are skipped, so OnSelectedChanged fires only on a
        // real change.
        if (Actor && Actor->IsSelected != Selected)
        {
            Actor->IsSelected = Selected;
            Actor->OnSelectedChanged();
        }
    };
    // The old unit is unmarked and the new one marked before any card is refreshed, so the refresh
    // below sees the finished selection.
    Mark(SelectedUnitCard.Get(), false);
    SelectedUnitCard = Card;
    Mark(Card, true);
    for (const TPair<UUnitCardWidget*, bool>& Entry : Before)
    {
        Entry.Key->RefreshHover(Entry.Value);
        Entry.Key->OnSelectedChanged(Entry.Key == Card);
    }
    for (const TWeakObjectPtr<APlaygroundUnit>& Actor : UnitActors)
    {
        if (Actor.IsValid())
        {
            // Unit is null when the selection was cleared, and the actors receive that too.
            Actor->OnSelectChanged(Unit);
        }
    }
}

void AConflictResolutionState::CreatePlaygroundWidgets(UPlaygroundBase* InPlayground)
{
    AStrategyPlayerController* Controller = StrategyController.Get();
    AActor* Actor = InPlayground ? InPlayground->PlaygroundActor.Get() : nullptr;
    if (!Controller || !Actor)
    {
        return;
    }
    // Kinds and Slots are matched by index: main, title, status. An entry added to one needs its
    // partner in the other and a higher loop limit.
    const TPair<const TSoftClassPtr<UPlaygroundWidget>*, const FVector*> Kinds[] = {
        {&PlaygroundWidgetClass, &PlaygroundWidgetOffset}, {&PlaygroundTitleClass, &PlaygroundTitleOffset}, {&PlaygroundStatusClass, &PlaygroundStatusOffset}};
    UUserWidget** Slots[] = {&InPlayground->MainWidget, &InPlayground->TitleWidget, &InPlayground->StatusWidget};
    for (int32 Kind = 0; Kind < 3; ++Kind)
    {
        const TSoftClassPtr<UPlaygroundWidget>& WidgetClass = *Kinds[Kind].Key;
        UClass* Class = WidgetClass.IsNull() ? nullptr : WidgetClass.LoadSynchronous();
        if (!Class || !Class->IsChildOf(UPlaygroundWidget::StaticClass()))
        {
            // A class that is unset, fails to load or has the wrong base skips only its own
            // widget; that pointer keeps its earlier value and the other kinds are still made.
            continue;
        }
        auto* Widget = CreateWidget<UPlaygroundWidget>(Controller, Class);
        *Slots[Kind] = Widget;
        if (Widget)
        {
            Controller->AddToMapHostWidget(Widget, 0);
            Widget->SetupForPlayground(Controller, InPlayground, Actor, *Kinds[Kind].Value);
        }
    }
}
