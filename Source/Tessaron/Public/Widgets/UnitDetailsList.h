#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Widgets/WidgetWithTooltipBase.h"
#include "UnitDetailsList.generated.h"

class ATessaron_GameState;
class UMilitaryUnitData;
class UPanelWidget;
class UUnitBase;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FUnitDetailsListEvent);

// One unit type's details.
UCLASS(Blueprintable)
class UUnitDetailsWidget : public UWidgetWithTooltipBase
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    // Content may attach a unit; the widget only lets go of it.
    UPROPERTY(BlueprintReadWrite)
    TWeakObjectPtr<UUnitBase> Unit;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UMilitaryUnitData> UnitData;

    // A details widget of the class in the panel, shown unmirrored whatever mirrors the panel.
    UFUNCTION(BlueprintCallable)
    static UUnitDetailsWidget* CreateUnitDetailsWidget(UPanelWidget* Parent, TSoftClassPtr<UUnitDetailsWidget> WidgetClass, UMilitaryUnitData* InUnit);
    UFUNCTION()
    void Update();

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();

    void NativeDestruct() override;
};

// One details widget per unit type; reconciled with the list it is given.
UCLASS(Blueprintable)
class UUnitDetailsList : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TArray<UUnitDetailsWidget*> UnitWidgets;
    UPROPERTY(BlueprintAssignable)
    FUnitDetailsListEvent OnUnitChanged;

    // Keeps the widgets of listed types (updated), drops the rest and adds the missing ones in
    // list order, one per type.
    UFUNCTION(BlueprintCallable)
    bool CreateList(UPanelWidget* Parent, TSoftClassPtr<UUnitDetailsWidget> WidgetClass, const TArray<UMilitaryUnitData*>& InUnit);
    UFUNCTION(BlueprintCallable)
    void DestroyList();
    UFUNCTION(BlueprintCallable)
    void UnitChanged() { OnUnitChanged.Broadcast(); }
    UFUNCTION(BlueprintCallable)
    void UpdateList();

    void NativeDestruct() override;
};
