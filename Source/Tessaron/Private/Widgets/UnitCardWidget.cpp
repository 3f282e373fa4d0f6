/*
 * A unit's card for the conflict screen: it follows the unit's state, reacts to hovering and turns
 * a click into a press on the unit's actor. SetupCustom or SetupCard stores the unit, and BindUnit
 * finds the conflict and ties the unit's change events to Update. Hover comes from the actor and
 * from the card, but the conflict's selected card overrides both. Code that changes a hover flag
 * therefore takes the combined answer first, changes the flag, and lets RefreshHover act only if
 * the answer differs.
 */
#include "Widgets/UnitCardWidget.h"

#include "Blueprint/WidgetLayoutLibrary.h"
#include "Characters/UnitBase.h"
#include "Components/CanvasPanel.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundUnit.h"
#include "InputController.h"
#include "InputCoreTypes.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
AConflictResolutionState* ConflictOf(const UUnitBase* InUnit)
{
    // Each step passes null on, so a missing unit, game state or conflict all end as null.
    const ATessaron_GameState* State = InUnit ? InUnit->GetTessaronGameState() : nullptr;
    auto* Conflict = State ? Cast<AConflictResolutionState>(State->GetState(TSoftClassPtr<AStateBase>(AConflictResolutionState::StaticClass()))) : nullptr;
    return IsValid(Conflict) ? Conflict : nullptr;
}
} // namespace

void UUnitCardWidget::BindUnit(bool WithModifiers)
{
    UUnitBase* Shown = Unit.Get();
    // Assigned before the null test, so a card given no unit also lets go of its earlier conflict.
    ConflictResolution = ConflictOf(Shown);
    if (!Shown)
    {
        return;
    }
    // AddUniqueDynamic keeps a repeated set-up with the same unit from calling DoUpdate twice per
    // change.
    Shown->PlaygroundStateChanged.AddUniqueDynamic(this, &UUnitCardWidget::DoUpdate);
    Shown->PlaygroundHealthChanged.AddUniqueDynamic(this, &UUnitCardWidget::DoUpdate);
    Shown->PlaygroundMoraleChanged.AddUniqueDynamic(this, &UUnitCardWidget::DoUpdate);
    if (WithModifiers)
    {
        Shown->PlaygroundModifiersChanged.AddUniqueDynamic(this, &UUnitCardWidget::DoUpdate);
    }
}

void UUnitCardWidget::SetupCustom(UUnitBase* InUnit, bool InUseSocial)
{
    Unit = InUnit;
    // With -1 the resting Z order in RefreshHover comes out as 0, below indexed cards.
    Index = -1;
    UseSocialStamina = InUseSocial;
    if (!IsValid(InUnit))
    {
        return;
    }
    BindUnit(true);
    OnSetup();
    OnUpdate();
}

void UUnitCardWidget::SetupCard(AStrategyPlayerController* InController, UUnitBase* InUnit, int32 InIndex, AActor* InActor, FVector InOffset)
{
    Unit = InUnit;
    Index = InIndex;
    UseSocialStamina = InUnit && InUnit->UseSocialStamina;
    BindUnit(false);
    // Unit, Index and the conflict are filled in before the base set-up runs, so it can already
    // rely on them.
    SetupBaseWidget(InController, InActor, InOffset);
    // A card may stand at the screen's edge with its slot.
    ClampToScreen = false;
}

void UUnitCardWidget::DoUpdate(UUnitBase* InUnit)
{
    // The unit sent with the event is ignored; Update reads the card's own Unit.
    Update();
}

bool UUnitCardWidget::CanPressActor() const
{
    const UUnitBase* Shown = Unit.Get();
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    // Both pools must be above zero, whichever one the unit's conflict uses.
    return Shown && Shown->PlaygroundActor.IsValid() && Conflict && (Conflict->IsInPlayerSetupState() || Conflict->IsInConflictState()) &&
           Shown->Health > 0.f && Shown->SocialStamina > 0.f;
}

bool UUnitCardWidget::Click()
{
    if (!CanPressActor())
    {
        return false;
    }
    // CanPressActor has just proved the conflict, the unit and its actor present, so none is
    // tested again.
    ConflictResolution->PressUnitActor(Unit->PlaygroundActor.Get());
    return true;
}

bool UUnitCardWidget::IsActorOrWidgetHovered() const
{
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    if (!Conflict)
    {
        return false;
    }
    // While some card is selected, only that card counts as hovered: with A selected and the
    // pointer over B, A answers true and B false.
    if (Conflict->SelectedUnitCard.IsValid())
    {
        return Conflict->SelectedUnitCard.Get() == this;
    }
    return IsActorHovered || IsWidgetHovered;
}

bool UUnitCardWidget::IsUnitSelected() const
{
    return ConflictResolution.IsValid() && ConflictResolution->SelectedUnitCard.Get() == this;
}

void UUnitCardWidget::RefreshHover(bool PreviousAnswer)
{
    const bool Hovered = IsActorOrWidgetHovered();
    // PreviousAnswer must be taken before the flag changes, or the two are equal and nothing
    // happens. A card without a live Actor also stops here.
    if (Hovered == PreviousAnswer || !Actor.IsValid())
    {
        return;
    }
    if (auto* CanvasSlot = Cast<UCanvasPanelSlot>(Slot))
    {
        // A hovered card rises to 1000 above its neighbours, then falls back to its place: index 0
        // rests at 1, index 4 at 5.
        CanvasSlot->SetZOrder(Hovered ? 1000 : Index + 1);
    }
    OnHoveredChanged(Hovered);
    if (UpdateHovering && Unit.IsValid() && Unit->PlaygroundActor.IsValid())
    {
        Unit->PlaygroundActor->OnHoverChanged(Hovered);
    }
    Update();
}

void UUnitCardWidget::SetActorHovered(bool Hovered)
{
    const bool Before = IsActorOrWidgetHovered();
    IsActorHovered = Hovered;
    RefreshHover(Before);
}

void UUnitCardWidget::CloseWidget_Implementation() {}
void UUnitCardWidget::OnDeath_Implementation(APlaygroundUnit* Attacker) {}
void UUnitCardWidget::OnHoveredChanged_Implementation(bool IsHovered) {}
void UUnitCardWidget::OnSelectedChanged_Implementation(bool IsSelected) {}

void UUnitCardWidget::Update()
{
    UBaseWidget::Update();
    const UUnitBase* Shown = Unit.Get();
    bool Enabled = Shown && Shown->Health > 0.f && Shown->SocialStamina > 0.f;
    if (Enabled && Shown->IsPanicked())
    {
        // A panicked unit stays usable until its morale is low enough. With social stamina, morale
        // 0 already disables the card; otherwise -24 leaves it enabled and -25 disables it. The
        // Panicking state disables it at either value.
        const int32 Threshold = Shown->UseSocialStamina ? 0 : -25;
        Enabled = !(Shown->Morale <= Threshold || Shown->UnitState == EUnitState::Panicking);
    }
    if (UWidget* Root = GetRootWidget())
    {
        // Only the root inside the card is disabled, not the card itself, so the GetIsEnabled test
        // in NativeOnMouseButtonDown does not depend on this.
        Root->SetIsEnabled(Enabled);
    }
}

void UUnitCardWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    UBaseWidget::NativeTick(MyGeometry, InDeltaTime);
    const bool Before = IsActorOrWidgetHovered();
    if (AInputController* Controller = InputController.Get())
    {
        float X = 0.f, Y = 0.f;
        // Without a mouse position IsCardHovered keeps its last value.
        if (UWidgetLayoutLibrary::GetMousePosition(Controller, X, Y))
        {
            FVector2D Corner, Unused;
            USlateBlueprintLibrary::AbsoluteToViewport(this, GetCachedGeometry().GetAbsolutePosition(), Corner, Unused);
            // The desired size is in unscaled units while mouse and corner are in pixels, hence
            // the scale: a card 200 wide at scale 1.5 covers 300 pixels, so with its corner at 100
            // it reaches to 400, edges included.
            const FVector2D Size = GetDesiredSize() * UWidgetLayoutLibrary::GetViewportScale(this);
            IsCardHovered = X >= Corner.X && Y >= Corner.Y && X <= Corner.X + Size.X && Y <= Corner.Y + Size.Y;
        }
    }
    RefreshHover(Before);
}

FReply UUnitCardWidget::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    if (!GetIsEnabled() || !InMouseEvent.IsMouseButtonDown(EKeys::LeftMouseButton))
    {
        return UBaseWidget::NativeOnMouseButtonDown(InGeometry, InMouseEvent);
    }
    // A dead unit's card still selects its unit; only the drag needs the unit standing.
    UUnitBase* Shown = Unit.Get();
    if (Shown && Shown->IsPlayerCharacter())
    {
        if (AConflictResolutionState* Conflict = ConflictResolution.Get())
        {
            Conflict->SetSelectedUnitCard(Shown);
        }
        // Click makes its own CanPressActor test, so a unit at zero health is selected above but
        // not pressed.
        Click();
    }
    // Handled is returned for other units' cards as well, so the click does not pass on to what
    // lies behind.
    return FReply::Handled();
}

void UUnitCardWidget::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    UBaseWidget::NativeOnMouseEnter(InGeometry, InMouseEvent);
    const bool Before = IsActorOrWidgetHovered();
    // The pointer lights up only cards of player characters; for others the flag stays false.
    IsWidgetHovered = Unit.IsValid() && Unit->IsPlayerCharacter();
    RefreshHover(Before);
}

void UUnitCardWidget::NativeOnMouseLeave(const FPointerEvent& InMouseEvent)
{
    UBaseWidget::NativeOnMouseLeave(InMouseEvent);
    const bool Before = IsActorOrWidgetHovered();
    IsWidgetHovered = false;
    RefreshHover(Before);
}

void UUnitCardWidget::NativeDestruct()
{
    UBaseWidget::NativeDestruct();
    if (UUnitBase* Shown = Unit.Get())
    {
        // The unit can outlive its card, so its events must let go of the card here.
        Shown->ClearAllEvents(this);
    }
}
