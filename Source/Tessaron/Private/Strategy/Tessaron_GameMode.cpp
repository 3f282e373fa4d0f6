#include "Strategy/Tessaron_GameMode.h"

#include "Strategy/StrategyPawn.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

ATessaron_GameMode::ATessaron_GameMode()
{
    GameStateClass = ATessaron_GameState::StaticClass();
    PlayerControllerClass = AStrategyPlayerController::StaticClass();
    DefaultPawnClass = AStrategyPawn::StaticClass();
}
