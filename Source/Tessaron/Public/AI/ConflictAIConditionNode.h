#pragma once

#include "CoreMinimal.h"
#include "Families/FamilyBase.h"
#include "UObject/WeakObjectPtr.h"
#include "UtilityAIConditionNode.h"
#include "ConflictAIConditionNode.generated.h"

class AConflictResolutionState;

// A branch of the battle AI tree, decided by content for the thinking family.
UCLASS(Blueprintable)
class UConflictAIConditionNode : public UUtilityAIConditionNode
{
    GENERATED_BODY()

public:
    UPROPERTY(Transient, BlueprintReadOnly)
    bool DidSelectPositions = false;
    UPROPERTY(Transient, BlueprintReadOnly)
    TWeakObjectPtr<AConflictResolutionState> ConflictResolution;

    bool IsConditionValid(UObject* Controller) override;
    // Once a pass: finds the conflict the family is fighting.
    void SelectPositions(UObject* Controller) override;
    void ResetSelectionCache(UObject* Controller) override;
    void ResetSelectionState(UObject* Controller) override;
    void RemoveInvalidChildNodes() override;

    UFUNCTION(BlueprintNativeEvent)
    bool IsValidCondition(UFamilyBase* InFamily);
};
