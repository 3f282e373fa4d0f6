/*
 * Supports strategy-state widgets with typed pointers to their surroundings, event hooks for
 * subclasses to fill in, and helpers that place widgets on screen. SetupWidget fills the pointers
 * and then hands over to the parent class. AddWidgetToActorPosition consults IsShownInTree first,
 * so nothing is added to a canvas that is collapsed, hidden or on an inactive switcher page. It
 * and GetWidgetPosition read cached geometry, which is meaningful only after a layout pass.
 */
#include "Strategy/Tessaron_StateWidget.h"

#include "Blueprint/WidgetLayoutLibrary.h"
#include "Components/WidgetSwitcher.h"
#include "PlayerController.h"
#include "StateBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "VerdanholmStates_PlayerController.h"
#include "World.h"

// These empty bodies run when no Blueprint or subclass overrides the hook, so an override has no
// base behaviour to preserve.
void UTessaron_StateWidget::OnBuildingChanged_Implementation() {}
void UTessaron_StateWidget::OnCharacterChanged_Implementation(bool ForceUpdate) {}
void UTessaron_StateWidget::OnOtherCharacterChanged_Implementation() {}
void UTessaron_StateWidget::OnThirdCharacterChanged_Implementation() {}
void UTessaron_StateWidget::OnResourceChanged_Implementation() {}
void UTessaron_StateWidget::OnLocationChanged_Implementation() {}
void UTessaron_StateWidget::OnDelegationChanged_Implementation() {}
void UTessaron_StateWidget::OnObjectiveChanged_Implementation() {}
void UTessaron_StateWidget::OnCaravanChanged_Implementation() {}
void UTessaron_StateWidget::OnStartAssigningUnits_Implementation() {}
void UTessaron_StateWidget::OnConflictSetup_Implementation() {}
void UTessaron_StateWidget::OnConflictStarted_Implementation() {}
void UTessaron_StateWidget::OnConflictVictory_Implementation() {}
void UTessaron_StateWidget::OnConflictGameOver_Implementation() {}
void UTessaron_StateWidget::OnSpacePressed_Implementation() {}
void UTessaron_StateWidget::OnConfirmPressed_Implementation() {}
bool UTessaron_StateWidget::CanSkipTutorial_Implementation() { return true; }
bool UTessaron_StateWidget::UseCustomConfirm_Implementation() { return false; }

void UTessaron_StateWidget::SetupWidget(AStateBase* State, AVerdanholmStates_PlayerController* Controller, int32 InDepth)
{
    // A controller, game state or state of another class leaves null here, so users of these
    // pointers must check them. They are set before the parent setup so that anything it triggers
    // on this widget already finds them.
    StrategyController = Cast<AStrategyPlayerController>(Controller);
    CastrelGameState = Controller ? Cast<ATessaron_GameState>(Controller->GameState.Get()) : nullptr;
    CastrelState = Cast<ATessaron_StateBase>(State);
    Super::SetupWidget(State, Controller, InDepth);
}

// Climbs through panel parents and, at the root of a user widget's tree, jumps to that user
// widget, so nesting does not end the check early. Child is the widget just left, which lets a
// switcher be asked whether the walk came from its active page: coming from page 1 while page 0 is
// active gives false. A null widget gives true.
bool UTessaron_StateWidget::IsShownInTree(const UWidget* Widget)
{
    const UWidget* Child = nullptr;
    while (Widget)
    {
        const ESlateVisibility Shown = Widget->GetVisibility();
        if (Shown == ESlateVisibility::Collapsed || Shown == ESlateVisibility::Hidden)
        {
            return false;
        }
        if (const auto* Switcher = Cast<UWidgetSwitcher>(Widget); Switcher && Child && Switcher->GetActiveWidget() != Child)
        {
            return false;
        }
        Child = Widget;
        if (UPanelWidget* Parent = Widget->GetParent())
        {
            Widget = Parent;
            continue;
        }
        const UUserWidget* Owner = Widget->GetOwningUserWidget();
        Widget = Owner && Owner != Widget && Owner->GetRootWidget() == Widget ? Owner : nullptr;
    }
    return true;
}

bool UTessaron_StateWidget::AddWidgetToActorPosition(UUserWidget* InWidget, UCanvasPanel* InCanvas, USceneComponent* InPosition, int32 ZOrder,
                                                     FVector2D Alignment)
{
    const UWorld* World = GetWorld();
    const APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
    if (!IsValid(InWidget) || !IsValid(InCanvas) || !IsValid(InPosition) || !Player || !IsShownInTree(InCanvas))
    {
        return false;
    }
    FVector2D Screen;
    // Projection fails for a point behind the camera. Leaving here, before AddChildToCanvas, keeps
    // the widget out of the canvas.
    if (!Player->ProjectWorldLocationToScreen(InPosition->GetComponentLocation(), Screen, false))
    {
        return false;
    }
    UCanvasPanelSlot* Slot = InCanvas->AddChildToCanvas(InWidget);
    if (!Slot)
    {
        return false;
    }
    // Alignment is the fraction of the widget that sits on the point: (0.5, 1) puts its bottom
    // centre there.
    Slot->SetAlignment(Alignment);
    Slot->SetPosition(InCanvas->GetCachedGeometry().AbsoluteToLocal(Screen));
    Slot->SetAutoSize(true);
    Slot->SetZOrder(ZOrder);
    return true;
}

void UTessaron_StateWidget::GetWidgetPosition(UWidget* InWidget, FVector2D& OutPos, FVector2D& OutSize) const
{
    // An invalid widget leaves both outputs untouched, so callers should initialise them.
    if (!IsValid(InWidget))
    {
        return;
    }
    const FGeometry& Geometry = InWidget->GetCachedGeometry();
    const FVector2D Origin = Geometry.LocalToAbsolute(FVector2D(0.f, 0.f));
    FVector2D Pixels;
    USlateBlueprintLibrary::AbsoluteToViewport(this, Origin, Pixels, OutPos);
    USlateBlueprintLibrary::AbsoluteToViewport(this, Origin + Geometry.GetAbsoluteSize(), Pixels, OutSize);
    const FVector2D Pivot = InWidget->RenderTransformPivot;
    const FVector2D Scale = InWidget->RenderTransform.Scale;
    OutPos.X += Pivot.X * OutSize.X * (Scale.X - 1.f);
    OutPos.Y += Pivot.Y * OutSize.Y * (Scale.Y - 1.f);
}

void UTessaron_StateWidget::SetWidgetRendererSizeAndPos(UCanvasPanelSlot* WidgetRendererAsSlot, const FGeometry& InGeometry)
{
    if (!IsValid(WidgetRendererAsSlot))
    {
        return;
    }
    // Both anchors go to the top-left corner so that position and size are read as plain offsets.
    // With stretched anchors the same values would act as margins.
    WidgetRendererAsSlot->SetAnchors(FAnchors(0.f, 0.f));
    FVector2D Pixels;
    FVector2D Position;
    USlateBlueprintLibrary::LocalToViewport(StateBase.Get(), InGeometry, FVector2D(0.f, 0.f), Pixels, Position);
    WidgetRendererAsSlot->SetPosition(Position);
    WidgetRendererAsSlot->SetSize(InGeometry.GetLocalSize());
}
