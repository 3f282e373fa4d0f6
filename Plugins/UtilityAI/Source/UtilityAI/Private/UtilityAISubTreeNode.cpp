/*
 * Makes another tree act as one node of this one. The inner root is asked first, for validity and
 * for an action, and the node's own children are the fallback when it has none to offer. Both
 * resets are passed on to the inner tree as well as to this node.
 */
#include "UtilityAISubTreeNode.h"

#include "UtilityAITree.h"

UUtilityAIBaseNode* UUtilityAISubTreeNode::GetLiveRoot() const
{
    return IsValid(Tree) && IsLive(Tree->TreeRoot) ? Tree->TreeRoot : nullptr;
}

bool UUtilityAISubTreeNode::ContainsTree(const UUtilityAITree* InTree) const
{
    return Tree == InTree;
}

void UUtilityAISubTreeNode::RemoveInvalidChildNodes()
{
    Super::RemoveInvalidChildNodes();
    if (UUtilityAIBaseNode* Root = GetLiveRoot())
    {
        Root->RemoveInvalidChildNodes();
    }
}

bool UUtilityAISubTreeNode::IsValidForSelection(UObject* Controller, bool SelectPositions)
{
    // The assumed verdict comes before the kept one and asks nobody, so the inner root may still
    // be unchecked when SelectAction runs.
    if (AssumeValidForSelection)
    {
        return true;
    }
    if (DidIsValidForSelection)
    {
        return WasWalidForSelection;
    }
    bool bValid = false;
    if (UUtilityAIBaseNode* Root = GetLiveRoot())
    {
        Tree->DidCallIsValidForSelection = true;
        bValid = Root->IsValidForSelection(Controller, SelectPositions);
    }
    bValid = bValid || IsAnyChildValid(Controller, SelectPositions);
    DidIsValidForSelection = true;
    WasWalidForSelection = bValid;
    return bValid;
}

UUtilityAIBaseNode* UUtilityAISubTreeNode::SelectAction(UObject* Controller)
{
    if (UUtilityAIBaseNode* Root = GetLiveRoot())
    {
        Tree->DidCallIsValidForSelection = true;
        // Checked here because IsValidForSelection may have answered without asking the root.
        if (Root->IsValidForSelection(Controller, true))
        {
            UUtilityAIBaseNode* Chosen = Root->SelectAction(Controller);
            // A valid root can still return null, since a draw further down may end without an
            // action; the node's own children then get their turn.
            if (IsLive(Chosen))
            {
                return Chosen;
            }
        }
    }
    return SelectAmongChildren(Controller);
}

void UUtilityAISubTreeNode::ResetSelectionState(UObject* Controller)
{
    Super::ResetSelectionState(Controller);
    // Without passing the reset on, verdicts kept inside the inner tree would carry over into the
    // next pass.
    if (IsValid(Tree))
    {
        Tree->ResetSelectionState(Controller);
    }
}

void UUtilityAISubTreeNode::ResetSelectionCache(UObject* Controller)
{
    Super::ResetSelectionCache(Controller);
    if (IsValid(Tree))
    {
        Tree->ResetSelectionCache(Controller);
    }
}
