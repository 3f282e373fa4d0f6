#pragma once

#include "CoreMinimal.h"
#include "UtilityAIModifiersNode.h"
#include "UtilityAISubTreeNode.generated.h"

// Embeds another tree; its own children are the fall-back when that tree offers nothing.
UCLASS(BlueprintType)
class UUtilityAISubTreeNode : public UUtilityAIModifiersNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadWrite) UUtilityAITree* Tree = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool AssumeValidForSelection = true;

    bool ContainsTree(const UUtilityAITree* InTree) const override;
    void RemoveInvalidChildNodes() override;
    bool IsValidForSelection(UObject* Controller, bool SelectPositions) override;
    UUtilityAIBaseNode* SelectAction(UObject* Controller) override;
    void ResetSelectionState(UObject* Controller) override;
    void ResetSelectionCache(UObject* Controller) override;

private:
    // The embedded tree's root when tree and root are alive.
    UUtilityAIBaseNode* GetLiveRoot() const;
};
