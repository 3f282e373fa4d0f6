#pragma once

#include "AutoText.h"
#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "StateBaseWidget.generated.h"

class AStateBase;
class AVerdanholmStates_GameState;
class AVerdanholmStates_PlayerController;
class UBasicSettings_GameInstance;

// The widget of one state. Its state makes it, sets it up and asks it to update; updating
// decides its visibility from the stack.
UCLASS()
class UStateBaseWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UBasicSettings_GameInstance> GameInstance;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AVerdanholmStates_PlayerController> StatesController;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AVerdanholmStates_GameState> GameState;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AStateBase> StateBase;

    // What OnBecameCurrent was last told.
    UPROPERTY(BlueprintReadOnly)
    bool IsCurrent = false;

    UPROPERTY(BlueprintReadOnly)
    int32 Depth = 0;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;

    // OnSetTitle is given the title upper-cased.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool TextToUpper = false;

    UFUNCTION(BlueprintCallable)
    bool SetCurrentState(TSoftClassPtr<AStateBase> State, bool ClearPreviousStates);
    UFUNCTION(BlueprintCallable)
    bool SetStateHierarchy(TSoftClassPtr<AStateBase> ParentState, TSoftClassPtr<AStateBase> ChildState);
    UFUNCTION(BlueprintCallable)
    bool DeactivateCurrentState();
    UFUNCTION(BlueprintPure)
    bool HasChildStates() const;
    UFUNCTION(BlueprintPure)
    bool IsInDefaultState() const;
    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Title.Text; }
    UFUNCTION(BlueprintCallable)
    void SetTitle(FText InText);
    // A letter of any script or a digit 0 to 9 somewhere in the string.
    UFUNCTION(BlueprintPure)
    static bool HasStringNormalCharacters(const FString& InString);
    // Loads the class; null unless it is a state widget class.
    UFUNCTION(BlueprintCallable)
    static UClass* LoadStateBaseWidget(TSoftClassPtr<UStateBaseWidget> StateBaseWidget);

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();
    // The state closes its widget; the native part removes it from its parent.
    UFUNCTION(BlueprintNativeEvent)
    void OnClose();
    UFUNCTION(BlueprintNativeEvent)
    void OnBecameCurrent(bool Current);
    UFUNCTION(BlueprintNativeEvent)
    void OnSetTitle(const FText& Text);
    UFUNCTION(BlueprintNativeEvent)
    bool OnBackButtonPressed();

    virtual void SetupWidget(AStateBase* State, AVerdanholmStates_PlayerController* Controller, int32 InDepth);
    // Tells the widget whether its state is current, then shows or hides it by the stack.
    virtual void UpdateWidget();

    void NativePreConstruct() override;

private:
    FText DisplayedTitle() const;
    // Whether a live state above the widget's state hides the widgets below it, with no
    // exception for the state's class.
    bool IsHiddenByStateAbove(const AStateBase& State) const;
};
