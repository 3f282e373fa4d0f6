#pragma once

#include "CoreMinimal.h"
#include "StateBaseWidget.h"
#include "Tessaron_StateWidget.generated.h"

// The widget of the game's screens: it hears of every change of its state's selection, and of
// the keys the state passes on.
UCLASS()
class UTessaron_StateWidget : public UStateBaseWidget
{
    GENERATED_BODY()

public:
    UFUNCTION(BlueprintNativeEvent)
    void OnBuildingChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnCharacterChanged(bool ForceUpdate);
    UFUNCTION(BlueprintNativeEvent)
    void OnOtherCharacterChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnThirdCharacterChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnResourceChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnLocationChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnDelegationChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnObjectiveChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnCaravanChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnStartAssigningUnits();
    // A conflict's start, its fight (also after a restore) and its two ends.
    UFUNCTION(BlueprintNativeEvent)
    void OnConflictSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnConflictStarted();
    UFUNCTION(BlueprintNativeEvent)
    void OnConflictVictory();
    UFUNCTION(BlueprintNativeEvent)
    void OnConflictGameOver();
    UFUNCTION(BlueprintNativeEvent)
    void OnSpacePressed();
    UFUNCTION(BlueprintNativeEvent)
    void OnConfirmPressed();
    // Whether Confirm may close the tutorial step this widget shows.
    UFUNCTION(BlueprintNativeEvent)
    bool CanSkipTutorial();
    // Confirm raises OnConfirmPressed in place of closing the tutorial step.
    UFUNCTION(BlueprintNativeEvent)
    bool UseCustomConfirm();
};
