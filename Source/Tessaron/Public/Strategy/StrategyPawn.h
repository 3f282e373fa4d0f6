#pragma once

#include "CoreMinimal.h"
#include "Pawn.h"
#include "StrategyPawn.generated.h"

// The camera pawn that watches the campaign map.
UCLASS()
class AStrategyPawn : public APawn
{
    GENERATED_BODY()
};
