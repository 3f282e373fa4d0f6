/*
 * Tests the game state's RunEventChecks, where one call stands for one hour, together with the
 * time line that queues events for it. A queued system event opens ahead of the family checks, and
 * those go on only while no event is left open. The interval is fixed at 1, so a family that is
 * checked gets the life event at once: AI families answer it, the player's stays active. Further
 * tests fire time-line entries by index or by a visit and look at the queue, and the last one
 * reads and writes resources through the manager.
 */
#include "EventLayerFixture.h"
#include "Locations/ResourceData.h"

namespace
{
using FNames = std::vector<std::string>;
} // namespace

// A campaign day with the player's family and two AI families queued for their family checks,
// a general life event and a time line.
struct RunnerTest : FEventLayerTest
{
    UFamilyBase* Player = nullptr;
    UFamilyBase* First = nullptr;
    UFamilyBase* Second = nullptr;
    UEENM_Event* LifeEvent = nullptr;
    UEENM_Event* Story = nullptr;
    UEENM_EventCollection* Stories = nullptr;

    void SetUp() override
    {
        FEventLayerTest::SetUp();
        Player = MakeFamily("Player", true);
        First = MakeFamily("First");
        Second = MakeFamily("Second");
        MakeCharacter("PlayerHead", Player);
        MakeCharacter("FirstHead", First);
        MakeCharacter("SecondHead", Second);
        Player->HeadOfFamily = Player->Members[0];
        LifeEvent = MakeEvent("LifeEvent", "Life", "Any");
        UEENM_EventCollection* General = MakeCollection("General", "Life", {LifeEvent});
        Manager->EventCollections.Add(General);
        Manager->MinInterval = Manager->MaxInterval = 1;
        // A time-line story of the player's head at a location.
        Story = MakeEvent("Story", "Story", "Chapter");
        // MakeEvent has already added Subject, so objects queued for the story come in this order:
        // the character first, then the location.
        FEENM_Target& Place = Story->Targets.AddDefaulted_GetRef();
        Place.TargetType = "Location";
        Place.TargetName = "Place";
        Player->Fiefdom = World->SpawnActor<AFiefdom>();
        Stories = MakeCollection("Stories", "Story", {Story});
        // Entry days count from this start, so an entry for day 10 is due at total day 110.
        State->StartTotalDays = 100;
        State->TotalDays = FTessaronDate(100);
        State->FamiliesToHaveEvents = {Player, First, Second};
    }

    // The result refers into TimeLineEvents, and the next AddEntry may move that array. Fill in
    // one entry before adding another.
    FTimeLineEvent& AddEntry(int32 Day, FEENM_CollectionSelector Event)
    {
        FTimeLineEvent& Entry = State->TimeLineEvents.AddDefaulted_GetRef();
        Entry.Day = Day;
        Entry.Type = ETimeLineEventType::Visible;
        Entry.Event = Event;
        return Entry;
    }
};

TEST_F(RunnerTest, FamiliesAreCheckedFromTheEndUntilOneLeavesAnEventActive)
{
    State->RunEventChecks();
    // Both AI families were answered; the player's family, last, keeps its event open.
    EXPECT_EQ(TakeChoices(), (FNames{"LifeEvent:0", "LifeEvent:0"}));
    EXPECT_EQ(ActiveEventNames(), FNames{"LifeEvent"});
    // A family leaves the list when it is checked, even if its event is still open.
    EXPECT_TRUE(State->FamiliesToHaveEvents.IsEmpty());
}

TEST_F(RunnerTest, AnEventLeftForThePlayerHoldsTheRemainingFamiliesForTheNextHour)
{
    // Taken from the end: Second answers its event, Player's stays open and stops the run, and
    // First is the one left over.
    State->FamiliesToHaveEvents = {First, Player, Second};
    State->RunEventChecks();
    EXPECT_EQ(TakeChoices(), FNames{"LifeEvent:0"});
    EXPECT_EQ(State->FamiliesToHaveEvents.Num(), 1);
    // While the player's event is open the next hour checks nobody.
    State->RunEventChecks();
    EXPECT_EQ(State->FamiliesToHaveEvents.Num(), 1);
    // Closes the event without logging a choice, so the single line found afterwards belongs to
    // First.
    Manager->ClearAllActiveEvents();
    State->RunEventChecks();
    EXPECT_EQ(TakeChoices(), FNames{"LifeEvent:0"});
    EXPECT_TRUE(State->FamiliesToHaveEvents.IsEmpty());
}

TEST_F(RunnerTest, AWaitingSystemEventHoldsEveryFamilyCheck)
{
    // The story waits for the player, so the run ends before any of the three families is checked.
    GameInstance->AddSystemEventCustom(Selector(Stories, "Chapter"), Player, {Player->Members[0].Get(), Player->Fiefdom.Get()});
    State->RunEventChecks();
    EXPECT_EQ(ActiveEventNames(), FNames{"Story"});
    EXPECT_EQ(State->FamiliesToHaveEvents.Num(), 3);
}

TEST_F(RunnerTest, TimeLineEntriesFireOnTheirDayThroughTheQueue)
{
    AddEntry(0, Selector(Stories, "Chapter"));
    AddEntry(10, Selector(Stories, "Chapter"));
    // With no family waiting, an active event can only come from the time line.
    State->FamiliesToHaveEvents.Empty();
    State->RunEventChecks();
    EXPECT_TRUE(State->TimeLineEvents[0].DidTrigger);
    EXPECT_FALSE(State->TimeLineEvents[1].DidTrigger);
    EXPECT_EQ(ActiveEventNames(), FNames{"Story"});
    Manager->ClearAllActiveEvents();

    // 109 is 9 days after the start, one short of the second entry's 10.
    State->TotalDays = FTessaronDate(109);
    State->RunEventChecks();
    EXPECT_FALSE(State->TimeLineEvents[1].DidTrigger);
    State->TotalDays = FTessaronDate(110);
    State->RunEventChecks();
    EXPECT_TRUE(State->TimeLineEvents[1].DidTrigger);
    // Fired entries never fire again.
    EXPECT_FALSE(State->TriggerTimelineEvent(1, nullptr));
    // There are only entries 0 and 1, so an index past the end is refused.
    EXPECT_FALSE(State->TriggerTimelineEvent(7, nullptr));
    EXPECT_EQ(GameInstance->EventCounters.TimelineEntriesFired, 2);
}

TEST_F(RunnerTest, ARefusedQueueingLeavesTheEntryUnfiredAndIsReportedOnce)
{
    FEENM_CollectionSelector Missing;
    Missing.EventCollection = TSoftObjectPtr<UEENM_EventCollection>(FSoftObjectPath("/Game/Events/Nowhere.Nowhere"));
    Missing.SubCategory = "Chapter";
    // The two entries fail for different reasons: this one names a collection that cannot be
    // found, the next has a collection but no subcategory.
    AddEntry(0, Missing);
    AddEntry(0, Selector(Stories, NAME_None));
    State->FamiliesToHaveEvents.Empty();
    // Two failing entries over three hours make six attempts, yet the error count ends at 2. An
    // entry stays unfired and can be tried again, but it is reported only the first time.
    for (int32 Hour = 0; Hour < 3; ++Hour)
    {
        State->RunEventChecks();
    }
    EXPECT_FALSE(State->TimeLineEvents[0].DidTrigger);
    EXPECT_FALSE(State->TimeLineEvents[1].DidTrigger);
    EXPECT_FALSE(State->TriggerTimelineEvent(0, nullptr));
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, 2);
    EXPECT_NE(Project.AnalyticsEvents().Find("Time-line entry 0 could not be queued"), INDEX_NONE);
}

TEST_F(RunnerTest, AnEntryWaitingInTheQueueAlreadyCountsAsFired)
{
    AddEntry(0, Selector(Stories, "Chapter"));
    // Queues by hand the same story with the player's head and fiefdom, so the entry finds its
    // event already waiting. It reports success and the queue still holds one event, not two.
    ASSERT_TRUE(GameInstance->AddSystemEventCustom(Selector(Stories, "Chapter"), Player, {Player->HeadOfFamily.Get(), Player->Fiefdom.Get()}));
    EXPECT_TRUE(State->TriggerTimelineEvent(0, nullptr));
    EXPECT_EQ(GameInstance->SystemEvents.Num(), 1);
}

TEST_F(RunnerTest, EntriesAtALocationFireOnAVisitWithTheVisitor)
{
    auto* Ruin = World->SpawnActor<AHiddenLocation>();
    auto* Other = World->SpawnActor<AHiddenLocation>();
    // Days 500 and 600 lie far beyond the current day, so it is the visit and not the date that
    // fires here.
    FTimeLineEvent& Entry = AddEntry(500, Selector(Stories, "Chapter"));
    Entry.Type = ETimeLineEventType::Collectable;
    Entry.Location = Ruin;
    Entry.LocationTitle.Text = FText::FromString("The ruin");
    FTimeLineEvent& Later = AddEntry(600, Selector(Stories, "Chapter"));
    Later.Location = Ruin;
    Later.LocationTitle.Text = FText::FromString("Later");

    FText Title;
    EXPECT_TRUE(State->HasTimeLineEventsForLocation(Ruin));
    EXPECT_TRUE(State->GetTimeLineEventNameForLocation(Ruin, Title));
    // Both entries name the ruin; the title comes from the one added first.
    EXPECT_EQ(Title.ToString(), "The ruin");
    EXPECT_FALSE(State->GetTimeLineEventNameForLocation(Other, Title));
    EXPECT_FALSE(State->TriggerTimelineEventsAtNode(Other, nullptr));

    UCharacterBase* Visitor = Player->Members[0].Get();
    EXPECT_TRUE(State->TriggerTimelineEventsAtNode(Ruin, Visitor));
    EXPECT_FALSE(State->HasTimeLineEventsForLocation(Ruin));
    ASSERT_EQ(GameInstance->SystemEvents.Num(), 1);
    // The objects follow the story's targets: the visitor fills Subject at index 0, the ruin fills
    // Place at index 1.
    EXPECT_EQ(GameInstance->SystemEvents[0].Objects[0].Get(), Visitor);
    EXPECT_EQ(GameInstance->SystemEvents[0].SoftObjects[1].Get(), Ruin);
}

TEST_F(RunnerTest, ResourceValuesReadAndWriteTheSelectingFamilysFiefdomInWholeUnits)
{
    auto* Gold = NewObject<UResourceData>(GameInstance, FName("Gold"));
    Gold->Index = 1;
    Manager->NameToResourceMap.Add("Gold", Gold);
    auto* PlayerHome = World->SpawnActor<AFiefdom>();
    auto* FirstHome = World->SpawnActor<AFiefdom>();
    PlayerHome->Resources.SetNum(2);
    // The slot matches Gold->Index, and slot 0 stays unused. Amounts are stored in hundredths, so
    // 1250 reads as 12.5.
    PlayerHome->Resources[1] = {Gold, 1250};
    FirstHome->Resources.SetNum(2);
    FirstHome->Resources[1] = {Gold, 300};
    Controller->CachedFiefdom = PlayerHome;
    First->Fiefdom = FirstHome;

    // No stock here reads as -1, so finding it again at the end shows that an unknown name leaves
    // the output untouched.
    float Value = -1.f;
    Manager->GetResourceValue("Gold", Value);
    EXPECT_FLOAT_EQ(Value, 12.5f);
    // Until now the controller's cached fiefdom was read. With First as the category object its
    // own fiefdom is used, for reading (300 gives 3) and for writing (7.25 is stored as 725).
    Manager->Balancer->SetCategoryObject(First, false);
    Manager->GetResourceValue("Gold", Value);
    EXPECT_FLOAT_EQ(Value, 3.f);
    Manager->SetResourceValue("Gold", 7.25f);
    EXPECT_EQ(FirstHome->Resources[1].Value, 725);
    Value = -1.f;
    Manager->GetResourceValue("Unknown", Value);
    EXPECT_FLOAT_EQ(Value, -1.f);
}
