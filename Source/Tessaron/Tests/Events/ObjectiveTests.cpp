/*
 * Tests a family's objective tree: when a node can be unlocked, which conditions stay met, and how
 * completing one objective opens the next. The fixture builds one tree, linked by node index, and
 * hands it to each family it makes. Tests set the validity of conditions by hand and then ask the
 * nodes, or call TriggerObjectiveEvents, where one call stands for one day. Progress is read from
 * the family, in CompletedObjectives and CompletedObjectiveConditions.
 */
#include "EventLayerFixture.h"
#include "Events/Tessaron_Event.h"
#include "Families/ObjectiveTechNode.h"
#include "Families/TraditionData.h"

namespace
{
// An objective tree: First opens Second; Hidden needs a tradition; Empty has no event. The
// family holds a fiefdom and has a head who can be an event's target.
struct ObjectiveTest : FEventLayerTest
{
    UFamilyBase* Family = nullptr;
    UTechTree* Tree = nullptr;
    UObjectiveTechNode *First = nullptr, *Second = nullptr, *Hidden = nullptr, *Empty = nullptr;
    UTraditionData* Required = nullptr;

    UTessaron_Event* MakeObjectiveEvent(const char* Name)
    {
        // No category is set, because the event is reached through its tree node and not through a
        // collection.
        auto* Event = NewObject<UTessaron_Event>(GameInstance, FName(Name));
        Event->Weight = Scalar(Event, 1.f);
        Event->Triggers = Boolean(Event, true);
        FEENM_Target& Target = Event->Targets.AddDefaulted_GetRef();
        Target.TargetType = "Character";
        Target.TargetName = "Head";
        AddChoice(Event, 1.f);
        return Event;
    }

    // Connections are indices into Tree->Nodes, so the order of the AddNode calls matters: First
    // becomes 1, Second 2, Hidden 3 and Empty 4. Second names 1 and therefore depends on First. A
    // null Event leaves the node without an objective.
    UObjectiveTechNode* AddNode(const char* Event, TArray<int32> Connections)
    {
        auto* Node = NewObject<UObjectiveTechNode>(Tree);
        Node->Objective = Event ? MakeObjectiveEvent(Event) : nullptr;
        Node->ConnectedNodes = std::move(Connections);
        Tree->Nodes.Add(Node);
        return Node;
    }

    UEventsTestCondition* AddCondition(UObjectiveTechNode* Node, const char* Name, bool bKeep)
    {
        // The object name is what a kept condition is recorded under, and the order of adding
        // decides which condition counts as later.
        auto* Condition = NewObject<UEventsTestCondition>(Node, FName(Name));
        Condition->KeepCompleted = bKeep;
        Node->Conditions.Add(Condition);
        return Condition;
    }

    UFamilyBase* MakeObjectiveFamily(const char* Name, bool bPlayer)
    {
        UFamilyBase* Made = MakeFamily(Name, bPlayer);
        Made->Fiefdom = World->SpawnActor<AFiefdom>();
        Made->HeadOfFamily = MakeCharacter((std::string(Name) + "Head").c_str(), Made);
        Made->LoadedObjectives = Tree;
        return Made;
    }

    void SetUp() override
    {
        FEventLayerTest::SetUp();
        Tree = NewObject<UTechTree>(GameInstance, "Objectives");
        Tree->TreeRoot = NewObject<UTechBaseNode>(Tree);
        // The root has to go in first: index 0 is what First, Hidden and Empty connect to.
        Tree->Nodes.Add(Tree->TreeRoot);
        First = AddNode("First", {0});
        Second = AddNode("Second", {1});
        Hidden = AddNode("Hidden", {0});
        Required = NewObject<UTraditionData>(GameInstance, "Required");
        Hidden->VisibilityRequiredTradition = Required;
        Empty = AddNode(nullptr, {0});
        Family = MakeObjectiveFamily("Stone", false);
    }

    // Finds the record by the node's objective, and only for the fixture's own Family. No record
    // and a record without conditions both give an empty list.
    TArray<FName> Kept(const UObjectiveTechNode* Node) const
    {
        for (const FSavedObjectiveCondition& Record : Family->CompletedObjectiveConditions)
        {
            if (Record.Event == Node->Objective)
            {
                return Record.Conditions;
            }
        }
        return {};
    }
};
} // namespace

TEST_F(ObjectiveTest, KeptConditionsStayMetAndOthersFollowTheirValidity)
{
    UEventsTestCondition* Kept1 = AddCondition(First, "Kept", true);
    UEventsTestCondition* Daily = AddCondition(First, "Daily", false);
    struct Day
    {
        bool bKeptValid, bDailyValid, bKeptMet, bDailyMet, bReachable;
    };
    // Each row holds the validity of both conditions, then the expected answers. On the third day
    // neither is valid: the kept one is still met from the second day, but the daily one fails and
    // closes the node. On the fourth the daily one alone is enough to reopen it.
    for (const Day& Each : {Day{false, false, false, false, false}, Day{true, true, true, true, true}, Day{false, false, true, false, false},
                            Day{false, true, true, true, true}})
    {
        Kept1->bValid = Each.bKeptValid;
        Daily->bValid = Each.bDailyValid;
        EXPECT_EQ(Kept1->IsConditionCompleted(Family), Each.bKeptMet);
        EXPECT_EQ(Daily->IsConditionCompleted(Family), Each.bDailyMet);
        EXPECT_EQ(First->CanUnlock(Family, false), Each.bReachable);
    }
    EXPECT_EQ(Kept(First), (TArray<FName>{"Kept"})) << "recorded once, by object name";
    // Without a family there is no record to read, so even a kept condition is not met.
    EXPECT_FALSE(Kept1->IsConditionCompleted(nullptr));

    // Both conditions were met on the last day, so the missing fiefdom is the only thing left that
    // can close the node.
    Family->Fiefdom = nullptr;
    EXPECT_FALSE(First->CanUnlock(Family, false)) << "no fiefdom";
}

TEST_F(ObjectiveTest, ALaterValidConditionStandsInForTheEarlierOnes)
{
    First->NextConditionValidatesCondition = true;
    UEventsTestCondition* A = AddCondition(First, "A", true);
    UEventsTestCondition* B = AddCondition(First, "B", false);
    UEventsTestCondition* C = AddCondition(First, "C", true);
    // Only the last condition is valid, yet B and A before it count as met through it. Asking is
    // also what writes the record: B is asked first but leaves no trace, as it is not a kept one.
    C->bValid = true;
    EXPECT_TRUE(B->IsConditionCompleted(Family));
    EXPECT_TRUE(A->IsConditionCompleted(Family));
    EXPECT_TRUE(C->IsConditionCompleted(Family));
    EXPECT_EQ(Kept(First), (TArray<FName>{"A", "C"})) << "only the kept ones are recorded";

    C->bValid = false;
    EXPECT_FALSE(B->IsConditionCompleted(Family)) << "C's record is not read for B";
    EXPECT_TRUE(A->IsConditionCompleted(Family)) << "A's own record";
    EXPECT_TRUE(C->IsConditionCompleted(Family));

    First->NextConditionValidatesCondition = false;
    // C is valid again, so the cleared flag is the only reason for B to fail.
    C->bValid = true;
    EXPECT_FALSE(B->IsConditionCompleted(Family)) << "without the flag only its own validity";
}

TEST_F(ObjectiveTest, CompletionIsRecordedOnlyForAReachableObjective)
{
    UEventsTestCondition* Condition = AddCondition(First, "Kept", true);
    // Second hangs on First, which is not completed yet.
    EXPECT_FALSE(Family->AddCompletedObjective(Second->Objective)) << "its node cannot be unlocked: nothing recorded, none reported";
    EXPECT_TRUE(Family->CompletedObjectives.IsEmpty());

    Condition->bValid = true;
    ASSERT_TRUE(First->CanUnlock(Family, false));
    EXPECT_TRUE(Family->AddCompletedObjective(First->Objective));
    EXPECT_TRUE(Family->CompletedObjectiveConditions.IsEmpty()) << "the kept record goes with completion";
    // The condition is now invalid and its record is gone, so it can only count as met because the
    // objective itself is completed.
    Condition->bValid = false;
    EXPECT_TRUE(Condition->IsConditionCompleted(Family));
    EXPECT_FALSE(Family->AddCompletedObjective(First->Objective)) << "already completed";
    EXPECT_EQ(Family->CompletedObjectives.Num(), 1);

    // Without a tree both calls report false, whatever was completed before.
    Family->LoadedObjectives = nullptr;
    EXPECT_FALSE(Family->AddCompletedObjective(Second->Objective));
    EXPECT_FALSE(Family->TriggerObjectiveEvents());
}

TEST_F(ObjectiveTest, TheDailyStepOpensNeighboursOnlyTheNextDay)
{
    // First, Hidden and Empty all touch the root, but Hidden lacks its tradition and Empty has no
    // event, which leaves First. Second becomes reachable through this very step and still has to
    // wait for the next call.
    ASSERT_TRUE(Family->TriggerObjectiveEvents());
    EXPECT_EQ(Family->CompletedObjectives, (TArray<UTessaron_Event*>{First->Objective}));
    EXPECT_TRUE(ActiveEventNames().empty()) << "an AI family answers at once";
    EXPECT_TRUE(Second->CanUnlock(Family, false));

    ASSERT_TRUE(Family->TriggerObjectiveEvents());
    EXPECT_EQ(Family->CompletedObjectives, (TArray<UTessaron_Event*>{First->Objective, Second->Objective}));
    EXPECT_FALSE(Hidden->ShouldBeVisible(Family));
    EXPECT_FALSE(Family->HasCompletedObjective(Hidden->Objective)) << "hidden without its tradition";

    // The tradition was all that held Hidden back, so the next step completes it as the third
    // objective.
    Family->Traditions.Add(Required);
    EXPECT_TRUE(Hidden->ShouldBeVisible(Family));
    Family->TriggerObjectiveEvents();
    EXPECT_TRUE(Family->HasCompletedObjective(Hidden->Objective));
    EXPECT_FALSE(Empty->Unlock(Family)) << "objectives never complete through Unlock";
    EXPECT_EQ(Family->CompletedObjectives.Num(), 3) << "the node without an event is never tried";
}

TEST_F(ObjectiveTest, ThePlayersObjectiveEventWaitsForTheirChoice)
{
    // First keeps index 1 and the root index 0, so its connection still holds, and it is the only
    // objective left to pick.
    Tree->Nodes = {Tree->TreeRoot, First};
    UFamilyBase* Player = MakeObjectiveFamily("Player", true);
    ASSERT_TRUE(Player->TriggerObjectiveEvents());
    // Completion is recorded as soon as the event opens, before the player has chosen anything.
    EXPECT_TRUE(Player->HasCompletedObjective(First->Objective));
    EXPECT_EQ(ActiveEventNames(), (std::vector<std::string>{"First"}));
}
