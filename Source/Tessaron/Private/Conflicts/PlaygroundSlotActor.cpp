/*
 * Manages the unit card widget that belongs to a playground slot, from creation through hover
 * state to removal; the visual event hooks are empty defaults for subclasses.
 */
#include "Conflicts/PlaygroundSlotActor.h"

#include "Characters/UnitBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/UnitCardWidget.h"

void APlaygroundSlotActor::OnCanAttack_Implementation(bool CanAttack) {}
void APlaygroundSlotActor::OnDragEnd_Implementation() {}
void APlaygroundSlotActor::OnGameOver_Implementation(bool Restore, bool PlayerWon) {}
void APlaygroundSlotActor::OnHighlightSlot_Implementation(bool Highlight) {}
void APlaygroundSlotActor::OnHoverEnd_Implementation() {}
void APlaygroundSlotActor::OnHoverStart_Implementation() {}
void APlaygroundSlotActor::OnTypeChanged_Implementation() {}
void APlaygroundSlotActor::OnUnitDragStart_Implementation(UUnitBase* InUnit) {}

void APlaygroundSlotActor::CreateUnitCardWidget(TSoftClassPtr<UUnitCardWidget> WidgetClass, int32 Index)
{
    UPlaygroundSlot* Owned = Slot.Get();
    UUnitBase* Owner = Owned ? Owned->OwnerUnit.Get() : nullptr;
    // The card follows the slot's OwnerUnit, not whoever stands on it, and is made for player
    // characters only.
    if (WidgetClass.IsNull() || !Owner || !Owner->IsPlayerCharacter())
    {
        return;
    }
    UClass* Class = WidgetClass.LoadSynchronous();
    if (!Class || !Class->IsChildOf(UUnitCardWidget::StaticClass()))
    {
        return;
    }
    const ATessaron_GameState* Campaign = Owner->GetTessaronGameState();
    AStrategyPlayerController* Controller = Campaign ? Campaign->StrategyPlayerController.Get() : nullptr;
    UnitCardWidget = Controller ? CreateWidget<UUnitCardWidget>(Controller, Class) : nullptr;
    // Also covers a missing Controller, since the widget stays null without one; the calls below
    // can therefore use Controller unchecked.
    if (!UnitCardWidget)
    {
        return;
    }
    // The host receives Index + 1, while SetupCard receives the plain Index: the first card passes
    // 1 here and 0 there.
    Controller->AddToMapHostWidget(UnitCardWidget, Index + 1);
    UnitCardWidget->SetupCard(Controller, Owner, Index, this, FVector::ZeroVector);
}

bool APlaygroundSlotActor::IsUnitCardHovered() const
{
    return IsValid(UnitCardWidget) && UnitCardWidget->IsCardHovered;
}

void APlaygroundSlotActor::SetActorHovered(bool Hovered)
{
    if (IsValid(UnitCardWidget))
    {
        UnitCardWidget->SetActorHovered(Hovered);
    }
}

void APlaygroundSlotActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    RemoveUnitCard();
    APlaygroundActor::EndPlay(EndPlayReason);
}

void APlaygroundSlotActor::Destroyed()
{
    RemoveUnitCard();
    APlaygroundActor::Destroyed();
}

// Reached from both EndPlay and Destroyed, so it has to bear repeated calls. Clearing the pointer
// turns the second call into a no-op and makes IsUnitCardHovered answer false.
void APlaygroundSlotActor::RemoveUnitCard()
{
    if (IsValid(UnitCardWidget))
    {
        UnitCardWidget->RemoveFromParent();
    }
    UnitCardWidget = nullptr;
}
