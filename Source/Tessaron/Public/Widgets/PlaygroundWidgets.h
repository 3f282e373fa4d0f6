#pragma once

#include "CoreMinimal.h"
#include "BaseWidget.h"
#include "PlaygroundWidgets.generated.h"

class AInputController;
class AStrategyPlayerController;
class UFamilyBase;
class UPlaygroundActionBase;
class UPlaygroundActionData;
class UPlaygroundBase;
class UPlaygroundSlot;
class UUnitBase;

// A widget over a playground (its main, title or status widget, or one in a layout) that
// passes the playground's battle events on to content.
UCLASS(Blueprintable)
class UPlaygroundWidget : public UBaseWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundBase> Playground;
    // Empty for the conflict screen's own playground widgets.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UFamilyBase> Family;

    UFUNCTION(BlueprintCallable)
    void Setup(UPlaygroundBase* InPlayground, UFamilyBase* InFamily);
    // The conflict screen's widget anchored to the playground's board; it also updates whenever
    // the playground's units change.
    void SetupForPlayground(AStrategyPlayerController* InController, UPlaygroundBase* InPlayground, AActor* InActor, FVector InOffset);

    UFUNCTION(BlueprintNativeEvent)
    void OnUnitAttackStarted(UUnitBase* Attacker, UUnitBase* Victim, float Time);
    UFUNCTION(BlueprintNativeEvent)
    void OnUnitAttacked(UUnitBase* Attacker, UUnitBase* Victim);
    UFUNCTION(BlueprintNativeEvent)
    void OnUnitKilled(UUnitBase* Attacker, UUnitBase* Victim);
    UFUNCTION(BlueprintNativeEvent)
    void OnPlaygroundFinished();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdateTimer(float Time);
    UFUNCTION()
    void OnUnitsChanged();

    void NativeDestruct() override;

private:
    void BindPlayground(UPlaygroundBase* InPlayground);
};

// One playground action (or a slot) shown over a board actor; pooled.
UCLASS(Blueprintable)
class USlotActionWidget : public UBaseWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundSlot> PlaygroundSlot;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundActionBase> Action;
    // The action's data asset; none without an action.
    UPROPERTY(BlueprintReadOnly)
    UPlaygroundActionData* ActionData = nullptr;

    static USlotActionWidget* CreateSlotActionWidget(AInputController* InController, TSoftClassPtr<USlotActionWidget> WidgetClass, AActor* InActor,
                                                     UPlaygroundActionBase* InAction, UPlaygroundSlot* InSlot, FVector InOffset);

    void NativeDestruct() override;
};
