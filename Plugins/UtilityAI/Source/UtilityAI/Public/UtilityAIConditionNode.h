#pragma once

#include "CoreMinimal.h"
#include "UtilityAIModifiersNode.h"
#include "UtilityAIConditionNode.generated.h"

// Routes to its positive children when its condition holds, else to its negative ones.
UCLASS(BlueprintType)
class UUtilityAIConditionNode : public UUtilityAIModifiersNode
{
    GENERATED_BODY()

public:
    // Children listed here are the negative branch; every other child is the positive one.
    UPROPERTY(EditAnywhere) TArray<TWeakObjectPtr<UUtilityAIBaseNode>> NegativeConnections;

    bool IsValidForSelection(UObject* Controller, bool SelectPositions) override;
    void GetValidChildNodeScores(TMap<UUtilityAIBaseNode*, int32>& OutScores, UObject* Controller) override;

    virtual bool IsConditionValid(UObject* Controller);
    virtual void SelectPositions(UObject* Controller);

    UFUNCTION(BlueprintNativeEvent)
    void GetCustomEditorTitle(FText& OutTitle);
    UFUNCTION(BlueprintNativeEvent)
    void GetEditorDescription(FText& OutDescription);
    UFUNCTION(BlueprintNativeEvent)
    bool GetEditorValid();

private:
    bool EvaluateCondition(UObject* Controller);
    // The live children of the branch the condition picks, in child order.
    TArray<UUtilityAIBaseNode*> GetActiveChildren(bool bCondition) const;
};
