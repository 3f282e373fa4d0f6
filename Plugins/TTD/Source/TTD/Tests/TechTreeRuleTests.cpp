/*
 * Checks the unlocking, category, lookup and position rules of a tech tree, with a progress object
 * as the context that records which nodes are unlocked. SetUp builds a fresh ten-node tree for
 * each test. A test then changes it through Unlock or by writing to the progress directly, and
 * reads the outcome from node queries, the tree's lists or a counting widget. Connections are
 * indices into the tree's nodes, so the order in which SetUp adds them gives the numbers their
 * meaning.
 */
#include "TechTreeTestTypes.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// A root, two categories that shut each other out, one that shuts itself, a text label and a
// hidden node, all made inside one tree.
class TechTreeRuleTest : public ::testing::Test
{
protected:
    UTechTree* Tree = nullptr;
    UTechTestProgress* Progress = nullptr;
    // What Make created; TearDown walks this list to release it.
    TArray<UObject*> Rooted;
    UTechBaseNode* Root = nullptr;
    UTechTestNode *A1 = nullptr, *A2 = nullptr, *B1 = nullptr, *B2 = nullptr, *AfterLabel = nullptr, *S1 = nullptr, *S2 = nullptr,
                  *Hidden = nullptr;
    UTechText* Label = nullptr;

    // The fixture is no UObject, so the collector can't see its pointers. Rooting keeps the
    // objects alive until TearDown.
    template <typename T> T* Make(UObject* Outer)
    {
        T* Object = NewObject<T>(Outer);
        Object->AddToRoot();
        Rooted.Add(Object);
        return Object;
    }

    // The outer has to be the tree, since a node finds its tree through its outer. The new node's
    // index is the number of nodes added before it.
    template <typename T> T* Add(TArray<int32> Connections, FName Category = NAME_None)
    {
        T* Node = Make<T>(Tree);
        Node->ConnectedNodes = std::move(Connections);
        // Plain base nodes and labels have no Category member, so this assignment must not even be
        // compiled for them.
        if constexpr (std::is_base_of_v<UTechNode, T>)
        {
            Node->Category.CategoryName = Category;
        }
        Tree->Nodes.Add(Node);
        return Node;
    }

    // Against names the categories whose unlocked nodes disable this one, not those that this one
    // disables.
    static FTechCategory Category(const char* Name, std::initializer_list<const char*> Against)
    {
        FTechCategory Entry;
        Entry.CategoryName = Name;
        Entry.CategoryTitle = FText::FromString(Name);
        Entry.CategoryColor = FLinearColor(0.2f, 0.4f, 0.6f, 1.f);
        for (const char* Other : Against)
        {
            Entry.DeactivatedCategories.Add(FTechCategorySelector{Other});
        }
        return Entry;
    }

    void SetUp() override
    {
        Tree = Make<UTechTree>(GetTransientPackage());
        Progress = Make<UTechTestProgress>(GetTransientPackage());
        Tree->Categories = {Category("A", {"B"}), Category("B", {"A"}), Category("S", {"S"})};
        // Indices by order of adding: Root 0, A1 1, A2 2, B1 3, B2 4, Label 5, AfterLabel 6, S1 7,
        // S2 8, Hidden 9. A node inserted in between would shift the connections of the rest.
        Root = Add<UTechBaseNode>({1, 3, 7, 8, 9});
        Tree->TreeRoot = Root;
        A1 = Add<UTechTestNode>({0, 2}, "A");
        A2 = Add<UTechTestNode>({1}, "A");
        B1 = Add<UTechTestNode>({0, 4}, "B");
        B2 = Add<UTechTestNode>({3}, "B");
        Label = Add<UTechText>({6});
        AfterLabel = Add<UTechTestNode>({5});
        S1 = Add<UTechTestNode>({0}, "S");
        S2 = Add<UTechTestNode>({0}, "S");
        Hidden = Add<UTechTestNode>({0});
        Hidden->bVisible = false;
    }

    void TearDown() override
    {
        for (UObject* Object : Rooted)
        {
            // The object leaves the root set first, because a rooted object must not be marked for
            // destruction.
            Object->RemoveFromRoot();
            Object->MarkPendingKill();
        }
    }

    TArray<UTechNode*> Active()
    {
        TArray<UTechNode*> Nodes;
        Tree->GetActiveNodes(Progress, Nodes);
        return Nodes;
    }
    TArray<UTechNode*> CanUnlockNow()
    {
        TArray<UTechNode*> Nodes;
        Tree->GetNodesCanUnlock(Progress, Nodes, false);
        return Nodes;
    }
};
} // namespace

TEST_F(TechTreeRuleTest, ConnectionVisibilityAndTheNodeKindDecide)
{
    A1->bAllowed = true;
    B1->bAllowed = false;
    struct Case
    {
        UTechTestNode* Node;
        bool bCanUnlock;
        const char* Why;
    };
    // Nothing is unlocked yet, so only neighbours of the root can pass. A2 lists just index 1, the
    // locked A1, and AfterLabel lists just index 5, the label.
    for (const Case& Each : {Case{A1, true, "connected to the root, which is no tech node"}, Case{A2, false, "its only neighbour is locked"},
                             Case{B1, false, "the node kind refuses"}, Case{AfterLabel, false, "a text label opens nothing"},
                             Case{Hidden, false, "hidden"}, Case{S1, true, "root neighbour"}})
    {
        EXPECT_EQ(Each.Node->CanUnlock(Progress, false), Each.bCanUnlock) << Each.Why;
    }
    // S1 and S2 both appear, because their category shuts out the other only once one of them is
    // unlocked.
    EXPECT_EQ(CanUnlockNow(), (TArray<UTechNode*>{A1, S1, S2}));

    EXPECT_TRUE(A1->Unlock(Progress));
    EXPECT_TRUE(A2->CanUnlock(Progress, false)) << "an unlocked neighbour opens it";
    // The node kind would still allow A1, as bAllowed stays true after the unlock; its unlocked
    // state is what keeps it off the list.
    EXPECT_FALSE(CanUnlockNow().Contains(A1)) << "never lists an unlocked node";
}

TEST_F(TechTreeRuleTest, OpposedCategoriesShutEachOtherOut)
{
    ASSERT_TRUE(A1->Unlock(Progress));
    // B1 touches the root, so its refusal comes from the category alone. B2 also lacks an open
    // neighbour.
    for (UTechTestNode* Node : {B1, B2})
    {
        EXPECT_TRUE(Node->IsDisabled(Progress));
        EXPECT_FALSE(Node->CanUnlock(Progress, false));
        EXPECT_FALSE(Active().Contains(Node));
    }
    EXPECT_FALSE(A2->IsDisabled(Progress));

    // A node of B unlocked before the rule took hold stays active; the rest of B does not.
    Progress->Unlocked.Add(B1);
    // With B1 unlocked, A is now disabled as well, so A2 drops out along with B2. AfterLabel and
    // Hidden have no category to be opposed, and neither visibility nor connections count for this
    // list.
    EXPECT_EQ(Active(), (TArray<UTechNode*>{A1, B1, AfterLabel, S1, S2, Hidden}));
}

TEST_F(TechTreeRuleTest, ACategoryListingItselfKeepsOnlyItsUnlockedNode)
{
    ASSERT_TRUE(S1->Unlock(Progress));
    EXPECT_TRUE(S2->IsDisabled(Progress));
    EXPECT_FALSE(S2->CanUnlock(Progress, false));
    // Being disabled doesn't take an unlocked node off the active list, as the next check shows
    // for S1.
    EXPECT_TRUE(S1->IsDisabled(Progress)) << "the node takes part in its own walk";
    EXPECT_TRUE(Active().Contains(S1));
    EXPECT_FALSE(Active().Contains(S2));
}

TEST_F(TechTreeRuleTest, APlainNodeNeverUnlocksAndBadIndicesAreSkipped)
{
    // This node gets index 10, so -1 and 99 lie outside the eleven entries and only 0, the root,
    // remains.
    UTechNode* Plain = Add<UTechNode>({-1, 99, 0});
    EXPECT_TRUE(Plain->CanUnlock(Progress, false)) << "the invalid indices are ignored, the root counts";
    // The plain node's CanUnlockInternal says yes but its UnlockInternal returns false, so being
    // unlockable does not promise a successful unlock.
    EXPECT_FALSE(Plain->Unlock(Progress));

    TArray<UTechBaseNode*> Connected;
    EXPECT_TRUE(Plain->GetConnectedNodes(Connected));
    EXPECT_EQ(Connected, (TArray<UTechBaseNode*>{Root}));
    EXPECT_TRUE(Plain->IsConnectedToSlot(Root));
    EXPECT_FALSE(Plain->IsConnectedToSlot(A1));

    // With the package as its outer the node has no tree, so its index 0 refers to nothing.
    UTechTestNode* Loose = Make<UTechTestNode>(GetTransientPackage());
    Loose->ConnectedNodes = {0};
    EXPECT_FALSE(Loose->GetConnectedNodes(Connected)) << "outside a tree";
    EXPECT_FALSE(Loose->CanUnlock(Progress, false));
    EXPECT_FALSE(Loose->IsDisabled(Progress));
}

TEST_F(TechTreeRuleTest, AMissingContextGivesEmptyLists)
{
    // The list starts filled, to show that a failing call empties it instead of leaving old
    // entries behind.
    TArray<UTechNode*> Nodes{A1};
    EXPECT_FALSE(Tree->GetNodesCanUnlock(nullptr, Nodes, false));
    EXPECT_TRUE(Nodes.IsEmpty());
    Nodes = {A1};
    EXPECT_FALSE(Tree->GetActiveNodes(nullptr, Nodes));
    EXPECT_TRUE(Nodes.IsEmpty());
}

TEST_F(TechTreeRuleTest, CategoryLookupsFallBackForUnknownNames)
{
    EXPECT_EQ(Tree->GetTechCategoryColor(FTechCategorySelector{"A"}), FLinearColor(0.2f, 0.4f, 0.6f, 1.f));
    EXPECT_EQ(Tree->GetTechCategoryTitle(FTechCategorySelector{"A"}).ToString(), "A");
    EXPECT_EQ(Tree->GetTechCategoryColor(FTechCategorySelector{"Nowhere"}), FLinearColor(1.f, 1.f, 1.f, 1.f));
    EXPECT_TRUE(Tree->GetTechCategoryTitle(FTechCategorySelector{"Nowhere"}).IsEmpty());
    EXPECT_TRUE(Tree->GetTechCategoryDisabledCategory(FTechCategorySelector{"Nowhere"}).IsEmpty());
}

TEST_F(TechTreeRuleTest, PositionFractionsOfTheTreeArea)
{
    Tree->Size = FVector2D(200.f, 100.f);
    Tree->Origin = FVector2D(10.f, -20.f);
    struct Case
    {
        FVector2D Position, Fraction, Scaled;
    };
    // The fraction is (Position - Origin) / Size + 0.5, and the scaled place is fraction * Size +
    // Origin. For X = 110 that is 100 / 200 + 0.5 = 1, then 1 * 200 + 10 = 210.
    for (const Case& Each : {Case{{10.f, -20.f}, {0.5f, 0.5f}, {110.f, 30.f}}, Case{{110.f, 30.f}, {1.f, 1.f}, {210.f, 80.f}},
                             Case{{-90.f, -70.f}, {0.f, 0.f}, {10.f, -20.f}}})
    {
        A1->Position = Each.Position;
        EXPECT_EQ(A1->GetPositionFraction(), Each.Fraction);
        EXPECT_EQ(A1->GetPositionScaledToWidget(), Each.Scaled);
    }
    // Only X has no extent and takes the fixed 0.5; Y is still computed, as 0 / 100 + 0.5.
    Tree->Size = FVector2D(0.f, 100.f);
    A1->Position = FVector2D(40.f, -20.f);
    EXPECT_EQ(A1->GetPositionFraction(), FVector2D(0.5f, 0.5f)) << "an axis without extent";

    UTechTestNode* Loose = Make<UTechTestNode>(GetTransientPackage());
    Loose->Position = FVector2D(3.f, 4.f);
    // Without a tree there is no area to scale by, so both calls return the position unchanged.
    EXPECT_EQ(Loose->GetPositionFraction(), FVector2D(3.f, 4.f));
    EXPECT_EQ(Loose->GetPositionScaledToWidget(), FVector2D(3.f, 4.f));
}

TEST_F(TechTreeRuleTest, UnlockRefreshesTheNodeWidgets)
{
    UTechTestNodeWidget* Widget = Make<UTechTestNodeWidget>(GetTransientPackage());
    Widget->Setup(Tree, A2, Progress);
    EXPECT_FALSE(Widget->CanUnlock);
    EXPECT_FALSE(Widget->ParentHasUnlocked);
    // Counted after Setup, so that only refreshes caused by the unlocks below are measured.
    const int32 Before = Widget->Updates;

    EXPECT_FALSE(B1->Unlock(nullptr)) << "no progress, no unlock, no refresh";
    EXPECT_EQ(Widget->Updates, Before);
    ASSERT_TRUE(A1->Unlock(Progress));
    EXPECT_EQ(Widget->Updates, Before + 1);
    // A2 itself didn't change: its neighbour A1 is now unlocked, and the refresh asked again with
    // the widget's own controller.
    EXPECT_TRUE(Widget->CanUnlock);
    EXPECT_TRUE(Widget->ParentHasUnlocked);
    EXPECT_FALSE(Widget->HasUnlocked);
}

TEST_F(TechTreeRuleTest, NodeWidgetFlagsByWhatTheyShow)
{
    UTechTestNodeWidget* Widget = Make<UTechTestNodeWidget>(GetTransientPackage());
    // Written directly, which refreshes no widget; the flags below come from Setup alone.
    Progress->Unlocked.Add(S1);
    struct Case
    {
        UTechBaseNode* Node;
        UObject* Controller;
        bool CanUnlock, HasUnlocked, IsDisabled, ParentHasUnlocked;
        const char* Why;
    };
    // One widget serves all cases in turn, so flags left over from the case before would show. The
    // empty case comes last, right after one that sets two flags. With a null controller the
    // widget becomes the context, which is no progress, yet A1 still touches the root.
    for (const Case& Each : {Case{A1, Progress, true, false, false, true, "unlockable"},
                             Case{S2, Progress, false, false, true, true, "shut out, next to the root"},
                             Case{S1, Progress, false, true, true, true, "unlocked, in a self-listing category"},
                             Case{Root, Progress, false, true, false, true, "the root is open ground"},
                             Case{Label, Progress, false, true, false, true, "so is a label"},
                             Case{A1, nullptr, true, false, false, true, "the widget stands in as context"},
                             Case{nullptr, Progress, false, false, false, false, "nothing shown"}})
    {
        Widget->Setup(Tree, Each.Node, Each.Controller);
        EXPECT_EQ(Widget->CanUnlock, Each.CanUnlock) << Each.Why;
        EXPECT_EQ(Widget->HasUnlocked, Each.HasUnlocked) << Each.Why;
        EXPECT_EQ(Widget->IsDisabled, Each.IsDisabled) << Each.Why;
        EXPECT_EQ(Widget->ParentHasUnlocked, Each.ParentHasUnlocked) << Each.Why;
        EXPECT_FALSE(Widget->IsUnlocking) << Each.Why;
    }
    Widget->Setup(Tree, A1, nullptr);
    EXPECT_EQ(Widget->Controller.Get(), Widget) << "a widget without controller is its own";
}
