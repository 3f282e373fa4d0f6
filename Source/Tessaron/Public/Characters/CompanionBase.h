#pragma once

#include "Characters/UnitBase.h"
#include "CoreMinimal.h"
#include "CompanionBase.generated.h"

// A companion that travels and fights with a character.
UCLASS(Blueprintable)
class UCompanionBase : public UUnitBase
{
    GENERATED_BODY()
};
