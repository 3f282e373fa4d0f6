#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "GameStateBase.h"
#include "Pawn.h"
#include "PlayerController.h"
#include "UObject/SubclassOf.h"
#include "GameModeBase.generated.h"

class ULocalPlayer;

// The rules of the running level. Spawned first when a level opens; spawns the game state,
// and for the local player the player controller and its pawn, from the classes it names.
// The classes are class defaults, so a content class asset deriving from the game mode can
// name its own.
UCLASS()
class AGameModeBase : public AActor
{
    GENERATED_BODY()

public:
    AGameModeBase();

    UPROPERTY()
    TSubclassOf<AGameStateBase> GameStateClass;

    UPROPERTY()
    TSubclassOf<APlayerController> PlayerControllerClass;

    // No pawn is spawned when unset.
    UPROPERTY()
    TSubclassOf<APawn> DefaultPawnClass;

    UPROPERTY()
    AGameStateBase* GameState = nullptr;

    // Before any actor begins play. A non-empty ErrorMessage refuses the level.
    virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
    virtual void InitGameState();
    // Starts play: every actor of the world begins play.
    virtual void StartPlay();
    bool HasMatchStarted() const { return bMatchStarted; }

    // Spawns the player controller for a local player; null (with ErrorMessage) when it cannot.
    virtual APlayerController* Login(ULocalPlayer* NewPlayer, const FString& Options, FString& ErrorMessage);
    virtual void PostLogin(APlayerController* NewPlayer);
    virtual APlayerController* SpawnPlayerController(const FVector& SpawnLocation, const FRotator& SpawnRotation);
    // Spawns the default pawn at the player start and possesses it.
    virtual void RestartPlayer(AController* NewPlayer);
    virtual AActor* FindPlayerStart(AController* Player, const FString& IncomingName = FString());
    virtual AActor* ChoosePlayerStart(AController* Player);
    virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);
    virtual UClass* GetDefaultPawnClassForController(AController* InController);

    virtual bool SetPause(APlayerController* PC);
    virtual bool ClearPause();

    // What the game's rules add to the summary of a run ("key value", short); empty by default.
    virtual FString GetRunSummary() const { return FString(); }

    // The options of the level open ("?Key=Value" pairs).
    const FString& GetOptionsString() const { return OptionsString; }

private:
    FString OptionsString;
    bool bMatchStarted = false;
};
