#pragma once

#include "Characters/CharacterBase.h"
#include "CoreMinimal.h"
#include "FamiliesTestTypes.generated.h"

// A member whose death chance and functional flag a test sets.
UCLASS()
class UFamilyTestCharacter : public UCharacterBase
{
    GENERATED_BODY()

public:
    UPROPERTY()
    float DeathChance = 0.f;
    UPROPERTY()
    bool bFunctional = false;

    float CalculateDeathProbability_Implementation() const override { return DeathChance; }
    bool GetIsFunctional_Implementation() const override { return bFunctional; }
};
