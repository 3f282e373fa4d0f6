/*
 * Static helpers that let game code reach the world, players, actors, time, pausing, levels and
 * save games from any object. The world helpers resolve their context object through GetWorld and
 * return a neutral value, such as null, zero or false, when there is no world. Save slot calls go
 * straight to FSaveGameSystem. Pausing goes through the game mode if there is one, and opening a
 * level is a request to the engine.
 */
#include "GameplayStatics.h"

#include "Engine.h"
#include "GameModeBase.h"
#include "GameStateBase.h"
#include "PlayerController.h"
#include "SaveGame.h"
#include "SaveGameSystem.h"
#include "UObject/UObjectGlobals.h"
#include "World.h"

// A context without a world is logged and gives null. The helpers below rely on this and test the
// result, so they add no message of their own.
UWorld* UGameplayStatics::GetWorld(const UObject* WorldContextObject)
{
    return GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull)
                   : nullptr;
}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
    UWorld* World = GetWorld(WorldContextObject);
    return World ? World->GetGameInstance() : nullptr;
}

// Index 0 is the world's first controller; higher indices look into the controller list. A
// negative or too large index gives null.
APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
    UWorld* World = GetWorld(WorldContextObject);
    if (!World || PlayerIndex < 0)
    {
        return nullptr;
    }
    if (PlayerIndex == 0)
    {
        return World->GetFirstPlayerController();
    }
    const TArray<APlayerController*> Controllers = World->GetPlayerControllers();
    return Controllers.IsValidIndex(PlayerIndex) ? Controllers[PlayerIndex] : nullptr;
}

// Null can mean that there is no such player or that the player has no pawn at the moment.
APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
    APlayerController* Controller = GetPlayerController(WorldContextObject, PlayerIndex);
    return Controller ? Controller->GetPawn() : nullptr;
}

AGameStateBase* UGameplayStatics::GetGameState(const UObject* WorldContextObject)
{
    UWorld* World = GetWorld(WorldContextObject);
    return World ? World->GetGameState() : nullptr;
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
    UWorld* World = GetWorld(WorldContextObject);
    return World ? World->GetAuthGameMode() : nullptr;
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
                                           TArray<AActor*>& OutActors)
{
    // The array is emptied before any test, so after a failed call the caller sees no actors left
    // from an earlier one.
    OutActors.Reset();
    UWorld* World = GetWorld(WorldContextObject);
    UClass* Class = ActorClass.Get();
    if (!World || !Class)
    {
        return;
    }
    for (AActor* Actor : World->GetActors())
    {
        if (Actor->IsA(Class))
        {
            OutActors.Add(Actor);
        }
    }
}

// Returns the first match in the world's actor order, but gathers the full list to get it. Keep
// the result instead of calling this each frame in a large world.
AActor* UGameplayStatics::GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass)
{
    TArray<AActor*> Actors;
    GetAllActorsOfClass(WorldContextObject, ActorClass, Actors);
    return Actors.IsEmpty() ? nullptr : Actors[0];
}

void UGameplayStatics::GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors)
{
    OutActors.Reset();
    UWorld* World = GetWorld(WorldContextObject);
    // None is no tag to search for and yields an empty list.
    if (!World || Tag.IsNone())
    {
        return;
    }
    for (AActor* Actor : World->GetActors())
    {
        if (Actor->ActorHasTag(Tag))
        {
            OutActors.Add(Actor);
        }
    }
}

// First half of a two-step spawn: the caller sets up the returned actor and then passes it to
// FinishSpawningActor. Until then AGameModeBase::StartPlay skips it. The result must be checked
// for null.
AActor* UGameplayStatics::BeginDeferredActorSpawnFromClass(const UObject* WorldContextObject,
                                                           TSubclassOf<AActor> ActorClass,
                                                           const FTransform& SpawnTransform,
                                                           ESpawnActorCollisionHandlingMethod CollisionHandlingOverride,
                                                           AActor* Owner)
{
    UWorld* World = GetWorld(WorldContextObject);
    if (!World)
    {
        return nullptr;
    }
    return World->SpawnActorDeferred<AActor>(ActorClass.Get(), SpawnTransform, Owner, nullptr,
                                             CollisionHandlingOverride);
}

AActor* UGameplayStatics::FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform)
{
    // An actor that is not waiting for its deferred spawn is returned untouched, and null comes
    // back as null.
    if (Actor && Actor->IsDeferredSpawn())
    {
        Actor->FinishSpawning(SpawnTransform);
    }
    return Actor;
}

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options)
{
    if (!GEngine || LevelName.IsNone())
    {
        return;
    }
    if (!bAbsolute)
    {
        // Relative travel keeps the options of the running level.
        if (AGameModeBase* GameMode = GetGameMode(WorldContextObject))
        {
            // The old options come first and the new ones are appended as they are: "?A=1" and
            // "?B=2" give "?A=1?B=2". The caller must supply the separator, and a key set in both
            // appears twice.
            Options = GameMode->GetOptionsString() + Options;
        }
    }
    GEngine->RequestOpenLevel(LevelName.ToString(), Options);
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString)
{
    UWorld* World = GetWorld(WorldContextObject);
    return World ? World->GetMapName() : FString();
}

// The world's seconds are narrowed to float, which gets coarse in long sessions: past 131072
// seconds, about 36 hours, neighbouring values lie 1/64 second apart. The two clocks below are
// narrowed in the same way.
float UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
    UWorld* World = GetWorld(WorldContextObject);
    return World ? static_cast<float>(World->GetTimeSeconds()) : 0.f;
}

float UGameplayStatics::GetUnpausedTimeSeconds(const UObject* WorldContextObject)
{
    UWorld* World = GetWorld(WorldContextObject);
    return World ? static_cast<float>(World->GetUnpausedTimeSeconds()) : 0.f;
}

float UGameplayStatics::GetRealTimeSeconds(const UObject* WorldContextObject)
{
    UWorld* World = GetWorld(WorldContextObject);
    return World ? static_cast<float>(World->GetRealTimeSeconds()) : 0.f;
}

float UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
    UWorld* World = GetWorld(WorldContextObject);
    return World ? World->GetDeltaSeconds() : 0.f;
}

float UGameplayStatics::GetGlobalTimeDilation(const UObject* WorldContextObject)
{
    UWorld* World = GetWorld(WorldContextObject);
    // Without a world the answer is 1, so code that multiplies by the dilation is unaffected.
    return World ? World->GetTimeDilation() : 1.f;
}

void UGameplayStatics::SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation)
{
    if (UWorld* World = GetWorld(WorldContextObject))
    {
        World->SetTimeDilation(TimeDilation);
    }
}

// The result tells whether the request was carried out, not whether the game is now paused;
// unpausing also returns true.
bool UGameplayStatics::SetGamePaused(const UObject* WorldContextObject, bool bPaused)
{
    UWorld* World = GetWorld(WorldContextObject);
    if (!World)
    {
        return false;
    }
    AGameModeBase* GameMode = World->GetAuthGameMode();
    if (!GameMode)
    {
        // A world without a game mode is paused directly, so pausing does not depend on one.
        World->SetPaused(bPaused);
        return true;
    }
    return bPaused ? GameMode->SetPause(World->GetFirstPlayerController()) : GameMode->ClearPause();
}

bool UGameplayStatics::IsGamePaused(const UObject* WorldContextObject)
{
    UWorld* World = GetWorld(WorldContextObject);
    return World && World->IsPaused();
}

bool UGameplayStatics::DeprojectScreenToWorld(const APlayerController* Player, const FVector2D& ScreenPosition,
                                              FVector& WorldPosition, FVector& WorldDirection)
{
    // Both outputs are zeroed on failure so the caller never reads unset vectors. A zero direction
    // is no usable ray, so check the result before tracing.
    if (!IsValid(Player))
    {
        WorldPosition = FVector::ZeroVector;
        WorldDirection = FVector::ZeroVector;
        return false;
    }
    return Player->DeprojectScreenPositionToWorld(ScreenPosition.X, ScreenPosition.Y, WorldPosition, WorldDirection);
}

// Makes an empty save object to be filled and handed to SaveGameToSlot. Nothing here roots it, so
// the caller must hold a reference the garbage collector can see. A missing or abstract class
// gives null.
USaveGame* UGameplayStatics::CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass)
{
    UClass* Class = SaveGameClass.Get();
    if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        return nullptr;
    }
    return NewObject<USaveGame>(GetTransientPackage(), Class);
}

// Slot name and user index are passed on together; use the same pair to load or delete the save
// later.
bool UGameplayStatics::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, int32 UserIndex)
{
    return FSaveGameSystem::SaveGameToSlot(SaveGameObject, SlotName, UserIndex);
}

USaveGame* UGameplayStatics::LoadGameFromSlot(const FString& SlotName, int32 UserIndex)
{
    return FSaveGameSystem::LoadGameFromSlot(SlotName, UserIndex);
}

bool UGameplayStatics::DeleteGameInSlot(const FString& SlotName, int32 UserIndex)
{
    return FSaveGameSystem::DeleteGameInSlot(SlotName, UserIndex);
}

// Takes raw bytes in place of a save object, for games that do their own serialization.
// LoadDataFromSlot is its counterpart.
bool UGameplayStatics::SaveDataToSlot(const TArray<uint8>& InSaveData, const FString& SlotName, int32 UserIndex)
{
    return FSaveGameSystem::SaveDataToSlot(InSaveData, SlotName, UserIndex);
}

bool UGameplayStatics::LoadDataFromSlot(TArray<uint8>& OutSaveData, const FString& SlotName, int32 UserIndex)
{
    return FSaveGameSystem::LoadDataFromSlot(OutSaveData, SlotName, UserIndex);
}
