/*
 * Keeps the link to the game mode and the flag that play has begun, which the mode sets through
 * HandleBeginPlay. The time it reports is read from the world, or is zero without one.
 */
#include "GameStateBase.h"

#include "GameModeBase.h"
#include "World.h"

AGameStateBase::AGameStateBase()
{
    PrimaryActorTick.bCanEverTick = true;
}

AGameModeBase* AGameStateBase::GetAuthorityGameMode() const
{
    return IsValid(AuthorityGameMode) ? AuthorityGameMode : nullptr;
}

double AGameStateBase::GetServerWorldTimeSeconds() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetTimeSeconds() : 0.0;
}

bool AGameStateBase::HasBegunPlay() const
{
    return bReplicatedHasBegunPlay;
}

void AGameStateBase::HandleBeginPlay()
{
    bReplicatedHasBegunPlay = true;
}
