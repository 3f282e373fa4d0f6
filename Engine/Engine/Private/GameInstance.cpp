#include "GameInstance.h"

#include "Engine.h"
#include "UObject/UObjectGlobals.h"
#include "World.h"

void UGameInstance::Init() {}

void UGameInstance::Shutdown() {}

void UGameInstance::OnStart() {}

UWorld* UGameInstance::GetWorld() const
{
    return GEngine && GEngine->GameInstance == this && IsValid(GEngine->World) ? GEngine->World : nullptr;
}

UEngine* UGameInstance::GetEngine() const
{
    return GEngine;
}

ULocalPlayer* UGameInstance::GetFirstGamePlayer() const
{
    return LocalPlayers.IsEmpty() ? nullptr : LocalPlayers[0];
}

APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* World) const
{
    const UWorld* InWorld = World ? World : GetWorld();
    for (ULocalPlayer* Player : LocalPlayers)
    {
        if (APlayerController* Controller = Player ? Player->GetPlayerController(InWorld) : nullptr)
        {
            return Controller;
        }
    }
    return nullptr;
}

ULocalPlayer* UGameInstance::CreateInitialPlayer(FString& OutError)
{
    if (ULocalPlayer* Existing = GetFirstGamePlayer())
    {
        return Existing;
    }
    ULocalPlayer* Player = NewObject<ULocalPlayer>(this, ULocalPlayer::StaticClass(), FName("LocalPlayer_0"));
    if (!Player)
    {
        OutError = "the local player cannot be created";
        return nullptr;
    }
    Player->SetControllerId(0);
    LocalPlayers.Add(Player);
    return Player;
}
