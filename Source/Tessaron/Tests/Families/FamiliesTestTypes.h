#pragma once

#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "AI/FamilyAIActionNode.h"
#include "Families/FamilyBase.h"
#include "CoreMinimal.h"
#include "FamiliesTestTypes.generated.h"

// A member whose death chance and functional flag a test sets; its death roll is noted in the
// log when one is given.
UCLASS()
class UFamilyTestCharacter : public UCharacterBase
{
    GENERATED_BODY()

public:
    UPROPERTY()
    float DeathChance = 0.f;
    UPROPERTY()
    bool bFunctional = false;
    TArray<FString>* Log = nullptr;

    float CalculateDeathProbability_Implementation() const override
    {
        if (Log)
        {
            Log->Add("DeathRoll");
        }
        return DeathChance;
    }
    bool GetIsFunctional_Implementation() const override { return bFunctional; }
};

// A delegation that notes its daily step and its AI hook, in order.
UCLASS()
class UFamilyTestDelegation : public UDelegationBase
{
    GENERATED_BODY()

public:
    TArray<FString> Calls;
    TArray<FString>* Log = nullptr;

    void DayChanged() override
    {
        Calls.Add("DayChanged");
        if (Log)
        {
            Log->Add("Delegation");
        }
    }
    void OnRunAI_Implementation(bool DayChanged) override { Calls.Add(DayChanged ? "OnRunAI(true)" : "OnRunAI(false)"); }
    void StopDelegation(EDelegationStatus InStatus) override { Calls.Add(InStatus == EDelegationStatus::Failed ? "Failed" : "Stopped"); }
};

// A family that notes each day step it can be seen at, with what the earlier steps left: the
// first price flag, the first child event's timer and the lengths of the lists the day shortens.
UCLASS()
class UFamilyTestRecorder : public UFamilyBase
{
    GENERATED_BODY()

public:
    TArray<FString> Log;

    void Note(const TCHAR* Step)
    {
        Log.Add(FString::Printf("%s marriages=%d incidents=%d claims=%d", Step, ArrangeableMarriages.Num(), Incidents.Num(), ClaimToTitle.Num()));
    }
    void GiveDailyWarScore() override { Note(TEXT("WarScore")); }
    void UpdateRelations() override { Note(TEXT("Relations")); }
    void UpdateWarWeariness() override { Note(TEXT("WarWeariness")); }
    void PayArmyUpkeep() override { Note(TEXT("ArmyUpkeep")); }
    void UpdatePlans() override { Note(TEXT("Plans")); }
    void UpdateSpies() override { Note(TEXT("Spies")); }
    void UpdateReparations() override { Note(TEXT("Reparations")); }
    void OnPlayerDayChanged_Implementation() override { Note(TEXT("PlayerDay")); }
};

// An AI action that notes for whom it was performed and whether it knew the family meanwhile.
UCLASS()
class UFamilyTestAction : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    TArray<FString> Performed;

    bool CanPerformAction(UObject* Controller) override { return true; }
    void PerformAction_Implementation(UFamilyBase* InFamily) override
    {
        Performed.Add(FString::Printf("%s acting=%d", InFamily ? *InFamily->GetName() : "None", ActingFamily.Get() == InFamily ? 1 : 0));
    }
};

// An action of the plug-in's own class that can always be chosen.
UCLASS()
class UFamilyTestPlainAction : public UUtilityAIActionNode
{
    GENERATED_BODY()

public:
    bool CanPerformAction(UObject* Controller) override { return true; }
};

// Counts the raises of the event it is bound to.
UCLASS()
class UFamilyTestRankListener : public UObject
{
    GENERATED_BODY()

public:
    int32 Raised = 0;
    UFUNCTION()
    void OnOwnerChanged() { ++Raised; }
};
