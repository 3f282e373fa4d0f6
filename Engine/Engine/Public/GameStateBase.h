#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "GameStateBase.generated.h"

class AGameModeBase;

// State of the running game that every part of it may read; spawned by the game mode.
UCLASS()
class AGameStateBase : public AActor
{
    GENERATED_BODY()

public:
    AGameStateBase();

    AGameModeBase* GetAuthorityGameMode() const;
    // Seconds of game time of the world.
    double GetServerWorldTimeSeconds() const;
    bool HasBegunPlay() const;

    // Called by the game mode once it has begun play.
    virtual void HandleBeginPlay();

private:
    UPROPERTY(Transient)
    AGameModeBase* AuthorityGameMode = nullptr;
    bool bReplicatedHasBegunPlay = false;

    friend class AGameModeBase;
};
