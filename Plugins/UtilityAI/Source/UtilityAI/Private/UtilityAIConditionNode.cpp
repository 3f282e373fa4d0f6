/*
 * Splits a node's children into two groups and lets a condition choose which one takes part in
 * selection. Children listed in NegativeConnections are active when the condition is false, the
 * others when it is true. Validity and scoring both go through GetActiveChildren, so an inactive
 * child can neither make the node valid nor be drawn.
 */
#include "UtilityAIConditionNode.h"

bool UUtilityAIConditionNode::EvaluateCondition(UObject* Controller)
{
    return WithCurrentController(Controller, [&] { return IsConditionValid(Controller); });
}

TArray<UUtilityAIBaseNode*> UUtilityAIConditionNode::GetActiveChildren(bool bCondition) const
{
    TArray<UUtilityAIBaseNode*> Active;
    for (UUtilityAIBaseNode* Child : ChildNodes)
    {
        if (!IsLive(Child))
        {
            continue;
        }
        const bool bNegative = NegativeConnections.ContainsByPredicate([Child](const TWeakObjectPtr<UUtilityAIBaseNode>& Negative) { return Negative.Get() == Child; });
        // With a false condition, a negative child gives false != true and is active; with a true
        // condition, the same child gives true != true and is left out.
        if (bCondition != bNegative)
        {
            Active.Add(Child);
        }
    }
    return Active;
}

bool UUtilityAIConditionNode::IsValidForSelection(UObject* Controller, bool SelectPositions)
{
    if (DidIsValidForSelection)
    {
        return WasWalidForSelection;
    }
    if (SelectPositions)
    {
        this->SelectPositions(Controller);
    }
    const bool bCondition = EvaluateCondition(Controller);
    bool bValid = false;
    if (AreModifiersValidForSelection(Controller, SelectPositions))
    {
        for (UUtilityAIBaseNode* Child : GetActiveChildren(bCondition))
        {
            if (Child->IsValidForSelection(Controller, SelectPositions))
            {
                bValid = true;
                break;
            }
        }
    }
    DidIsValidForSelection = true;
    WasWalidForSelection = bValid;
    return bValid;
}

void UUtilityAIConditionNode::GetValidChildNodeScores(TMap<UUtilityAIBaseNode*, int32>& OutScores, UObject* Controller)
{
    // The condition is evaluated again here, not remembered from IsValidForSelection, so an
    // override should answer the same throughout a pass.
    ScoreValidChildren(GetActiveChildren(EvaluateCondition(Controller)), OutScores, Controller);
}

bool UUtilityAIConditionNode::IsConditionValid(UObject* Controller)
{
    // Without an override only the negative children are ever active.
    return false;
}

void UUtilityAIConditionNode::SelectPositions(UObject* Controller)
{
}

void UUtilityAIConditionNode::GetCustomEditorTitle_Implementation(FText& OutTitle)
{
}

void UUtilityAIConditionNode::GetEditorDescription_Implementation(FText& OutDescription)
{
}

bool UUtilityAIConditionNode::GetEditorValid_Implementation()
{
    return true;
}
