#pragma once

#include "CoreMinimal.h"
#include "EngineTypes.h"
#include "UObject/SubclassOf.h"

class AActor;
class AGameModeBase;
class AGameStateBase;
class APawn;
class APlayerController;
class UGameInstance;
class UObject;
class USaveGame;
class UWorld;
struct FTransform;
struct FVector;
struct FVector2D;

// The game framework reached from any object of a world (the "world context"). Each call
// answers null / nothing when the context has no world.
class UGameplayStatics
{
public:
    static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
    static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
    static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);
    static AGameStateBase* GetGameState(const UObject* WorldContextObject);
    static AGameModeBase* GetGameMode(const UObject* WorldContextObject);

    // Live actors of the class (or a subclass), in level order.
    static void GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
                                    TArray<AActor*>& OutActors);
    static AActor* GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass);
    static void GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors);

    // Spawns without finishing, so that properties can be set before construction completes.
    static AActor* BeginDeferredActorSpawnFromClass(
        const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, const FTransform& SpawnTransform,
        ESpawnActorCollisionHandlingMethod CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined,
        AActor* Owner = nullptr);
    static AActor* FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform);

    // Opens the level at the start of the next frame (the game instance is kept).
    static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true,
                          FString Options = FString());
    static FString GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString = true);

    static float GetTimeSeconds(const UObject* WorldContextObject);
    static float GetUnpausedTimeSeconds(const UObject* WorldContextObject);
    static float GetRealTimeSeconds(const UObject* WorldContextObject);
    static float GetWorldDeltaSeconds(const UObject* WorldContextObject);

    static float GetGlobalTimeDilation(const UObject* WorldContextObject);
    static void SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation);

    static bool SetGamePaused(const UObject* WorldContextObject, bool bPaused);
    static bool IsGamePaused(const UObject* WorldContextObject);

    // Viewport pixels to a world ray through the player's view; false without a player.
    static bool DeprojectScreenToWorld(const APlayerController* Player, const FVector2D& ScreenPosition,
                                       FVector& WorldPosition, FVector& WorldDirection);

    // The save-game slot store (FSaveGameSystem). A new save object is made in the transient
    // package; null for no class or an abstract one.
    static USaveGame* CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass);
    static bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, int32 UserIndex);
    static USaveGame* LoadGameFromSlot(const FString& SlotName, int32 UserIndex);
    static bool DeleteGameInSlot(const FString& SlotName, int32 UserIndex);
    // The slot's bytes, unchanged.
    static bool SaveDataToSlot(const TArray<uint8>& InSaveData, const FString& SlotName, int32 UserIndex);
    static bool LoadDataFromSlot(TArray<uint8>& OutSaveData, const FString& SlotName, int32 UserIndex);

private:
    static UWorld* GetWorld(const UObject* WorldContextObject);
};
