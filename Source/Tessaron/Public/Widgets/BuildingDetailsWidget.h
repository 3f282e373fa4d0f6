#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "BuildingDetailsWidget.generated.h"

class ABuildingBase;
class AStrategyPlayerController;
class ATessaron_GameState;
class UCharacterBase;
class UPanelWidget;
class UProfessionData;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FBuildingDetailsEvent, int32, OutIndex);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FBuildingDetailsDropEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FBuildingListEvent);

// One building (profession) in a list of a fiefdom's buildings.
UCLASS(Blueprintable)
class UBuildingDetailsWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AStrategyPlayerController> StrategyController;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ABuildingBase> Building;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UProfessionData> BuildingData;
    // Position in the list that made the widget.
    UPROPERTY(BlueprintReadOnly, Transient)
    int32 Index = 0;
    UPROPERTY(BlueprintAssignable)
    FBuildingDetailsEvent OnClick;
    // Raised by content.
    UPROPERTY(BlueprintAssignable)
    FBuildingDetailsDropEvent OnCharacterDrop;

    // A new widget in Parent, kept by the profession's location's controller; none when a
    // piece is missing or the class is not one of these widgets.
    UFUNCTION(BlueprintCallable)
    static UBuildingDetailsWidget* CreateBuildingDetailsWidget(UPanelWidget* Parent, TSoftClassPtr<UBuildingDetailsWidget> WidgetClass,
                                                               UProfessionData* InBuilding);
    UFUNCTION(BlueprintCallable)
    void SetupBuildingWidget(UProfessionData* InBuilding);
    UFUNCTION(BlueprintCallable)
    void SetProfession(UProfessionData* InProfession);
    UFUNCTION(BlueprintCallable)
    void SetHoveredCharacter(UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    void Click(int32 InIndex);
    UFUNCTION(BlueprintCallable)
    void Update();

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();
    UFUNCTION(BlueprintNativeEvent)
    void OnCharacterHover(UCharacterBase* HoveredCharacter);
    UFUNCTION(BlueprintNativeEvent)
    void OnPopulationDragged(UProfessionData* InProfession, bool InStarted);

    void NativeDestruct() override;
};

// One widget per profession of an input array inside a panel, reconciled at every call.
UCLASS(Blueprintable)
class UBuildingDetailsList : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UBuildingDetailsWidget*> BuildingWidgets;
    UPROPERTY(BlueprintAssignable)
    FBuildingListEvent OnBuildingChanged;

    // Keeps the widgets of professions still listed, drops the rest and adds the missing ones
    // after them; true when the list shows anything.
    UFUNCTION(BlueprintCallable)
    bool CreateList(UPanelWidget* Parent, TSoftClassPtr<UBuildingDetailsWidget> WidgetClass, TArray<UProfessionData*> InBuildings,
                    TArray<UBuildingDetailsWidget*>& OutBuildingWidgets, bool IgnoreUnbuilt);
    UFUNCTION(BlueprintCallable)
    void DestroyList();
    UFUNCTION(BlueprintCallable)
    void UpdateList();
    UFUNCTION(BlueprintCallable)
    void BuildingChanged();

    void NativeDestruct() override;
};

// Compares two buildings and two characters.
UCLASS(Blueprintable)
class UBuildingHelperWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UProfessionData> BuildingData1;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UProfessionData> BuildingData2;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UCharacterBase> CharacterBase1;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UCharacterBase> CharacterBase2;

    UFUNCTION(BlueprintCallable)
    void Setup(UProfessionData* InBuilding1, UProfessionData* InBuilding2, UCharacterBase* InCharacter1, UCharacterBase* InCharacter2);
    UFUNCTION(BlueprintCallable)
    void Update();

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();
};
