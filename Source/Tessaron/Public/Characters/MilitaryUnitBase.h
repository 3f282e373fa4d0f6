#pragma once

#include "Characters/UnitBase.h"
#include "CoreMinimal.h"
#include "MilitaryUnitBase.generated.h"

// A unit of an army.
UCLASS(Blueprintable)
class UMilitaryUnitBase : public UUnitBase
{
    GENERATED_BODY()
};
