#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "StateBase.generated.h"

class AVerdanholmStates_GameState;
class AVerdanholmStates_PlayerController;
class UBasicSettings_GameInstance;
class USceneComponent;
class USoundCue;
class UStateBaseWidget;
class UStateData;

// One open screen or mode of the game, living on the game state's stack. It ticks only while
// active; its widget is built, updated and closed from its tick.
UCLASS()
class AStateBase : public AActor
{
    GENERATED_BODY()

public:
    AStateBase();

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    UStateData* StateData = nullptr;

    // Used when there is no StateData.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<UStateBaseWidget> WidgetClass;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UBasicSettings_GameInstance> GameInstance;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AVerdanholmStates_PlayerController> StatesController;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AVerdanholmStates_GameState> GameState;

    UPROPERTY(BlueprintReadOnly)
    bool IsActive = false;

    UPROPERTY(BlueprintReadOnly)
    bool IsCurrent = false;

    // 1-based place in the stack; the widget's z-order.
    UPROPERTY(BlueprintReadOnly)
    int32 Depth = 0;

    UPROPERTY(BlueprintReadWrite)
    bool ShouldUpdateWidget = false;

    UPROPERTY(BlueprintReadOnly)
    UStateBaseWidget* Widget = nullptr;

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool DisallowBackButton = false;

    // Hide the widget while a state other than a tutorial step lies above this one.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool HideWidgetIfChildStates = true;

    // Hide the widgets of every state below this one, except those of the exception classes.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool HideParentWidgets = false;

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ShowDuringGameMenu = false;

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<TSoftClassPtr<AStateBase>> HideParentExceptions;

    UPROPERTY(VisibleAnywhere)
    USceneComponent* StateParent = nullptr;

    UFUNCTION(BlueprintCallable)
    bool SetCurrentState(TSoftClassPtr<AStateBase> State, bool ClearPreviousStates);
    UFUNCTION(BlueprintCallable)
    bool SetStateHierarchy(TSoftClassPtr<AStateBase> ParentState, TSoftClassPtr<AStateBase> ChildState);
    UFUNCTION(BlueprintCallable)
    bool DeactivateCurrentState();
    UFUNCTION(BlueprintCallable)
    bool RemoveState();
    UFUNCTION(BlueprintCallable)
    bool CallBackButtonOnWidget();
    UFUNCTION(BlueprintPure)
    bool GetDisallowBackButton() const;
    // The state directly below this one; null for the bottom state or off the stack.
    UFUNCTION(BlueprintCallable)
    AStateBase* GetParentStateCallable() const;
    // A live state above this one of the class or of a class derived from it.
    UFUNCTION(BlueprintPure)
    bool DoesHaveChildStatesOfType(TSoftClassPtr<AStateBase> StateType) const;
    // A live state below this one of exactly the class.
    UFUNCTION(BlueprintPure)
    bool DoesHaveParentStateOfType(TSoftClassPtr<AStateBase> StateType) const;
    UFUNCTION(BlueprintPure)
    bool HasChildStates() const;
    UFUNCTION(BlueprintPure)
    bool IsInDefaultState() const;
    UFUNCTION(BlueprintPure)
    virtual bool GetIsTutorialState() const { return false; }
    UFUNCTION(BlueprintCallable)
    void MarkShouldUpdateWidget() { ShouldUpdateWidget = true; }
    // Loads the class; null unless it is a state class.
    UFUNCTION(BlueprintCallable)
    static UClass* LoadStateBase(TSoftClassPtr<AStateBase> StateBase);

    // The entry of the name the matching name event gives, from StateData; empty without one.
    UFUNCTION(BlueprintCallable)
    TSoftObjectPtr<USoundCue> GetLoopingMusic();
    UFUNCTION(BlueprintCallable)
    TSoftObjectPtr<USoundCue> GetLoopingAmbience();
    UFUNCTION(BlueprintCallable)
    TSoftObjectPtr<USoundCue> GetSound();

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnActivate();
    UFUNCTION(BlueprintNativeEvent)
    void OnDeactivate();
    UFUNCTION(BlueprintNativeEvent)
    void OnBecameCurrent(bool Current);
    UFUNCTION(BlueprintNativeEvent)
    void OnMainMenu(bool InMainMenu);
    UFUNCTION(BlueprintNativeEvent)
    bool ShouldWidgetBeVisible();
    UFUNCTION(BlueprintNativeEvent)
    bool OverrideDisallowBackButton() const;
    UFUNCTION(BlueprintNativeEvent)
    FName GetLoopingMusicName();
    UFUNCTION(BlueprintNativeEvent)
    FName GetLoopingAmbienceName();
    UFUNCTION(BlueprintNativeEvent)
    FName GetSoundName();

    virtual void SetupState(AVerdanholmStates_GameState* InGameState);
    virtual void Activate(int32 InDepth);
    virtual void Deactivate();
    virtual void SetIsCurrent(bool Current);
    // After the widget was created and set up.
    virtual void OnWidgetCreated() {}

    // Builds the widget when it is missing, updates it when it exists, closes it once the
    // state is no longer active.
    void RefreshWidget();
    // Closes the widget so that the next tick builds it again (at a new depth).
    void CloseWidgetForRebuild();

    void Tick(float DeltaSeconds) override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

private:
    bool CreateStateWidget();
    // This state's place in the stack (first from the bottom); INDEX_NONE off the stack.
    int32 FindOwnEntry() const;
    int32 FindOwnEntryFromTop() const;
    // Takes the widget off the screen and forgets it.
    void ReleaseWidget();
};
