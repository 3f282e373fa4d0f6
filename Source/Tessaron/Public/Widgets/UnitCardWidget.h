#pragma once

#include "CoreMinimal.h"
#include "BaseWidget.h"
#include "UnitCardWidget.generated.h"

class AConflictResolutionState;
class AStrategyPlayerController;
class APlaygroundUnit;
class UUnitBase;

// A unit's card on the conflict screen: it follows the unit's reserve slot (or, as the unit
// menu, the unit's actor), lights up while the unit or the card is hovered and starts a drag of
// the unit's actor when pressed.
UCLASS(Blueprintable)
class UUnitCardWidget : public UBaseWidget
{
    GENERATED_BODY()

public:
    // Forward hover changes to the unit's actor.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool UpdateHovering = true;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AConflictResolutionState> ConflictResolution;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UUnitBase> Unit;
    // Place among the player's reserve slots; the resting z-order is one more.
    UPROPERTY(BlueprintReadOnly)
    int32 Index = 0;
    UPROPERTY(BlueprintReadOnly)
    bool IsCardHovered = false;
    UPROPERTY(BlueprintReadOnly)
    bool UseSocialStamina = false;
    UPROPERTY(BlueprintReadOnly)
    bool IsActorHovered = false;
    UPROPERTY(BlueprintReadOnly)
    bool IsWidgetHovered = false;

    // A card placed in a layout, following no actor.
    UFUNCTION(BlueprintCallable)
    void SetupCustom(UUnitBase* InUnit, bool InUseSocial);
    // A card anchored to an actor of the board.
    void SetupCard(AStrategyPlayerController* InController, UUnitBase* InUnit, int32 InIndex, AActor* InActor, FVector InOffset);
    UFUNCTION(BlueprintCallable)
    void DoUpdate(UUnitBase* InUnit);
    // Presses the unit's actor for a drag; false when the unit cannot be dragged now.
    UFUNCTION(BlueprintCallable)
    bool Click();
    // With a selection only the selected card counts as hovered.
    UFUNCTION(BlueprintPure)
    bool IsActorOrWidgetHovered() const;
    UFUNCTION(BlueprintPure)
    bool IsUnitSelected() const;
    // Applies a change of the hover answer: z-order, events and the update.
    void RefreshHover(bool PreviousAnswer);
    void SetActorHovered(bool Hovered);

    UFUNCTION(BlueprintNativeEvent)
    void CloseWidget();
    UFUNCTION(BlueprintNativeEvent)
    void OnDeath(APlaygroundUnit* Attacker);
    UFUNCTION(BlueprintNativeEvent)
    void OnHoveredChanged(bool IsHovered);
    UFUNCTION(BlueprintNativeEvent)
    void OnSelectedChanged(bool IsSelected);

    // Enabled while the unit stands and is not broken.
    void Update() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
    void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
    void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;
    void NativeDestruct() override;

private:
    void BindUnit(bool WithModifiers);
    bool CanPressActor() const;
};
