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

// Why a family may not declare a war; CanDeclare allows it.
UENUM(BlueprintType)
enum class ECanDeclareWar : uint8
{
    CanDeclare = 0,
    NoTarget = 1,
    NoData = 2,
    HasAlliance = 3,
    TraditionBlocksDeclaration = 4,
    WarCooldown = 5,
    TraditionRequired = 6,
    FeudalLevelTooLow = 7,
    NoRightToVassalize = 8,
    AlreadyVassal = 9,
    NotCivilWarTimeYet = 10,
    CanOnlyBeDeclaredOnViceroy = 11,
    RelationTooHigh = 12,
    NoClaimToTitle = 13,
    TargetMustBeCount = 14,
    TargetMustBeDuke = 15,
    IncorrectFeudalStatus = 16,
    TargetMustRefuseToPayTaxes = 17,
    MustBePayingTaxes = 18,
};
