/*
 * Ties a widget to one unit and turns that unit's health, morale and modifier events into
 * overridable display hooks. BindAndShow subscribes and at once calls the same hooks, so the first
 * display and later updates share one path. It runs both on construction and when ChangeUnit swaps
 * the unit, while destruction unsubscribes and hands the widget to the input controller's pool.
 * Static helpers find a visible widget for a unit and centre one widget over another on a canvas.
 */
#include "Widgets/UnitWidget.h"

#include "Characters/UnitBase.h"
#include "Components/CanvasPanel.h"
#include "Conflicts/ConflictResolutionState.h"
#include "InputController.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/UObjectIterator.h"
#include "Widgets/TooltipWidget.h"
#include "World.h"

void UUnitWidget::BindAndShow()
{
    UUnitBase* Shown = Unit.Get();
    if (!IsValid(Shown))
    {
        return;
    }
    // AddUniqueDynamic matters because this can run twice for one unit: ChangeUnit before
    // construction, then NativeConstruct. A plain add would assert or call the hook twice.
    Shown->PlaygroundHealthChanged.AddUniqueDynamic(this, &UUnitWidget::OnHealthChanged);
    Shown->PlaygroundMoraleChanged.AddUniqueDynamic(this, &UUnitWidget::OnMoraleChanged);
    Shown->PlaygroundModifiersChanged.AddUniqueDynamic(this, &UUnitWidget::OnModifiersChanged);
    OnHealthChanged(Shown);
    OnMoraleChanged(Shown);
    OnModifiersChanged(Shown);
}

void UUnitWidget::ChangeUnit(UUnitBase* InUnit)
{
    if (InUnit == Unit.Get())
    {
        return;
    }
    SetupStrategyController();
    if (UUnitBase* Old = Unit.Get())
    {
        Old->ClearAllEvents(this);
    }
    Unit = InUnit;
    BindAndShow();
    // Fires even when the new unit is null, a case where BindAndShow returns without calling a
    // hook, so overrides must cope with having no unit.
    OnUnitChanged();
}

AConflictResolutionState* UUnitWidget::GetConflictResolution() const
{
    const UUnitBase* Shown = Unit.Get();
    const ATessaron_GameState* State = Shown ? Shown->GetTessaronGameState() : nullptr;
    auto* Conflict = State ? Cast<AConflictResolutionState>(State->GetState(TSoftClassPtr<AStateBase>(AConflictResolutionState::StaticClass()))) : nullptr;
    return IsValid(Conflict) ? Conflict : nullptr;
}

UUnitWidget* UUnitWidget::GetWidgetForUnit(UUnitBase* InUnit, TSubclassOf<UUnitWidget> WidgetClass)
{
    if (!IsValid(InUnit))
    {
        return nullptr;
    }
    for (TObjectIterator<UUnitWidget> It; It; ++It)
    {
        // The class must match exactly, so a widget of a derived class is passed over. The
        // iterator walks the loaded objects of this type, not one parent's children.
        if (IsValid(*It) && It->GetClass() == WidgetClass.Get() && It->Unit.Get() == InUnit && It->IsVisible())
        {
            return *It;
        }
    }
    return nullptr;
}

UCanvasPanelSlot* UUnitWidget::AddWidgetToCanvasPanel(UWidget* Widget, UWidget* MatchingPosition, UCanvasPanel* Canvas, int32 ZOrder)
{
    if (!IsValid(Widget) || !IsValid(MatchingPosition) || !IsValid(Canvas))
    {
        return nullptr;
    }
    UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Widget);
    if (!Slot)
    {
        return nullptr;
    }
    const FGeometry& Matching = MatchingPosition->GetCachedGeometry();
    // Goes from the target's local space to the shared outer space, then back into the canvas's
    // own, so differing parents and scales cancel out. A 100 by 40 target starts from its local
    // centre (50, 20).
    const FVector2D Centre = Matching.GetAccumulatedRenderTransform().TransformPoint(Matching.GetLocalSize() * 0.5f);
    const FVector2D Local = Canvas->GetTickSpaceGeometry().GetAccumulatedRenderTransform().Inverse().TransformPoint(Centre);
    // Makes the position name the widget's centre, not its top left corner. Auto-sized to 60 by 20
    // at (200, 100), it spans 170 to 230 across and 90 to 110 down.
    Slot->SetAlignment(FVector2D(0.5f, 0.5f));
    Slot->SetPosition(Local);
    Slot->SetAutoSize(true);
    Slot->SetZOrder(ZOrder);
    return Slot;
}

void UUnitWidget::OnHealthChanged_Implementation(UUnitBase* InUnit) {}
void UUnitWidget::OnMoraleChanged_Implementation(UUnitBase* InUnit) {}
void UUnitWidget::OnModifiersChanged_Implementation(UUnitBase* InUnit) {}
void UUnitWidget::OnUnitChanged_Implementation() {}

void UUnitWidget::NativeConstruct()
{
    BindAndShow();
    SetupStrategyController();
    UWidgetWithTooltipBase::NativeConstruct();
}

void UUnitWidget::NativeDestruct()
{
    UTooltipWidget::ClearWidgetTooltip(this, NAME_None);
    if (UUnitBase* Shown = Unit.Get())
    {
        // Unit itself is kept, so a later NativeConstruct can bind to it again.
        Shown->ClearAllEvents(this);
    }
    const UWorld* World = GetWorld();
    if (auto* Controller = World ? Cast<AInputController>(World->GetFirstPlayerController()) : nullptr)
    {
        Controller->AddWidgetToPool(this);
    }
    // The tooltip goes last, after the base's own clean-up.
    UWidgetWithTooltipBase::NativeDestruct();
}
