#pragma once

#include "CoreMinimal.h"
#include "GameModeBase.h"
#include "Tessaron_GameMode.generated.h"

// The game mode of the campaign map: the campaign game state, the strategy controller and its
// camera pawn. Content subclasses it to name its own classes.
UCLASS()
class ATessaron_GameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    ATessaron_GameMode();

    // "campaign date YYYY-MM-DD" once the campaign game state exists (year, month and day as
    // the calendar counts them, from 1).
    FString GetRunSummary() const override;
};
