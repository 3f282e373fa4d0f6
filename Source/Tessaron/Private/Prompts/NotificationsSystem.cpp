#include "Prompts/NotificationsSystem.h"

#include "Strategy/Tessaron_GameState.h"

UNotificationsSystem::UNotificationsSystem()
{
    PrimaryComponentTick.bCanEverTick = false;
}
