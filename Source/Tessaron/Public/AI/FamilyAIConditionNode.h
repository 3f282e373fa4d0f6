#pragma once

#include "CoreMinimal.h"
#include "UtilityAIConditionNode.h"
#include "FamilyAIConditionNode.generated.h"

class UFamilyBase;

// A condition of a family's AI tree, asked with the family.
UCLASS(Blueprintable)
class UFamilyAIConditionNode : public UUtilityAIConditionNode
{
    GENERATED_BODY()

public:
    UFUNCTION(BlueprintNativeEvent)
    bool IsValidCondition(UFamilyBase* InFamily);

    bool IsConditionValid(UObject* Controller) override;
};
