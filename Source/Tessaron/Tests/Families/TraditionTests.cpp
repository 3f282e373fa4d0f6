/*
 * Follows a family's progress through a tradition tree, from points to owned traditions. Points
 * gather per tradition, a grant completes those that have reached their cost, and an owned
 * tradition shuts out the categories opposed to its own. The same tree settles which tradition
 * receives points meant for a whole category. SetUp builds it with three war nodes and one peace
 * node, whose costs, priorities and order the expected values rely on. The fiefdom matters as
 * well, since without one a tradition cannot be added.
 */
#include "FamilyWorldFixture.h"
#include "Families/TraditionData.h"

namespace
{
// A family with a fiefdom on a small tradition tree: War and Peace shut each other out.
class TraditionTest : public FFamilyWorldTest
{
protected:
    UFamilyBase* Family = nullptr;
    UTechTree* Tree = nullptr;
    UTraditionData *War1 = nullptr, *War2 = nullptr, *War3 = nullptr, *Peace1 = nullptr;

    // Makes a tradition together with its node and gives both the same category. The nodes keep
    // the order of the calls, which later breaks ties. Each one is connected to node 0, so the
    // root must be in the tree before the first call.
    UTraditionData* AddTradition(const char* Name, FName Category, int32 Cost, int32 Priority)
    {
        auto* Tradition = NewObject<UTraditionData>(GameInstance, FName(Name));
        Tradition->Cost = Cost;
        Tradition->Category.CategoryName = Category;
        auto* Node = NewObject<UTraditionTechNode>(Tree);
        Node->Tradition = Tradition;
        Node->Priority = Priority;
        Node->Category.CategoryName = Category;
        Node->ConnectedNodes = {0};
        Tree->Nodes.Add(Node);
        return Tradition;
    }

    // Against names the categories that this one shuts out. It works in one direction, so two
    // opposed categories each have to name the other.
    static FTechCategory Category(FName Name, std::initializer_list<FName> Against)
    {
        FTechCategory Entry;
        Entry.CategoryName = Name;
        for (FName Other : Against)
        {
            Entry.DeactivatedCategories.Add(FTechCategorySelector{Other});
        }
        return Entry;
    }

    void SetUp() override
    {
        FFamilyWorldTest::SetUp();
        Family = MakeFamily("Stone");
        Family->Fiefdom = World->SpawnActor<AFiefdom>();
        Tree = NewObject<UTechTree>(GameInstance, "Traditions");
        // War is entry 0 and Peace is entry 1; a later test changes Peace by that index.
        Tree->Categories = {Category("War", {"Peace"}), Category("Peace", {"War"})};
        Tree->TreeRoot = NewObject<UTechBaseNode>(Tree);
        Tree->Nodes.Add(Tree->TreeRoot);
        // Cost comes before priority. War1 has the weaker priority, 1, and the others have 0. War2
        // is cheaper than War3, 2 against 3.
        War1 = AddTradition("War1", "War", 3, 1);
        War2 = AddTradition("War2", "War", 2, 0);
        War3 = AddTradition("War3", "War", 3, 0);
        Peace1 = AddTradition("Peace1", "Peace", 2, 0);
        Family->LoadedTraditions = Tree;
    }

    UTraditionTechNode* NodeOf(const UTraditionData* Tradition) const
    {
        for (UTechBaseNode* Node : Tree->Nodes)
        {
            // The root is a plain node, so the cast gives null for it and it is passed over.
            auto* TraditionNode = Cast<UTraditionTechNode>(Node);
            if (TraditionNode && TraditionNode->Tradition == Tradition)
            {
                return TraditionNode;
            }
        }
        return nullptr;
    }
};
} // namespace

TEST_F(TraditionTest, PointsBelowOneDropTheEntryAndOnlyGrantsComplete)
{
    struct Step
    {
        int32 Points, Expected;
    };
    // The steps build on each other: 0, still 0 after -5, then 3, 2, 0 again as 2 - 5 falls below
    // 1, and finally 2. No debt is kept, or the last step would not reach 2. At 3 the cost of War1
    // is met, yet nothing completes.
    for (const Step& Each : {Step{0, 0}, Step{-5, 0}, Step{3, 3}, Step{-1, 2}, Step{-5, 0}, Step{2, 2}})
    {
        Family->AddTraditionPoints(War1, Each.Points);
        EXPECT_EQ(Family->GetTraditionPoints(War1), Each.Expected) << Each.Points;
        EXPECT_EQ(Family->TraditionPoints.Contains(War1), Each.Expected > 0);
    }
    Family->AddTraditionPoints(War2, 2);
    EXPECT_FALSE(Family->HasTradition(War2)) << "points alone never complete";
    Family->AddTraditionPoints(nullptr, 5);
    // The entries are War1 and War2; the null tradition left none.
    EXPECT_EQ(Family->TraditionPoints.Num(), 2);

    // Nothing is being unlocked and 0 points are given, so what completes is War2, whose 2 points
    // already equal its cost. War1 has 2 of 3 and stays.
    EXPECT_TRUE(Family->AddGenericTraditionUnlockingPoints(0)) << "the next grant completes what is due";
    EXPECT_TRUE(Family->HasTradition(War2));
    EXPECT_FALSE(Family->TraditionPoints.Contains(War2));
    EXPECT_FALSE(Family->HasTradition(War1)) << "2 of 3";
}

TEST_F(TraditionTest, CompletionSpendsThePointsEvenWhenTheAddIsRefused)
{
    Family->StartUnlockingTradition(War3);
    Family->Fiefdom = nullptr;
    // Five points pay the cost of 3, and the tradition counts as completed although the family
    // cannot take it. The whole entry goes, including the 2 points left over.
    EXPECT_TRUE(Family->AddGenericTraditionUnlockingPoints(5));
    EXPECT_FALSE(Family->HasTradition(War3)) << "no fiefdom";
    EXPECT_FALSE(Family->TraditionPoints.Contains(War3));

    Family->Fiefdom = World->SpawnActor<AFiefdom>();
    // War3 was not started again. It is still the one being unlocked after the refusal, so 3 new
    // points complete it.
    EXPECT_TRUE(Family->AddGenericTraditionUnlockingPoints(3));
    EXPECT_EQ(Family->Traditions, (TArray<UTraditionData*>{War3}));
    EXPECT_EQ(Family->UnlockingTradition, nullptr) << "the added tradition is no longer being unlocked";
    EXPECT_FALSE(Family->AddTradition(War3)) << "owned";
    EXPECT_FALSE(Family->StartUnlockingTradition(War3));
    EXPECT_FALSE(Family->AddGenericTraditionUnlockingPoints(1)) << "nothing being unlocked, nothing due";
}

TEST_F(TraditionTest, ACategorysPointsGoByPriorityPointsCostThenNodeOrder)
{
    EXPECT_EQ(Family->GetUnlockingTraditionFromCategory("War"), War2) << "priority 0, then the lower cost";
    // War3 now has 1 point against 0, which comes before cost in the comparison.
    Family->AddTraditionPoints(War3, 1);
    EXPECT_EQ(Family->GetUnlockingTraditionFromCategory("War"), War3) << "more points beat a lower cost";
    Family->AddTraditionPoints(War2, 1);
    // War2 and War3 are now equal in priority, points and cost, so only their place in the tree
    // separates them.
    War3->Cost = 2;
    EXPECT_EQ(Family->GetUnlockingTraditionFromCategory("War"), War2) << "a full tie goes to the earlier node";
    // War1 has the weakest priority and no points, and it is still chosen, so being unlocked
    // outweighs the rest of the order.
    Family->StartUnlockingTradition(War1);
    EXPECT_EQ(Family->GetUnlockingTraditionFromCategory("War"), War1) << "the one being unlocked first";
    EXPECT_EQ(Family->GetUnlockingTraditionFromCategory(NAME_None), nullptr);

    // With nothing being unlocked the usual order decides again and the point goes to War2, which
    // had 1 and now meets its cost of 2.
    Family->UnlockingTradition = nullptr;
    EXPECT_TRUE(Family->AddTraditionCategoryPoints(FTechCategorySelector{"War"}, 1));
    EXPECT_TRUE(Family->HasTradition(War2)) << "2 of 2 after the grant";
}

TEST_F(TraditionTest, PointsOfTheOpposedCategoryAreTakenFromTheWorkedOne)
{
    Family->StartUnlockingTradition(Peace1);
    Family->AddTraditionPoints(Peace1, 1);
    EXPECT_FALSE(Family->AddTraditionCategoryPoints(FTechCategorySelector{"Peace"}, -1)) << "negative points";
    EXPECT_EQ(Family->GetTraditionPoints(Peace1), 1);

    // Peace is being worked on and War is opposed to it, so the 3 points are taken off Peace1
    // instead of going to a war tradition. The call returns false because nothing was completed.
    EXPECT_FALSE(Family->AddTraditionCategoryPoints(FTechCategorySelector{"War"}, 3));
    EXPECT_FALSE(Family->TraditionPoints.Contains(Peace1)) << "1 - 3 drops the entry";
    EXPECT_EQ(Family->GetTraditionPoints(War2), 0) << "the war traditions gained nothing";

    // Peace1 starts again from 0 after the loss, and 2 points are exactly its cost.
    EXPECT_TRUE(Family->AddTraditionCategoryPoints(FTechCategorySelector{}, 2)) << "no category: to the unlocking one";
    EXPECT_TRUE(Family->HasTradition(Peace1));
}

TEST_F(TraditionTest, TheOppositeNeedsExactlyOneListedCategory)
{
    EXPECT_EQ(Family->GetUnlockingTraditionOpposite(), NAME_None) << "nothing being unlocked";
    Family->StartUnlockingTradition(Peace1);
    EXPECT_EQ(Family->GetUnlockingTraditionOpposite(), FName("War"));
    // Peace now shuts out both War and Trade, so there is no single opposite left to name.
    Tree->Categories[1].DeactivatedCategories.Add(FTechCategorySelector{"Trade"});
    EXPECT_EQ(Family->GetUnlockingTraditionOpposite(), NAME_None);
}

TEST_F(TraditionTest, TheNodeStartsUnlockingAndTheShareCountsActiveNodes)
{
    EXPECT_EQ(Family->GetTraditionsPercentage(), 0);
    // Unlocking a node only starts the work on its tradition; the family does not own it yet. The
    // tree remembers the node as selected.
    ASSERT_TRUE(NodeOf(War2)->Unlock(Family));
    EXPECT_EQ(Family->UnlockingTradition, War2);
    EXPECT_EQ(Tree->SelectedNode, NodeOf(War2));
    EXPECT_FALSE(NodeOf(War2)->Unlock(GameInstance)) << "only a family is a context";

    TArray<UTraditionData*> Open;
    EXPECT_TRUE(Family->GetTraditionsCanStartToUnlock(Open));
    // The tradition being unlocked is still listed, and the order is that of the nodes. Nothing is
    // owned yet, so neither category shuts out the other.
    EXPECT_EQ(Open, (TArray<UTraditionData*>{War1, War2, War3, Peace1}));

    ASSERT_TRUE(Family->AddTradition(War2));
    // One of three active nodes is owned: 100 / 3 gives 33 in whole numbers. If the peace node
    // counted it would be 25.
    EXPECT_EQ(Family->GetTraditionsPercentage(), 33) << "three war nodes active, peace shut out";
    EXPECT_FALSE(NodeOf(War2)->Unlock(Family)) << "owned";
    Family->GetTraditionsCanStartToUnlock(Open);
    // War2 is gone because it is owned, Peace1 because its category is shut out. The exact list
    // also shows that the array was refilled.
    EXPECT_EQ(Open, (TArray<UTraditionData*>{War1, War3}));

    Family->Fiefdom = nullptr;
    EXPECT_FALSE(Family->GetTraditionsCanStartToUnlock(Open)) << "no fiefdom, nothing to start";
    // Without a tree there are no nodes to take a share of, and the answer is 0.
    Family->LoadedTraditions = nullptr;
    EXPECT_EQ(Family->GetTraditionsPercentage(), 0);
}

TEST_F(TraditionTest, MultipliersByKind)
{
    // The same 50 works in three ways on a base of 10. Health takes it as a percentage, 10 * 1.5 =
    // 15. The objective kind adds a hundredth of it, 10 + 0.5 = 10.5. SocialAttack adds it whole,
    // 10 + 50 = 60. An entry of 0 counts as not implemented, just like a kind that is not listed,
    // and both leave the 10 unchanged.
    War1->MultiplierPercentage = {{ETraitMultiplier::Health, 50}, {ETraitMultiplier::SocialAttackTowardsObjectiveNotPercentage, 50},
                                  {ETraitMultiplier::SocialAttack, 50}, {ETraitMultiplier::Morale, 0}};
    struct Case
    {
        ETraitMultiplier Kind;
        float Result;
        bool bImplements;
    };
    for (const Case& Each : {Case{ETraitMultiplier::Health, 15.f, true}, Case{ETraitMultiplier::SocialAttackTowardsObjectiveNotPercentage, 10.5f, true},
                             Case{ETraitMultiplier::SocialAttack, 60.f, true}, Case{ETraitMultiplier::Morale, 10.f, false},
                             Case{ETraitMultiplier::MilitaryAttack, 10.f, false}})
    {
        EXPECT_FLOAT_EQ(War1->GetMultiplier(Each.Kind, 10.f), Each.Result) << static_cast<int>(Each.Kind);
        EXPECT_EQ(War1->GetImplementsMultiplier(Each.Kind), Each.bImplements);
    }
}
