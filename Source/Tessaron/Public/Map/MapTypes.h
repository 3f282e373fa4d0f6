#pragma once

#include "CoreMinimal.h"
#include "MapTypes.generated.h"

UENUM(BlueprintType)
enum class EArmyStatus : uint8
{
    Active = 0,
    CommandedHome = 1,
    Defeated = 2,
    Disbanded = 3,
};
