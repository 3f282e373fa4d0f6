#pragma once

#include "CoreMinimal.h"
#include "VerdanholmStates_GameState.h"
#include "Tessaron_GameState.generated.h"

// The campaign's game state: the state stack of the campaign map, its clock and calendar, the
// daily family and rank work, and the records and queries every screen reads.
UCLASS()
class ATessaron_GameState : public AVerdanholmStates_GameState
{
    GENERATED_BODY()
};
