#pragma once

#include "CoreMinimal.h"
#include "InputController.h"
#include "UObject/WeakObjectPtr.h"
#include "VerdanholmStates_PlayerController.generated.h"

class AVerdanholmStates_GameState;

// The player-controller base that starts the state stack: its start-up also binds the world's
// game state, and finishing it pushes the default state.
UCLASS()
class AVerdanholmStates_PlayerController : public AInputController
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AVerdanholmStates_GameState> GameState;

    UFUNCTION(BlueprintCallable)
    void UpdateStateWidget();

    // Needs a live game instance and states game state, a possessed pawn, a game mode and
    // InitializePawn before the settings start-up runs.
    bool InitializeController() override;
    void FinishInitialization() override;
    void OnMainMenu_Implementation(bool InMainMenu) override;
    void ToggleHud() override;

    virtual bool InitializePawn() { return true; }
    virtual void StartGameSession() {}
    virtual void FinishGameLoad() {}
};
