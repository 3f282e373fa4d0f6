/*
 * Runs a save through the load path: objects are set up in a live test game, saved to a slot, read
 * back as a UTessaron_SaveGame, restored into that same game and compared with what was saved.
 * RestoreTest holds the game and the save, read and restore steps; two fixtures derived from it
 * add node lookup in the level and a prepared state stack. Order matters throughout: objects are
 * restored first, because loading the game instance and controller takes the restored objects as
 * input, and the post-restore hooks come last. Tests of damaged saves edit the save after it has
 * been read, so the slot itself stays intact.
 */
#include "Characters/TraitBase.h"
#include "Locations/LocationBase.h"
#include "SaveGameFile.h"
#include "SaveTestGame.h"
#include "SaveUtils.h"
#include "StateData.h"

#include <functional>

namespace
{
struct RestoreTest : testing::Test
{
    FSaveTestGame Game;

    // Null when the slot cannot be loaded or holds another class. A failed save is only recorded
    // here, because a fatal ASSERT cannot be used in a function that returns a value; a caller
    // that needs the pointer asserts it itself.
    UTessaron_SaveGame* SaveAndRead(const FString& Slot)
    {
        EXPECT_TRUE(Game.Save(Slot));
        return Cast<UTessaron_SaveGame>(FSaveGameSystem::LoadGameFromSlot(Slot, 0));
    }
    // What the controller's start-up does first with a loaded save.
    bool Restore(UTessaron_SaveGame* Save)
    {
        FString Error;
        const bool bRestored = Save->RestoreObjects(Game.GameInstance(), Game.Controller(), Error);
        EXPECT_TRUE(bRestored) << *Error;
        // RestoreObjects has to run first: it fills RestoredObjects, and both loads take that
        // array to point saved references at the new objects.
        USaveUtils::LoadData(Game.GameInstance(), Save->GameInstanceData, Save->RestoredObjects, false);
        USaveUtils::LoadData(Game.Controller(), Save->PlayerController, Save->RestoredObjects, false);
        return bRestored;
    }

    // The bodies' field texts with every object name of the second save mapped to the first's.
    static TArray<TPair<FString, FString>> Fields(const TArray<uint8>& Bytes)
    {
        // Slot bytes go through the file parser and its name and text pairs come back unchanged;
        // the swap of names is left to the test that compares two saves.
        FSaveGameFileContents Contents;
        FString Error;
        EXPECT_TRUE(FSaveGameFile::Parse(Bytes.GetData(), Bytes.Num(), Contents, Error)) << *Error;
        return Contents.Fields;
    }
};
} // namespace

TEST_F(RestoreTest, ObjectsComeBackInOrderWithTheirFieldsReferencesAndHooks)
{
    ASSERT_TRUE(Game.Started());
    USaveTestObject* House = Game.MakeObject("House", 12, "House");
    USaveTestObject* Knight = Game.MakeObject("Knight", 7, "Knight");
    // Made without MakeObject and with a name lacking an _ID part, to cover an object that the
    // helper did not set up.
    USaveTestObject* Plain = NewObject<USaveTestObject>(Game.GameInstance(), "PlainName");
    Plain->Label = "Plain";
    // House and Knight point at each other, so neither can get all its references back until both
    // new objects exist.
    House->Other = Knight;
    House->Children = {Plain, Knight};
    Knight->Other = House;
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    ASSERT_NE(Save, nullptr);
    ASSERT_TRUE(Restore(Save));

    // The expected order is that of creation, House, Knight, Plain. It is not the order of House's
    // Children, which lists Plain before Knight.
    ASSERT_EQ(Save->RestoredObjects.Num(), 3);
    auto* NewHouse = Cast<USaveTestObject>(Save->RestoredObjects[0]);
    auto* NewKnight = Cast<USaveTestObject>(Save->RestoredObjects[1]);
    auto* NewPlain = Cast<USaveTestObject>(Save->RestoredObjects[2]);
    ASSERT_TRUE(NewHouse && NewKnight && NewPlain);
    // The original House is still alive, so a different pointer shows that a new object was made
    // and the old one was not reused.
    EXPECT_NE(NewHouse, House);
    EXPECT_EQ(NewHouse->GetOuter(), Game.GameInstance());
    EXPECT_EQ(NewHouse->Label, "House");
    EXPECT_EQ(NewHouse->Value, 12);
    EXPECT_EQ(NewHouse->Other, NewKnight);
    EXPECT_EQ(NewHouse->Children, (TArray<USaveTestObject*>{NewPlain, NewKnight}));
    EXPECT_EQ(NewKnight->Other, NewHouse);

    // Names keep their readable part; the number is the new object's own.
    EXPECT_EQ(NewHouse->GetName(), FString::Printf("House_ID%d", NewHouse->GetUniqueID()));
    EXPECT_EQ(NewKnight->GetName(), FString::Printf("Knight_ID%d", NewKnight->GetUniqueID()));
    EXPECT_NE(NewPlain->GetName(), "PlainName") << "a name without _ID is the engine's";
    EXPECT_TRUE(Game.Controller()->CurrentlyCreatedObjects.Contains(NewPlain));
    // Held belongs to the controller, so this checks the controller load in Restore: its
    // references must name the new objects, not the originals. Plain is not expected, having been
    // made without MakeObject.
    EXPECT_EQ(Game.Controller()->Held, (TArray<UObject*>{NewHouse, NewKnight}));

    FString Error;
    ASSERT_TRUE(Save->PostRestoreObjects(Game.GameInstance(), Game.Controller(), Error)) << *Error;
    // The Pre entries carry no label because that hook runs before the saved fields are loaded.
    // All three come before the first Restored entry, so every object exists by the time one is
    // told that its fields are back.
    EXPECT_EQ(SaveTestHookLog(), (TArray<FString>{"Pre ", "Pre ", "Pre ", "Restored House", "Restored Knight", "Restored Plain",
                                                  "Post House", "Post Knight", "Post Plain"}));
}

// Within one process a save, its restore and a second save differ only by the renumbered names.
TEST_F(RestoreTest, ASaveRestoredAndSavedAgainDiffersOnlyByTheNewNames)
{
    ASSERT_TRUE(Game.Started());
    USaveTestObject* House = Game.MakeObject("House", 12, "House");
    USaveTestObject* Knight = Game.MakeObject("Knight", 7, "Knight");
    House->Other = Knight;
    Knight->Children = {House, Knight};
    UTessaron_SaveGame* First = SaveAndRead("First");
    ASSERT_TRUE(Restore(First));
    const TArray<FString> OldNames = {House->GetName(), Knight->GetName()};
    // Index 0 is House and index 1 is Knight, the order in which they were created, so each old
    // name lines up with its new one below.
    const TArray<FString> NewNames = {First->RestoredObjects[0]->GetName(), First->RestoredObjects[1]->GetName()};
    // The originals still sit beside the restored pair. Without this the second save would hold
    // them too and could not match the first.
    House->MarkPendingKill();
    Knight->MarkPendingKill();
    ASSERT_TRUE(Game.Save("Second"));

    TArray<TPair<FString, FString>> Expected = Fields(Game.SlotBytes("First"));
    for (auto& [Name, Text] : Expected)
    {
        // If House was House_ID41 and came back as House_ID57, every House_ID41 in a field text
        // becomes House_ID57. Field names are left alone, so those must already agree between the
        // two saves.
        for (int32 i = 0; i < OldNames.Num(); ++i)
        {
            Text = Text.Replace(*OldNames[i], *NewNames[i], ESearchCase::CaseSensitive);
        }
    }
    // Arrays are compared, so the order of the fields has to match as well as their texts.
    EXPECT_EQ(Fields(Game.SlotBytes("Second")), Expected);
}

TEST_F(RestoreTest, AClassThatIsGoneAtRestoreStopsIt)
{
    ASSERT_TRUE(Game.Started());
    Game.MakeObject("House", 1, "House");
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    // The save holds a single object, so the first entry is the House.
    Save->Objects.begin()->Value.Class = TSoftClassPtr<UObject>(FSoftObjectPath("/Script/TessaronGameInstanceTests.Gone"));
    FString Error;
    EXPECT_FALSE(Save->RestoreObjects(Game.GameInstance(), Game.Controller(), Error));
    EXPECT_TRUE(Error.Contains("Could not load class")) << *Error;
    // The class is still missing here, yet the error is about the controller: that check comes
    // before any class is loaded. The exact compare also shows that the earlier message is
    // replaced, not added to.
    EXPECT_FALSE(Save->RestoreObjects(Game.GameInstance(), nullptr, Error));
    EXPECT_EQ(Error, "No controller!");
}

TEST_F(RestoreTest, StoppingALoadDropsWhatWasRestoredAndOpensTheStartMap)
{
    ASSERT_TRUE(Game.Started());
    Game.MakeObject("House", 1, "House");
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    // StopLoad gets only the world and a message, so the save being loaded has to be reachable
    // from the game instance.
    Game.GameInstance()->LoadGame = Save;
    ASSERT_TRUE(Restore(Save));
    // Kept before the call, since StopLoad empties RestoredObjects and the object's fate is
    // checked afterwards.
    UObject* Restored = Save->RestoredObjects[0];

    UTessaron_SaveGame::StopLoad(Game.World(), "Failed to restore location \"Node_3\".");
    EXPECT_EQ(Game.GameInstance()->LoadGame, nullptr);
    EXPECT_TRUE(Save->RestoredObjects.IsEmpty());
    EXPECT_TRUE(Restored->IsPendingKill());
    EXPECT_FALSE(Game.Controller()->CurrentlyCreatedObjects.Contains(Restored));
    EXPECT_TRUE(GEngine->HasPendingLevel());
    EXPECT_TRUE(Game.Project.AnalyticsEvents().Contains("Failed to restore location")) << *Game.Project.AnalyticsEvents();
}

TEST_F(RestoreTest, ATraitWhoseContentClassIsGoneComesBackAsAPlainTrait)
{
    ASSERT_TRUE(Game.Started());
    // The last argument gives the readable part of the name: the restored object is expected to be
    // called Trait_ID and a number, not Brave.
    Game.MakeObject("Brave", 1, "Trait");
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    // A missing class under /Script/ stops the restore in the test above. This one is a trait
    // under /Game/traits/, and both the check and the restore have to accept it, with UTraitBase
    // taking its place.
    Save->Objects.begin()->Value.Class = TSoftClassPtr<UObject>(FSoftObjectPath("/Game/traits/BP_Brave.BP_Brave_C"));
    FString Error;
    ASSERT_TRUE(UTessaron_SaveGame::CheckLoadedSave(Save, Error)) << *Error;
    ASSERT_TRUE(Save->RestoreObjects(Game.GameInstance(), Game.Controller(), Error)) << *Error;
    ASSERT_EQ(Save->RestoredObjects.Num(), 1);
    EXPECT_EQ(Save->RestoredObjects[0]->GetClass(), UTraitBase::StaticClass());
    EXPECT_TRUE(Save->RestoredObjects[0]->GetName().StartsWith("Trait_ID"));
}

namespace
{
struct LocationRestoreTest : RestoreTest
{
    ASaveTestMapManager* MapManager() const
    {
        return Cast<ASaveTestMapManager>(AMapManager::FindMapManager(Game.World(), TSoftClassPtr<AMapManager>()));
    }
    // Stops at the first actor with the name. Null means either that no actor has it or that the
    // one found is not a T, so callers assert or compare the result.
    template <typename T> T* Find(const FString& Name) const
    {
        for (AActor* Actor : Game.World()->GetActors())
        {
            if (Actor->GetName() == Name)
            {
                return Cast<T>(Actor);
            }
        }
        return nullptr;
    }
};
} // namespace

TEST_F(LocationRestoreTest, NodesAndBuildingsComeBackByTheirOwnNamesWhateverTheLevelIsCalled)
{
    ASSERT_TRUE(Game.Started());
    ASSERT_NE(MapManager(), nullptr);
    auto* NodeA = Find<ASaveTestNode>("Node_A");
    auto* NodeC = Find<ASaveTestNode>("Node_C");
    ASSERT_TRUE(NodeA && NodeC);
    auto* Smithy = NodeA->FindComponentByClass<USaveTestProfession>();
    ASSERT_NE(Smithy, nullptr);
    // Three different numbers, so values restored to the wrong node or building would show.
    NodeA->Garrison = 5;
    NodeC->Garrison = 9;
    Smithy->Workers = 3;
    MapManager()->Season = 0.25f;
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    ASSERT_NE(Save, nullptr);
    // Every node saves its lists of who stands there; the plain node's entry goes, as if the node
    // had been added to the level after the save.
    ASSERT_EQ(Save->Locations.Num(), 3);
    // Entry 1 is Node_B, the plain node. Node_C moves from index 2 to 1, which is why the checks
    // below expect one building at index 0 and none at index 1.
    Save->Locations.RemoveAt(1);
    EXPECT_EQ(Save->Locations[0].Buildings.Num(), 1);
    EXPECT_TRUE(Save->Locations[1].Buildings.IsEmpty());

    // As if the level had been opened under another package name, spelled in other letters.
    for (FLocationSave& Entry : Save->Locations)
    {
        // Keeps what follows the last dot: a path ending in "PersistentLevel.Node_A" gives
        // "Node_A", which is then lowered to "node_a". Only the node paths are rewritten; the
        // building paths stay as saved.
        const FString Short = Entry.Actor.ToString().Mid(Entry.Actor.ToString().Find(".", ESearchCase::CaseSensitive, ESearchDir::FromEnd) + 1);
        Entry.Actor = TSoftObjectPtr<ANodeBase>(FSoftObjectPath("/Game/Maps/Renamed.Renamed:PersistentLevel." + Short.ToLower()));
    }
    // The live values are wiped so that the checks below can pass only if the restore wrote them
    // back.
    NodeA->Garrison = 0;
    NodeC->Garrison = 0;
    Smithy->Workers = 0;
    MapManager()->Season = 0.f;
    FString Error;
    SaveTestHookLog().Empty();
    ASSERT_TRUE(Save->RestoreMapManager(MapManager(), Error)) << *Error;
    EXPECT_EQ(NodeA->Garrison, 5);
    EXPECT_EQ(NodeC->Garrison, 9);
    EXPECT_EQ(Smithy->Workers, 3);
    EXPECT_FLOAT_EQ(MapManager()->Season, 0.25f);
    // The building's hook sees its fields back; the node the save lacks starts as in a new campaign.
    EXPECT_EQ(SaveTestHookLog(), (TArray<FString>{"BuildingRestored Smithy 3", "NewGame Node_B"}));
}

// A saved entry finds its node by the node's own name in any letters, under any level name; a
// name the level lacks finds none.
TEST_F(LocationRestoreTest, SavedEntriesFindTheirNodesByTheNodesOwnNames)
{
    ASSERT_TRUE(Game.Started());
    TArray<ANodeBase*> Nodes;
    MapManager()->GetNodesCallable(Nodes);
    // The map is built once from the manager's nodes and serves every lookup, as the node list
    // does not change between entries.
    const TMap<FString, ANodeBase*> NodesByName = UTessaron_SaveGame::MapNodesByName(Nodes);
    const struct
    {
        const char* Path;
        // Null where no node may be found.
        const char* Node;
    } Cases[] = {
        {"/Game/Maps/Campaign.Campaign:PersistentLevel.Node_A", "Node_A"},
        {"/Game/Maps/Renamed.Renamed:PersistentLevel.nODE_c", "Node_C"},
        {"/Game/Maps/Renamed.Renamed:PersistentLevel.Node_Z", nullptr},
    };
    for (const auto& Case : Cases)
    {
        FLocationSave Entry;
        Entry.Actor = TSoftObjectPtr<ANodeBase>(FSoftObjectPath(Case.Path));
        ANodeBase* Found = UTessaron_SaveGame::FindSavedNode(Entry, NodesByName);
        EXPECT_EQ(Found, Case.Node ? Find<ANodeBase>(Case.Node) : nullptr) << Case.Path;
    }
}

// After the managers and states: the objects' late hooks, then the caravans' visualizers, then
// every node's own restore.
TEST_F(LocationRestoreTest, PostRestoreRunsTheLateHooksThenVisualizersThenNodes)
{
    ASSERT_TRUE(Game.Started());
    Game.MakeObject("House", 1, "House");
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    ASSERT_TRUE(Restore(Save));
    auto* Caravan = NewObject<USaveTestCaravan>(Game.GameInstance(), "Caravan_Test");
    // The null entry comes first on purpose: the pass over the caravans has to step over it and
    // still reach the real one.
    Game.GameInstance()->Caravans = {nullptr, Caravan};
    // PostRestoreObjects is given only the instance and the controller, so the nodes are reached
    // through the controller's map manager.
    Game.Controller()->MapManager = MapManager();
    // Drops the Pre and Restored entries that Restore logged for House, leaving only what the late
    // pass adds.
    SaveTestHookLog().Empty();
    FString Error;
    ASSERT_TRUE(Save->PostRestoreObjects(Game.GameInstance(), Game.Controller(), Error)) << *Error;
    EXPECT_EQ(SaveTestHookLog(), (TArray<FString>{"Post House", "Visualizer Caravan_Test", "NodeRestored Node_A", "NodeRestored Node_B",
                                                  "NodeRestored Node_C"}));
    Game.GameInstance()->Caravans.Empty();
}

// The player's members and the buildings of the player's fiefdom must name each other; a save
// where they disagree is damaged and stops the load.
TEST_F(LocationRestoreTest, PlayerMembersAndBuildingsThatDisagreeStopThePostRestore)
{
    ASSERT_TRUE(Game.Started());
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    ASSERT_TRUE(Restore(Save));
    auto* Family = NewObject<USaveTestFamily>(Game.GameInstance());
    auto* Member = NewObject<USaveTestCharacter>(Game.GameInstance(), "Anna_Test_ID1");
    auto* Other = NewObject<USaveTestCharacter>(Game.GameInstance(), "Berta_Test_ID2");
    AFiefdom* Fiefdom = Game.World()->SpawnActor<AFiefdom>();
    ASSERT_NE(Fiefdom, nullptr);
    // Mill is created inside the fiefdom that becomes the player's, while Farm belongs to Node_C
    // outside it. An assignment to Farm therefore stands for sitting elsewhere.
    auto* Mill = NewObject<USaveTestProfession>(Fiefdom, FName("Mill"));
    auto* Elsewhere = NewObject<USaveTestProfession>(Find<ASaveTestNode>("Node_C"), FName("Farm"));
    Family->Members = {Member};
    Game.Controller()->PlayerFamilyBase = Family;
    Game.Controller()->CachedFiefdom = Fiefdom;

    struct FCase
    {
        const char* Label;
        UProfessionData* MemberBuilding;
        UCharacterBase* MillOverseer;
        bool Dead;
        const char* Error;
    };
    // The third case fails because Anna is assigned to Farm, and nothing ever sets Farm's
    // character. The fourth has the same mismatch but passes because she is dead. In the last,
    // Mill names Berta while Berta is assigned to Farm, so the check fails from the building's
    // side.
    const FCase Cases[] = {
        {"both agree", Mill, Member, false, ""},
        {"nobody assigned", nullptr, nullptr, false, ""},
        {"member's building names another",
         Elsewhere, nullptr, false, "Mismatching character in save file! Profession doesn't have \"Anna_Test_ID1\" as character!"},
        {"a dead member is not asked", Elsewhere, nullptr, true, ""},
        {"building's overseer sits elsewhere",
         nullptr, Other, false, "Mismatching character in save file! Character doesn't have \"Mill\" as profession!"},
    };
    for (const FCase& Case : Cases)
    {
        // Each case sets all four values again, so nothing carries over although the same save and
        // objects serve all five.
        Member->AssignedBuilding = Case.MemberBuilding;
        Member->Dead = Case.Dead;
        Other->AssignedBuilding = Elsewhere;
        Mill->Character = Case.MillOverseer;
        FString Error;
        // An empty message begins with the terminating zero, so success is expected exactly for
        // the cases without an error text.
        EXPECT_EQ(Save->PostRestoreObjects(Game.GameInstance(), Game.Controller(), Error), *Case.Error == 0) << Case.Label;
        EXPECT_EQ(Error, FString(Case.Error)) << Case.Label;
    }
    Game.Controller()->PlayerFamilyBase = nullptr;
    Game.Controller()->CachedFiefdom = nullptr;
}

// What only the opened level shows stops the load with a message naming the entry.
TEST_F(LocationRestoreTest, ANodeOrBuildingTheLevelLacksStopsTheRestore)
{
    ASSERT_TRUE(Game.Started());
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    ASSERT_EQ(Save->Locations.Num(), 3);
    Save->Locations.RemoveAt(1);
    FString Error;

    // Node_A exists but has no Bakery, so the node is found and the failure has to come from the
    // building.
    Save->Locations[0].Buildings[0].Component =
        TSoftObjectPtr<UProfessionData>(FSoftObjectPath("/Game/Maps/SaveStart.SaveStart:PersistentLevel.Node_A.Bakery"));
    EXPECT_FALSE(Save->RestoreMapManager(MapManager(), Error));
    EXPECT_TRUE(Error.StartsWith("Failed to restore building \"")) << *Error;

    // Node_C's entry is edited while it is still at index 1. Removing entry 0 then takes the
    // broken Bakery away, so the unknown node is the only thing left to fail on.
    Save->Locations[1].Actor = TSoftObjectPtr<ANodeBase>(FSoftObjectPath("/Game/Maps/SaveStart.SaveStart:PersistentLevel.Node_Z"));
    Save->Locations.RemoveAt(0);
    EXPECT_FALSE(Save->RestoreMapManager(MapManager(), Error));
    EXPECT_TRUE(Error.StartsWith("Failed to restore location \"")) << *Error;
}

namespace
{
struct StateRestoreTest : RestoreTest
{
    UStateData* Data = nullptr;

    ATessaron_GameState* Stack() const { return Game.World()->GetGameState<ATessaron_GameState>(); }
    // Null while the state is not on the stack, which the tests use to tell whether it was pushed
    // or taken off.
    ASaveTestState* Active() const { return Cast<ASaveTestState>(Stack()->GetState(ASaveTestState::StaticClass())); }
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // stack being ready.
    void SetUp() override
    {
        ASSERT_TRUE(Game.Started());
        Data = NewObject<UStateData>(Game.GameInstance());
        Data->StateClass = ASaveTestState::StaticClass();
        // All three data slots share one state class, so a single active state is saved as ranks,
        // conflict resolution and set-up alike.
        Game.Controller()->RankData = Data;
        Game.Controller()->ConflictResolutionData = Data;
        Game.Controller()->ConflictResolutionSetupData = Data;
        // The test level loads no state assets: a plain game screen is the default state.
        Stack()->DefaultState = ATessaron_StateBase::StaticClass();
        // The default state has to be chosen before this call. The count of 1 afterwards is that
        // state alone, the base from which the tests push and pop.
        Stack()->InitializeStates(Game.Controller());
        ASSERT_EQ(Stack()->GetActiveStatesCount(), 1);
    }
};
} // namespace

TEST_F(StateRestoreTest, AStateActiveAtTheSaveIsPushedAgainWithItsRecord)
{
    ASSERT_TRUE(Stack()->SetCurrentState(ASaveTestState::StaticClass(), false));
    // Set before the save so that it lands in the records; a newly pushed state can show 4 again
    // only by loading them.
    Active()->Round = 4;
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    for (const FSaveData* Record : {&Save->Ranks, &Save->ConflictResolution, &Save->ConflictResolutionSetup})
    {
        EXPECT_TRUE(Record->Single.Contains(FName("Round")));
    }
    // Taken off the stack so that the restore has to push it again and cannot just find it.
    ASSERT_TRUE(Stack()->DeactivateCurrentState());
    ASSERT_EQ(Active(), nullptr);

    struct FCase
    {
        const char* Label;
        // Wraps the three calls in one shape. The set-up restore takes no error text, so its case
        // leaves Error empty.
        std::function<bool(FString&)> Restore;
    };
    UTessaron_GameInstance* Instance = Game.GameInstance();
    ASaveTestController* Controller = Game.Controller();
    const FCase Cases[] = {
        {"ranks", [&](FString& Error) { return Instance->RestoreRanksState(Controller, true, Error); }},
        {"conflict", [&](FString& Error) { return Instance->RestoreConflictResolutionState(Controller, true, Error); }},
        {"set-up", [&](FString& Error) { return Instance->RestoreConflictResolutionSetupState(Controller, true); }},
    };
    // The restore calls are not handed a save; they work from the one set on the instance.
    Instance->LoadGame = Save;
    for (const FCase& Case : Cases)
    {
        FString Error;
        ASSERT_TRUE(Case.Restore(Error)) << Case.Label << ": " << *Error;
        ASSERT_NE(Active(), nullptr) << Case.Label;
        EXPECT_EQ(Active()->Round, 4) << Case.Label;
        // With true the state is pushed, with false it only has to be there already. Both checks
        // pass after any of the three cases, since the state class is shared.
        EXPECT_TRUE(Instance->RestoreRanksState(Controller, false, Error)) << "the second pass finds it up";
        EXPECT_TRUE(Instance->RestoreConflictResolutionState(Controller, false, Error)) << *Error;
        // Back to the default state alone, so the next case has to push the state itself.
        ASSERT_TRUE(Stack()->DeactivateCurrentState());
    }
    Instance->LoadGame = nullptr;
}

TEST_F(StateRestoreTest, ASaveWithoutTheStatePushesNothing)
{
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    EXPECT_FALSE(USaveUtils::HasSaveData(Save->Ranks));
    Game.GameInstance()->LoadGame = Save;
    // Only the default state is up, so the depth is 1 and must still be 1 after the three calls.
    const int32 Depth = Stack()->GetActiveStatesCount();
    FString Error;
    EXPECT_TRUE(Game.GameInstance()->RestoreRanksState(Game.Controller(), true, Error));
    // The second pass also succeeds here: with no record in the save, an absent state is not an
    // error.
    EXPECT_TRUE(Game.GameInstance()->RestoreConflictResolutionState(Game.Controller(), false, Error));
    EXPECT_TRUE(Game.GameInstance()->RestoreConflictResolutionSetupState(Game.Controller(), true));
    EXPECT_EQ(Stack()->GetActiveStatesCount(), Depth);
    Game.GameInstance()->LoadGame = nullptr;
}

TEST_F(StateRestoreTest, ASavedStateMissingOnTheSecondPassStopsTheLoad)
{
    ASSERT_TRUE(Stack()->SetCurrentState(ASaveTestState::StaticClass(), false));
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    ASSERT_TRUE(Stack()->DeactivateCurrentState());
    Game.GameInstance()->LoadGame = Save;
    FString Error;
    // The save has a record, the state is off the stack and this pass does not push it, so the
    // call must fail.
    EXPECT_FALSE(Game.GameInstance()->RestoreRanksState(Game.Controller(), false, Error));
    EXPECT_EQ(Error, "Failed to get rank state data!");
    EXPECT_FALSE(Game.GameInstance()->RestoreConflictResolutionState(Game.Controller(), false, Error));
    // The 1 is the default state left after the pop. Only the start is compared, because the text
    // goes on with the current state's name.
    EXPECT_TRUE(Error.StartsWith("Failed to get conflict resolution state data from \"SaveTestState\" with 1 activate states, "
                                 "is in default state: YES, Current state \""))
        << *Error;
    Game.GameInstance()->LoadGame = nullptr;
}
