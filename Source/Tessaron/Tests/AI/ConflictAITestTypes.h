/*
 * Supplies a conflict action and a conflict condition whose answers a test sets through plain
 * fields. The action also counts its events and notes the family and controller it was performed
 * with, so a test can check a pass afterwards.
 */
#pragma once

#include "AI/ConflictAIActionNode.h"
#include "AI/ConflictAIConditionNode.h"
#include "ConflictAITestTypes.generated.h"

// An action that records its events and can refuse units.
UCLASS()
class UTestConflictAction : public UConflictAIActionNode
{
    GENERATED_BODY()

public:
    UPROPERTY()
    bool CanPerform = true;
    UPROPERTY()
    int32 PreCount = 0;
    UPROPERTY()
    int32 PerformCount = 0;
    UPROPERTY()
    int32 PostCount = 0;
    UPROPERTY()
    UFamilyBase* PerformedFor = nullptr;
    UPROPERTY()
    UObject* ControllerWhilePerforming = nullptr;
    UPROPERTY()
    TArray<UUnitBase*> Refused;
    // Feeds Text_Veteran, which a modifier reaches by its name and which therefore has to stay a
    // UFUNCTION.
    UPROPERTY()
    bool Veteran = false;

    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override { return CanPerform; }
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override { ++PreCount; }
    void PostPerformAction_Implementation(UFamilyBase* InFamily) override { ++PostCount; }
    void PerformAction_Implementation(UFamilyBase* InFamily) override
    {
        ++PerformCount;
        PerformedFor = InFamily;
        // Read during the action, because this is the moment at which the controller matters.
        ControllerWhilePerforming = GetCurrentController();
    }
    // Lets a test rule out single candidates when the node picks a random or best unit.
    bool IsValidRandomUnit_Implementation(UUnitBase* InUnit) override { return !Refused.Contains(InUnit); }

    // A scorer written to the older prefix.
    UFUNCTION()
    void Text_Veteran(bool& Return) const { Return = Veteran && SelectedUnit.IsValid(); }
};

UCLASS()
class UTestConflictCondition : public UConflictAIConditionNode
{
    GENERATED_BODY()

public:
    UPROPERTY()
    bool Answer = true;

    bool IsValidCondition_Implementation(UFamilyBase* InFamily) override { return Answer; }
};
