#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "UnitCardActionWidget.generated.h"

class UPlaygroundActionBase;
class UPlaygroundSlot;
class UTraitBase;
class UUnitBase;

// One action or trait on a unit card. While hovered, the units and slots the action would affect
// from where the unit stands show its preview on the board.
UCLASS(Blueprintable)
class UUnitCardActionWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UUnitBase> Unit;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UObject> Object;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UPlaygroundActionBase> Action;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UTraitBase> Trait;
    UPROPERTY(BlueprintReadOnly)
    bool IsHoverEnabled = false;
    UPROPERTY(BlueprintReadOnly)
    TArray<TWeakObjectPtr<UUnitBase>> AffectedUnits;
    UPROPERTY(BlueprintReadOnly)
    TArray<TWeakObjectPtr<UPlaygroundSlot>> AffectedSlots;

    UFUNCTION(BlueprintCallable)
    void Setup(UUnitBase* InUnit, UObject* InObject);
    // Turning the preview on or off updates it at once.
    UFUNCTION(BlueprintCallable)
    void EnableHover(bool Enable);
    // Brings the preview to the action's current targets; with hover off, to none.
    void UpdateHoverEffects();

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();

protected:
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void NativeDestruct() override;
};
