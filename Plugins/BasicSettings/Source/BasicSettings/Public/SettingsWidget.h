#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "SettingsTypes.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "SettingsWidget.generated.h"

class AInputController;
class UBasicSettings_GameInstance;
class UPanelWidget;

// The pages of the settings screen; each saves, resets and cancels on its own.
UENUM(BlueprintType)
enum class ESettingsMenu : uint8
{
    Gameplay = 0,
    Video = 1,
    Graphics = 2,
    Audio = 3,
    Interface = 4,
    Credits = 5,
    Language = 6,
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnSettingsWidgetClick, int32, Index);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnSettingsWidgetValuesChanged, int32, Index);

// A settings page, group or single option that content lays out. A widget may create child
// option widgets into one of its panels at run time; each child knows what it was made for and
// its index among its siblings, and content shows it in OnUpdate. Save, reset and cancel act on
// one page through the owning controller's settings operations.
//
// Child indexes are those at creation: destroying a child moves the later entries down one
// place without renumbering them, so a child's MyIndex may differ from its place.
UCLASS()
class USettingsWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintAssignable)
    FOnSettingsWidgetClick OnClick;

    UPROPERTY(BlueprintAssignable)
    FOnSettingsWidgetValuesChanged OnValuesChanged;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<USettingsWidget> ParentWidget;

    UPROPERTY(BlueprintReadOnly)
    int32 MyIndex = 0;

    UPROPERTY(BlueprintReadOnly)
    FString MyConsoleCommand;

    UPROPERTY(BlueprintReadOnly)
    EQualityOptionType MyQualitySetting = EQualityOptionType::None;

    UPROPERTY(BlueprintReadOnly)
    EGameplayOptionType MyGameplaySetting = EGameplayOptionType::None;

    UPROPERTY(BlueprintReadOnly)
    FText MyText;

    UPROPERTY(BlueprintReadOnly)
    FText MySecondaryText;

    UPROPERTY(BlueprintReadOnly)
    TArray<TWeakObjectPtr<USettingsWidget>> ChildSettings;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AInputController> InputController;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UBasicSettings_GameInstance> GameInstance;

    // Makes a child of InClass into ParentWidget, a panel owned by an input controller (any other
    // owner is fatal), and updates it. None, with Index -1, for an unset or wrong class, a dead
    // panel or a failed creation.
    UFUNCTION(BlueprintCallable)
    USettingsWidget* CreateChildSettings(UPanelWidget* ParentWidget, TSoftClassPtr<USettingsWidget> InClass,
                                         FString InConsoleCommand, EQualityOptionType InQualitySetting,
                                         EGameplayOptionType InGameplaySetting, FText InText, int32& Index,
                                         FText InSeconaryText);
    UFUNCTION(BlueprintCallable)
    void DestroyChildSetting(int32 Index);
    UFUNCTION(BlueprintCallable)
    void DestroyChildSettings();
    // None when Index is out of range or the child is gone.
    UFUNCTION(BlueprintCallable)
    USettingsWidget* GetChildSettings(int32 Index) const;
    // Gone children count too.
    UFUNCTION(BlueprintPure)
    int32 GetChildSettingsCount() const { return ChildSettings.Num(); }
    // Whether Index has an entry; the child itself may be gone.
    UFUNCTION(BlueprintPure)
    bool IsValidChildSetting(int32 Index) const { return ChildSettings.IsValidIndex(Index); }

    // OnUpdate here, then on every live child, depth first.
    UFUNCTION(BlueprintCallable)
    void Update();
    UFUNCTION(BlueprintCallable)
    void UpdateSiblings();
    UFUNCTION(BlueprintCallable)
    void ValuesChanged();
    UFUNCTION(BlueprintCallable)
    void Click();
    UFUNCTION(BlueprintCallable)
    static UClass* LoadSettingsWidget(TSoftClassPtr<USettingsWidget> InClass);

    UFUNCTION(BlueprintCallable)
    virtual void SaveSettings(ESettingsMenu InSettings);
    UFUNCTION(BlueprintCallable)
    virtual void ResetSettings(ESettingsMenu InSettings);
    UFUNCTION(BlueprintCallable)
    virtual void CancelSettings(ESettingsMenu InSettings);

    UFUNCTION(BlueprintNativeEvent)
    void OnClicked();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();

    void NativeConstruct() override;
    void NativeDestruct() override;

private:
    void UpdateChildren();
};
