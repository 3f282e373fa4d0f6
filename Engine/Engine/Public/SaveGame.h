#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SaveGame.generated.h"

// The base of save-game objects. The slot store (SaveGameSystem.h) writes every reflected field
// of the object in save order, transient fields left out, and reads them back by name.
UCLASS(Abstract, BlueprintType)
class USaveGame : public UObject
{
    GENERATED_BODY()
};
