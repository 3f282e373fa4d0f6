#pragma once

#include "CoreMinimal.h"
#include "VerdanholmStates_PlayerController.h"
#include "StrategyPlayerController.generated.h"

// The player controller of the campaign map: it runs the loading stages, starts or restores the
// campaign, and turns the player's mouse and keys into selections and state hooks.
UCLASS()
class AStrategyPlayerController : public AVerdanholmStates_PlayerController
{
    GENERATED_BODY()
};
