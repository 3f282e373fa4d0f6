#pragma once

#include "CoreMinimal.h"
#include "GameInstance/RestoredObject.h"
#include "WarBase.generated.h"

// A war between families.
UCLASS(Blueprintable)
class UWarBase : public URestoredObject
{
    GENERATED_BODY()
};
