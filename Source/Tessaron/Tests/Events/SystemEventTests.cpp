/*
 * Tests the queue of system events held by the game instance and the event manager that empties
 * it. Each test queues entries through AddSystemEvent or AddSystemEventCustom, mostly runs
 * CheckSystemEvents, and then compares the entries left, the open events, the choices taken and
 * the counters. SetUp gives them a player family, a rival family and a single event in one
 * collection. The last two tests leave the queue aside and look at how targets are accepted and
 * gathered and how a doubled collection is cached.
 */
#include "EventLayerFixture.h"

namespace
{
using FNames = std::vector<std::string>;
} // namespace

struct SystemEventTest : FEventLayerTest
{
    UFamilyBase* Player = nullptr;
    UFamilyBase* Rival = nullptr;
    UEventsTestCharacter* PlayerHead = nullptr;
    UEventsTestCharacter* RivalHead = nullptr;
    UEventsTestCharacter* RivalHeir = nullptr;
    UEENM_EventCollection* Collection = nullptr;
    UEENM_Event* Notice = nullptr;

    void SetUp() override
    {
        FEventLayerTest::SetUp();
        Player = MakeFamily("Player", true);
        Rival = MakeFamily("Rival");
        PlayerHead = MakeCharacter("PlayerHead", Player);
        RivalHead = MakeCharacter("RivalHead", Rival);
        RivalHeir = MakeCharacter("RivalHeir", Rival);
        Notice = MakeEvent("Notice", "System", "Notice");
        // The event has to exist before the collection that lists it. Its third argument, the
        // sub-category "Notice", is what the tests' selectors ask for.
        Collection = MakeCollection("SystemCollection", "System", {Notice});
    }
};

TEST_F(SystemEventTest, QueueingKeepsOneEntryPerCollectionFamilyAndTargetsInOrder)
{
    const FEENM_CollectionSelector Event = Selector(Collection, "Notice");
    EXPECT_TRUE(GameInstance->AddSystemEventCustom(Event, Rival, {RivalHead, RivalHeir}));
    // A repeat is refused only when collection, family and the ordered target list all match an
    // entry that is still queued.
    EXPECT_FALSE(GameInstance->AddSystemEventCustom(Event, Rival, {RivalHead, RivalHeir}));
    // The same targets in another order, another family or none at all make new entries.
    EXPECT_TRUE(GameInstance->AddSystemEventCustom(Event, Rival, {RivalHeir, RivalHead}));
    EXPECT_TRUE(GameInstance->AddSystemEventCustom(Event, Player, {RivalHead, RivalHeir}));
    EXPECT_TRUE(GameInstance->AddSystemEventCustom(Event, Rival, {}));
    EXPECT_FALSE(GameInstance->AddSystemEventCustom(Event, Rival, {}));
    // Six calls, four entries: Rival with head and heir, Rival with heir and head, Player with
    // head and heir, and Rival with no targets. An empty list counts as a value of its own, so its
    // repeat was refused as well.
    EXPECT_EQ(GameInstance->SystemEvents.Num(), 4);

    // Refused: a collection not in memory, no sub-category, no character.
    FEENM_CollectionSelector Missing;
    Missing.EventCollection = TSoftObjectPtr<UEENM_EventCollection>(FSoftObjectPath("/Game/Events/Nowhere.Nowhere"));
    // The sub-category is filled in so that the unresolved collection is the only reason left to
    // refuse the entry.
    Missing.SubCategory = "Notice";
    EXPECT_FALSE(GameInstance->AddSystemEventCustom(Missing, Rival, {RivalHead}));
    EXPECT_FALSE(GameInstance->AddSystemEventCustom(Selector(Collection, NAME_None), Rival, {RivalHead}));
    // AddSystemEvent takes the family from its character, so without one there is no family to
    // queue for.
    EXPECT_FALSE(GameInstance->AddSystemEvent(Event, nullptr, nullptr));
    EXPECT_EQ(GameInstance->SystemEvents.Num(), 4);
}

TEST_F(SystemEventTest, ActorTargetsGoByPathAndOthersByObject)
{
    auto* Home = World->SpawnActor<AFiefdom>();
    ASSERT_TRUE(GameInstance->AddSystemEvent(Selector(Collection, "Notice"), RivalHead, Home));
    const FSystemEvent& Entry = GameInstance->SystemEvents.Last();
    // No family was passed: the entry got it from RivalHead.
    EXPECT_EQ(Entry.Family.Get(), Rival);
    // The two lists run in parallel, one slot in each per target. Slot 0 is the character, held by
    // object with a null path; slot 1 is the fiefdom, held by path with a null object. Both
    // lengths are asserted because the lines below index into them.
    ASSERT_EQ(Entry.Objects.Num(), 2);
    ASSERT_EQ(Entry.SoftObjects.Num(), 2);
    EXPECT_EQ(Entry.Objects[0].Get(), RivalHead);
    EXPECT_TRUE(Entry.SoftObjects[0].IsNull());
    EXPECT_EQ(Entry.Objects[1].Get(), nullptr);
    EXPECT_EQ(Entry.SoftObjects[1].Get(), Home);
}

TEST_F(SystemEventTest, AIEntriesAreAnsweredFirstThenThePlayersEntryWaits)
{
    const FEENM_CollectionSelector Event = Selector(Collection, "Notice");
    // The player's entry is queued first, hence reached last, since the check works from the
    // newest entry back. Queued last, it would open first and hold up both AI entries.
    GameInstance->AddSystemEventCustom(Event, Player, {PlayerHead});
    GameInstance->AddSystemEventCustom(Event, Rival, {RivalHead});
    GameInstance->AddSystemEventCustom(Event, Rival, {RivalHeir});

    Manager->CheckSystemEvents();
    // Both AI entries, newest first, were answered and removed; the player's is open.
    EXPECT_EQ(TakeChoices(), (FNames{"Notice:0", "Notice:0"}));
    EXPECT_EQ(ActiveEventNames(), FNames{"Notice"});
    // The player's entry leaves the queue when its event opens, not when it is answered.
    EXPECT_TRUE(GameInstance->SystemEvents.IsEmpty());
    EXPECT_FALSE(Manager->bCheckingSystemEvents);
    // Two answered and one still open: opening an event for the player counts as a try too.
    EXPECT_EQ(GameInstance->EventCounters.SystemEventsTried, 3);
}

TEST_F(SystemEventTest, AnAIEntryTargetingThePlayersCharacterWaitsAndHoldsTheRest)
{
    const FEENM_CollectionSelector Event = Selector(Collection, "Notice");
    GameInstance->AddSystemEventCustom(Event, Rival, {RivalHeir});
    // The family is an AI one, but the target is the player's character, and that alone makes the
    // event wait. Being the newest entry, it is reached before the one for RivalHeir.
    GameInstance->AddSystemEventCustom(Event, Rival, {PlayerHead});

    Manager->CheckSystemEvents();
    EXPECT_TRUE(TakeChoices().empty());
    EXPECT_EQ(ActiveEventNames(), FNames{"Notice"});
    ASSERT_EQ(GameInstance->SystemEvents.Num(), 1);

    // Closing the player's event starts the check again at once.
    Manager->ClearActiveEvent(0);
    // This single choice belongs to the held RivalHeir entry; nothing here calls CheckSystemEvents
    // a second time.
    EXPECT_EQ(TakeChoices(), FNames{"Notice:0"});
    EXPECT_TRUE(GameInstance->SystemEvents.IsEmpty());
    EXPECT_FALSE(Manager->HasActiveEvents());
}

TEST_F(SystemEventTest, AnEntryIsTriedOnceEvenWhenNothingIsSelected)
{
    // A trigger that is constantly false leaves the collection with no event to select. The entry
    // must go all the same, or every later check would try it again.
    Notice->Triggers = Boolean(Notice, false);
    GameInstance->AddSystemEventCustom(Selector(Collection, "Notice"), Rival, {RivalHead});
    Manager->CheckSystemEvents();
    EXPECT_TRUE(GameInstance->SystemEvents.IsEmpty());
    EXPECT_EQ(GameInstance->EventCounters.SystemEventsSelected, 0);
}

TEST_F(SystemEventTest, NothingIsTriedWhileAnEventIsOpen)
{
    const FEENM_CollectionSelector Event = Selector(Collection, "Notice");
    GameInstance->AddSystemEventCustom(Event, Player, {PlayerHead});
    Manager->CheckSystemEvents();
    // The rest proves something only if the player's event really is open.
    ASSERT_TRUE(Manager->HasActiveEvents());
    GameInstance->AddSystemEventCustom(Event, Rival, {RivalHead});
    Manager->CheckSystemEvents();
    // The entry left is RivalHead's, as the player's went when its event opened.
    EXPECT_EQ(GameInstance->SystemEvents.Num(), 1);
    EXPECT_TRUE(TakeChoices().empty());
}

TEST_F(SystemEventTest, AnEntryWhoseFamilyIsGoneIsDroppedInsteadOfBlockingTheQueue)
{
    UFamilyBase* Gone = MakeFamily("Gone");
    UEventsTestCharacter* Orphan = MakeCharacter("Orphan", Gone);
    const FEENM_CollectionSelector Event = Selector(Collection, "Notice");
    GameInstance->AddSystemEventCustom(Event, Gone, {Orphan});
    GameInstance->AddSystemEventCustom(Event, Rival, {RivalHead});
    // Marked only after queueing, so the entry was accepted with a live family and loses it while
    // waiting.
    Gone->MarkPendingKill();

    Manager->CheckSystemEvents();
    EXPECT_TRUE(GameInstance->SystemEvents.IsEmpty());
    EXPECT_EQ(GameInstance->EventCounters.SystemEventsDropped, 1);
    // Only Rival's entry yields a choice; the dropped one counts in SystemEventsDropped instead.
    EXPECT_EQ(TakeChoices(), FNames{"Notice:0"});
}

TEST_F(SystemEventTest, HeadlessRunsAnswerThePlayersEventsWhereTheyWouldWait)
{
    // Has to be set before the check, which then answers on the spot the events it would otherwise
    // leave open.
    ATessaron_EventManager::SetAnswerPlayerEvents(true);
    const FEENM_CollectionSelector Event = Selector(Collection, "Notice");
    GameInstance->AddSystemEventCustom(Event, Rival, {RivalHead});
    GameInstance->AddSystemEventCustom(Event, Player, {PlayerHead});
    GameInstance->AddSystemEventCustom(Event, Rival, {PlayerHead});

    Manager->CheckSystemEvents();
    EXPECT_EQ(TakeChoices(), (FNames{"Notice:0", "Notice:0", "Notice:0"}));
    EXPECT_FALSE(Manager->HasActiveEvents());
    EXPECT_TRUE(GameInstance->SystemEvents.IsEmpty());
    // Two of the three: the entry of the player's family and Rival's entry that targets
    // PlayerHead. Rival's entry for its own head is an ordinary AI answer.
    EXPECT_EQ(GameInstance->EventCounters.PlayerEventsAnswered, 2);
}

TEST_F(SystemEventTest, TargetHooksFollowTheSelectingFamilyAndThePlayer)
{
    EXPECT_TRUE(Manager->IsPlayerTarget(PlayerHead));
    EXPECT_FALSE(Manager->IsPlayerTarget(RivalHead));
    EXPECT_FALSE(Manager->IsPlayerTarget(nullptr));
    EXPECT_TRUE(Manager->CanBePrimaryTarget(RivalHead));
    // Until here no selecting family was set and RivalHead was accepted. With one set, only its
    // own members pass as primary target.
    Manager->CurrentlySelectingFamily = Rival;
    EXPECT_TRUE(Manager->CanBePrimaryTarget(RivalHeir));
    EXPECT_FALSE(Manager->CanBePrimaryTarget(PlayerHead));
    EXPECT_FALSE(Manager->CanBePrimaryTarget(nullptr));

    TArray<UObject*> Targets;
    // An empty type list asks for no particular type and yields all three characters. The
    // selecting family is still Rival, yet PlayerHead is among them, so that family does not
    // narrow the gathering.
    EXPECT_TRUE(Manager->GatherTargets({}, Targets));
    EXPECT_EQ(Targets.Num(), 3);
    // Targets still holds the three from the call above, so finding it empty shows that a failed
    // call clears it too.
    EXPECT_FALSE(Manager->GatherTargets({FName("Location")}, Targets));
    EXPECT_TRUE(Targets.IsEmpty());
    // One type that yields targets is enough; the one without any does not fail the call.
    EXPECT_TRUE(Manager->GatherTargets({FName("Location"), FName("Character")}, Targets));
    // A character whose travel is paused beyond today is no target.
    RivalHeir->PauseDate = FTessaronDate(State->GetTotalDays() + 5);
    EXPECT_TRUE(Manager->GatherTargets({}, Targets));
    EXPECT_EQ(Targets.Num(), 2);
    EXPECT_FALSE(Targets.Contains(RivalHeir));
}

TEST_F(SystemEventTest, AModCollectionListedTwiceCountsItsEventsOnce)
{
    // Weight 1 each: listed twice, the first event would win two draws in three.
    UEENM_Event* Second = MakeEvent("Second", "System", "Notice");
    Collection->Events.Add(Collection->Events[0]);
    // The copied entry keeps the first one's settings, and only its event is swapped.
    Collection->Events.Last().Event = Second;
    Manager->TestCollections.Add(Collection);
    Manager->Initialize();
    // Emptied so that the selection below has to build the category anew and the count afterwards
    // covers that one alone.
    Manager->CachedCategories.Empty();
    TArray<UEENM_EventCollection*> Mods;
    Manager->GetAllLoadedModCollections(Mods);
    // Confirms the premise: the same collection really is listed twice.
    ASSERT_EQ(Mods.Num(), 2);
    // Which event wins is left open; the call is made for the category it caches on the way.
    Manager->SelectEventFromCollection(Selector(Collection, "Notice").EventCollection, "Notice", {RivalHead}, nullptr);
    ASSERT_EQ(Manager->CachedCategories.Num(), 1);
    EXPECT_EQ(Manager->CachedCategories[0].Collections.Num(), 1);
}
