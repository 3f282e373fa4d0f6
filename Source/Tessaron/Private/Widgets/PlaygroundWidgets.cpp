/*
 * Holds two widgets for playgrounds. UPlaygroundWidget follows a playground's events, either set
 * up with a family or anchored to an actor on the map; both ways share BindPlayground and finish
 * with a timer update of zero. USlotActionWidget is created for an action and a slot, and goes to
 * the controller's pool on destruction so that it can be used again.
 */
#include "Widgets/PlaygroundWidgets.h"

#include "Characters/UnitBase.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "InputController.h"
#include "Strategy/StrategyPlayerController.h"
#include "Widgets/TooltipWidget.h"
#include "World.h"

void UPlaygroundWidget::BindPlayground(UPlaygroundBase* InPlayground)
{
    // Stored even when null, which leaves the widget without a playground and without bindings.
    Playground = InPlayground;
    if (!IsValid(InPlayground))
    {
        return;
    }
    // Unique adds let the same playground be bound again without any handler running twice per
    // event.
    InPlayground->OnUnitAttackStarted.AddUniqueDynamic(this, &UPlaygroundWidget::OnUnitAttackStarted);
    InPlayground->OnUnitAttacked.AddUniqueDynamic(this, &UPlaygroundWidget::OnUnitAttacked);
    InPlayground->OnUnitKilled.AddUniqueDynamic(this, &UPlaygroundWidget::OnUnitKilled);
    InPlayground->OnPlaygroundFinished.AddUniqueDynamic(this, &UPlaygroundWidget::OnPlaygroundFinished);
    InPlayground->OnTimerChanged.AddUniqueDynamic(this, &UPlaygroundWidget::OnUpdateTimer);
}

void UPlaygroundWidget::Setup(UPlaygroundBase* InPlayground, UFamilyBase* InFamily)
{
    Family = InFamily;
    BindPlayground(InPlayground);
    OnSetup();
    // Gives the timer display a starting value, since OnTimerChanged fires only later; it follows
    // OnSetup so that the setup hook has already run.
    OnUpdateTimer(0.f);
}

void UPlaygroundWidget::SetupForPlayground(AStrategyPlayerController* InController, UPlaygroundBase* InPlayground, AActor* InActor, FVector InOffset)
{
    // This path has no family, so one left from an earlier Setup is dropped.
    Family.Reset();
    BindPlayground(InPlayground);
    if (IsValid(InPlayground))
    {
        // Only this path listens for unit changes, which lead to OnUpdate; a widget prepared
        // through Setup alone does not refresh on them.
        InPlayground->OnUnitsChanged.AddUniqueDynamic(this, &UPlaygroundWidget::OnUnitsChanged);
    }
    SetupBaseWidget(InController, InActor, InOffset);
    OnUpdateTimer(0.f);
}

void UPlaygroundWidget::OnUnitsChanged()
{
    OnUpdate();
}

void UPlaygroundWidget::OnUnitAttackStarted_Implementation(UUnitBase* Attacker, UUnitBase* Victim, float Time) {}
void UPlaygroundWidget::OnUnitAttacked_Implementation(UUnitBase* Attacker, UUnitBase* Victim) {}
void UPlaygroundWidget::OnUnitKilled_Implementation(UUnitBase* Attacker, UUnitBase* Victim) {}
void UPlaygroundWidget::OnPlaygroundFinished_Implementation() {}
void UPlaygroundWidget::OnUpdateTimer_Implementation(float Time) {}

void UPlaygroundWidget::NativeDestruct()
{
    UTooltipWidget::ClearWidgetTooltip(this, NAME_None);
    if (UPlaygroundBase* Shown = Playground.Get())
    {
        Shown->OnUnitAttackStarted.RemoveAll(this);
        Shown->OnUnitAttacked.RemoveAll(this);
        Shown->OnUnitKilled.RemoveAll(this);
        Shown->OnPlaygroundFinished.RemoveAll(this);
        Shown->OnTimerChanged.RemoveAll(this);
    }
    // Cleared after the handlers are removed, because the pointer is what leads to the
    // playground's events.
    Playground.Reset();
    UBaseWidget::NativeDestruct();
}

USlotActionWidget* USlotActionWidget::CreateSlotActionWidget(AInputController* InController, TSoftClassPtr<USlotActionWidget> WidgetClass, AActor* InActor,
                                                             UPlaygroundActionBase* InAction, UPlaygroundSlot* InSlot, FVector InOffset)
{
    if (WidgetClass.IsNull() || !IsValid(InActor) || !IsValid(InController))
    {
        return nullptr;
    }
    UClass* Class = WidgetClass.LoadSynchronous();
    if (!Class || !Class->IsChildOf(USlotActionWidget::StaticClass()))
    {
        return nullptr;
    }
    // The widget comes from the controller, not from a direct engine call, as the controller also
    // keeps the pool that NativeDestruct fills.
    auto* Widget = Cast<USlotActionWidget>(InController->CreateWidget(Class));
    if (!Widget)
    {
        return nullptr;
    }
    Widget->AddToViewport(0);
    // Every field is assigned anew on each creation, null included, so nothing from an earlier use
    // of a pooled widget remains. A null action is allowed and simply leaves the action data null.
    Widget->Action = InAction;
    Widget->ActionData = InAction ? InAction->ActionData : nullptr;
    Widget->PlaygroundSlot = InSlot;
    Widget->SetupBaseWidget(InController, InActor, InOffset);
    return Widget;
}

void USlotActionWidget::NativeDestruct()
{
    // Pooled: a later widget of the class reuses this one.
    const UWorld* World = GetWorld();
    // The pool belongs to the world's first player controller; without a world or such a
    // controller the widget is not pooled.
    if (auto* Controller = World ? Cast<AInputController>(World->GetFirstPlayerController()) : nullptr)
    {
        Controller->AddWidgetToPool(this);
    }
    UBaseWidget::NativeDestruct();
}
