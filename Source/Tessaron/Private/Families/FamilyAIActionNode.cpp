/*
 * Supplies an empty native default, so an action without an override does nothing.
 */
#include "Families/FamilyAIActionNode.h"

void UFamilyAIActionNode::PerformAction_Implementation(UFamilyBase* InFamily)
{
}
