/*
 * Drives a single map node through its daily life: timed event tags, the roll for a road event,
 * the lists of characters and caravans standing there, and a save and load. The fixture hands each
 * node a game state, whose day count is the clock, and a map manager, which holds the event
 * percentages. Tests move the clock by writing the day directly and then let a party arrive
 * through CheckTriggerNodeEvents. Random draws come from the list scripted on the node, so each
 * result can be worked out by hand.
 */
#include "Characters/CharacterBase.h"
#include "Map/CaravanBase.h"
#include "MapWorldFixture.h"
#include "SaveUtils.h"
#include "Strategy/Tessaron_GameState.h"

class NodeLife : public FMapWorldTest
{
protected:
    ATessaron_GameState* GameState = nullptr;
    ATestMapManager* Manager = nullptr;

    void SetUp() override
    {
        // The base set-up comes first because it starts the engine and fills World, which the next
        // two lines use.
        FMapWorldTest::SetUp();
        GameState = NewObject<ATessaron_GameState>(World);
        Manager = World->SpawnActor<ATestMapManager>();
    }

    ATestNode* MakeNode(const FString& Name)
    {
        // Nodes read the current day from the game state and the event percentages from the
        // manager, so both are set before a test uses the node.
        ATestNode* Node = Spawn<ATestNode>(Name);
        Node->Tessaron_GameState = GameState;
        Node->MapManager = Manager;
        return Node;
    }

    static FGameplayTag Tag(const char* Name) { return FGameplayTag::FromNameUnchecked(FName(Name)); }
};

TEST_F(NodeLife, TimedTagsChangeAtTheFirstArrivalOnOrAfterTheirDay)
{
    ATestNode* Node = MakeNode("Crossing");
    GameState->TotalDays.DateInDays = 10;
    // On day 10 this runs to day 13. A duration of 0 on the next line means for good and makes no
    // timer.
    Node->AddEventTag(Tag("Node.Plague"), 3);
    Node->AddEventTag(Tag("Node.Market"), 0);
    Node->EventTags.AddTag(Tag("Node.Bridge"));
    // A timed removal is the mirror case: the tag goes at once and comes back from day 11 on.
    Node->RemoveEventTag(Tag("Node.Bridge"), 1);
    EXPECT_TRUE(Node->EventTags.HasTagExact(Tag("Node.Plague")));
    EXPECT_FALSE(Node->EventTags.HasTagExact(Tag("Node.Bridge")));
    ASSERT_EQ(Node->EventTagTimers.Num(), 2);

    GameState->TotalDays.DateInDays = 12;
    // The result is false because the node has no event collection, yet the call still settles the
    // timers that are due.
    EXPECT_FALSE(Node->CheckTriggerNodeEvents(nullptr));
    EXPECT_TRUE(Node->EventTags.HasTagExact(Tag("Node.Bridge"))) << "day 11 has passed";
    EXPECT_TRUE(Node->EventTags.HasTagExact(Tag("Node.Plague")));
    GameState->TotalDays.DateInDays = 20;
    EXPECT_TRUE(Node->EventTags.HasTagExact(Tag("Node.Plague"))) << "only an arrival expires timers";
    Node->CheckTriggerNodeEvents(nullptr);
    EXPECT_FALSE(Node->EventTags.HasTagExact(Tag("Node.Plague")));
    EXPECT_TRUE(Node->EventTags.HasTagExact(Tag("Node.Market")));
    EXPECT_TRUE(Node->EventTagTimers.IsEmpty());
}

// r = draw * 100 / 32767; the event is rolled when r is below the level's percentage.
TEST_F(NodeLife, TheEventRollFollowsTheLevelsPercentage)
{
    ATestNode* Node = MakeNode("Crossing");
    Manager->EventProbabilities.Add(EEventProbability::Rare, 10.f);
    Node->EventsProbability = EEventProbability::Rare;
    struct FCase
    {
        int32 Draw;
        bool Passes;
    };
    // With 10 % the border lies between 3276 (9.998) and 3277 (10.001). The last case passes
    // because a draw is first wrapped to the range 0 to 32767: 32868 becomes 100, which is about
    // 0.3 %. Unwrapped it would give just over 100 and fail.
    const FCase Cases[] = {{0, true}, {3276, true}, {3277, false}, {32767, false}, {32768 + 100, true}};
    for (const FCase& Case : Cases)
    {
        Node->Rolls = {{Case.Draw}};
        EXPECT_EQ(Node->PassesEventRoll(), Case.Passes) << Case.Draw;
    }
    Node->EventsProbability = EEventProbability::Common;
    // The lowest possible draw gives r = 0, and 0 is not below 0, so even the best roll fails.
    Node->Rolls = {{0}};
    EXPECT_FALSE(Node->PassesEventRoll()) << "a level without a percentage counts as 0 %";
    // Without a collection, a sub-category or with Never, no event is raised at all.
    Node->EventsProbability = EEventProbability::Rare;
    // The scripted draw is still 0, which passes at Rare, so it is not the roll that stops the
    // event here.
    EXPECT_FALSE(Node->CheckTriggerNodeEvents(nullptr));
    Node->Events.SubCategory = FName("Road");
    Node->Events.EventCollection = TSoftObjectPtr<UEENM_EventCollection>(FSoftObjectPath("/Game/Events/EC_Roads.EC_Roads"));
    Node->EventsProbability = EEventProbability::Never;
    EXPECT_FALSE(Node->CheckTriggerNodeEvents(nullptr));
}

TEST_F(NodeLife, CharactersAndCaravansStandingAtTheNode)
{
    ATestNode* Node = MakeNode("Town");
    ATestNode* Elsewhere = MakeNode("Elsewhere");
    auto* Here = NewObject<UCharacterBase>(World);
    auto* Passing = NewObject<UCharacterBase>(World);
    auto* Caravan = NewObject<UCaravanBase>(World);
    Caravan->CurrentNode = Node;
    // Passing counts as travelling through its caravan, while Here is given none and depends on
    // the node's list alone.
    Passing->Caravan = Caravan;
    EXPECT_TRUE(Node->AddCharacter(Here));
    EXPECT_FALSE(Node->AddCharacter(Here));
    EXPECT_FALSE(Node->AddCharacter(nullptr));
    EXPECT_TRUE(Node->AddCharacter(Passing));
    EXPECT_TRUE(Node->AddCaravan(Caravan));
    EXPECT_FALSE(Node->AddCaravan(Caravan));

    TArray<UCharacterBase*> Standing;
    EXPECT_TRUE(Node->GetCharacters(nullptr, Standing, true));
    EXPECT_EQ(Standing.Num(), 2);
    // A path still to walk is enough to put the caravan on the road when the last argument is
    // false, even before DistanceTravelled is touched.
    Caravan->Path.Add(Elsewhere);
    // Standing still holds two entries at this point, so the comparison also checks that the call
    // replaces its output instead of adding to it.
    Node->GetCharacters(nullptr, Standing, false);
    EXPECT_EQ(Standing, (TArray<UCharacterBase*>{Here})) << "a character on the road is left out";
    Caravan->DistanceTravelled = 1.f;
    Node->GetCharacters(nullptr, Standing, true);
    EXPECT_EQ(Standing, (TArray<UCharacterBase*>{Here})) << "a caravan one unit away has left";
    TArray<UCaravanBase*> Caravans;
    EXPECT_FALSE(Node->GetCaravans(nullptr, Caravans, true));
    EXPECT_FALSE(Node->IsCaravanInLocation(Caravan));
    EXPECT_FALSE(Node->IsCharacterInLocation(Passing));
    EXPECT_FALSE(Node->IsCharacterInLocation(nullptr));
    EXPECT_TRUE(Node->IsCharacterInLocation(Here));

    Caravan->CurrentNode = Elsewhere;
    // Only the caravan list is compared with where its members say they are. Passing therefore
    // stays listed although its caravan now stands at the other node.
    Node->OnRestored();
    EXPECT_TRUE(Node->Caravans.IsEmpty()) << "a caravan standing elsewhere after a load goes";
    EXPECT_EQ(Node->Characters.Num(), 2) << "characters stay as saved";
    EXPECT_TRUE(Node->RemoveCharacter(Here));
    EXPECT_FALSE(Node->RemoveCharacter(Here));
}

TEST_F(NodeLife, NodeListsComeBackFromASave)
{
    ATestNode* Node = MakeNode("Town");
    auto* Member = NewObject<UCharacterBase>(World);
    GameState->TotalDays.DateInDays = 4;
    Node->AddEventTag(Tag("Node.Plague"), 3);
    Node->Characters.Add(Member);
    FSaveData Record;
    // This array is the table of objects for both saving and loading. Using the same one on both
    // sides lets the character reference come back as the same object.
    TArray<UObject*> Saved = {Member};
    USaveUtils::SaveData(Node, Record, Saved, true, false);

    // Loading into a second node makes sure the values come from the record and not from what the
    // first node still holds.
    ATestNode* Restored = MakeNode("Restored");
    USaveUtils::LoadData(Restored, Record, Saved, false);
    EXPECT_TRUE(Restored->EventTags.HasTagExact(Tag("Node.Plague")));
    ASSERT_EQ(Restored->EventTagTimers.Num(), 1);
    // Saved on day 4 with 3 days to run, the timer keeps its end as an absolute day, 7. Enable is
    // false because the tag is to go when the timer ends.
    EXPECT_EQ(Restored->EventTagTimers[0].EndTime, 7);
    EXPECT_FALSE(Restored->EventTagTimers[0].Enable);
    ASSERT_EQ(Restored->Characters.Num(), 1);
    EXPECT_EQ(Restored->Characters[0].Get(), Member);
}
