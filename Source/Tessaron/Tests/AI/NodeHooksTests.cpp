/*
 * Checks the hooks and the clean-up walk of the behaviour tree's nodes on hand-built objects,
 * without running a tree. Plain nodes are set against test nodes with a fixed refusal or denial,
 * and a condition whose one child is wired as negative is asked whether it can be selected. The
 * last test marks two nodes of a small tree as destroyed and cleans it from the root.
 */
#include "AIFixture.h"
#include "ConflictAITestTypes.h"

#include "AI/ConflictAIActionNode.h"
#include "AI/ConflictAIConditionNode.h"
#include "AI/FamilyAIActionNode.h"
#include "AI/FamilyAIConditionNode.h"

// The game's four node kinds hand the tree's two questions to content, answer them unchanged,
// and say yes when content left them alone.
class FNodeHooksTest : public FAITest
{
};

TEST_F(FNodeHooksTest, TheHooksAnswerForContentAndSayYesWhenItIsSilent)
{
    auto* ConflictAction = NewObject<UConflictAIActionNode>(GameInstance);
    auto* FamilyAction = NewObject<UFamilyAIActionNode>(GameInstance);
    auto* ConflictCondition = NewObject<UConflictAIConditionNode>(GameInstance);
    auto* FamilyCondition = NewObject<UFamilyAIConditionNode>(GameInstance);
    auto* RefusingConflict = NewObject<UTestConflictAction>(GameInstance);
    // Set before the table below is built, because the table calls the hooks while it is being
    // filled.
    RefusingConflict->CanPerform = false;
    auto* RefusingFamily = NewObject<UAITestAction>(GameInstance);
    RefusingFamily->CanPerform = false;
    auto* DenyingCondition = NewObject<UAITestCondition>(GameInstance);
    DenyingCondition->Answer = false;

    struct FCase
    {
        const char* Name;
        bool Answer;
        bool Expected;
    };
    // The answers are taken while the list is built, so the loop just compares stored values. The
    // last row makes the one call to DenyingCondition, and that call is what the AskedFor check
    // after the loop reads.
    for (const FCase& Case : {FCase{"a plain conflict action", ConflictAction->CanPerformAction(Family), true},
                              FCase{"a plain family action", FamilyAction->CanPerformAction(Family), true},
                              FCase{"a plain conflict condition", ConflictCondition->IsConditionValid(Family), true},
                              FCase{"a plain family condition", FamilyCondition->IsConditionValid(Family), true},
                              FCase{"a conflict action content refuses", RefusingConflict->CanPerformAction(Family), false},
                              FCase{"a family action content refuses", RefusingFamily->CanPerformAction(Family), false},
                              FCase{"a family condition content denies", DenyingCondition->IsConditionValid(Family), false}})
    {
        EXPECT_EQ(Case.Answer, Case.Expected) << Case.Name;
    }
    EXPECT_EQ(DenyingCondition->AskedFor.Get(), Family) << "the controller reaches content as the family";
}

TEST_F(FNodeHooksTest, AConditionWhoseOnlyChildrenAreNegativeHasNoBranchWhenItHolds)
{
    for (const bool Answer : {true, false})
    {
        SCOPED_TRACE(Answer);
        auto* Condition = NewObject<UAITestCondition>(GameInstance);
        Condition->Answer = Answer;
        auto* Child = NewObject<UFamilyAIActionNode>(GameInstance);
        // The child goes into both lists: ChildNodes makes it a child, NegativeConnections makes
        // it the branch for a condition that fails. With Answer true no branch is left and the
        // node can't be selected; with Answer false the child is the branch and it can.
        Condition->ChildNodes.Add(Child);
        Condition->NegativeConnections.Add(Child);
        EXPECT_EQ(Condition->IsValidForSelection(Family, false), !Answer);
    }
}

TEST_F(FNodeHooksTest, TheCleanUpDropsDestroyedNodesAndClearsEachPassFlag)
{
    auto* Root = NewObject<UUtilityAIBaseNode>(GameInstance);
    auto* ConflictAction = NewObject<UConflictAIActionNode>(GameInstance);
    auto* ConflictCondition = NewObject<UConflictAIConditionNode>(GameInstance);
    auto* FamilyCondition = NewObject<UFamilyAIConditionNode>(GameInstance);
    auto* FamilyAction = NewObject<UFamilyAIActionNode>(GameInstance);
    auto* Gone = NewObject<UFamilyAIActionNode>(GameInstance);
    auto* GoneBelow = NewObject<UConflictAIActionNode>(GameInstance);
    // The destroyed child sits between two live ones, so its removal must keep their order.
    // GoneBelow lies one level further down, where the call on Root gets only by walking into the
    // children.
    Root->ChildNodes = {ConflictAction, Gone, FamilyCondition};
    ConflictAction->ChildNodes = {ConflictCondition, GoneBelow};
    FamilyCondition->ChildNodes = {FamilyAction};
    ConflictAction->DidSelectPositions = true;
    ConflictCondition->DidSelectPositions = true;
    // This flag is reached through FamilyCondition, so finding it cleared shows that the walk
    // passes through that kind of node too.
    FamilyAction->DidSelectPositions = true;
    Gone->MarkPendingKill();
    GoneBelow->MarkPendingKill();

    Root->RemoveInvalidChildNodes();
    EXPECT_EQ(Root->ChildNodes, (TArray<UUtilityAIBaseNode*>{ConflictAction, FamilyCondition}));
    EXPECT_EQ(ConflictAction->ChildNodes, (TArray<UUtilityAIBaseNode*>{ConflictCondition}));
    EXPECT_EQ(FamilyCondition->ChildNodes, (TArray<UUtilityAIBaseNode*>{FamilyAction})) << "a family condition walks on";
    EXPECT_FALSE(ConflictAction->DidSelectPositions);
    EXPECT_FALSE(ConflictCondition->DidSelectPositions);
    EXPECT_FALSE(FamilyAction->DidSelectPositions);
}
