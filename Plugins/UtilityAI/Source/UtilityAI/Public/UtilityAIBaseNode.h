#pragma once

#include "AIObjectBase.h"
#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "UObject/WeakObjectPtr.h"
#include "UtilityAIBaseNode.generated.h"

class UUtilityAITree;
class UWorld;

// A node with parents and children: valid when a child is valid, scored 0, so it is reached
// only as a root or through other parents.
UCLASS(BlueprintType)
class UUtilityAIBaseNode : public UAIObjectBase
{
    GENERATED_BODY()

public:
    UUtilityAIBaseNode();

    UPROPERTY(VisibleAnywhere) uint32 UniqueId = 0;
    // Drawn only when it is the only valid, positively scored child of its parent.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool OnlySelectIfOnlyValid = false;
    UPROPERTY(EditAnywhere) TArray<UUtilityAIBaseNode*> ParentNodes;
    // Their order is the order of every walk and of the weighted draw.
    UPROPERTY(EditAnywhere) TArray<UUtilityAIBaseNode*> ChildNodes;
    // The per-pass validity cache: whether the test ran this pass, and its result.
    UPROPERTY(Transient) bool DidIsValidForSelection = false;
    UPROPERTY(Transient) bool WasWalidForSelection = false;

    // The tree the node was made in.
    UUtilityAITree* GetTree() const;

    virtual bool ContainsTree(const UUtilityAITree* Tree) const;
    virtual void GetChildNodes(TArray<UUtilityAIBaseNode*>& OutChildren) const;
    virtual bool IsOnlyChildOfParents() const;
    virtual void RemoveInvalidChildNodes();
    virtual int32 GetScore(UObject* Controller);
    virtual bool IsValidForSelection(UObject* Controller, bool SelectPositions);
    virtual UUtilityAIBaseNode* SelectAction(UObject* Controller);
    virtual void ResetSelectionState(UObject* Controller);
    virtual void ResetSelectionCache(UObject* Controller);
    // Each valid child once, in child order, with a score above 0.
    virtual void GetValidChildNodeScores(TMap<UUtilityAIBaseNode*, int32>& OutScores, UObject* Controller);

    UFUNCTION(BlueprintNativeEvent)
    void GetFilterText(FText& OutDescription);
    UFUNCTION(BlueprintNativeEvent)
    void GetFilterTitle(FText& OutTitle);

    UWorld* GetWorld() const override;

protected:
    // The controller a controller-facing event runs for; none on a plain node.
    virtual UObject* GetCurrentController() const { return nullptr; }

    static bool IsLive(const UUtilityAIBaseNode* Node);
    // Some live child is valid, walking in child order.
    bool IsAnyChildValid(UObject* Controller, bool SelectPositions);
    // The valid, positively scored children of a list, in its order, each once.
    void ScoreValidChildren(const TArray<UUtilityAIBaseNode*>& Children, TMap<UUtilityAIBaseNode*, int32>& OutScores, UObject* Controller);
    // The weighted draw among the valid children, then the drawn child's own selection.
    UUtilityAIBaseNode* SelectAmongChildren(UObject* Controller);

private:
    mutable TWeakObjectPtr<UWorld> CachedWorld;
};
