#pragma once

#include "CoreMinimal.h"
#include "UtilityAIActionNode.h"
#include "FamilyAIActionNode.generated.h"

class UFamilyBase;

// An action of a family's AI tree: the family's AI turn performs it for the family.
UCLASS(Blueprintable)
class UFamilyAIActionNode : public UUtilityAIActionNode
{
    GENERATED_BODY()

public:
    // The family the action is being performed for; set only while PerformAction runs.
    TWeakObjectPtr<UFamilyBase> ActingFamily;

    UFUNCTION(BlueprintNativeEvent)
    void PerformAction(UFamilyBase* InFamily);
};
