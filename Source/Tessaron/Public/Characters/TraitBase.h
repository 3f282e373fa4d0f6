#pragma once

#include "CoreMinimal.h"
#include "GameInstance/RestoredObject.h"
#include "TraitBase.generated.h"

// A trait a character or a family carries. Its fields and work come with the characters
// subsystem; a load re-creates a saved trait whose content class is gone as this class.
UCLASS()
class UTraitBase : public URestoredObject
{
    GENERATED_BODY()
};
