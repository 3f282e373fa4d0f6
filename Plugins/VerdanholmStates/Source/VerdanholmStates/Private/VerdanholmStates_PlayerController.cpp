/*
 * Starts the state stack from the player controller and keeps it in step with menu and HUD
 * changes. InitializeController checks what a start needs, and FinishInitialization links
 * controller and game state and opens the first state.
 */
#include "VerdanholmStates_PlayerController.h"

#include "BasicSettings_GameInstance.h"
#include "Pawn.h"
#include "VerdanholmStates_GameState.h"
#include "World.h"

void AVerdanholmStates_PlayerController::UpdateStateWidget()
{
    if (AVerdanholmStates_GameState* States = GameState.Get())
    {
        States->UpdateStateWidget();
    }
}

bool AVerdanholmStates_PlayerController::InitializeController()
{
    if (WasInitialized || IsLoading || StartedWaiting)
    {
        return false;
    }
    UWorld* World = GetWorld();
    GameInstance = Cast<UBasicSettings_GameInstance>(GetGameInstance());
    GameState = World ? Cast<AVerdanholmStates_GameState>(World->GetGameState()) : nullptr;
    const AVerdanholmStates_GameState* States = GameState.Get();
    const APawn* Possessed = GetPawn();
    // World cannot be null once States is set, as States was obtained through it. InitializePawn
    // stands last so that it runs only when all other conditions hold.
    if (!GameInstance.IsValid() || !States || States->IsActorBeingDestroyed() || !Possessed ||
        Possessed->IsPendingKillPending() || !World->GetAuthGameMode() || !InitializePawn())
    {
        return false;
    }
    return AInputController::InitializeController();
}

void AVerdanholmStates_PlayerController::FinishInitialization()
{
    AVerdanholmStates_GameState* States = GameState.Get();
    if (States)
    {
        // Has to precede InitializeStates, whose widget refresh goes through the controller stored
        // here.
        States->SetStatesController(this);
    }
    StartGameSession();
    IsLoading = false;
    AInputController::FinishInitialization();
    if (States)
    {
        States->InitializeStates(this);
    }
    FinishGameLoad();
}

void AVerdanholmStates_PlayerController::OnMainMenu_Implementation(bool InMainMenu)
{
    AInputController::OnMainMenu_Implementation(InMainMenu);
    // The menu and the HUD switch both affect which widgets may show, so each triggers a refresh.
    UpdateStateWidget();
    if (AVerdanholmStates_GameState* States = GameState.Get())
    {
        PlayMusic(States->GetCurrentLoopingMusic(), 1.f);
        States->BroadcastMainMenu(InMainMenu);
    }
}

void AVerdanholmStates_PlayerController::ToggleHud()
{
    AInputController::ToggleHud();
    UpdateStateWidget();
}
