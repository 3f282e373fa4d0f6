/*
 * Checks the list of saves that the game instance caches: how a scan of the save folder fills it,
 * and how saving, copying and deleting then update it. The helpers write slots straight into the
 * folder with fixed time stamps, so the cache does not know of them until GetSavesData scans. An
 * empty cache leads to a new scan, which is how the tests get their slots listed.
 */
#include "BasicSettings_GameInstance.h"
#include "GameInstance/SaveHeaderFile.h"
#include "SaveTestGame.h"

#include <sys/stat.h>

namespace
{
struct SaveListTest : testing::Test
{
    FSaveTestGame Game;

    // Times on one fixed day, so a test can put slots in an exact order and compare stamps for
    // equality.
    static FDateTime At(int32 Hour, int32 Minute = 0) { return FDateTime(2026, 3, 14, Hour, Minute); }

    // A campaign slot of the given edition, stamped with the time.
    static void WriteSlot(const FString& Slot, const FDateTime& Time, bool bQuick = false, FName Map = "SaveStart",
                          bool bDemo = UBasicSettings_GameInstance::GetRunningEditionIsDemo())
    {
        UTessaron_SaveGame* Save = NewObject<UTessaron_SaveGame>();
        Save->IsDemo = bDemo;
        Save->IsQuickSave = bQuick;
        Save->MapName = Map;
        ASSERT_TRUE(FSaveGameSystem::SaveGameToSlot(Save, Slot, 0));
        // The stamp is set after the write, because writing gives the file the current time. The
        // list is sorted by this stamp, so the order of WriteSlot calls does not matter.
        ASSERT_TRUE(IFileManager::Get().SetTimeStamp(FSaveGameSystem::GetSlotFilePath(Slot), Time));
    }
    static void WriteFile(const FString& Name, const FString& Text, const FDateTime& Time)
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, FSaveTestGame::SaveDir() + Name));
        ASSERT_TRUE(IFileManager::Get().SetTimeStamp(FSaveTestGame::SaveDir() + Name, Time));
    }
    static TArray<FString> Names(const TArray<FSaveHeaderData>& Saves)
    {
        TArray<FString> Result;
        for (const FSaveHeaderData& Entry : Saves)
        {
            Result.Add(Entry.SaveFile);
        }
        return Result;
    }
    TArray<FString> Listed() const { return Names(Game.GameInstance()->SaveHeaderData); }
};
} // namespace

TEST_F(SaveListTest, TheScanListsThisEditionsReadableSlotsNewestFirst)
{
    ASSERT_TRUE(Game.Started());
    WriteSlot("Morning", At(10));
    WriteSlot("Noon", At(11), true, "SaveOther");
    WriteSlot("Early", At(9));
    // TieB is written first, yet TieA must be listed first: at equal times the name decides, so
    // the result does not depend on the order in which the folder is read.
    WriteSlot("TieB", At(8));
    WriteSlot("TieA", At(8));
    WriteSlot("Upper", At(7));
    // Move takes the target first. Upper becomes Test.SAV, which still counts as a slot, named
    // Test. Test.sav.bak below does not, as .sav is not its last extension.
    ASSERT_TRUE(IFileManager::Get().Move(FSaveTestGame::SaveDir() + "Test.SAV", FSaveGameSystem::GetSlotFilePath("Upper")));
    // Backup, Other, Corrupt and Foreign are stamped 12, later than the good slots, so one that
    // slipped in would stand at the head of the list.
    WriteSlot("Backup", At(12));
    ASSERT_TRUE(IFileManager::Get().Move(FSaveTestGame::SaveDir() + "Test.sav.bak", FSaveGameSystem::GetSlotFilePath("Backup")));
    WriteSlot("Other", At(12), false, "SaveStart", !UBasicSettings_GameInstance::GetRunningEditionIsDemo());
    WriteFile("Corrupt.sav", "TessaronSaveGame 1 /Script/Tessaron.Tessaron_SaveGame 4 00000000\n{}\n", At(12));
    WriteFile("Foreign.sav", "not a save at all", At(12));
    ASSERT_TRUE(IFileManager::Get().MakeDirectory(FSaveTestGame::SaveDir() + "X.sav"));
    ASSERT_EQ(::mkfifo(*(FSaveTestGame::SaveDir() + "Fifo.sav"), 0600), 0) << "a FIFO would hang a plain read";

    TArray<FSaveHeaderData> Saves;
    ASSERT_TRUE(USaveHeaderFile::GetSavesData(Game.GameInstance(), Saves));
    EXPECT_EQ(Names(Saves), (TArray<FString>{"Noon", "Morning", "Early", "TieA", "TieB", "Test"}));
    EXPECT_EQ(Saves[0].PlatformTime, At(11));
    EXPECT_TRUE(Saves[0].IsQuickSave);
    EXPECT_EQ(Saves[0].MapName, FName("SaveOther"));
    EXPECT_FALSE(Saves[1].IsQuickSave);
    EXPECT_EQ(Saves[1].MapName, FName("SaveStart"));
    EXPECT_EQ(Listed(), Names(Saves)) << "the scan fills the cache";
}

TEST_F(SaveListTest, AnEmptyFolderListsNothingAndAnEmptiedCacheIsScannedAgain)
{
    ASSERT_TRUE(Game.Started());
    TArray<FSaveHeaderData> Saves;
    // False here means that there was nothing to list; the folder itself is in order.
    EXPECT_FALSE(USaveHeaderFile::GetSavesData(Game.GameInstance(), Saves));
    EXPECT_TRUE(Saves.IsEmpty());

    WriteSlot("Later", At(10));
    EXPECT_TRUE(USaveHeaderFile::GetSavesData(Game.GameInstance(), Saves)) << "an empty cache is scanned again";
    EXPECT_EQ(Names(Saves), (TArray<FString>{"Later"}));
}

TEST_F(SaveListTest, ScansAndHeaderUpdatesShareTheGameInstancesOneReader)
{
    // A second scan, as after a save into an empty list, makes no object: the names a campaign
    // gives its objects afterwards do not depend on the saves that were on disc at its start.
    ASSERT_TRUE(Game.Started());
    TArray<FSaveHeaderData> Saves;
    USaveHeaderFile::GetSavesData(Game.GameInstance(), Saves);
    UTessaron_SaveGame* Reader = Game.GameInstance()->SaveHeaderReader;
    ASSERT_NE(Reader, nullptr);
    WriteSlot("Later", At(10));
    EXPECT_TRUE(USaveHeaderFile::GetSavesData(Game.GameInstance(), Saves));
    ASSERT_TRUE(UTessaron_SaveGame::DuplicateSaveGame(Game.World(), "Later", "Copy"));
    EXPECT_EQ(Listed(), (TArray<FString>{"Copy", "Later"}));
    // The pointer taken after the first scan must still be the reader after a second scan and a
    // copy, and IsValid shows that it was not destroyed in between.
    EXPECT_EQ(Game.GameInstance()->SaveHeaderReader, Reader);
    EXPECT_TRUE(IsValid(Reader));
}

TEST_F(SaveListTest, SavingCopyingAndDeletingKeepTheListInStep)
{
    ASSERT_TRUE(Game.Started());
    WriteSlot("Old", At(9));
    WriteSlot("Newer", At(10));
    TArray<FSaveHeaderData> Saves;
    ASSERT_TRUE(USaveHeaderFile::GetSavesData(Game.GameInstance(), Saves));
    ASSERT_EQ(Listed(), (TArray<FString>{"Newer", "Old"}));

    // Saved over, the slot is listed once, at the front, with its new time stamp.
    ASSERT_TRUE(Game.Save("Old"));
    EXPECT_EQ(Listed(), (TArray<FString>{"Old", "Newer"}));
    EXPECT_GT(Game.GameInstance()->SaveHeaderData[0].PlatformTime, At(10));

    // A copy goes to the front with the time stamp of the slot it copies, older or not.
    ASSERT_TRUE(UTessaron_SaveGame::DuplicateSaveGame(Game.World(), "Newer", "Copy"));
    EXPECT_EQ(Listed(), (TArray<FString>{"Copy", "Old", "Newer"}));
    EXPECT_EQ(Game.GameInstance()->SaveHeaderData[0].PlatformTime, At(10));
    EXPECT_EQ(Game.SlotBytes("Copy"), Game.SlotBytes("Newer"));
    // With no source to copy, the call has to fail without creating the target, or the folder
    // would hold a slot with no campaign in it.
    EXPECT_FALSE(UTessaron_SaveGame::DuplicateSaveGame(Game.World(), "Missing", "Copy2"));
    EXPECT_FALSE(FSaveGameSystem::DoesSaveGameExist("Copy2", 0));

    // A deletion drops the first entry of that name, letter case ignored, and no other.
    Game.GameInstance()->SaveHeaderData.Add(Game.GameInstance()->SaveHeaderData[0]);
    // With the doubled entry the list is Copy, Old, Newer, Copy. Deleting COPY drops the one at
    // the front; the one at the end stays, although the file is gone.
    ASSERT_TRUE(UTessaron_SaveGame::DeleteSaveGame(Game.World(), "COPY"));
    EXPECT_EQ(Listed(), (TArray<FString>{"Old", "Newer", "Copy"}));
    EXPECT_FALSE(FSaveGameSystem::DoesSaveGameExist("Copy", 0));
    EXPECT_FALSE(UTessaron_SaveGame::DeleteSaveGame(Game.World(), "Copy")) << "a slot that is gone";
    EXPECT_EQ(Listed(), (TArray<FString>{"Old", "Newer", "Copy"}));

    // Empties the cache but leaves the files. The next call scans and finds Old and Newer, and the
    // leftover Copy entry disappears because no file stands behind it.
    USaveHeaderFile::DeleteSavesData(Game.GameInstance());
    EXPECT_TRUE(Listed().IsEmpty());
    ASSERT_TRUE(USaveHeaderFile::GetSavesData(Game.GameInstance(), Saves));
    EXPECT_EQ(Names(Saves), (TArray<FString>{"Old", "Newer"})) << "after emptying, the folder is scanned again";
}

TEST(SaveHeaderFile, TheTimeZoneIsUnknown)
{
    EXPECT_TRUE(USaveHeaderFile::GetTimeZoneID().IsEmpty());
}
