#pragma once

#include "CoreMinimal.h"
#include "EENM_AssetManager.h"
#include "Tessaron_AssetManager.generated.h"

// The game's asset manager: the event plug-in's manager with the game's primary asset types and
// the loaders of the loading stages.
UCLASS()
class UTessaron_AssetManager : public UEENM_AssetManager
{
    GENERATED_BODY()
};
