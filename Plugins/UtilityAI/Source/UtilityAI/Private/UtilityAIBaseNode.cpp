/*
 * Gives tree nodes their links, their validity check and the weighted draw that leads down to an
 * action. SelectAction scores the valid children, draws one and hands over to it, until a node
 * answers with itself or a branch ends in null. The score here is 0 and ScoreValidChildren drops
 * anything below 1, so a child has to override GetScore to be drawn. The two validity flags are
 * memory for derived classes; this class only clears them.
 */
#include "UtilityAIBaseNode.h"

#include "UtilityAIScoring.h"
#include "UtilityAITree.h"
#include "World.h"

UUtilityAIBaseNode::UUtilityAIBaseNode()
{
    UniqueId = static_cast<uint32>(GetUniqueID());
}

UUtilityAITree* UUtilityAIBaseNode::GetTree() const
{
    // Null unless the tree is the node's direct outer.
    return Cast<UUtilityAITree>(GetOuter());
}

bool UUtilityAIBaseNode::IsLive(const UUtilityAIBaseNode* Node)
{
    return IsValid(Node);
}

// A base node refers to no tree of its own, so a branch answers true only through an override such
// as the one in UUtilityAISubTreeNode.
bool UUtilityAIBaseNode::ContainsTree(const UUtilityAITree* Tree) const
{
    for (const UUtilityAIBaseNode* Child : ChildNodes)
    {
        if (IsLive(Child) && Child->ContainsTree(Tree))
        {
            return true;
        }
    }
    return false;
}

void UUtilityAIBaseNode::GetChildNodes(TArray<UUtilityAIBaseNode*>& OutChildren) const
{
    OutChildren = ChildNodes;
}

// Also true for a node without parents; null parents are skipped.
bool UUtilityAIBaseNode::IsOnlyChildOfParents() const
{
    for (const UUtilityAIBaseNode* Parent : ParentNodes)
    {
        if (Parent && Parent->ChildNodes.Num() > 1)
        {
            return false;
        }
    }
    return true;
}

void UUtilityAIBaseNode::RemoveInvalidChildNodes()
{
    // Runs backwards so that RemoveAt does not shift entries still to be visited.
    for (int32 i = ChildNodes.Num() - 1; i >= 0; --i)
    {
        if (!IsLive(ChildNodes[i]))
        {
            ChildNodes.RemoveAt(i);
        }
        else
        {
            ChildNodes[i]->RemoveInvalidChildNodes();
        }
    }
}

int32 UUtilityAIBaseNode::GetScore(UObject* Controller)
{
    return 0;
}

// Stops at the first valid child, so the siblings after it may still be unevaluated when scoring
// starts.
bool UUtilityAIBaseNode::IsAnyChildValid(UObject* Controller, bool SelectPositions)
{
    for (UUtilityAIBaseNode* Child : ChildNodes)
    {
        if (IsLive(Child) && Child->IsValidForSelection(Controller, SelectPositions))
        {
            return true;
        }
    }
    return false;
}

bool UUtilityAIBaseNode::IsValidForSelection(UObject* Controller, bool SelectPositions)
{
    return IsAnyChildValid(Controller, SelectPositions);
}

void UUtilityAIBaseNode::ScoreValidChildren(const TArray<UUtilityAIBaseNode*>& Children, TMap<UUtilityAIBaseNode*, int32>& OutScores, UObject* Controller)
{
    for (UUtilityAIBaseNode* Child : Children)
    {
        // The Contains check gives a child that is listed twice a single share of the draw.
        // Validity is settled before GetScore is called, so an invalid child is not scored here.
        if (!IsLive(Child) || OutScores.Contains(Child) || !Child->IsValidForSelection(Controller, true))
        {
            continue;
        }
        const int32 Score = Child->GetScore(Controller);
        if (Score > 0)
        {
            OutScores.Add(Child, Score);
        }
    }
}

void UUtilityAIBaseNode::GetValidChildNodeScores(TMap<UUtilityAIBaseNode*, int32>& OutScores, UObject* Controller)
{
    ScoreValidChildren(ChildNodes, OutScores, Controller);
}

UUtilityAIBaseNode* UUtilityAIBaseNode::SelectAmongChildren(UObject* Controller)
{
    TMap<UUtilityAIBaseNode*, int32> Scores;
    GetValidChildNodeScores(Scores, Controller);
    TArray<UtilityAIScoring::FScoredChild> Children;
    for (const auto& Entry : Scores)
    {
        Children.Add({Entry.Key, Entry.Value});
    }
    // One draw a level: the drawn child's answer stands, even when it is none.
    UUtilityAIBaseNode* Drawn = UtilityAIScoring::DrawWeighted(Children);
    return Drawn ? Drawn->SelectAction(Controller) : nullptr;
}

UUtilityAIBaseNode* UUtilityAIBaseNode::SelectAction(UObject* Controller)
{
    return SelectAmongChildren(Controller);
}

// Clears this node only and does not go down to its children.
void UUtilityAIBaseNode::ResetSelectionState(UObject* Controller)
{
    DidIsValidForSelection = false;
    WasWalidForSelection = false;
}

void UUtilityAIBaseNode::ResetSelectionCache(UObject* Controller)
{
}

void UUtilityAIBaseNode::GetFilterText_Implementation(FText& OutDescription)
{
}

void UUtilityAIBaseNode::GetFilterTitle_Implementation(FText& OutTitle)
{
}

UWorld* UUtilityAIBaseNode::GetWorld() const
{
    if (UWorld* Cached = CachedWorld.Get())
    {
        return Cached;
    }
    if (HasAnyFlags(RF_ClassDefaultObject))
    {
        return nullptr;
    }
    // The controller's answer is returned even when it is null, and it is not cached, because
    // another controller may be current at the next call. Only a world found along the outer chain
    // is kept in CachedWorld.
    if (UObject* Controller = GetCurrentController())
    {
        return Controller->GetWorld();
    }
    for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (UWorld* World = Cast<UWorld>(Outer))
        {
            CachedWorld = World;
            return World;
        }
    }
    return nullptr;
}
