#pragma once

#include "CoreMinimal.h"
#include "Conflicts/PlaygroundActor.h"
#include "PlaygroundSlotActor.generated.h"

class UPlaygroundSlot;
class UUnitBase;
class UUnitCardWidget;

// The actor that shows one slot on the board. Its place counts in the cost of paths between
// slots. The events are the screen's hooks for content; they do nothing by default.
UCLASS(Blueprintable)
class APlaygroundSlotActor : public APlaygroundActor
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundSlot> Slot;
    // The card of the unit that owns the slot, while the screen shows one.
    UPROPERTY(BlueprintReadOnly)
    UUnitCardWidget* UnitCardWidget = nullptr;

    // The card of a player's unit that owns this (reserve) slot, on the map host widget.
    void CreateUnitCardWidget(TSoftClassPtr<UUnitCardWidget> WidgetClass, int32 Index);
    bool IsUnitCardHovered() const;
    void SetActorHovered(bool Hovered);
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

    UFUNCTION(BlueprintNativeEvent)
    void OnCanAttack(bool CanAttack);
    UFUNCTION(BlueprintNativeEvent)
    void OnDragEnd();
    UFUNCTION(BlueprintNativeEvent)
    void OnGameOver(bool Restore, bool PlayerWon);
    UFUNCTION(BlueprintNativeEvent)
    void OnHighlightSlot(bool Highlight);
    UFUNCTION(BlueprintNativeEvent)
    void OnHoverEnd();
    UFUNCTION(BlueprintNativeEvent)
    void OnHoverStart();
    UFUNCTION(BlueprintNativeEvent)
    void OnTypeChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnUnitDragStart(UUnitBase* InUnit);

private:
    void RemoveUnitCard();
};
