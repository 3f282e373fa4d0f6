#pragma once

#include "CoreMinimal.h"
#include "FamilyTypes.generated.h"

UENUM(BlueprintType)
enum class EFamilyType : uint8
{
    Normal = 0,
    Bandits = 1,
    Emperor = 2,
    Gods = 3,
};

UENUM(BlueprintType)
enum class EFeudalLevel : uint8
{
    NoFeudalLevel = 0,
    Baron = 1,
    Count = 2,
    Duke = 3,
    Viceroy = 4,
};
