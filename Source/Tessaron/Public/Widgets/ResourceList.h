#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "Locations/LocationTypes.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "ResourceList.generated.h"

class AInputController;
class ALocationBase;
class UCharacterBase;
class UFamilyBase;
class UPanelWidget;
class UProfessionData;
class UResourceData;
class UResourceTooltip;
class UResourceWidget;

UENUM(BlueprintType)
enum class EResources : uint8
{
    AllResources = 0,
    NoResourcesWithFixedPrices = 1,
    OnlyResourcesWithFixedPrices = 2,
};

// A separator between two resource groups, with the half of the panel that placed it.
USTRUCT(BlueprintType)
struct FResourceSeparator
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    UUserWidget* Widget = nullptr;
    UPROPERTY(BlueprintReadOnly)
    EResources Filter = EResources::AllResources;
};

// The widgets a resource list keeps in one panel.
USTRUCT(BlueprintType)
struct FResourceWidgetsList
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UPanelWidget> Parent;
    // In display order.
    UPROPERTY(BlueprintReadOnly)
    TArray<UResourceWidget*> Widgets;
    UPROPERTY(BlueprintReadOnly)
    TArray<FResourceSeparator> Separators;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FResourceListEvent, UResourceData*, Resource, int32, Value);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FSelectionEnabledEvent, bool, IsEnabled);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FResourceCustomEvent, UResourceData*, InResource, FName, InData);

// One widget per resource, in the resource order, in each panel it fills: a location's stock
// with its day's figures, a building's production, given amounts, or a grid of all resources.
// Lists re-lay out a panel only when its set or order of resources changed.
UCLASS(Blueprintable)
class UResourceList : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintAssignable)
    FResourceListEvent OnValueChanged;
    UPROPERTY(BlueprintAssignable)
    FResourceListEvent OnResourceRemoved;
    UPROPERTY(BlueprintAssignable)
    FSelectionEnabledEvent OnSelectionEnabled;
    UPROPERTY(BlueprintAssignable)
    FResourceCustomEvent OnResourceCustomClick;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<FResourceWidgetsList> ResourceWidgets;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ALocationBase> Location;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UProfessionData> Building;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UFamilyBase> Family;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UFamilyBase> OtherFamily;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<FResourceValue> ValuesList;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UCharacterBase> Overseer;
    UPROPERTY(BlueprintReadOnly, Transient)
    int32 Population = 0;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool ShouldCalculateProductionAndConsumption = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool ShouldCalculateResourcesInCaravans = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool ShouldUseLocationProducedList = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool MarkWidgetsAsSending = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool DisableTradeAppraise = false;
    // Given to the widgets of a population centre's list.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UResourceTooltip> TooltipClass;
    // Put between two resource groups.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UUserWidget> SeperatorWidgetClass;

    UFUNCTION(BlueprintCallable)
    bool CreateList(UPanelWidget* Parent, TSoftClassPtr<UResourceWidget> WidgetClass, ALocationBase* InLocation, bool ShowAllResources,
                    bool CalculateProductionAndConsumption, bool CalculateResourcesInCaravans, bool UseLocationProducedList, EResources ResourceTypes);
    UFUNCTION(BlueprintCallable)
    bool CreateListFromBuilding(UPanelWidget* Parent, TSoftClassPtr<UResourceWidget> WidgetClass, UProfessionData* BuildingData,
                                UCharacterBase* InOverseer, int32 InPopulation, bool CalculateProductionAndConsumption,
                                bool CalculateResourcesInCaravans);
    UFUNCTION(BlueprintCallable)
    bool CreateListFromValues(UPanelWidget* Parent, TSoftClassPtr<UResourceWidget> WidgetClass, TArray<FResourceValue> Values,
                              UCharacterBase* InOverseer, UFamilyBase* InFamily, UFamilyBase* InOtherFamily);
    // Every loaded resource in Rows rows; false for fewer than one row. More rows than
    // resources give one column.
    UFUNCTION(BlueprintCallable)
    bool CreateGrid(UPanelWidget* Parent, TSoftClassPtr<UResourceWidget> WidgetClass, int32 Rows, bool InUseOtherResource);
    UFUNCTION(BlueprintCallable)
    void UpdateList();
    UFUNCTION(BlueprintCallable)
    void UpdateFromValues(TArray<FResourceValue> Values);
    UFUNCTION(BlueprintCallable)
    void AddResource(UResourceData* InResource, int32 InValue, bool Toggle);
    UFUNCTION(BlueprintCallable)
    void SetInternalValuesForResource(UResourceData* InResource, int32 InValue);
    // The widgets' values back in hundredths, divided by DivideBy (none for DivideBy below 1).
    UFUNCTION(BlueprintCallable)
    TArray<FResourceValue> GetValues(bool OnlyNonZeroValues, int32 DivideBy) const;
    UFUNCTION(BlueprintCallable)
    void EnableSelection(bool InSelection);
    // Clears the panel's entry; without a panel, the first entry whose panel is gone.
    UFUNCTION(BlueprintCallable)
    void DestroyList(UPanelWidget* Parent);
    UFUNCTION(BlueprintCallable)
    void DestroyAllLists();

    UFUNCTION(BlueprintNativeEvent)
    void OnInternalValueChanged(UResourceData* Resource, int32 Value);
    UFUNCTION(BlueprintCallable)
    void OnCustomClick(UResourceData* InResource, FName InData);

    // The order of a list: the greater group first, then the greater priority.
    static void SortResources(TArray<UResourceData*>& InOutResources);
    // Drops Widget from the panel's array as RemoveFromList does; false when no panel holds it.
    bool ForgetWidget(UResourceWidget* Widget);

    void NativeDestruct() override;

private:
    struct FWidgetInputs
    {
        UProfessionData* Profession = nullptr;
        UCharacterBase* Overseer = nullptr;
        UFamilyBase* Family = nullptr;
        UFamilyBase* OtherFamily = nullptr;
        int32 Population = 0;
    };

    int32 FindOrAddWidgetsList(UPanelWidget* Parent);
    UResourceWidget* CreateResourceWidget(AInputController* Controller, UPanelWidget* Parent, UClass* WidgetClass, UResourceData* InResource,
                                          const FWidgetInputs& Inputs, int32 InitialAmount, bool InSending, bool InDisableAppraise,
                                          bool InUseOtherResource);
    bool BuildList(int32 EntryIndex, TArray<UResourceData*> InResources, const FWidgetInputs& Inputs, AInputController* Controller,
                   UClass* WidgetClass, ALocationBase* InLocation, EResources Filter, const TArray<FResourceValue>* Amounts);
    void DropWidget(UResourceWidget* Widget, ALocationBase* InLocation);
    void Unbind(UResourceWidget* Widget);
    void Bind(UResourceWidget* Widget);
    void ClearEntry(int32 EntryIndex, ALocationBase* InLocation);
    void RefreshWidget(UResourceWidget* Widget, ALocationBase* InLocation) const;
};
