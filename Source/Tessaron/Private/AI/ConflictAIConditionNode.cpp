/*
 * Gives AI conditions the conflict they are asked about and passes the controller on as a family.
 * SelectPositions looks the conflict up once, and DidSelectPositions holds off another lookup
 * until one of the resets clears it.
 */
#include "AI/ConflictAIConditionNode.h"

#include "AI/ConflictAIActionNode.h"
#include "Conflicts/ConflictResolutionState.h"

bool UConflictAIConditionNode::IsConditionValid(UObject* Controller)
{
    // A controller that is no family arrives as null, which overrides must allow for.
    return IsValidCondition(Cast<UFamilyBase>(Controller));
}

bool UConflictAIConditionNode::IsValidCondition_Implementation(UFamilyBase* InFamily)
{
    return true;
}

void UConflictAIConditionNode::SelectPositions(UObject* Controller)
{
    if (DidSelectPositions)
    {
        return;
    }
    DidSelectPositions = true;
    ConflictResolution = UConflictAIActionNode::FindConflictFor(Controller);
}

void UConflictAIConditionNode::ResetSelectionCache(UObject* Controller)
{
    Super::ResetSelectionCache(Controller);
    DidSelectPositions = false;
}

void UConflictAIConditionNode::ResetSelectionState(UObject* Controller)
{
    Super::ResetSelectionState(Controller);
    DidSelectPositions = false;
}

void UConflictAIConditionNode::RemoveInvalidChildNodes()
{
    Super::RemoveInvalidChildNodes();
    DidSelectPositions = false;
}
