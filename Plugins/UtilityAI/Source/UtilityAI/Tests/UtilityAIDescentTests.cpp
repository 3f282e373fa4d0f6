/*
 * Builds small decision trees in memory and checks how a selection pass walks them: which hooks
 * run and in what order, what gets cached, and which action comes out. A pass opens with
 * ResetSelectionState, works through IsValidForSelection or DoSelectAction, and closes with
 * ResetSelectionCache. Answers cached on nodes hold until a reset, so a test that changes a flag
 * has to reset before the change can show. Traces and counters on the test nodes make the hook
 * calls visible. Other tests cover the node list, embedded trees, dying objects, pruning and where
 * a node finds its world.
 */
#include "UtilityAITestFixture.h"

namespace
{
// A new fixture object is built for each test, so Tree starts out fresh and no cached answer
// carries over from one test to the next.
class UtilityAIDescentTest : public FUtilityAITest
{
protected:
    UUtilityAITree* Tree = nullptr;

    void SetUp() override
    {
        // The base set-up goes first, so that whatever it prepares is in place before the tree is
        // made.
        FUtilityAITest::SetUp();
        Tree = MakeTree();
    }

    // The name matters because entries in HookTrace begin with it, as in "Leaf.CanPerform".
    // Siblings that keep the default score of 10 are equally likely to be drawn.
    template <typename T> T* Named(UUtilityAIBaseNode* Parent, const char* Name, int32 Score = 10)
    {
        T* Node = AddNode<T>(Parent, Score);
        Node->Rename(Name, nullptr);
        return Node;
    }

    // A required modifier that calls the node's traced function.
    template <typename T> static void TraceModifiers(T* Node)
    {
        Node->ModifiersRequiredToBePositiveForValidity = {Modifier("NodeFloat", EModifierType::ScaledValue, true)};
        // At 10 the modifier scores 10. A required modifier vetoes its node at 0 or below, so a
        // positive result is needed for the trace to go on to the children.
        Node->FloatResult = 10.f;
    }
    // Overload resolution prefers this plain function to the template when the argument is a
    // condition node. It sets no FloatResult; the modifier still passes with its default range,
    // which the condition test relies on.
    static void TraceModifiers(UUtilityAITestConditionNode* Node)
    {
        Node->ModifiersRequiredToBePositiveForValidity = {Modifier("NodeFloat", EModifierType::ScaledValue, true)};
    }
};
} // namespace

TEST_F(UtilityAIDescentTest, HooksRunInTheirOrderAndOnceAPass)
{
    UUtilityAITestActionNode* Group = Named<UUtilityAITestActionNode>(Tree->TreeRoot, "Group");
    UUtilityAITestActionNode* Leaf = Named<UUtilityAITestActionNode>(Group, "Leaf");
    // An action that cannot perform is still valid if something below it is. Group's validity
    // therefore rests on Leaf, and Leaf's hooks have to appear in the trace after Group's own.
    Group->bCanPerform = false;
    TraceModifiers(Group);
    Tree->ResetSelectionState(Controller);

    EXPECT_TRUE(Group->IsValidForSelection(Controller, true));
    EXPECT_EQ(HookTrace(), (TArray<FString>{"Group.SelectPositions", "Group.CanPerform", "Group.Modifier", "Leaf.SelectPositions", "Leaf.CanPerform"}));
    EXPECT_TRUE(Group->IsValidForSelection(Controller, true));
    EXPECT_EQ(HookTrace().Num(), 5) << "cached for the pass";
    // The current controller is set just for the duration of the hooks. Code that reads it outside
    // a hook gets null, as the next check shows.
    EXPECT_EQ(Group->ControllerSeenByHook, Controller) << "the hook sees its controller";
    EXPECT_EQ(Group->GetCurrentController(), nullptr) << "and it is cleared after";

    Tree->ResetSelectionState(Controller);
    // The trace keeps growing across passes, so it is emptied here. The counters are not reset,
    // which is why Leaf still shows the one SelectPositions call of the first pass at the end.
    HookTrace().Reset();
    EXPECT_TRUE(Group->IsValidForSelection(Controller, false));
    EXPECT_EQ(HookTrace(), (TArray<FString>{"Group.CanPerform", "Group.Modifier", "Leaf.CanPerform"})) << "no positions without SelectPositions";
    EXPECT_EQ(Leaf->Counts.SelectPositions, 1);
}

// The condition's own answer decides which children are looked at: those listed in
// NegativeConnections when it is false, the others when it is true. The trace shows that the
// branch not taken is not even tested.
TEST_F(UtilityAIDescentTest, AConditionIsAskedBeforeItsModifiersAndRoutesToOneBranch)
{
    UUtilityAITestConditionNode* Condition = Named<UUtilityAITestConditionNode>(Tree->TreeRoot, "Cond");
    UUtilityAITestActionNode* Positive = Named<UUtilityAITestActionNode>(Condition, "Pos");
    UUtilityAITestActionNode* Negative = Named<UUtilityAITestActionNode>(Condition, "Neg");
    // Negative stays an ordinary child of Condition as well; the extra entry marks it as belonging
    // to the false branch.
    Condition->NegativeConnections.Add(Negative);
    TraceModifiers(Condition);
    for (const bool bCondition : {true, false})
    {
        Condition->bCondition = bCondition;
        Tree->ResetSelectionState(Controller);
        HookTrace().Reset();
        EXPECT_TRUE(Condition->IsValidForSelection(Controller, true));
        const FString Child = bCondition ? "Pos" : "Neg";
        EXPECT_EQ(HookTrace(), (TArray<FString>{"Cond.SelectPositions", "Cond.Condition", "Cond.Modifier", Child + ".SelectPositions", Child + ".CanPerform"}));
        // Both children score 10, so if the wrong branch took part in the draw it would win about
        // half the time, and 20 draws would almost surely reveal it.
        for (int32 i = 0; i < 20; ++i)
        {
            EXPECT_EQ(Tree->DoSelectAction(Controller), bCondition ? Positive : Negative);
        }
    }
    // Positive can still perform at this point, so a true answer below could come only from
    // looking at the wrong branch.
    Negative->bCanPerform = false;
    Condition->bCondition = false;
    Tree->ResetSelectionState(Controller);
    EXPECT_FALSE(Condition->IsValidForSelection(Controller, true)) << "the positive branch does not count when the condition is false";
    // With the range moved to 50..100 the node function's result scales to a score of 0. The
    // condition is true and Positive is able to perform, so the required modifier is the one thing
    // left that can reject the node.
    Condition->ModifiersRequiredToBePositiveForValidity[0].Max = 100.f;
    Condition->ModifiersRequiredToBePositiveForValidity[0].Min = 50.f;
    Condition->bCondition = true;
    Tree->ResetSelectionState(Controller);
    EXPECT_FALSE(Condition->IsValidForSelection(Controller, true)) << "modifiers veto before the branches";
}

// The validity cache stores the outcome of a check but does not replace the hooks at selection
// time, so both run twice in one pass. Hooks with side effects have to allow for that.
TEST_F(UtilityAIDescentTest, AtSelectionCanPerformAndTheConditionAreAskedAgain)
{
    UUtilityAITestConditionNode* Condition = Named<UUtilityAITestConditionNode>(Tree->TreeRoot, "Cond");
    UUtilityAITestActionNode* Action = Named<UUtilityAITestActionNode>(Condition, "Act");
    Tree->ResetSelectionState(Controller);
    EXPECT_EQ(Tree->DoSelectAction(Controller), Action);
    // Validity once each (cached), then the condition for the scores and the action for itself.
    EXPECT_EQ(Condition->Counts.Condition, 2);
    EXPECT_EQ(Action->Counts.CanPerform, 2);
}

// Walks one group through three states: Group performs and hides Leaf, Group cannot and Leaf is
// found below it, and neither can, which gives null.
TEST_F(UtilityAIDescentTest, AGroupActionDescendsAndAnActionThatCanPerformIsChosenItself)
{
    UUtilityAITestActionNode* Group = Named<UUtilityAITestActionNode>(Tree->TreeRoot, "Group");
    UUtilityAITestActionNode* Leaf = Named<UUtilityAITestActionNode>(Group, "Leaf");
    EXPECT_EQ(RunPass(Tree, Controller), Group);
    Group->bCanPerform = false;
    EXPECT_EQ(RunPass(Tree, Controller), Leaf);
    Leaf->bCanPerform = false;
    EXPECT_EQ(RunPass(Tree, Controller), nullptr);
    EXPECT_FALSE(Tree->CanSelectAction(Controller, false));
}

// Shared hangs below two parents, and its cached validity and score are not kept per controller.
// Whoever asks first in a pass settles the answer for everyone until the next reset.
TEST_F(UtilityAIDescentTest, ASharedNodeIsEvaluatedOnceAPassForTheFirstController)
{
    UUtilityAITestActionNode* Left = Named<UUtilityAITestActionNode>(Tree->TreeRoot, "Left");
    UUtilityAITestActionNode* Right = Named<UUtilityAITestActionNode>(Tree->TreeRoot, "Right");
    // Neither parent can perform, so selection has to go through one of them down to Shared.
    Left->bCanPerform = Right->bCanPerform = false;
    UUtilityAITestActionNode* Shared = Named<UUtilityAITestActionNode>(Left, "Shared");
    Link(Right, Shared);
    // For the first controller GetFloat gives 5 of 10, so 5 points, and GetBool gives 1 point, for
    // a sum of 6. The second controller on its own would give 10 and 0, and that 0 would veto the
    // node.
    Shared->Modifiers = {Modifier("GetFloat", EModifierType::ScaledValue, false, 10)};
    Shared->ModifiersRequiredToBePositiveForValidity = {Modifier("GetBool", EModifierType::SingleValue, false)};
    Controller->FloatResult = 5.f;
    Controller->BoolResult = true;

    Tree->ResetSelectionState(Controller);
    EXPECT_EQ(Tree->DoSelectAction(Controller), Shared);
    EXPECT_EQ(Shared->Counts.SelectPositions, 1) << "tested once through two parents";

    UUtilityAITestController* Second = Make<UUtilityAITestController>();
    Second->FloatResult = 10.f;
    Second->BoolResult = false;
    EXPECT_TRUE(Shared->IsValidForSelection(Second, true)) << "the first controller fixed the result for the pass";
    EXPECT_EQ(Shared->GetScore(Second), 5 + 1);
    // Closes the first controller's pass before the second one opens its own.
    Tree->ResetSelectionCache(Controller);

    // After this reset the values of Second count: its false BoolResult makes the required
    // modifier 0, Shared becomes invalid, and nothing is left to select.
    Tree->ResetSelectionState(Second);
    EXPECT_FALSE(Shared->IsValidForSelection(Second, true));
    EXPECT_EQ(Tree->DoSelectAction(Second), nullptr);
}

// A plain node can be valid through its children and still score 0, and the weighted draw picks
// among positive scores only. Whatever hangs below such a node cannot be reached by selection.
TEST_F(UtilityAIDescentTest, APlainBaseNodeIsNeverDrawn)
{
    UUtilityAIBaseNode* Plain = AddNode<UUtilityAIBaseNode>(Tree->TreeRoot);
    UUtilityAITestActionNode* Below = AddNode<UUtilityAITestActionNode>(Plain);
    Tree->ResetSelectionState(Controller);
    EXPECT_TRUE(Plain->IsValidForSelection(Controller, true));
    EXPECT_FALSE(Plain->DidIsValidForSelection) << "a base node caches nothing";
    EXPECT_EQ(Plain->GetScore(Controller), 0);
    EXPECT_EQ(Tree->DoSelectAction(Controller), nullptr);
    // Plain stores no answer of its own, but Below does, so its hook runs once however often Plain
    // is asked.
    EXPECT_EQ(Below->Counts.CanPerform, 1) << "its child was only tested";
}

// The embedded tree has first say, and the sub-tree node's own children are used when it offers
// nothing.
TEST_F(UtilityAIDescentTest, ASubTreeOffersItsTreeAndFallsBackToItsOwnChildren)
{
    UUtilityAITree* Inner = MakeTree();
    UUtilityAITestActionNode* InnerAction = AddNode<UUtilityAITestActionNode>(Inner->TreeRoot);
    UUtilityAISubTreeNode* SubTree = AddNode<UUtilityAISubTreeNode>(Tree->TreeRoot);
    SubTree->Tree = Inner;
    UUtilityAITestActionNode* Fallback = AddNode<UUtilityAITestActionNode>(SubTree);
    EXPECT_EQ(RunPass(Tree, Controller), InnerAction);
    InnerAction->bCanPerform = false;
    EXPECT_EQ(RunPass(Tree, Controller), Fallback);

    // From here on the node has to prove its validity instead of being taken as valid, so the
    // embedded tree is really tested before the node's own children are.
    SubTree->AssumeValidForSelection = false;
    Tree->ResetSelectionState(Controller);
    EXPECT_TRUE(SubTree->IsValidForSelection(Controller, true)) << "its own children";
    EXPECT_TRUE(Inner->DidCallIsValidForSelection);
    Fallback->bCanPerform = false;
    Tree->ResetSelectionState(Controller);
    EXPECT_FALSE(SubTree->IsValidForSelection(Controller, true));
    // InnerAction could perform again, but no reset has happened since the last check, so the
    // earlier false stands.
    InnerAction->bCanPerform = true;
    EXPECT_FALSE(SubTree->IsValidForSelection(Controller, true)) << "cached";
}

// Shows the price of assuming validity: the node can win the draw with nothing to offer, and the
// pass then ends with no action.
TEST_F(UtilityAIDescentTest, AnAssumedValidSubTreeThatOffersNothingEndsTheDescentWithoutRetry)
{
    UUtilityAITree* Empty = MakeTree();
    UUtilityAISubTreeNode* SubTree = AddNode<UUtilityAISubTreeNode>(Tree->TreeRoot, 50);
    SubTree->Tree = Empty;
    // A fixed score of 0 would veto the node if required modifiers were tested here. In the sum it
    // adds nothing, so the score remains 50.
    SubTree->ModifiersRequiredToBePositiveForValidity = {Modifier(nullptr, EModifierType::Base, false, 0)};
    UUtilityAITestActionNode* Sibling = AddNode<UUtilityAITestActionNode>(Tree->TreeRoot);
    // Sibling drops out of the draw while another child with a positive score is present. The
    // sub-tree node is therefore drawn in all ten passes and the outcome does not depend on
    // chance.
    Sibling->OnlySelectIfOnlyValid = true;
    Tree->ResetSelectionState(Controller);
    EXPECT_TRUE(SubTree->IsValidForSelection(Controller, true)) << "its own modifiers are not tested";
    EXPECT_FALSE(SubTree->DidIsValidForSelection) << "and nothing is cached";
    EXPECT_EQ(SubTree->GetScore(Controller), 50) << "but they score it";
    for (int32 i = 0; i < 10; ++i)
    {
        EXPECT_EQ(RunPass(Tree, Controller), nullptr);
    }
    // Ten calls are one validity test per pass. A selected action is asked a second time in its
    // pass, so a higher count would mean that Sibling had been reached.
    EXPECT_EQ(Sibling->Counts.CanPerform, 10) << "the sibling is tested, never selected";
}

// The draw is made once at each level, with no second attempt. With scores 1 and 3, Group should
// win about 50 of the 200 passes, and each of those ends without an action.
TEST_F(UtilityAIDescentTest, TheDrawnChildsAnswerStandsEvenWhenItIsNone)
{
    UUtilityAITestActionNode* Group = AddNode<UUtilityAITestActionNode>(Tree->TreeRoot, 1);
    Group->bCanPerform = false;
    UUtilityAITimerNode* Closed = AddNode<UUtilityAITimerNode>(Group);
    Closed->Timer.IncreasingValue = "Counter";
    Closed->Timer.RandomSeed = "Seed";
    // Equal limits fix the threshold at 1000. The counter goes up by one per check and there are
    // 200 passes at most, so the timer stays closed throughout.
    Closed->Timer.Min = Closed->Timer.Max = 1000;
    AddNode<UUtilityAITestActionNode>(Closed);
    UUtilityAITestActionNode* Other = AddNode<UUtilityAITestActionNode>(Tree->TreeRoot, 3);
    int32 Nones = 0;
    int32 Others = 0;
    for (int32 i = 0; i < 200; ++i)
    {
        UUtilityAIBaseNode* Chosen = RunPass(Tree, Controller);
        Nones += Chosen == nullptr;
        Others += Chosen == Other;
    }
    EXPECT_EQ(Nones + Others, 200);
    EXPECT_GT(Nones, 0) << "drawing the group gives none; its sibling is not tried instead";
    EXPECT_EQ(Controller->Counter, Nones) << "one timer check per draw of the group";
}

// Follows the list through its life: a first walk, a cached copy tied to one controller, entries
// dying within it, and a new walk when that controller is gone.
TEST_F(UtilityAIDescentTest, TheNodeListIsBreadthFirstUniqueAndCachedWhileItsControllerLives)
{
    UUtilityAIBaseNode* Root = Tree->TreeRoot;
    UUtilityAIBaseNode* A = AddNode<UUtilityAIBaseNode>(Root);
    UUtilityAIBaseNode* B = AddNode<UUtilityAIBaseNode>(Root);
    UUtilityAIBaseNode* C = AddNode<UUtilityAIBaseNode>(A);
    // A now has children C and B, and B has C and D. Depth first would list A, C, B, D; level by
    // level gives A, B, C, D, with repeated nodes kept at their first place. The root is not part
    // of the list.
    Link(A, B);
    Link(B, C);
    UUtilityAIBaseNode* D = AddNode<UUtilityAIBaseNode>(B);
    // Null children have to be stepped over by the walk.
    Root->ChildNodes.Add(nullptr);
    TArray<UUtilityAIBaseNode*> Nodes;
    Tree->GetAllNodes(Nodes);
    EXPECT_EQ(Nodes, (TArray<UUtilityAIBaseNode*>{A, B, C, D}));

    UUtilityAITestController* Caching = Make<UUtilityAITestController>();
    Tree->ResetSelectionState(Caching);
    EXPECT_EQ(Tree->NodeCachingObject.Get(), Caching);
    // E is added after the list was cached, so it stays out of the results as long as Caching
    // lives.
    UUtilityAIBaseNode* E = AddNode<UUtilityAIBaseNode>(D);
    Tree->ResetSelectionState(Controller);
    EXPECT_EQ(Tree->NodeCachingObject.Get(), Caching) << "the first caching controller keeps the list";
    Tree->GetAllNodes(Nodes);
    EXPECT_EQ(Nodes, (TArray<UUtilityAIBaseNode*>{A, B, C, D}));
    C->MarkPendingKill();
    Tree->GetAllNodes(Nodes);
    EXPECT_EQ(Nodes, (TArray<UUtilityAIBaseNode*>{A, B, D})) << "entries that no longer resolve are skipped";

    // The cached list is valid only while the controller that caused it is alive. The fresh walk
    // finds E and leaves out C, which is already dying.
    Caching->MarkPendingKill();
    Tree->GetAllNodes(Nodes);
    EXPECT_EQ(Nodes, (TArray<UUtilityAIBaseNode*>{A, B, D, E})) << "walked again once the controller is gone";
    Tree->ResetSelectionState(Controller);
    EXPECT_EQ(Tree->NodeCachingObject.Get(), Controller);

    Tree->TreeRoot = nullptr;
    // Controller is alive and holds a cached list, so the list is emptied by hand to make the
    // missing root matter. Nodes still has four entries here and must come back empty.
    Tree->CachedAllNodes.Reset();
    Tree->GetAllNodes(Nodes);
    EXPECT_TRUE(Nodes.IsEmpty());
}

// The same inner tree hangs below two sub-tree nodes at different depths. Neither the double path
// nor repeated passes may initialize a node twice.
TEST_F(UtilityAIDescentTest, TheResetReachesSubTreesAndInitializesEachNodeOnce)
{
    UUtilityAITree* Inner = MakeTree();
    UUtilityAITestActionNode* InnerAction = AddNode<UUtilityAITestActionNode>(Inner->TreeRoot);
    UUtilityAITestActionNode* Shared = AddNode<UUtilityAITestActionNode>(Tree->TreeRoot);
    UUtilityAISubTreeNode* First = AddNode<UUtilityAISubTreeNode>(Tree->TreeRoot);
    UUtilityAISubTreeNode* Second = AddNode<UUtilityAISubTreeNode>(Shared);
    First->Tree = Second->Tree = Inner;
    for (int32 i = 0; i < 3; ++i)
    {
        RunPass(Tree, Controller);
    }
    EXPECT_EQ(InnerAction->Counts.Initialize, 1);
    EXPECT_EQ(Shared->Counts.Initialize, 1);
    EXPECT_TRUE(First->InitializedForRuntime);
    // Asked directly, without going through the main tree, to leave a cached answer behind for the
    // next reset to clear.
    InnerAction->IsValidForSelection(Controller, true);
    EXPECT_TRUE(InnerAction->DidIsValidForSelection);
    Tree->ResetSelectionState(Controller);
    EXPECT_FALSE(InnerAction->DidIsValidForSelection) << "the main tree's reset clears the sub-tree's nodes";
}

// PostPerform is tied to having selected positions, not to having been chosen: Tested cannot
// perform, yet it gets its call when the pass ends.
TEST_F(UtilityAIDescentTest, TheEndOfASelectionPassFiresPostPerformOnNodesThatSelectedPositions)
{
    UUtilityAITree* Inner = MakeTree();
    UUtilityAITestActionNode* InnerAction = AddNode<UUtilityAITestActionNode>(Inner->TreeRoot);
    UUtilityAISubTreeNode* SubTree = AddNode<UUtilityAISubTreeNode>(Tree->TreeRoot);
    SubTree->Tree = Inner;
    UUtilityAITestActionNode* Tested = AddNode<UUtilityAITestActionNode>(Tree->TreeRoot);
    Tested->bCanPerform = false;

    Tree->ResetSelectionState(Controller);
    EXPECT_EQ(Tree->DoSelectAction(Controller), InnerAction);
    EXPECT_TRUE(Tree->DidCallIsValidForSelection) << "selection is a validity pass";
    EXPECT_EQ(InnerAction->Counts.PostPerform, 0) << "not before the action ran";
    Tree->ResetSelectionCache(Controller);
    EXPECT_EQ(InnerAction->Counts.PostPerform, 1);
    EXPECT_EQ(Tested->Counts.PostPerform, 1) << "tested with SelectPositions, so it selected positions";
    EXPECT_FALSE(Tree->DidCallIsValidForSelection);
    EXPECT_FALSE(Inner->DidCallIsValidForSelection) << "the sub-tree's pass ended too";
    Tree->ResetSelectionCache(Controller);
    EXPECT_EQ(InnerAction->Counts.PostPerform, 1) << "once a pass";

    // No validity check happens between these two calls, so there is no pass to close and the
    // count stays at 1.
    Tree->ResetSelectionState(Controller);
    Tree->ResetSelectionCache(Controller);
    EXPECT_EQ(Tested->Counts.PostPerform, 1) << "a pass that ran nothing ends nothing";
}

// Selection needs a live controller and a live root, while a validity check needs just the root.
// Objects marked for destruction count as missing although their pointers are not null.
TEST_F(UtilityAIDescentTest, NullOrDyingControllersAndRootsGiveNoAction)
{
    AddNode<UUtilityAITestActionNode>(Tree->TreeRoot);
    EXPECT_EQ(Tree->DoSelectAction(nullptr), nullptr);
    EXPECT_FALSE(Tree->DidCallIsValidForSelection);
    EXPECT_TRUE(Tree->CanSelectAction(nullptr, false)) << "validity does not look at the controller";
    UUtilityAITestController* Dying = Make<UUtilityAITestController>();
    Dying->MarkPendingKill();
    EXPECT_EQ(Tree->DoSelectAction(Dying), nullptr);
    Tree->TreeRoot->MarkPendingKill();
    // Cleared by hand, so that the flag can show whether a dying root lets a pass begin.
    Tree->DidCallIsValidForSelection = false;
    EXPECT_FALSE(Tree->CanSelectAction(Controller, false));
    EXPECT_FALSE(Tree->DidCallIsValidForSelection);
    EXPECT_EQ(Tree->DoSelectAction(Controller), nullptr);
}

// One call on the root has to clear null and dying children further down and go on into the tree
// held by a sub-tree node. Surviving children stay in the list.
TEST_F(UtilityAIDescentTest, RemoveInvalidChildNodesPrunesEveryLevelAndEmbeddedTrees)
{
    UUtilityAITree* Inner = MakeTree();
    UUtilityAIBaseNode* InnerKept = AddNode<UUtilityAIBaseNode>(Inner->TreeRoot);
    UUtilityAIBaseNode* InnerGone = AddNode<UUtilityAIBaseNode>(Inner->TreeRoot);
    UUtilityAIBaseNode* Kept = AddNode<UUtilityAIBaseNode>(Tree->TreeRoot);
    UUtilityAIBaseNode* Gone = AddNode<UUtilityAIBaseNode>(Kept);
    UUtilityAISubTreeNode* SubTree = AddNode<UUtilityAISubTreeNode>(Kept);
    SubTree->Tree = Inner;
    Kept->ChildNodes.Insert(nullptr, 0);
    Gone->MarkPendingKill();
    InnerGone->MarkPendingKill();
    Tree->TreeRoot->RemoveInvalidChildNodes();
    EXPECT_EQ(Kept->ChildNodes, (TArray<UUtilityAIBaseNode*>{SubTree}));
    EXPECT_EQ(Inner->TreeRoot->ChildNodes, (TArray<UUtilityAIBaseNode*>{InnerKept}));
}

TEST_F(UtilityAIDescentTest, TreesParentsAndContainedTrees)
{
    UUtilityAITree* Inner = MakeTree();
    UUtilityAIBaseNode* Parent = AddNode<UUtilityAIBaseNode>(Tree->TreeRoot);
    UUtilityAIBaseNode* Only = AddNode<UUtilityAIBaseNode>(Parent);
    UUtilityAISubTreeNode* SubTree = AddNode<UUtilityAISubTreeNode>(Only);
    SubTree->Tree = Inner;
    AddNode<UUtilityAIBaseNode>(SubTree);
    EXPECT_EQ(Only->GetTree(), Tree);
    EXPECT_EQ(Make<UUtilityAIBaseNode>()->GetTree(), nullptr);
    // The search passes through Parent and Only before it reaches the sub-tree node that holds
    // Inner. The tree that owns the nodes does not count as contained.
    EXPECT_TRUE(Tree->TreeRoot->ContainsTree(Inner));
    EXPECT_FALSE(Tree->TreeRoot->ContainsTree(Tree));
    EXPECT_FALSE(SubTree->ContainsTree(nullptr)) << "a sub-tree node looks only at its tree";
    EXPECT_TRUE(Only->IsOnlyChildOfParents());
    AddNode<UUtilityAIBaseNode>(Parent);
    EXPECT_FALSE(Only->IsOnlyChildOfParents());
    TArray<UUtilityAIBaseNode*> Children;
    Parent->GetChildNodes(Children);
    EXPECT_EQ(Children, Parent->ChildNodes);
}

// Two distinct worlds are used so that the returned pointer tells where it came from: the chain of
// outers, or the current controller.
TEST_F(UtilityAIDescentTest, TheWorldIsCachedFromTheOutersOrTakenFromTheCurrentController)
{
    UWorld* Outer = Make<UWorld>();
    UWorld* ControllerWorld = Make<UWorld>();
    Controller->OwnWorld = ControllerWorld;
    UUtilityAITree* InWorld = Make<UUtilityAITree>(Outer);
    UUtilityAITestActionNode* Placed = Make<UUtilityAITestActionNode>(InWorld);
    // This first call finds the world through InWorld and caches it, which is why setting a
    // controller afterwards changes nothing.
    EXPECT_EQ(Placed->GetWorld(), Outer);
    Placed->SetCurrentController(Controller);
    EXPECT_EQ(Placed->GetWorld(), Outer) << "the cached world comes first";

    // Loose finds no world through its outers, so its answer depends on the controller set at the
    // moment and goes back to null with it.
    UUtilityAITestActionNode* Loose = Make<UUtilityAITestActionNode>(Tree);
    Loose->SetCurrentController(Controller);
    EXPECT_EQ(Loose->GetWorld(), ControllerWorld);
    Loose->SetCurrentController(nullptr);
    EXPECT_EQ(Loose->GetWorld(), nullptr) << "the controller's world is not cached";
    EXPECT_EQ(UUtilityAITestActionNode::StaticClass()->GetDefaultObject()->GetWorld(), nullptr);
    UUtilityAIBaseNode* Plain = Make<UUtilityAIBaseNode>(InWorld);
    EXPECT_EQ(Plain->GetWorld(), Outer);
}
