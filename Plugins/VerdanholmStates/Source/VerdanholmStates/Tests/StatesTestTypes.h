/*
 * Declares the classes that stand in for a game in these tests: a host widget, state widgets,
 * states, a game state, a controller and a game mode. Hooks either count or record that they were
 * called, or answer from a public field that a test can change while the world runs. The states
 * share one recording base and differ in small ways, such as hiding their parents or being a
 * tutorial step, so a stack can be put together from the behaviour a test needs.
 */
#pragma once

#include "Blueprint/DragDropOperation.h"
#include "Components/CanvasPanel.h"
#include "CoreMinimal.h"
#include "GameModeBase.h"
#include "HostWidget.h"
#include "StateBase.h"
#include "StateBaseWidget.h"
#include "VerdanholmStates_GameState.h"
#include "VerdanholmStates_PlayerController.h"

#include <functional>
#include <string>
#include <vector>
#include "StatesTestTypes.generated.h"

// What the test classes saw, in order: "<who>.<hook>[ <details>]".
TArray<FString>& StatesTestLog();
// A state's class name without its prefix, or "None".
FString StatesTestName(const UObject* Object);

// Puts the widgets it is given on a canvas at their z-order, and remembers them.
UCLASS()
class UStatesTestHostWidget : public UHostWidget
{
    GENERATED_BODY()

public:
    // Entries are only appended and stay after a widget has left the screen, so Last() is the
    // newest one and Num() grows with each call to AddWidget.
    TArray<TPair<UUserWidget*, int32>> Added;

    // UPROPERTY makes the reference visible to the garbage collector.
    UPROPERTY()
    UCanvasPanel* Canvas = nullptr;

    void NativeOnInitialized() override;
    void AddWidget_Implementation(UUserWidget* Widget, int32 zOrder) override;
};

UCLASS()
class UStatesTestWidget : public UStateBaseWidget
{
    GENERATED_BODY()

public:
    int32 Setups = 0;
    int32 Updates = 0;
    int32 Closes = 0;
    // Keeps the whole sequence of changes, not just the latest, so a repeated or missing notice
    // shows up.
    std::vector<bool> BecameCurrent;
    std::vector<std::string> Titles;
    bool BackResult = false;

    void OnSetup_Implementation() override { ++Setups; }
    void OnUpdate_Implementation() override { ++Updates; }
    void OnClose_Implementation() override
    {
        ++Closes;
        // The base class still does its own closing work after the count.
        UStateBaseWidget::OnClose_Implementation();
    }
    void OnBecameCurrent_Implementation(bool Current) override { BecameCurrent.push_back(Current); }
    void OnSetTitle_Implementation(const FText& Text) override { Titles.emplace_back(*Text.ToString()); }
    bool OnBackButtonPressed_Implementation() override { return BackResult; }
};

// The widget a state's content asset names.
UCLASS()
class UStatesTestDataWidget : public UStatesTestWidget
{
    GENERATED_BODY()
};

// Records its hooks; its widget is a UStatesTestWidget.
UCLASS()
class AStatesTestState : public AStateBase
{
    GENERATED_BODY()

public:
    AStatesTestState();

    // This and the next two fields are the answers of the hooks below. Changing one does not by
    // itself ask for a widget update.
    bool WidgetVisible = true;
    bool DisallowByOverride = false;
    FName MusicName;

    void OnSetup_Implementation() override;
    void OnActivate_Implementation() override;
    void OnDeactivate_Implementation() override;
    void OnMainMenu_Implementation(bool InMainMenu) override;
    bool ShouldWidgetBeVisible_Implementation() override { return WidgetVisible; }
    bool OverrideDisallowBackButton_Implementation() const override { return DisallowByOverride; }
    FName GetLoopingMusicName_Implementation() override { return MusicName; }
    void OnWidgetCreated() override;

    // Null while the state has no widget, or when its widget is of another class.
    UStatesTestWidget* TestWidget() const { return Cast<UStatesTestWidget>(Widget); }
};

UCLASS()
class AStatesTestDefault : public AStatesTestState
{
    GENERATED_BODY()
};

UCLASS()
class AStatesTestScreen : public AStatesTestState
{
    GENERATED_BODY()
};

// Adds nothing to AStatesTestScreen, so the two differ by class alone while a cast to the parent
// succeeds.
UCLASS()
class AStatesTestScreenVariant : public AStatesTestScreen
{
    GENERATED_BODY()
};

UCLASS()
class AStatesTestOther : public AStatesTestState
{
    GENERATED_BODY()
};

// Hides the widgets below it, except the default state's.
UCLASS()
class AStatesTestOverlay : public AStatesTestState
{
    GENERATED_BODY()

public:
    AStatesTestOverlay();
};

UCLASS()
class AStatesTestTutorial : public AStatesTestState
{
    GENERATED_BODY()

public:
    bool GetIsTutorialState() const override { return true; }
};

// A state without a widget class.
UCLASS()
class AStatesTestPlain : public AStateBase
{
    // Derives from AStateBase directly, so it misses both the recording hooks and the widget class
    // set by AStatesTestState.
    GENERATED_BODY()
};

UCLASS()
class AStatesTestGameState : public AVerdanholmStates_GameState
{
    GENERATED_BODY()

public:
    AStatesTestGameState();

    // Run once, by the next OnStateDeactivate.
    std::function<void()> OnNextDeactivate;

    void OnInitialize_Implementation() override;
    void OnStateDeactivate_Implementation(AStateBase* State) override;
    void OnCurrentStateChanged(AStateBase* NewCurrent, AStateBase* OldCurrent) override;
    void OnStateAddedOrRemoved() override;
    void OnStatesRefreshed() override;
    void OnInitializeStates() override;
};

UCLASS()
class AStatesTestController : public AVerdanholmStates_PlayerController
{
    GENERATED_BODY()

public:
    AStatesTestController();

    // Static, so a test can set it before a controller has been spawned. It is shared by all
    // controllers of this class, and the fixture sets it back to false after each test.
    static inline bool RefusePawn = false;

    bool InitializePawn() override;
    void StartGameSession() override;
    void OnInitialize_Implementation() override;
    void FinishGameLoad() override;
};

// Hears how a drag operation ended.
UCLASS()
class UStatesTestDragListener : public UObject
{
    GENERATED_BODY()

public:
    int32 Drops = 0;
    int32 Cancels = 0;

    void Listen(UDragDropOperation* Operation);
    // AddDynamic binds by function name through reflection, so both handlers must stay UFUNCTIONs.
    UFUNCTION()
    void HearDrop(UDragDropOperation* Operation) { ++Drops; }
    UFUNCTION()
    void HearCancel(UDragDropOperation* Operation) { ++Cancels; }
};

UCLASS()
class AStatesTestGameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    AStatesTestGameMode();
};
