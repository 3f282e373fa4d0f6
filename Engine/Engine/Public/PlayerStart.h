#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "PlayerStart.generated.h"

// Where the game mode places the player's pawn; the first one in the level is used.
UCLASS()
class APlayerStart : public AActor
{
    GENERATED_BODY()

public:
    APlayerStart();

    UPROPERTY()
    FName PlayerStartTag;
};
