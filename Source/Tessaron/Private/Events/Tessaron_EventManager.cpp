#include "Events/Tessaron_EventManager.h"

#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "GameplayStatics.h"

void ATessaron_EventManager::Initialize()
{
    auto* GameInstance = Cast<UTessaron_GameInstance>(UGameplayStatics::GetGameInstance(this));
    if (UTessaron_SaveGame* Save = GameInstance ? GameInstance->LoadGame : nullptr)
    {
        Save->RestoreEventManager(this);
    }
    Super::Initialize();
}

void ATessaron_EventManager::GetResourceValue(FName Name, float& Value)
{
    Value = 0.f;
}
