/*
 * Runs selection passes over a tree of scored nodes and refuses a cyclic tree as it loads.
 * Validity and selection are handed to the root, and both set the flag without which
 * ResetSelectionCache does nothing. The two reset methods walk a flattened node list, held weakly
 * and rebuilt once it is empty or its controller has gone. PostLoad takes the root from a tree
 * that leads back to itself, so the other methods find nothing to offer.
 */
#include "UtilityAITree.h"

#include "LocalAnalytics.h"
#include "UtilityAIBaseNode.h"
#include "UtilityAISubTreeNode.h"

DEFINE_LOG_CATEGORY_STATIC(LogUtilityAI, Log, All);

namespace
{
bool IsLiveNode(const UUtilityAIBaseNode* Node)
{
    return IsValid(Node);
}

// Depth-first walk through children and embedded trees; the first node found again on its
// own path closes a cycle.
class FCycleFinder
{
public:
    // A node moves from OnPath to Done once everything below it is walked, so a node with two
    // parents is no cycle. With A over B and C, and both over D, D is Done when C reaches it; if D
    // led to A, A would still be on the path and be returned. A find leaves OnPath filled, so a
    // finder serves one search.
    const UUtilityAIBaseNode* Visit(const UUtilityAIBaseNode* Node)
    {
        if (!IsLiveNode(Node) || Done.Contains(Node))
        {
            return nullptr;
        }
        if (OnPath.Contains(Node))
        {
            return Node;
        }
        OnPath.Add(Node);
        for (const UUtilityAIBaseNode* Child : Node->ChildNodes)
        {
            if (const UUtilityAIBaseNode* Found = Visit(Child))
            {
                return Found;
            }
        }
        if (const UUtilityAISubTreeNode* SubTree = Cast<UUtilityAISubTreeNode>(Node); SubTree && IsValid(SubTree->Tree))
        {
            // An embedded tree whose root is null, as after a refusal, ends this branch without a
            // find.
            if (const UUtilityAIBaseNode* Found = Visit(SubTree->Tree->TreeRoot))
            {
                return Found;
            }
        }
        OnPath.Remove(Node);
        Done.Add(Node);
        return nullptr;
    }

private:
    TSet<const UUtilityAIBaseNode*> OnPath;
    TSet<const UUtilityAIBaseNode*> Done;
};
} // namespace

bool UUtilityAITree::CanSelectAction(UObject* InController, bool SelectPositions)
{
    if (!IsLiveNode(TreeRoot))
    {
        return false;
    }
    DidCallIsValidForSelection = true;
    return TreeRoot->IsValidForSelection(InController, SelectPositions);
}

UUtilityAIBaseNode* UUtilityAITree::DoSelectAction(UObject* InController)
{
    if (!IsValid(InController) || !IsLiveNode(TreeRoot))
    {
        return nullptr;
    }
    // Selection runs a validity pass too, so the end of the pass must reach every node.
    DidCallIsValidForSelection = true;
    return TreeRoot->SelectAction(InController);
}

void UUtilityAITree::ResetSelectionState(UObject* Controller)
{
    TArray<UUtilityAIBaseNode*> Nodes;
    GetAllNodes(Nodes);
    UpdateNodeCache(Controller, Nodes);
    for (UUtilityAIBaseNode* Node : Nodes)
    {
        Node->ResetSelectionState(Controller);
    }
}

void UUtilityAITree::ResetSelectionCache(UObject* Controller)
{
    if (!DidCallIsValidForSelection)
    {
        return;
    }
    TArray<UUtilityAIBaseNode*> Nodes;
    GetAllNodes(Nodes);
    UpdateNodeCache(Controller, Nodes);
    for (UUtilityAIBaseNode* Node : Nodes)
    {
        Node->ResetSelectionCache(Controller);
    }
    DidCallIsValidForSelection = false;
}

bool UUtilityAITree::IsNodeCacheValid() const
{
    return !CachedAllNodes.IsEmpty() && NodeCachingObject.IsValid();
}

void UUtilityAITree::GetAllNodes(TArray<UUtilityAIBaseNode*>& OutNodes) const
{
    OutNodes.Reset();
    if (IsNodeCacheValid())
    {
        for (const TWeakObjectPtr<UUtilityAIBaseNode>& Cached : CachedAllNodes)
        {
            if (UUtilityAIBaseNode* Node = Cached.Get())
            {
                OutNodes.Add(Node);
            }
        }
        return;
    }
    if (!TreeRoot)
    {
        return;
    }
    TSet<UUtilityAIBaseNode*> Seen;
    for (UUtilityAIBaseNode* Child : TreeRoot->ChildNodes)
    {
        if (IsLiveNode(Child) && !Seen.Contains(Child))
        {
            Seen.Add(Child);
            OutNodes.Add(Child);
        }
    }
    // OutNodes is also the queue: it grows inside the loop, so it is walked by index with Num read
    // afresh. Top-level A and B sharing child C give A, B, C.
    for (int32 i = 0; i < OutNodes.Num(); ++i)
    {
        for (UUtilityAIBaseNode* Child : OutNodes[i]->ChildNodes)
        {
            if (IsLiveNode(Child) && !Seen.Contains(Child))
            {
                Seen.Add(Child);
                OutNodes.Add(Child);
            }
        }
    }
}

void UUtilityAITree::UpdateNodeCache(UObject* Controller, const TArray<UUtilityAIBaseNode*>& Nodes)
{
    // The first controller's list serves other controllers too until that one goes; nodes linked
    // in meanwhile are not listed.
    if (IsNodeCacheValid())
    {
        return;
    }
    NodeCachingObject = Controller;
    CachedAllNodes.Reset();
    for (UUtilityAIBaseNode* Node : Nodes)
    {
        CachedAllNodes.Add(Node);
    }
}

FString UUtilityAITree::FindCycle() const
{
    FCycleFinder Finder;
    const UUtilityAIBaseNode* Found = Finder.Visit(TreeRoot);
    return Found ? Found->GetName() : FString();
}

void UUtilityAITree::PostLoad()
{
    Super::PostLoad();
    const FString Node = FindCycle();
    if (Node.IsEmpty())
    {
        return;
    }
    // Content decides the shape of a tree; a cycle would recurse without end.
    const FString Message = FString::Printf("Utility-AI tree %s is refused: node %s leads back to itself", *GetPathName(), *Node);
    UE_LOG(LogUtilityAI, Error, "%s", *Message);
    FLocalAnalytics::Get().AddErrorEvent(EAnalyticsErrorSeverity::Error, Message);
    TreeRoot = nullptr;
    // GetAllNodes looks at the cache before the root, so a list left here could still hand out
    // nodes of the refused tree.
    CachedAllNodes.Reset();
    NodeCachingObject = nullptr;
}
