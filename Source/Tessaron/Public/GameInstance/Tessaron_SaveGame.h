#pragma once

#include "CoreMinimal.h"
#include "SaveGame.h"
#include "Tessaron_SaveGame.generated.h"

// One save slot of a campaign.
UCLASS()
class UTessaron_SaveGame : public USaveGame
{
    GENERATED_BODY()
};
