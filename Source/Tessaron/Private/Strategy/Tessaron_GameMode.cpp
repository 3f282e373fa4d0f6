/*
 * Picks the game state, player controller and pawn classes for the strategy mode and can give the
 * campaign date as one line of text.
 */
#include "Strategy/Tessaron_GameMode.h"

#include "Strategy/StrategyPawn.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

ATessaron_GameMode::ATessaron_GameMode()
{
    GameStateClass = ATessaron_GameState::StaticClass();
    PlayerControllerClass = AStrategyPlayerController::StaticClass();
    DefaultPawnClass = AStrategyPawn::StaticClass();
}

FString ATessaron_GameMode::GetRunSummary() const
{
    const UWorld* World = GetWorld();
    const ATessaron_GameState* Campaign = World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
    if (!IsValid(Campaign))
    {
        return FString();
    }
    // Months and Days count from zero, so each gains one: Years 3, Months 0, Days 4 prints
    // 0003-01-05.
    return FString::Printf("campaign date %04d-%02d-%02d", Campaign->Years, Campaign->Months + 1, Campaign->Days + 1);
}
