#pragma once

#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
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

// A delegation that notes its daily step and its AI hook, in order.
UCLASS()
class UFamilyTestDelegation : public UDelegationBase
{
    GENERATED_BODY()

public:
    TArray<FString> Calls;

    void DayChanged() override { Calls.Add("DayChanged"); }
    void OnRunAI_Implementation(bool DayChanged) override { Calls.Add(DayChanged ? "OnRunAI(true)" : "OnRunAI(false)"); }
};
