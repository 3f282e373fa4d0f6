#pragma once

#include "CoreMinimal.h"
#include "LocalPlayer.h"
#include "UObject/Object.h"
#include "GameInstance.generated.h"

class UEngine;
class UWorld;

// The game's own state for the whole run: created once at start-up (class named by
// GameInstanceClass in the Engine ini), kept across level changes, shut down at exit.
UCLASS()
class UGameInstance : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<ULocalPlayer*> LocalPlayers;

    // Once, after the engine is up and before the first level opens.
    virtual void Init();
    // Once, at exit, after the last level has been torn down.
    virtual void Shutdown();
    // After the first level has begun play.
    virtual void OnStart();

    UWorld* GetWorld() const override;
    UEngine* GetEngine() const;
    ULocalPlayer* GetFirstGamePlayer() const;
    APlayerController* GetFirstLocalPlayerController(const UWorld* World = nullptr) const;
    const TArray<ULocalPlayer*>& GetLocalPlayers() const { return LocalPlayers; }
    int32 GetNumLocalPlayers() const { return LocalPlayers.Num(); }
    // Player 0, created by the engine before the first level.
    ULocalPlayer* CreateInitialPlayer(FString& OutError);
};
