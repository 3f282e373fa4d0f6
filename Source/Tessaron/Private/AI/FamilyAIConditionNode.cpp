/*
 * Passes the controller, cast to a family, to a condition that holds by default.
 */
#include "AI/FamilyAIConditionNode.h"

#include "Families/FamilyBase.h"

bool UFamilyAIConditionNode::IsValidCondition_Implementation(UFamilyBase* InFamily)
{
    return true;
}

bool UFamilyAIConditionNode::IsConditionValid(UObject* Controller)
{
    return IsValidCondition(Cast<UFamilyBase>(Controller));
}
