#pragma once

#include "AIObjectBase.h"
#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "UtilityAITree.generated.h"

class UUtilityAIBaseNode;

// A tree of scored nodes, asked for one controller at a time to pick one action node.
// A caller's pass: ResetSelectionState, DoSelectAction, the action's own work, then
// ResetSelectionCache.
UCLASS(BlueprintType)
class UUtilityAITree : public UAIObjectBase
{
    GENERATED_BODY()

public:
    // The flattened node list, valid while NodeCachingObject lives.
    UPROPERTY(Transient) TArray<TWeakObjectPtr<UUtilityAIBaseNode>> CachedAllNodes;
    UPROPERTY(Transient) TWeakObjectPtr<UObject> NodeCachingObject;
    UPROPERTY(EditAnywhere) int32 UniqueID = 0;
    // Its children are the top-level choices; the root itself is never scored.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) UUtilityAIBaseNode* TreeRoot = nullptr;
    // A validity or selection pass ran on this tree since the last end of pass.
    UPROPERTY(Transient) bool DidCallIsValidForSelection = false;

    UFUNCTION(BlueprintCallable)
    bool CanSelectAction(UObject* InController, bool SelectPositions);
    UFUNCTION(BlueprintCallable)
    UUtilityAIBaseNode* DoSelectAction(UObject* InController);

    void ResetSelectionState(UObject* Controller);
    // The end of a pass: every node's end-of-pass hook, when a pass ran.
    void ResetSelectionCache(UObject* Controller);
    // Breadth first from the root's children, each node once; the cached list while its
    // controller lives.
    void GetAllNodes(TArray<UUtilityAIBaseNode*>& OutNodes) const;
    void UpdateNodeCache(UObject* Controller, const TArray<UUtilityAIBaseNode*>& Nodes);

    // A node that leads back to itself through children or embedded trees; empty when none.
    FString FindCycle() const;

    // Content is checked as it loads: a cyclic tree is refused (it offers nothing).
    void PostLoad() override;

private:
    bool IsNodeCacheValid() const;
};
