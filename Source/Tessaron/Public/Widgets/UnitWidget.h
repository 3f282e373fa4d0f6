#pragma once

#include "CoreMinimal.h"
#include "Widgets/WidgetWithTooltipBase.h"
#include "UnitWidget.generated.h"

class AConflictResolutionState;
class UCanvasPanel;
class UCanvasPanelSlot;
class UPlaygroundSlot;
class UUnitBase;

// A widget bound to one unit: its health, morale and modifier changes reach content as events.
UCLASS(Blueprintable)
class UUnitWidget : public UWidgetWithTooltipBase
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UUnitBase> Unit;
    // Content may attach a slot; the widget itself does not use it.
    UPROPERTY(BlueprintReadWrite)
    TWeakObjectPtr<UPlaygroundSlot> PlaygroundSlot;

    // Binds the widget to another unit and shows its values at once; the same unit again
    // changes nothing.
    UFUNCTION(BlueprintCallable)
    void ChangeUnit(UUnitBase* InUnit);
    UFUNCTION(BlueprintCallable)
    AConflictResolutionState* GetConflictResolution() const;
    // The first visible widget of exactly the class showing the unit.
    UFUNCTION(BlueprintCallable)
    static UUnitWidget* GetWidgetForUnit(UUnitBase* InUnit, TSubclassOf<UUnitWidget> WidgetClass);
    // Adds the widget to the canvas, centred on where MatchingPosition is on screen.
    UFUNCTION(BlueprintCallable)
    static UCanvasPanelSlot* AddWidgetToCanvasPanel(UWidget* Widget, UWidget* MatchingPosition, UCanvasPanel* Canvas, int32 ZOrder);

    UFUNCTION(BlueprintNativeEvent)
    void OnHealthChanged(UUnitBase* InUnit);
    UFUNCTION(BlueprintNativeEvent)
    void OnMoraleChanged(UUnitBase* InUnit);
    UFUNCTION(BlueprintNativeEvent)
    void OnModifiersChanged(UUnitBase* InUnit);
    UFUNCTION(BlueprintNativeEvent)
    void OnUnitChanged();

    void NativeConstruct() override;
    void NativeDestruct() override;

private:
    void BindAndShow();
};
