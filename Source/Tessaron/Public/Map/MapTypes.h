#pragma once

#include "CoreMinimal.h"
#include "MapTypes.generated.h"

// What a caravan carries.
UENUM(BlueprintType)
enum class ECaravanType : uint8
{
    None = 0,
    Army = 1,
    Delegation = 2,
    Character = 3,
    Resource = 4,
    Profession = 5,
    Taxes = 6,
};

UENUM(BlueprintType)
enum class EArmyStatus : uint8
{
    Active = 0,
    CommandedHome = 1,
    Defeated = 2,
    Disbanded = 3,
};
