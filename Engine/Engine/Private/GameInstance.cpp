/*
 * Holds the local players and gives access to the engine and its world. The calls for a run of
 * in-game days are answered here with a refusal and a message, so a game needs its own instance
 * class to support them. CreateInitialPlayer fills the player list that the two lookup methods
 * read.
 */
#include "GameInstance.h"

#include "Engine.h"
#include "UObject/UObjectGlobals.h"
#include "World.h"

void UGameInstance::Init() {}

void UGameInstance::Shutdown() {}

void UGameInstance::OnStart() {}

bool UGameInstance::BeginDaysRun(const FLaunchOptions& Options, FString& OutError)
{
    OutError = FString::Printf("the game instance %s plays no in-game days: set GameInstanceClass of the Engine ini to "
                               "the game's instance",
                               *GetClass()->GetName());
    return false;
}

EDaysRunState UGameInstance::TickDaysRun(FString& OutMessage)
{
    OutMessage = "the game instance plays no in-game days";
    return EDaysRunState::Refused;
}

float UGameInstance::GetDaysRunFrameSeconds() const
{
    return static_cast<float>(FLaunchOptions::HeadlessFrameTime);
}

bool UGameInstance::SaveDaysRun(const FString& Slot, FString& OutError)
{
    OutError = "the game instance writes no save games";
    return false;
}

bool UGameInstance::LoadDaysRun(const FString& Slot, FString& OutError)
{
    OutError = "the game instance reads no save games";
    return false;
}

UWorld* UGameInstance::GetWorld() const
{
    // Only the instance the engine currently runs gets a world; another instance, or one asked
    // while the world is not valid, gets null.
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
    // A null World means the current one. Players that are null or have no controller there are
    // skipped, so the result may belong to a later player.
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
    // A repeated call returns the first player already in the list, so no second one is made.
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
