/*
 * Runs the event system on real content under /Game, from listing and loading assets to playing an
 * event with its follow-up. Requests to the asset manager finish on a later frame, so tests make
 * the request, run Frame and only then look at the result. A listener object records which waiting
 * call was resumed, by its linkage number. The manager then works on the loaded assets just as it
 * does on events built in code.
 */
#include "EENMTestFixture.h"
#include "EENM_AssetManager.h"
#include "EENM_CachedTarget.h"
#include "LatentActionInfo.h"
#include "TimerManager.h"
#include "World.h"

namespace
{
const TCHAR* const HarvestPath = "/Game/Events/E_Harvest.E_Harvest";
const TCHAR* const CollectionPath = "/Game/Collections/EC_Harvest.EC_Harvest";

class ContentTest : public FEENMTest
{
protected:
    UEENMTestListener* Listener = nullptr;

    void SetUp() override
    {
        FEENMTest::SetUp();
        Listener = Make<UEENMTestListener>();
    }

    static UEENM_AssetManager* AssetManager() { return UEENM_AssetManager::GetEventAssetManager(); }

    // The number serves as both linkage and unique id, so requests made in the same frame stay
    // distinct and the listener's record, such as "Loaded 7", tells which one was resumed.
    FLatentActionInfo Latent(int32 Linkage) const { return FLatentActionInfo(Linkage, Linkage, TEXT("OnLoaded"), Listener); }

    // Loads in two steps with a frame after each, because a collection has to be in memory before
    // its events can be requested from it.
    void LoadCollections()
    {
        UEENM_AssetManager::LoadEventCollections({}, Latent(1));
        Frame();
        UEENM_EventCollection* Collection = nullptr;
        TArray<UEENM_EventCollection*> Collections;
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on and fails
        // at its first use of the missing content.
        ASSERT_TRUE(UEENM_AssetManager::GetAllLoadedEventCollections(Collections));
        Collection = Collections[0];
        UEENM_AssetManager::LoadEventsFromCollection(Collection, {}, Latent(2));
        Frame();
    }
};
} // namespace

TEST_F(ContentTest, TheEnginesAssetManagerIsTheEventAssetManagerAndListsTheThreeTypes)
{
    ASSERT_NE(AssetManager(), nullptr);
    EXPECT_EQ(UEENM_AssetManager::StaticClass()->GetConfigName(), FString("Engine")) << "it keeps the engine's config section";
    TArray<FPrimaryAssetId> Ids;
    ASSERT_TRUE(AssetManager()->GetPrimaryAssetIdList(UEENM_AssetManager::EventType, Ids));
    EXPECT_EQ(Ids.Num(), 2);
    // Emptied before each query, so that ids of the previous type cannot mix into the comparison.
    Ids.Reset();
    ASSERT_TRUE(AssetManager()->GetPrimaryAssetIdList(UEENM_AssetManager::EventCollectionType, Ids));
    EXPECT_EQ(Ids, TArray<FPrimaryAssetId>{FPrimaryAssetId("EventCollection", "EC_Harvest")});
    Ids.Reset();
    ASSERT_TRUE(AssetManager()->GetPrimaryAssetIdList(UEENM_AssetManager::TemplateType, Ids));
    EXPECT_EQ(Ids, TArray<FPrimaryAssetId>{FPrimaryAssetId("EventTemplate", "ET_Base")});
    AssetManager()->LoadPrimaryAsset(Ids[0]);
    Frame();
    const UEENM_Template* Template = AssetManager()->GetPrimaryAssetObject<UEENM_Template>(Ids[0]);
    ASSERT_NE(Template, nullptr) << "templates load through the asset manager too";
    EXPECT_EQ(Template->GetPrimaryAssetId(), Ids[0]);

    TArray<UEENM_Event*> Events;
    // The template loaded above is held on its own and brings no events with it.
    EXPECT_FALSE(UEENM_AssetManager::GetAllLoadedEvents(Events)) << "nothing is loaded before a request";
    EXPECT_TRUE(Events.IsEmpty());
}

TEST_F(ContentTest, LoadsCompleteOnALaterFrameAndResumeTheWaitingCaller)
{
    UEENM_AssetManager::LoadEventCollections({}, Latent(7));
    // The waiting object is listed from the request until its call is resumed, and has to be gone
    // from the list afterwards.
    EXPECT_EQ(AssetManager()->LatentTargets, TArray<UObject*>{Listener});
    EXPECT_TRUE(Listener->Calls.IsEmpty()) << "never inside the request";
    Frame();
    EXPECT_EQ(Listener->Calls, TArray<FString>{"Loaded 7"});
    EXPECT_TRUE(AssetManager()->LatentTargets.IsEmpty());
    TArray<UEENM_EventCollection*> Collections;
    ASSERT_TRUE(UEENM_AssetManager::GetAllLoadedEventCollections(Collections));
    EXPECT_EQ(Collections[0]->GetPrimaryAssetId(), FPrimaryAssetId("EventCollection", "EC_Harvest"));
    EXPECT_EQ(Collections[0]->DefaultSubCategory, FName("SubCategory"));

    // Two requests for the same events in one frame are not merged: each has its own entry and
    // each caller is resumed, in the order of asking. Neither names an event, and both listed ones
    // get loaded.
    UEENM_AssetManager::LoadEvents({}, Latent(8));
    UEENM_AssetManager::LoadEvents({}, Latent(9));
    EXPECT_EQ(AssetManager()->LatentTargets.Num(), 2) << "one entry per pending request";
    Frame();
    EXPECT_EQ(Listener->Calls, (TArray<FString>{"Loaded 7", "Loaded 8", "Loaded 9"}));
    TArray<UEENM_Event*> Events;
    ASSERT_TRUE(UEENM_AssetManager::GetAllLoadedEvents(Events));
    EXPECT_EQ(Events.Num(), 2);

    UEENM_AssetManager::UnloadEvents();
    // Checks that the asset manager has let go of the event, not that the object has already left
    // memory.
    EXPECT_FALSE(AssetManager()->IsPrimaryAssetHeld(FPrimaryAssetId("Event", "E_Harvest")));
}

TEST_F(ContentTest, RequestsWithoutIdsCompleteAtOnceAndInvalidSingleRequestsNever)
{
    // Requests 3 and 4 have nothing to load but still wait for the next frame and resume their
    // caller. Requests 5 and 6 ask for one particular event, null or not in the content, and are
    // never queued, which leaves two entries.
    UEENM_AssetManager::LoadEventsFromCollection(nullptr, {}, Latent(3));
    UEENM_AssetManager::LoadEventCachedEvents({}, {}, Latent(4));
    UEENM_AssetManager::LoadEventBundles(nullptr, {}, Latent(5));
    UEENM_AssetManager::LoadEventBundles(MakeEvent("E_Unlisted"), {}, Latent(6));
    EXPECT_EQ(AssetManager()->LatentTargets.Num(), 2);
    Frame();
    EXPECT_EQ(Listener->Calls, (TArray<FString>{"Loaded 3", "Loaded 4"}));
    // A second frame shows that 5 and 6 do not arrive late either.
    Frame();
    EXPECT_EQ(Listener->Calls.Num(), 2);

    FLatentActionInfo Missing = Latent(10);
    // The load itself is valid, only the function to resume does not exist. The request must still
    // be taken off the list when it completes.
    Missing.ExecutionFunction = "NoSuchFunction";
    UEENM_AssetManager::LoadEventCollections({}, Missing);
    Frame();
    EXPECT_EQ(Listener->Calls.Num(), 2) << "a missing function is not called";
    EXPECT_TRUE(AssetManager()->LatentTargets.IsEmpty());

    bool bCalled = false;
    // The lambda holds a reference to bCalled, so the frame that runs it has to come while the
    // variable is in scope.
    UEENM_AssetManager::LoadEventCollectionsWithCallback({}, FStreamableDelegate::CreateLambda([&] { bCalled = true; }));
    Frame();
    EXPECT_TRUE(bCalled);
}

TEST_F(ContentTest, EventsAndTheirNodeTreesLoadFromContent)
{
    // This loads within the call, so the event can be used without running a frame.
    UEENM_Event* Harvest = UEENM_Event::LoadEvent(TSoftObjectPtr<UEENM_Event>(FSoftObjectPath(HarvestPath)));
    ASSERT_NE(Harvest, nullptr);
    EXPECT_EQ(Harvest->GetPrimaryAssetId(), FPrimaryAssetId("Event", "E_Harvest"));
    EXPECT_EQ(Harvest->Category, FName("Harvest"));
    ASSERT_EQ(Harvest->Targets.Num(), 2);
    ASSERT_EQ(Harvest->TargetRequirements.Num(), 2);
    EXPECT_EQ(Harvest->TargetRequirements[0]->GetFullFormula(), FString("Lord:Gold >= 10.00"));
    EXPECT_EQ(Harvest->TargetRequirements[0]->GetEvent(), Harvest) << "nodes are sub-objects of their event";
    // For a lord with 50 gold this formula gives 5, the amount that the choice text and the
    // outcome of the full run use.
    EXPECT_EQ(Harvest->CustomData[0].Data->GetFullFormula(), FString("(0.10 * Lord:Gold)"));
    EXPECT_EQ(Harvest->Choices.Num(), 2);
    // Read from the soft reference's path, so the follow-up event itself need not be loaded.
    EXPECT_EQ(Harvest->Outcomes[0].ChildEvents[0].Event.ToSoftObjectPath().ToString(), FString("/Game/Events/E_Aftermath.E_Aftermath"));
    EXPECT_EQ(UEENM_EventCollection::LoadEventCollection(TSoftObjectPtr<UEENM_EventCollection>(FSoftObjectPath(HarvestPath))), nullptr)
        << "an event is not a collection";
}

TEST_F(ContentTest, ConfiguredCollectionsResolveOnce)
{
    Manager->EventCollections.Add(TSoftObjectPtr<UEENM_EventCollection>(FSoftObjectPath(CollectionPath)));
    Manager->EventCollections.Add(TSoftObjectPtr<UEENM_EventCollection>(FSoftObjectPath("/Game/Events/E_Harvest.E_Harvest")));
    Manager->ResolveEventCollections();
    ASSERT_EQ(Manager->LoadedEventCollections.Num(), 1) << "a reference to something else is skipped";
    // With the configured list emptied, a second call neither clears nor doubles what the first
    // one resolved.
    Manager->EventCollections.Empty();
    Manager->ResolveEventCollections();
    EXPECT_EQ(Manager->LoadedEventCollections.Num(), 1);
}

// The whole road: load, select for a target set, show texts, choose, apply the outcomes, and
// the child event fires once its day timer has run out.
TEST_F(ContentTest, AHarvestFromContentToItsAftermath)
{
    LoadCollections();
    UEENMTestFamily* House = MakeFamily("House of Ash", 50.f);
    UEENMTestCharacter* Child = MakeCharacter("Little Wen", House);
    // Both characters belong to the house, so being adult is what decides between them for the
    // steward's slot.
    Child->Adult = false;
    UEENMTestCharacter* Steward = MakeCharacter("Mara", House);
    Steward->Gender = ETextGender::Feminine;
    Manager->Universe = {House, Child, Steward};
    Manager->Player = House;
    Manager->Balancer->SetCategoryObject(House, true);

    const TSoftObjectPtr<UEENM_EventCollection> Collection{FSoftObjectPath(CollectionPath)};
    // Only House is handed in; the second slot is filled from Universe.
    ASSERT_TRUE(Manager->SelectEventFromCollection(Collection, NAME_None, {House}, House));
    Manager->Balancer->SetCategoryObject(nullptr, false);
    ASSERT_EQ(Manager->GetNumActiveEvents(), 1);
    EXPECT_EQ(Manager->GetActiveEvent(0)->GetName(), FString("E_Harvest"));
    EXPECT_EQ(Manager->ActiveEvents[0].Targets[1]->Object, Steward) << "only the adult can be the steward";

    EXPECT_EQ(Manager->GetActiveEventTitle(0, false).ToString(), FString("Harvest at House of Ash"));
    EXPECT_EQ(Manager->GetActiveEventDescription(0).ToString(),
              FString("The granaries of House of Ash hold 50 gold. Mara counts the sheaves for her lord."));
    const UEENM_Event* Harvest = Manager->GetActiveEvent(0);
    EXPECT_EQ(Manager->FormatEventText(0, Harvest->Choices[0].Description.Text).ToString(), FString("Share 5 gold with the poor"));
    EXPECT_TRUE(Manager->IsChoiceVisible(0, 0));
    EXPECT_FALSE(Manager->IsChoiceVisible(0, 1)) << "hoarding needs 100 gold";
    EXPECT_FLOAT_EQ(Manager->GetChoiceWeightForAI(House, 0, 0), 2.f);

    bool bCleared = false;
    ASSERT_TRUE(Manager->MakeEventChoice(0, 0, bCleared, true));
    EXPECT_TRUE(bCleared);
    // The tithe of 0.10 * 50 = 5 moves from the house to the treasury: 50 - 5 = 45 on one side, 5
    // on the other.
    EXPECT_FLOAT_EQ(House->Gold, 45.f);
    EXPECT_FLOAT_EQ(Manager->Treasury, 5.f);
    EXPECT_EQ(House->CompletedCalls, 1);
    EXPECT_EQ(House->OutcomeCalls, 1);
    ASSERT_EQ(House->ChildEvents.Num(), 1);
    EXPECT_EQ(House->ChildEvents[0]->Timer, 2);
    // Stored as a number when the outcome runs. The later text therefore says 5 gold, whereas the
    // formula worked out again on the remaining 45 would give 4.5.
    EXPECT_EQ(House->ChildEvents[0]->CustomFloats.FindRef("Tithe"), 5.f);

    // The family's day, on a world timer: count its child events down and trigger one that is due.
    int32 Days = 0;
    int32 FiredOnDay = 0;
    FTimerHandle Day;
    World()->GetTimerManager().SetTimer(
        Day,
        [&] {
            ++Days;
            // Goes backwards because RemoveAt moves the later elements down; going forwards would
            // skip the one after a removed child.
            for (int32 i = House->ChildEvents.Num() - 1; i >= 0; --i)
            {
                UEENM_ChildEvent* Pending = House->ChildEvents[i];
                Pending->UpdateTimer();
                // Triggering comes last, as it is the only condition with an effect. While another
                // event is active a due child stays in the list at 0 and gets its next try a day
                // later.
                if (Pending->Timer == 0 && !Manager->HasActiveEvents() && Manager->TriggerChildEvent(Pending))
                {
                    House->ChildEvents.RemoveAt(i);
                    FiredOnDay = Days;
                }
            }
        },
        1.f, true);
    // Each frame advances the world by one second, the timer's period. Day 1 takes the child from
    // 2 to 1, day 2 to 0, where it fires. The cap of ten frames ends the loop if it never does.
    for (int32 Frames = 0; Frames < 10 && !Manager->HasActiveEvents(); ++Frames)
    {
        Frame(1.f);
    }
    ASSERT_TRUE(Manager->HasActiveEvents());
    EXPECT_EQ(FiredOnDay, 2) << "the child event waits out its two days";
    EXPECT_EQ(Manager->GetActiveEvent(0)->GetName(), FString("E_Aftermath"));
    EXPECT_EQ(Manager->GetActiveEventDescription(0).ToString(), FString("House of Ash remembers the 5 gold given away."));
    EXPECT_TRUE(House->ChildEvents.IsEmpty());
    // The callback refers to local variables of this test, so the repeating timer has to be
    // stopped before they go out of scope.
    World()->GetTimerManager().ClearTimer(Day);
}
