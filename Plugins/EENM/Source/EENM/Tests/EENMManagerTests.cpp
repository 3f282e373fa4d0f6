/*
 * Exercises an event manager through what a game would notice: hover broadcasts, the list of
 * active events, category counts, lookup or spawning of a manager, release at the end of play, and
 * saving and loading. The tests share a fixture with one family and a listener already bound to
 * the manager, so the listener's Calls array is an ordered log of its broadcasts. The save tests
 * use a helper that writes the manager and its balancer first and then the objects those reached.
 * It later builds the same objects in the same order for a second manager, because a saved object
 * and its record are matched only by their position.
 */
#include "EENMTestFixture.h"
#include "EENM_CachedTarget.h"
#include "SaveUtils.h"
#include "World.h"

namespace
{
// The listener is bound in SetUp, so activations made while a test prepares its state are logged
// too. Tests that care only about later calls empty Calls first.
class ManagerTest : public FEENMTest
{
protected:
    UEENMTestFamily* House = nullptr;
    UEENMTestListener* Listener = nullptr;

    void SetUp() override
    {
        FEENMTest::SetUp();
        House = MakeFamily("House", 10.f);
        Listener = Make<UEENMTestListener>();
        Listener->BindTo(Manager);
    }

    // Triggers a new event with one target slot, "Lord" of type "Family", which Target has to
    // satisfy. A refused trigger fails the test but still returns the event, so callers that go on
    // to index ActiveEvents rely on the trigger having worked.
    UEENM_Event* Activate(const char* Name, UObject* Target)
    {
        UEENM_Event* Event = MakeEvent(Name);
        AddTarget(Event, "Family", "Lord");
        EXPECT_TRUE(Manager->TriggerSpecificEvent(Event, {Target}));
        return Event;
    }
};

// Writes the manager, its balancer and every sub-object they reach into records, as the
// game's save does, and restores them into a fresh manager.
struct FSavedManager
{
    FSaveData ManagerRecord;
    FSaveData BalancerRecord;
    // Saved[i], Records[i] and later Restored[i] describe the same object. Reordering or skipping
    // an entry in one of them would load an object from another's record.
    TArray<UObject*> Saved;
    TArray<FSaveData> Records;

    void Save(AEENM_EventManager* Manager)
    {
        // This has to come before the manager is written, since it stores the paths of actor
        // targets that FixupActiveEventTargets resolves after the load.
        Manager->PreSaveActiveEvents();
        USaveUtils::SaveData(Manager, ManagerRecord, Saved, true, false);
        USaveUtils::SaveData(Manager->Balancer, BalancerRecord, Saved, true, false);
        // Num() is read again on every pass because saving one object can append others. If the
        // manager and balancer reach three objects and the third reaches a fourth, the loop runs
        // four times.
        for (int32 i = 0; i < Saved.Num(); ++i)
        {
            FSaveData Record;
            USaveUtils::SaveData(Saved[i], Record, Saved, true, false);
            Records.Add(Record);
        }
    }

    // Works in two passes: an empty copy of each saved object is created first, and data is loaded
    // only when all copies exist. References between objects can then be resolved in either
    // direction. The caller must remove the returned objects from the root set.
    TArray<UObject*> Restore(AEENM_EventManager* Into)
    {
        TArray<UObject*> Restored;
        for (UObject* Original : Saved)
        {
            // Cached targets belong to the manager that uses them, so their copies get the new
            // manager as outer instead of the transient package.
            UObject* Outer = Original->IsA<UEENM_CachedTarget>() ? static_cast<UObject*>(Into) : GetTransientPackage();
            UObject* Copy = StaticConstructObject(Original->GetClass(), Outer);
            // Until the loads below have run, nothing else refers to the copy, so rooting protects
            // it from garbage collection.
            Copy->AddToRoot();
            Restored.Add(Copy);
        }
        USaveUtils::LoadData(Into, ManagerRecord, Restored, false);
        USaveUtils::LoadData(Into->Balancer, BalancerRecord, Restored, false);
        for (int32 i = 0; i < Restored.Num(); ++i)
        {
            USaveUtils::LoadData(Restored[i], Records[i], Restored, false);
        }
        // Targets are resolved before the check, because the check rebuilds texts such as "{Lord}
        // and {Heir}" from the target objects.
        Into->FixupActiveEventTargets();
        Into->CheckActiveEvents();
        return Restored;
    }
};
} // namespace

TEST_F(ManagerTest, HoveredChoiceBroadcastsOnlyChanges)
{
    Manager->SetHoveredChoice(2, 1);
    // Repeating the current hover adds nothing to the log. The next call stays on event 2 but
    // changes the choice, so it logs an unhover of the old choice before the new hover.
    Manager->SetHoveredChoice(2, 1);
    Manager->SetHoveredChoice(2, 0);
    Manager->ClearHoveredChoice();
    EXPECT_EQ(Listener->Calls, (TArray<FString>{"Hovered 2 1", "Unhovered 2 1", "Hovered 2 0", "Unhovered 2 0"}));
    Listener->Calls.Empty();
    // An event index of -1 does not count as a hover and broadcasts nothing, yet the choice number
    // is still stored.
    Manager->SetHoveredChoice(-1, 3);
    EXPECT_TRUE(Listener->Calls.IsEmpty());
    EXPECT_FALSE(Manager->HasChoiceHovered());
    EXPECT_EQ(Manager->CurrentHoveredChoice, 3);
}

TEST_F(ManagerTest, TheActiveListAndItsQueries)
{
    EXPECT_EQ(FEENM_ActiveEvent().SelectedChoice, -1) << "a new record has no choice";
    UEENMTestFamily* Other = MakeFamily("Other");
    UEENMTestCharacter* Heir = MakeCharacter("Heir", House);
    Activate("E_First", House);
    UEENM_Event* Second = MakeEvent("E_Second");
    AddTarget(Second, "Family", "Lord");
    AddTarget(Second, "Character", "Heir");
    // The objects are matched to the slots in the order of the AddTarget calls: Other becomes
    // "Lord" and Heir becomes "Heir".
    ASSERT_TRUE(Manager->TriggerSpecificEvent(Second, {Other, Heir}));
    EXPECT_EQ(Listener->Calls, (TArray<FString>{"ListChanged", "New 0", "ListChanged", "New 1"}));
    EXPECT_EQ(Manager->GetNumActiveEvents(), 2);
    EXPECT_TRUE(Manager->IsActiveEvent(Second));
    EXPECT_EQ(Manager->GetActiveEventIndex(Second), 1);
    EXPECT_EQ(Manager->GetActiveEventIndex(MakeEvent("E_None")), -1);
    EXPECT_EQ(Manager->GetActiveEvent(5), nullptr);
    EXPECT_EQ(Manager->GetEventChoiceMade(5), -1);
    EXPECT_FALSE(Manager->HasMadeChoiceForEvent(0));
    // Passing true narrows the query: Heir, the second target of its event, no longer counts,
    // while Other, the first target, still does.
    EXPECT_TRUE(Manager->HasTargetInActiveEvents(Heir, false));
    EXPECT_FALSE(Manager->HasTargetInActiveEvents(Heir, true));
    EXPECT_TRUE(Manager->HasTargetInActiveEvents(Other, true));
    // The array is filled beforehand to show that asking for outcomes before a choice is made
    // returns null and leaves the output untouched.
    TArray<int32> Outcomes = {4};
    EXPECT_EQ(Manager->GetEventOutcomes(0, Outcomes), nullptr);
    EXPECT_EQ(Outcomes, TArray<int32>{4});

    Listener->Calls.Empty();
    Manager->ClearActiveEvent(7);
    EXPECT_TRUE(Listener->Calls.IsEmpty());
    Manager->ClearActiveEvent(0);
    EXPECT_EQ(Listener->Calls, (TArray<FString>{"ListChanged", "Removed"}));
    EXPECT_EQ(Manager->GetActiveEventIndex(Second), 0) << "later records shift down";
    // House was only a target of the removed event, not its callback target, so it hears nothing
    // of a completion.
    EXPECT_EQ(House->CompletedCalls, 0);
    // After the removal, index 0 holds the second event. Making House its callback target lets the
    // completion be counted.
    Manager->ActiveEvents[0].CallbackTarget = House;
    Manager->ClearAllActiveEvents();
    EXPECT_EQ(Manager->GetNumActiveEvents(), 0);
    EXPECT_EQ(House->CompletedCalls, 1) << "clearing every event completes each";
    Listener->Calls.Empty();
    Manager->ClearAllActiveEvents();
    EXPECT_TRUE(Listener->Calls.IsEmpty()) << "clearing an empty list broadcasts nothing";
}

TEST_F(ManagerTest, RemovingAPlayerEventUpdatesTheCachedPlayerFlag)
{
    // The player must be set before the activation, so that an event targeting House is counted as
    // a player event.
    Manager->Player = House;
    Activate("E_Player", House);
    EXPECT_TRUE(Manager->HasActivePlayerEvents());
    Manager->ClearActiveEvent(0);
    // The field is read before the query is called, so this checks that the removal itself updated
    // it.
    EXPECT_FALSE(Manager->HadActivePlayerEvents);
    EXPECT_FALSE(Manager->HasActivePlayerEvents());
}

TEST_F(ManagerTest, CountsEventsOfTheConfiguredCollectionsByCategory)
{
    UEENM_Event* Summer = MakeEvent("E_Summer", "Season");
    Summer->SubCategory = "Summer";
    UEENM_Event* Winter = MakeEvent("E_Winter", "Season");
    Winter->SubCategory = "Winter";
    AddBaseCollection(MakeCollection("EC_Seasons", "Season", {Summer, Winter}));
    AddBaseCollection(MakeCollection("EC_War", "War", {MakeEvent("E_War", "War")}));
    // With no category the subcategory is ignored as well: two season events and one war event
    // give 3, although only one is a winter event.
    EXPECT_EQ(Manager->GetNumberOfEventsWithCategory(NAME_None, "Winter"), 3) << "no category counts every event";
    EXPECT_EQ(Manager->GetNumberOfEventsWithCategory("Season", NAME_None), 2);
    EXPECT_EQ(Manager->GetNumberOfEventsWithCategory("Season", "Winter"), 1);
    EXPECT_EQ(Manager->GetNumberOfEventsWithCategory("Feast", NAME_None), 0);
}

TEST_F(ManagerTest, FindEventManagerFindsByExactClassOrSpawns)
{
    EXPECT_EQ(AEENM_EventManager::FindEventManager(World()), Manager);
    EXPECT_EQ(AEENM_EventManager::FindEventManager(nullptr), nullptr);
    AActor* Owner = World()->SpawnActor<AActor>();
    // The fixture's manager is of a derived class, so an exact search for the base class finds
    // nothing and spawns a new manager. The same search further down returns that one instead of
    // spawning again.
    const TSoftClassPtr<AEENM_EventManager> BaseClass(AEENM_EventManager::StaticClass());
    AEENM_EventManager* Base = AEENM_EventManager::FindEventManager(World(), BaseClass, Owner);
    ASSERT_NE(Base, nullptr);
    EXPECT_NE(Base, Manager) << "the test manager is a subclass and does not match";
    EXPECT_EQ(Base->GetClass(), AEENM_EventManager::StaticClass());
    EXPECT_EQ(Base->GetOwner(), Owner);
    EXPECT_EQ(AEENM_EventManager::FindEventManager(World(), BaseClass), Base);
    EXPECT_EQ(AEENM_EventManager::FindEventManager(World()), Manager) << "an empty class takes the first";
    EXPECT_NE(Base->Balancer, nullptr);
    EXPECT_EQ(Base->GetRootComponent(), Base->ManagerParent);
}

TEST_F(ManagerTest, EndOfPlayReleasesEverything)
{
    Activate("E_Gone", House);
    // The entry is fetched first because the list is empty after Destroy. It shows that the
    // reference count is brought back to 0 and the object pointer cleared, not merely that the
    // arrays are emptied.
    UEENM_CachedTarget* Entry = Manager->ActiveEvents[0].Targets[0];
    Manager->Destroy();
    EXPECT_TRUE(Manager->ActiveEvents.IsEmpty());
    EXPECT_TRUE(Manager->CachedTargets.IsEmpty());
    EXPECT_TRUE(Manager->LoadedEventCollections.IsEmpty());
    EXPECT_EQ(Entry->ReferencedByActiveEvent, 0);
    EXPECT_EQ(Entry->Object, nullptr);
}

TEST_F(ManagerTest, SavedTargetsOfActorsArePathsAndAreResolvedAfterALoad)
{
    // Registers an additional target type, so that a plain actor is accepted in the "Place" slot.
    FEENM_TargetType& Places = Manager->TargetTypes.AddDefaulted_GetRef();
    Places.TargetType = "Place";
    Places.Class = AActor::StaticClass();
    AActor* Castle = World()->SpawnActor<AActor>();
    UEENM_Event* Siege = MakeEvent("E_Siege");
    AddTarget(Siege, "Family", "Lord");
    AddTarget(Siege, "Place", "Castle");
    ASSERT_TRUE(Manager->TriggerSpecificEvent(Siege, {House, Castle}));
    Manager->PreSaveActiveEvents();
    UEENM_CachedTarget* CastleEntry = Manager->ActiveEvents[0].Targets[1];
    EXPECT_EQ(CastleEntry->ActorOrComponent.Get(), Castle);
    EXPECT_TRUE(Manager->ActiveEvents[0].Targets[0]->ActorOrComponent.IsNull()) << "other objects are kept by reference only";

    // Clearing the pointer imitates a freshly loaded entry, which has only its path. The fixup has
    // to find the actor again from that path.
    CastleEntry->Object = nullptr;
    Manager->FixupActiveEventTargets();
    EXPECT_EQ(CastleEntry->Object, Castle);
}

TEST_F(ManagerTest, CheckingAfterALoadDropsAStaleFirstEventAndRebuildsTexts)
{
    UEENM_Event* Stale = Activate("E_Stale", House);
    UEENM_Event* Next = Activate("E_Next", MakeFamily("Other"));
    // The title is changed after the activation, so any text prepared back then is out of date,
    // and "Other waits" shows that the check rebuilt it.
    Next->Title.Text = FText::FromString("{Lord} waits");
    Listener->Calls.Empty();
    Stale->MarkPendingKill();
    // The record is pointed at the killed event again, so the check is certain to meet a stale
    // event in the first position.
    Manager->ActiveEvents[0].Event = Stale;
    Manager->CheckActiveEvents();
    ASSERT_EQ(Manager->GetNumActiveEvents(), 1);
    EXPECT_EQ(Manager->GetActiveEvent(0), Next);
    EXPECT_TRUE(Listener->Calls.IsEmpty()) << "no delegates";
    EXPECT_EQ(Manager->GetActiveEventTitle(0, false).ToString(), FString("Other waits"));
}

TEST_F(ManagerTest, TheManagerTheBalancerAndTheirTargetsAreSavedAndRestored)
{
    UEENMTestCharacter* Heir = MakeCharacter("Heir", House);
    Manager->Player = House;
    Manager->Balancer->SetCategoryObject(House, true);
    FName Category;
    // Selecting a category gives the balancer state worth saving: weights for two categories and a
    // random stream that has already been used.
    ASSERT_TRUE(Manager->Balancer->SelectCategory(Manager, {"Life", "War"}, Category));
    UEENM_Event* Court = MakeEvent("E_Court");
    // The flag makes the event count as content. It is saved by path and not as a sub-object, so
    // the loaded record refers to this very event.
    Court->SetFlags(RF_Standalone);
    Court->Title.Text = FText::FromString("{Lord} and {Heir}");
    AddTarget(Court, "Family", "Lord");
    AddTarget(Court, "Character", "Heir");
    FEENM_CustomData& Tithe = Court->CustomData.AddDefaulted_GetRef();
    Tithe.Name = "Tithe";
    Tithe.Data = Scalar(Court, 4.5f);
    ASSERT_TRUE(Manager->TriggerSpecificEvent(Court, {House, Heir}));
    Manager->ActiveEvents[0].CallbackTarget = House;
    // Leaves one global data type in the save while a new manager starts with two. Loading must
    // keep the saved entry and append "Piety" rather than cut the list to one.
    Manager->GlobalDataTypes.RemoveAt(1);

    FSavedManager Save;
    Save.Save(Manager);
    // Drawn after the save, so this is the value that follows the saved stream position. The
    // loaded balancer has to produce it as its own next draw.
    const float NextDraw = Manager->Balancer->GetRandomInRange(0.f, 1.f);

    AEENMTestEventManager* Loaded = World()->SpawnActor<AEENMTestEventManager>();
    const TArray<UObject*> Restored = Save.Restore(Loaded);
    ASSERT_EQ(Loaded->GetNumActiveEvents(), 1);
    const FEENM_ActiveEvent& Record = Loaded->ActiveEvents[0];
    EXPECT_EQ(Record.Event, Court) << "the event asset is referenced by path";
    ASSERT_EQ(Record.Targets.Num(), 2);
    UEENMTestFamily* RestoredHouse = Cast<UEENMTestFamily>(Record.Targets[0]->Object);
    ASSERT_NE(RestoredHouse, nullptr);
    EXPECT_NE(RestoredHouse, House) << "the family came back as a restored object";
    EXPECT_TRUE(Restored.Contains(RestoredHouse));
    EXPECT_EQ(RestoredHouse->Title.ToString(), FString("House"));
    EXPECT_EQ(Record.Targets[0]->ReferencedByActiveEvent, 1);
    EXPECT_EQ(Record.Targets[0]->TypeIndex, 0);
    EXPECT_EQ(Record.Targets[0]->GetOuter(), Loaded);
    EXPECT_EQ(Record.CachedCustomData.FindRef("Tithe"), 4.5f);
    EXPECT_EQ(Record.CallbackTarget.Get(), RestoredHouse);
    EXPECT_EQ(Record.CategoryObject.Get(), RestoredHouse);
    EXPECT_TRUE(Record.IsPlayerEvent);
    EXPECT_EQ(Record.SelectedChoice, -1);
    EXPECT_EQ(Loaded->GetActiveEventTitle(0, false).ToString(), FString("House and Heir")) << "texts are rebuilt after the load";
    EXPECT_EQ(Loaded->GlobalDataTypes.Num(), 2) << "global data added since the save is appended";
    EXPECT_EQ(Loaded->GlobalDataTypes[1].Name, FName("Piety"));

    ASSERT_EQ(Loaded->Balancer->CategoryWeights.Num(), 2);
    EXPECT_EQ(Loaded->Balancer->CategoryWeights[0].CategoryObject.Get(), RestoredHouse);
    // The restored family must be the category object before drawing, since the stream being
    // continued belongs to that object.
    Loaded->Balancer->SetCategoryObject(RestoredHouse, false);
    EXPECT_FLOAT_EQ(Loaded->Balancer->GetRandomInRange(0.f, 1.f), NextDraw) << "the object's stream continues where it stopped";

    // Only the ActiveEvents rows are compared, because GlobalDataTypes has meanwhile grown from
    // one entry to two.
    FSavedManager Again;
    Again.Save(Loaded);
    EXPECT_EQ(Again.ManagerRecord.Array.FindRef("ActiveEvents").Data, Save.ManagerRecord.Array.FindRef("ActiveEvents").Data)
        << "save, load and save again give the same record";
    for (UObject* Object : Restored)
    {
        Object->RemoveFromRoot();
    }
}

TEST_F(ManagerTest, WeightRowsAndCreatedObjectsComeBackWithTheirRestoredObjects)
{
    UEENMTestCharacter* Heir = MakeCharacter("Heir", House);
    UEENMTestCharacter* Bastard = MakeCharacter("Bastard", House);
    UEENM_EventBalancer* Balancer = Manager->Balancer;
    // Entry refers into TargetWeightObjects, so it must not be used after that array has grown.
    FTargetWeights& Entry = Balancer->TargetWeightObjects[Balancer->FindOrAddTargetWeights(House)];
    Entry.Targets.Add({Heir, 40});
    Entry.Targets.Add({Bastard, 7});
    Activate("E_Birth", House)->SetFlags(RF_Standalone); // content, as events are
    // Bastard is now reachable by two routes, a weight row of the balancer and a created object of
    // the event. Both must lead to the same restored copy.
    Manager->ActiveEvents[0].CreatedObjects.Add("Child", Bastard);

    FSavedManager Save;
    Save.Save(Manager);
    const TArray<FString>& Rows = Save.BalancerRecord.Array.FindRef("TargetWeightObjects").Data;
    ASSERT_EQ(Rows.Num(), 1);
    EXPECT_TRUE(Rows[0].Contains("Weight=40", ESearchCase::CaseSensitive)) << "fields keep their declared spelling: " << *Rows[0];
    // The family and its members are gone before the load, as in a new session.
    for (UObject* Original : std::initializer_list<UObject*>{House, Heir, Bastard})
    {
        // The killed originals can no longer satisfy a weak pointer, so a reference that resolves
        // after the load has to lead to a copy. Restore still reads the class of each original,
        // which works as long as they have not been collected.
        Original->MarkPendingKill();
    }

    AEENMTestEventManager* Loaded = World()->SpawnActor<AEENMTestEventManager>();
    const TArray<UObject*> Restored = Save.Restore(Loaded);
    ASSERT_EQ(Loaded->Balancer->TargetWeightObjects.Num(), 1);
    const FTargetWeights& LoadedEntry = Loaded->Balancer->TargetWeightObjects[0];
    UEENMTestFamily* RestoredHouse = Cast<UEENMTestFamily>(LoadedEntry.CategoryObject.Get());
    ASSERT_NE(RestoredHouse, nullptr);
    EXPECT_TRUE(Restored.Contains(RestoredHouse));
    ASSERT_EQ(LoadedEntry.Targets.Num(), 2);
    UEENMTestCharacter* RestoredHeir = Cast<UEENMTestCharacter>(LoadedEntry.Targets[0].TargetObject.Get());
    UEENMTestCharacter* RestoredBastard = Cast<UEENMTestCharacter>(LoadedEntry.Targets[1].TargetObject.Get());
    ASSERT_NE(RestoredHeir, nullptr);
    ASSERT_NE(RestoredBastard, nullptr);
    EXPECT_TRUE(Restored.Contains(RestoredHeir) && Restored.Contains(RestoredBastard));
    EXPECT_EQ(RestoredHeir->Title.ToString(), FString("Heir"));
    EXPECT_EQ(RestoredBastard->Title.ToString(), FString("Bastard"));
    EXPECT_EQ(LoadedEntry.Targets[0].Weight, 40);
    EXPECT_EQ(LoadedEntry.Targets[1].Weight, 7);
    ASSERT_EQ(Loaded->GetNumActiveEvents(), 1);
    EXPECT_EQ(Loaded->ActiveEvents[0].CreatedObjects.FindRef("Child").Get(), RestoredBastard);

    FSavedManager Again;
    Again.Save(Loaded);
    EXPECT_EQ(Again.BalancerRecord.Array.FindRef("TargetWeightObjects").Data, Rows) << "save, load and save again give the same rows";
    EXPECT_EQ(Again.ManagerRecord.Array.FindRef("ActiveEvents").Data, Save.ManagerRecord.Array.FindRef("ActiveEvents").Data);
    // Releases the copies that Restore put into the root set, which would otherwise outlive the
    // test.
    for (UObject* Object : Restored)
    {
        Object->RemoveFromRoot();
    }
}
