/*
 * Saves and loads campaigns through a headless game and checks both the slot on disc and the state
 * of the running game. A typical test starts the game, hangs objects on the controller's Held
 * array, saves, and reads the slot back as fields or raw bytes. Tests of failed saves compare the
 * slot's bytes before and after, since the old save must survive. The load test damages a good
 * save, writes it to a second slot and expects an error with nothing changed in the game.
 */
#include "BasicSettings_GameInstance.h"
#include "EENM_EventManager.h"
#include "LogLineCapture.h"
#include "SaveGameFile.h"
#include "SaveUtils.h"
#include "SaveTestGame.h"

namespace
{
struct SaveGameTest : testing::Test
{
    // Members are built in this order, so startup is over before Log exists and its lines do not
    // count as problems. Log also goes before the game shuts down.
    FSaveTestGame Game;
    FLogLineCapture Log;

    // Loads the slot afresh from disc, so a test sees what was written and not what the saving
    // code held in memory.
    UTessaron_SaveGame* ReadSlot(const FString& Slot)
    {
        return Cast<UTessaron_SaveGame>(FSaveGameSystem::LoadGameFromSlot(Slot, 0));
    }
    FString Problems() const
    {
        FString Text;
        for (const FString& Line : Log.Problems())
        {
            Text += Line + "\n";
        }
        return Text;
    }
};
} // namespace

TEST_F(SaveGameTest, EveryObjectTheRecordsReachIsSavedOnceInTheOrderFirstMet)
{
    ASSERT_TRUE(Game.Started());
    USaveTestObject* A = Game.MakeObject("A", 1);
    USaveTestObject* B = NewObject<USaveTestObject>(Game.GameInstance(), "B_ID7");
    USaveTestObject* C = NewObject<USaveTestObject>(Game.GameInstance(), "C_ID8");
    // A, B and C refer to each other in a circle, so the walk can end only if an object already
    // met is referred to by number and not recorded again. Only A is in Held; the save reaches B
    // and C through it.
    A->Other = B;
    A->Children = {C, B};
    B->Other = C;
    C->Other = A;
    ASSERT_TRUE(Game.Save("Campaign"));

    UTessaron_SaveGame* Save = ReadSlot("Campaign");
    ASSERT_NE(Save, nullptr);
    TArray<FName> Names;
    for (const auto& [Name, Record] : Save->Objects)
    {
        Names.Add(Name);
    }
    EXPECT_EQ(Names, (TArray<FName>{A->GetFName(), FName("B_ID7"), FName("C_ID8")}));
    const FSaveData& RecordA = Save->Objects[A->GetFName()];
    // Record numbers count from 0. Held gives A number 0; A's Other, declared before Children,
    // gives B number 1, and C follows as 2. Children holds C, then B, and so is saved as 2, 1.
    EXPECT_EQ(RecordA.Single[FName("Other")], "!SaveObject:1");
    EXPECT_EQ(RecordA.Array[FName("Children")].Data, (TArray<FString>{"!SaveObject:2", "!SaveObject:1"}));
    EXPECT_EQ(Save->Objects[FName("C_ID8")].Single[FName("Other")], "!SaveObject:0");
    EXPECT_EQ(Save->PlayerController.Array[FName("Held")].Data, (TArray<FString>{"!SaveObject:0"}));

    EXPECT_EQ(Save->MapName, FName("SaveStart"));
    EXPECT_FALSE(Save->IsQuickSave);
    EXPECT_EQ(Save->IsDemo, UBasicSettings_GameInstance::GetRunningEditionIsDemo());
    EXPECT_TRUE(Save->RestoredObjects.IsEmpty());
    EXPECT_TRUE(USaveUtils::HasSaveData(Save->GameInstanceData));
    EXPECT_TRUE(USaveUtils::HasSaveData(Save->GameState));
    EXPECT_TRUE(USaveUtils::HasSaveData(Save->EventManager));
    EXPECT_TRUE(USaveUtils::HasSaveData(Save->EventBalancer));
    ASSERT_FALSE(Game.GameInstance()->SaveHeaderData.IsEmpty());
    EXPECT_EQ(Game.GameInstance()->SaveHeaderData[0].SaveFile, "Campaign");
    EXPECT_TRUE(Problems().IsEmpty()) << *Problems();
}

TEST_F(SaveGameTest, AQuickSaveIsFlaggedAndItsNoticeFollowsOnlyAWrittenSlot)
{
    ASSERT_TRUE(Game.Started());
    ASSERT_TRUE(UTessaron_SaveGame::AutoSave(Game.World(), "QuickSave"));
    EXPECT_TRUE(ReadSlot("QuickSave")->IsQuickSave);
    EXPECT_EQ(Game.Controller()->AutoSaveNotices, 1);

    ASSERT_TRUE(UTessaron_SaveGame::SaveGame(Game.World(), "Manual", true));
    EXPECT_TRUE(ReadSlot("Manual")->IsQuickSave) << "an ordinary save carries what its caller passes";

    // The slot name is refused, so no notice may go out. The count still being 1 also shows that
    // the manual save raised none, although it carried the quick flag.
    EXPECT_FALSE(UTessaron_SaveGame::AutoSave(Game.World(), "../QuickSave"));
    EXPECT_EQ(Game.Controller()->AutoSaveNotices, 1);
}

// A save object holds the whole campaign as text: once written it goes with the next frame, so a
// run's monthly autosaves do not pile up in memory.
TEST_F(SaveGameTest, AWrittenSaveLeavesNothingBehindAfterTheNextFrame)
{
    ASSERT_TRUE(Game.Started());
    FString Error;
    // One frame runs before the count is taken, so leftovers of startup are not in the baseline,
    // where they could hide a save object that stays.
    ASSERT_TRUE(Game.Loop.Tick(1.f / 60.f, Error)) << *Error;
    const int32 Before = GetNumLiveObjects();
    for (int32 Month = 0; Month < 3; ++Month)
    {
        ASSERT_TRUE(Game.Save("Autosave"));
        ASSERT_TRUE(Game.Loop.Tick(1.f / 60.f, Error)) << *Error;
    }
    EXPECT_LE(GetNumLiveObjects(), Before);
}

// A second record of one name would shift which record every later reference finds; names
// compare as the record keys do, without regard to letter case.
TEST_F(SaveGameTest, TwoObjectsOfOneNameFailTheSaveAndTheOldSlotStays)
{
    ASSERT_TRUE(Game.Started());
    USaveTestObject* First = Game.MakeObject("First");
    ASSERT_TRUE(Game.Save("Campaign"));
    const TArray<uint8> Before = Game.SlotBytes("Campaign");
    const TArray<FSaveHeaderData> ListBefore = Game.GameInstance()->SaveHeaderData;

    // The first pass repeats the name exactly, the second in capitals: a name such as Test_ID1 has
    // to clash with TEST_ID1 as well.
    for (const FString& Spelling : {First->GetName(), First->GetName().ToUpper()})
    {
        // Engine names are unique within one outer only: the twin lives under another.
        USaveTestObject* Twin = NewObject<USaveTestObject>(Game.Controller(), FName(*Spelling));
        First->Other = Twin;
        // The log and the analytics file are cleared in each pass; otherwise the message from the
        // first would satisfy the checks of the second.
        Log.Lines.Empty();
        std::filesystem::remove(FLocalAnalytics::GetEventsFilename().ToStdString());

        EXPECT_FALSE(Game.Save("Campaign")) << *Spelling;
        EXPECT_EQ(Game.SlotBytes("Campaign"), Before) << *Spelling;
        EXPECT_EQ(Game.GameInstance()->SaveHeaderData.Num(), ListBefore.Num());
        EXPECT_TRUE(Problems().Contains("Tried to save two objects with the same name")) << *Problems();
        EXPECT_TRUE(Game.Project.AnalyticsEvents().Contains("Tried to save two objects with the same name"))
            << *Game.Project.AnalyticsEvents();
        Twin->MarkPendingKill();
    }
}

TEST_F(SaveGameTest, AnObjectALoadWouldNotMakeAgainFailsTheSave)
{
    ASSERT_TRUE(Game.Started());
    ASSERT_TRUE(Game.Save("Campaign"));
    const TArray<uint8> Before = Game.SlotBytes("Campaign");

    // Held is an array of plain UObject, so it accepts an object without the restored base. The
    // save has to refuse it now, or the slot would hold a record that a load rejects.
    Game.Controller()->Held.Add(NewObject<USaveTestStranger>(Game.GameInstance()));
    EXPECT_FALSE(Game.Save("Campaign"));
    EXPECT_EQ(Game.SlotBytes("Campaign"), Before);
    EXPECT_TRUE(Problems().Contains("SaveTestStranger is not a class of saved objects")) << *Problems();
}

TEST(SaveGameWorld, AWorldWithoutItsMapOrEventManagerIsNotSaved)
{
    for (UClass* Missing : {AEENM_EventManager::StaticClass(), AMapManager::StaticClass()})
    {
        FSaveTestGame Game;
        ASSERT_TRUE(Game.Started());
        TArray<AActor*> Actors;
        UGameplayStatics::GetAllActorsOfClass(Game.World(), Missing, Actors);
        // The class search also finds subclasses, such as the test's own map manager. There must
        // be exactly one, or the world would still have another after the Destroy below.
        ASSERT_EQ(Actors.Num(), 1) << *Missing->GetName();
        Actors[0]->Destroy();
        EXPECT_FALSE(Game.Save("Campaign")) << *Missing->GetName();
        EXPECT_FALSE(FSaveGameSystem::DoesSaveGameExist("Campaign", 0)) << *Missing->GetName();
    }
}

namespace
{
// The file with one field's text changed and the checksum made to fit, as a deliberate edit would.
TArray<uint8> WithField(const TArray<uint8>& Bytes, const FString& Field, const FString& From, const FString& To)
{
    // The file is taken apart into named text fields, so an edit touches one field and Compose
    // builds a well-formed file around it. The loader then gets past the checksum and has to judge
    // the content.
    FSaveGameFileContents Contents;
    FString Error;
    EXPECT_TRUE(FSaveGameFile::Parse(Bytes.GetData(), Bytes.Num(), Contents, Error)) << *Error;
    bool bChanged = false;
    for (auto& [Name, Text] : Contents.Fields)
    {
        if (Name == Field && Text.Contains(From, ESearchCase::CaseSensitive))
        {
            Text = From.IsEmpty() ? To : Text.Replace(*From, *To, ESearchCase::CaseSensitive);
            bChanged = true;
        }
    }
    // An edit that matched nothing would leave a good save and the case would test nothing, so it
    // counts as a failure.
    EXPECT_TRUE(bChanged) << *Field << ": " << *From;
    return FSaveGameFile::Compose(Contents.ClassPath, Contents.Fields);
}

TArray<uint8> Cut(const TArray<uint8>& Bytes, int32 Keep)
{
    return TArray<uint8>(Bytes.GetData(), Keep);
}
} // namespace

// A save file is outside input: whatever it holds, a refusal names the slot and the fault and
// leaves the running campaign as it was.
TEST_F(SaveGameTest, TruncatedAndTamperedSavesAreRefusedAndTheRunningGameIsUnharmed)
{
    ASSERT_TRUE(Game.Started());
    USaveTestObject* First = Game.MakeObject("First", 1);
    // Different prefixes keep one name from being part of the other, as Test_ID1 is of Test_ID10,
    // so replacing one leaves the other alone. In Held order the objects get numbers 0 and 1.
    USaveTestObject* Second = Game.MakeObject("Second", 2, "Other");
    First->Other = Second;
    Second->Other = First;
    ASSERT_TRUE(Game.Save("Campaign"));
    const TArray<uint8> Good = Game.SlotBytes("Campaign");
    const FString FirstName = First->GetName();
    const FString SecondName = Second->GetName();
    const FString ObjectClass = USaveTestObject::StaticClass()->GetPathName();
    const FString Demo = UBasicSettings_GameInstance::GetRunningEditionIsDemo() ? "True" : "False";
    const FString OtherDemo = Demo == "True" ? "False" : "True";
    TArray<uint8> Flipped = Good;
    // Flips one bit near the end. The length stays the same, so the file does not look truncated
    // and the checksum has to catch the change.
    Flipped[Flipped.Num() - 10] ^= 0x01;

    struct FCase
    {
        const char* Label;
        TArray<uint8> Bytes;
        const char* Fault;
    };
    // Two objects are saved, so references 0 and 1 are valid, while 2 and -1 lie just outside.
    // 99999999999 does not fit in 32 bits and must not wrap round to a valid number. 2147483648 is
    // one more than the largest signed 32-bit number. Cases made by WithField have a fitting
    // checksum, so their faults must be found in the content. Fault is a part of the expected
    // error, not its whole text.
    const FCase Cases[] = {
        {"cut in the header", Cut(Good, 20), "truncated"},
        {"cut in the body", Cut(Good, Good.Num() / 2), "truncated"},
        {"cut at the end", Cut(Good, Good.Num() - 1), "truncated"},
        {"a byte changed", Flipped, "corrupted"},
        {"an unknown class", WithField(Good, "Objects", ObjectClass, "/Script/TessaronGameInstanceTests.NoSuchClass"),
         "does not exist"},
        {"a class off the list", WithField(Good, "Objects", ObjectClass, USaveTestStranger::StaticClass()->GetPathName()),
         "not a class of saved objects"},
        {"an actor class", WithField(Good, "Objects", ObjectClass, "/Script/Engine.Actor"), "actor, component or widget"},
        {"a name twice", WithField(Good, "Objects", SecondName, FirstName), "Objects"},
        {"a name twice in other letters", WithField(Good, "Objects", SecondName, FirstName.ToUpper()), "Objects"},
        {"a reference out of range", WithField(Good, "Objects", "!SaveObject:1", "!SaveObject:2"), "holds 2 objects"},
        {"a reference in other letters", WithField(Good, "Objects", "!SaveObject:1", "!saveobject:2"), "holds 2 objects"},
        {"a negative reference", WithField(Good, "PlayerController", "!SaveObject:0", "!SaveObject:-1"), "holds 2 objects"},
        {"a huge reference", WithField(Good, "Objects", "!SaveObject:0", "!SaveObject:99999999999"), "holds 2 objects"},
        {"an _ID number past 32 bits", WithField(Good, "Objects", FirstName, "Test_ID2147483648"), "out of range"},
        {"a map without a level", WithField(Good, "MapName", "SaveStart", "NoSuchMap"), "map does not open"},
        {"a map name that is a path", WithField(Good, "MapName", "SaveStart", "../../Config/DefaultEngine"), "map does not open"},
        {"no map", WithField(Good, "MapName", "\"SaveStart\"", "None"), "names no map"},
        {"the other edition", WithField(Good, "IsDemo", Demo, OtherDemo), "written by the"},
        {"restored objects", WithField(Good, "RestoredObjects", "()", "(\"" + Game.GameInstance()->GetPathName() + "\")"),
         "restored objects"},
    };
    UWorld* World = Game.World();
    for (const FCase& Case : Cases)
    {
        ASSERT_TRUE(FSaveGameSystem::SaveDataToSlot(Case.Bytes, "Tampered", 0)) << Case.Label;
        FString Error;
        EXPECT_FALSE(UTessaron_SaveGame::LoadGameWithReason(World, "Tampered", Error)) << Case.Label;
        EXPECT_TRUE(Error.Contains("\"Tampered\"")) << Case.Label << ": " << *Error;
        EXPECT_TRUE(Error.Contains(Case.Fault)) << Case.Label << ": " << *Error;
        // A refusal must come before the load leaves a trace: no save waiting to be restored, no
        // level waiting to open, and the same world as before.
        EXPECT_EQ(Game.GameInstance()->LoadGame, nullptr) << Case.Label;
        EXPECT_FALSE(GEngine->HasPendingLevel()) << Case.Label;
        EXPECT_EQ(Game.World(), World) << Case.Label;
        ASSERT_NE(Game.GameInstance()->DaySettingsCache, nullptr) << Case.Label;
    }
    EXPECT_EQ(Game.Controller()->Held, (TArray<UObject*>{First, Second}));
    // Saved state changed by a refused load would show here as a difference in bytes. The
    // comparison relies on the contents not depending on the slot's name or the time of writing.
    ASSERT_TRUE(Game.Save("Again"));
    EXPECT_EQ(Game.SlotBytes("Again"), Good) << "a save right after the refusals writes what the first did";

    FString Error;
    // The undamaged slot loads through the same call, so the refusals above come from the edits.
    // The level is still pending when the call returns.
    EXPECT_TRUE(UTessaron_SaveGame::LoadGameWithReason(World, "Campaign", Error)) << *Error;
    EXPECT_NE(Game.GameInstance()->LoadGame, nullptr);
    EXPECT_TRUE(GEngine->HasPendingLevel());
}

TEST_F(SaveGameTest, EveryOperationRefusesABadSlotName)
{
    ASSERT_TRUE(Game.Started());
    ASSERT_TRUE(Game.Save("Good"));
    const int32 Listed = Game.GameInstance()->SaveHeaderData.Num();
    for (const FString& Bad : {FString(""), FString("../Good"), FString("Sub/Good"), FString("C:Good"), FString("..")})
    {
        FString Error;
        EXPECT_FALSE(Game.Save(Bad)) << *Bad;
        EXPECT_FALSE(UTessaron_SaveGame::AutoSave(Game.World(), Bad)) << *Bad;
        EXPECT_FALSE(UTessaron_SaveGame::LoadGameWithReason(Game.World(), Bad, Error)) << *Bad;
        EXPECT_FALSE(UTessaron_SaveGame::DeleteSaveGame(Game.World(), Bad)) << *Bad;
        // Good exists, so it is the target name that must make this copy fail; the next call puts
        // the bad name on the source side.
        EXPECT_FALSE(UTessaron_SaveGame::DuplicateSaveGame(Game.World(), "Good", Bad)) << *Bad;
        EXPECT_FALSE(UTessaron_SaveGame::DuplicateSaveGame(Game.World(), Bad, "Copy")) << *Bad;
    }
    EXPECT_EQ(Game.GameInstance()->SaveHeaderData.Num(), Listed);
    EXPECT_FALSE(FSaveGameSystem::DoesSaveGameExist("Copy", 0));
    TArray<FString> Files;
    IFileManager::Get().FindFiles(Files, FPaths::ProjectSavedDir(), "");
    EXPECT_TRUE(Files.IsEmpty()) << "nothing was written beside the save folder";
}

// The reader opens a short map name under the maps folder; a level elsewhere keeps its whole
// package name, so its saves can be loaded at all.
TEST(SaveGameMapName, ALevelOutsideTheMapsFolderKeepsItsPackageName)
{
    for (const auto& [Package, Saved] : {std::pair{"/Game/Maps/Campaign", "Campaign"}, std::pair{"/Game/Scenarios/Siege", "/Game/Scenarios/Siege"}})
    {
        UWorld* World = UWorld::CreateWorld(nullptr, Package);
        EXPECT_EQ(UTessaron_SaveGame::GetSavedMapName(World), FName(Saved)) << Package;
        // The two conversions have to undo each other. Campaign is extended to
        // /Game/Maps/Campaign, while the Siege name is already whole and comes back unchanged;
        // shortened to Siege, it would be looked for under the maps folder.
        EXPECT_EQ(UEngine::MapNameToPackageName(UTessaron_SaveGame::GetSavedMapName(World).ToString()), FString(Package));
        World->MarkPendingKill();
    }
}
