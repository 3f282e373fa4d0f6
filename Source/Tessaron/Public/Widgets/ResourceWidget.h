#pragma once

#include "ButtonBaseWidget.h"
#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "ResourceWidget.generated.h"

class UCharacterBase;
class UFamilyBase;
class UProfessionData;
class UResourceData;
class UResourceList;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FResourceWidgetEvent, UResourceData*, Resource, int32, Value);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FResourceButtonEvent, UResourceData*, InResource, FName, InCustomData);

// One resource of a resource list: the amount in whole units, the day's figures in units.
UCLASS(Blueprintable)
class UResourceWidget : public UButtonBaseWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintAssignable)
    FResourceWidgetEvent OnValueChanged;
    // The widget owns its value: the value setters apply only then, and list refreshes leave
    // the value alone.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool UpdateValueInternally = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool IsSelectionEnabled = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    UResourceData* Resource = nullptr;
    UPROPERTY(BlueprintReadOnly, Transient)
    int32 Value = 0;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool Halted = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    float FloatValue = 0.f;
    UPROPERTY(BlueprintReadOnly, Transient)
    float PreviousFloatValue = 0.f;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UProfessionData> Profession;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UCharacterBase> Overseer;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UFamilyBase> Family;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UFamilyBase> OtherFamily;
    // -1 in a grid.
    UPROPERTY(BlueprintReadOnly, Transient)
    int32 Population = 0;
    UPROPERTY(BlueprintReadOnly, Transient)
    float Production = 0.f;
    UPROPERTY(BlueprintReadOnly, Transient)
    float Consumption = 0.f;
    UPROPERTY(BlueprintReadOnly, Transient)
    float Taxes = 0.f;
    UPROPERTY(BlueprintReadOnly, Transient)
    float IncomingTaxes = 0.f;
    UPROPERTY(BlueprintReadOnly, Transient)
    float Balance = 0.f;
    UPROPERTY(BlueprintReadOnly, Transient)
    int32 ValueInCaravans = 0;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool Sending = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool DisableAppraise = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool UseOtherResource = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UResourceList> ListWidget;
    UPROPERTY(BlueprintAssignable)
    FResourceButtonEvent OnClickCustom;

    // Whole units; applies only with UpdateValueInternally.
    UFUNCTION(BlueprintCallable)
    void SetValue(int32 InValue);
    UFUNCTION(BlueprintCallable)
    void EnableSelection(bool InSelection);
    UFUNCTION(BlueprintCallable)
    void ClickCustom(FName InCustom);
    // Leaves the list's arrays (the widget stays in its panel for content to remove).
    UFUNCTION(BlueprintCallable)
    void RemoveFromList();

    // Stores an amount (hundredths) and the day's figures; the population alone is no change.
    void ApplyDisplayedValues(int32 InAmount, int32 InPopulation, UCharacterBase* InOverseer, float InBalance, float InProduction,
                              float InConsumption, int32 InValueInCaravans, float InTaxes, float InIncomingTaxes, bool InHalted);
    // Sets the value and its float form, then raises the three change events.
    void ChangeValue(int32 InValue, float InFloatValue, bool KeepPrevious);

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();
    UFUNCTION(BlueprintNativeEvent)
    void ValueChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnClose();

    void NativeDestruct() override;
};
