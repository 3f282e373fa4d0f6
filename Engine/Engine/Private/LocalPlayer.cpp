/*
 * Finds a local player's game instance, which is its outer object, and through it the world; null
 * when the outer is something else.
 */
#include "LocalPlayer.h"

#include "GameInstance.h"
#include "World.h"

UGameInstance* ULocalPlayer::GetGameInstance() const
{
    return Cast<UGameInstance>(GetOuter());
}

UWorld* ULocalPlayer::GetWorld() const
{
    const UGameInstance* GameInstance = GetGameInstance();
    return GameInstance ? GameInstance->GetWorld() : nullptr;
}

APlayerController* ULocalPlayer::GetPlayerController(const UWorld* InWorld) const
{
    // A null InWorld accepts a controller from any world.
    if (!IsValid(PlayerController) || (InWorld && PlayerController->GetWorld() != InWorld))
    {
        return nullptr;
    }
    return PlayerController;
}
