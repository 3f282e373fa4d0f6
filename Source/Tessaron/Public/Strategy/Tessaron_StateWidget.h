#pragma once

#include "CoreMinimal.h"
#include "Components/CanvasPanel.h"
#include "Components/Widget.h"
#include "Math/Vector2D.h"
#include "SceneComponent.h"
#include "Slate/Geometry.h"
#include "StateBaseWidget.h"
#include "UObject/WeakObjectPtr.h"
#include "Tessaron_StateWidget.generated.h"

class AStrategyPlayerController;
class ATessaron_GameState;
class ATessaron_StateBase;

// The widget of the game's screens: it hears of every change of its state's selection, and of
// the keys the state passes on.
UCLASS()
class UTessaron_StateWidget : public UStateBaseWidget
{
    GENERATED_BODY()

public:
    // The state's controller, game state and state, each only when it is the game's own class.
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AStrategyPlayerController> StrategyController;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_GameState> CastrelGameState;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_StateBase> CastrelState;

    void SetupWidget(AStateBase* State, AVerdanholmStates_PlayerController* Controller, int32 InDepth) override;

    // Adds the widget to a shown canvas at the screen point of the component, once: it does not
    // follow the component afterwards.
    UFUNCTION(BlueprintCallable)
    bool AddWidgetToActorPosition(UUserWidget* InWidget, UCanvasPanel* InCanvas, USceneComponent* InPosition, int32 ZOrder,
                                  FVector2D Alignment);
    // The widget's viewport position, and in OutSize the viewport position of its far corner.
    UFUNCTION(BlueprintPure)
    void GetWidgetPosition(UWidget* InWidget, FVector2D& OutPos, FVector2D& OutSize) const;
    // Lays the slot over the geometry's rectangle in viewport space.
    UFUNCTION(BlueprintCallable)
    void SetWidgetRendererSizeAndPos(UCanvasPanelSlot* WidgetRendererAsSlot, const FGeometry& InGeometry);
    // Shown, with every parent shown and, inside a switcher, on its active page.
    static bool IsShownInTree(const UWidget* Widget);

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
