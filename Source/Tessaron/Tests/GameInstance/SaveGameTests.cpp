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
    FSaveTestGame Game;
    FLogLineCapture Log;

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

    EXPECT_FALSE(UTessaron_SaveGame::AutoSave(Game.World(), "../QuickSave"));
    EXPECT_EQ(Game.Controller()->AutoSaveNotices, 1);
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

    for (const FString& Spelling : {First->GetName(), First->GetName().ToUpper()})
    {
        // Engine names are unique within one outer only: the twin lives under another.
        USaveTestObject* Twin = NewObject<USaveTestObject>(Game.Controller(), FName(*Spelling));
        First->Other = Twin;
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

    Game.Controller()->Held.Add(NewObject<USaveTestStranger>(Game.GameInstance()));
    EXPECT_FALSE(Game.Save("Campaign"));
    EXPECT_EQ(Game.SlotBytes("Campaign"), Before);
    EXPECT_TRUE(Problems().Contains("SaveTestStranger is not a class of saved objects")) << *Problems();
}

TEST_F(SaveGameTest, AWorldWithoutItsEventManagerIsNotSaved)
{
    ASSERT_TRUE(Game.Started());
    AEENM_EventManager* Manager = AEENM_EventManager::FindEventManager(Game.World());
    ASSERT_NE(Manager, nullptr);
    Manager->Destroy();
    EXPECT_FALSE(Game.Save("Campaign"));
    EXPECT_FALSE(FSaveGameSystem::DoesSaveGameExist("Campaign", 0));
}
