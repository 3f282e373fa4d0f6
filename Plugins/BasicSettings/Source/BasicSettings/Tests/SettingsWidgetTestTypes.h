#pragma once

#include "Blueprint/UserWidget.h"
#include "Components/BoxPanels.h"
#include "Components/TextBlock.h"
#include "CoreMinimal.h"
#include "MainMenuWidget.h"
#include "SettingsWidget.h"
#include "SettingsWidgetTestTypes.generated.h"

// Every OnUpdate of any test option, by its text, in order.
TArray<FString>& SettingsUpdateLog();

// An option that shows its text in a label and logs its updates and clicks.
UCLASS()
class USettingsTestOption : public USettingsWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UTextBlock* Label = nullptr;

    UPROPERTY()
    UVerticalBox* Options = nullptr;

    int32 Clicks = 0;

    void NativeOnInitialized() override;
    void OnUpdate_Implementation() override;
    void OnClicked_Implementation() override { ++Clicks; }
};

// A page whose children go into its column "Options".
UCLASS()
class USettingsTestPage : public USettingsWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UVerticalBox* Options = nullptr;

    void NativeOnInitialized() override;
};

UCLASS()
class USettingsTestListener : public UObject
{
    GENERATED_BODY()

public:
    TArray<int32> Clicked;
    TArray<int32> Changed;

    UFUNCTION()
    void OnClick(int32 Index) { Clicked.Add(Index); }
    UFUNCTION()
    void OnValuesChanged(int32 Index) { Changed.Add(Index); }
};

// A main menu whose options go into its column "Options".
UCLASS()
class UMainMenuTestMenu : public UMainMenuWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UVerticalBox* Options = nullptr;

    int32 Setups = 0;
    int32 Closes = 0;

    void NativeOnInitialized() override;

    void OnSetup_Implementation() override { ++Setups; }
    void OnClose_Implementation() override
    {
        ++Closes;
        Super::OnClose_Implementation();
    }
};

UCLASS()
class USettingsTestPlainWidget : public UUserWidget
{
    GENERATED_BODY()
};
