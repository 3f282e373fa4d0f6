#pragma once

#include "Characters/CharacterBase.h"
#include "Components/BoxPanels.h"
#include "CoreMinimal.h"
#include "Widgets/BuildingDetailsWidget.h"
#include "Widgets/CaravanDetailsWidget.h"
#include "Widgets/CharacterDetailsWidget.h"
#include "Widgets/CharacterInfo.h"
#include "Strategy/MapModeWidget.h"
#include "Widgets/ResourceList.h"
#include "Widgets/ResourceWidget.h"
#include "DetailWidgetTestTypes.generated.h"

// What the detail widgets and their panels did, in order, as "<what> <object name>".
TArray<FString>& DetailTestLog();

// A column that records its children as they come and go.
UCLASS()
class UDetailTestPanel : public UVerticalBox
{
    GENERATED_BODY()

public:
    // The names of the objects the children show, in panel order.
    TArray<FString> Shown() const;
    // "+<shown>" and "-<shown>" since the last call, named by what the widgets show now.
    TArray<FString> TakeChanges();

private:
    TArray<TPair<bool, TWeakObjectPtr<UWidget>>> Changes;

protected:
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;
};

UCLASS()
class UDetailTestBuildingWidget : public UBuildingDetailsWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
};

UCLASS()
class UDetailTestCaravanWidget : public UCaravanDetailsWidget
{
    GENERATED_BODY()

public:
    void OnUpdate_Implementation() override;
};

UCLASS()
class UDetailTestCaravanList : public UCaravanDetailsList
{
    GENERATED_BODY()

public:
    void Update_Implementation() override;
};

UCLASS()
class UDetailTestCard : public UCharacterDetailsWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
    void OnReparented_Implementation() override;
};

UCLASS()
class UDetailTestInfoRow : public UCharacterInfoRow
{
    GENERATED_BODY()

public:
    void OnUpdate_Implementation() override;
};

UCLASS()
class UDetailTestOtherInfoRow : public UDetailTestInfoRow
{
    GENERATED_BODY()
};

// Logs "Setup <resource> <value>", "Update <resource>", "Changed <resource> <value> <float>".
UCLASS()
class UDetailTestResourceWidget : public UResourceWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
    void ValueChanged_Implementation() override;
};

// The same, owning its value.
UCLASS()
class UDetailTestOwnValueWidget : public UDetailTestResourceWidget
{
    GENERATED_BODY()

public:
    UDetailTestOwnValueWidget() { UpdateValueInternally = true; }
};

UCLASS()
class UDetailTestSeparator : public UUserWidget
{
    GENERATED_BODY()
};

// Logs "List <resource> <value>" for every value change a widget relays.
UCLASS()
class UDetailTestResourceList : public UResourceList
{
    GENERATED_BODY()

public:
    void OnInternalValueChanged_Implementation(UResourceData* Resource, int32 Value) override;
};

// A unit whose portrait material the test gives.
UCLASS()
class UDetailTestPortraitUnit : public UCharacterBase
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UMaterialInterface* TestIcon = nullptr;

    UMaterialInterface* GetIcon() override { return TestIcon; }
};

// Logs "MapSetup <mode>" and "MapUpdate <mode>".
UCLASS()
class UDetailTestMapModePanel : public UMapModeWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
};

UCLASS()
class UDetailTestFiefdomPanel : public UDetailTestMapModePanel
{
    GENERATED_BODY()
};
