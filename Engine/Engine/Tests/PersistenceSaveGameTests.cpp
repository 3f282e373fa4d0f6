/*
 * Checks that save-game objects survive being written to a slot and read back, and that damaged,
 * foreign or badly named slots are refused with a message that tells why. The fixture fills a
 * sample object, compares two objects field by field, and builds slot files by hand with a
 * matching header. Data goes from an object to a slot or memory buffer and back into a new or
 * reused object. Hand-made bytes enter through the raw data call, which stores them unjudged, so
 * the refusal comes at load time. Later tests cover the file system: letter case, a write cut
 * short, and directory entries that are not ordinary files.
 */
#include "GameplayStatics.h"
#include "PersistenceTestPaths.h"
#include "PersistenceTestTypes.h"
#include "SaveGameFile.h"
#include "SaveGameSystem.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
// Adds no state of its own: the helpers are static, and SavedDir, the root folder under which the
// tests look for written files, comes from the base fixture.
class PersistenceSaveGame : public PersistenceTest::FSavedDirTest
{
protected:
    // Gives the fields recognisable values so that one dropped on the way shows up as a
    // difference; Count is -42, for instance, against a default of 0. A new object is made on each
    // call, so a test may change its copy freely.
    static UPersistenceTestSave* MakeFilledSave()
    {
        UPersistenceTestSave* Save = NewObject<UPersistenceTestSave>();
        Save->IsDemo = true;
        Save->Count = -42;
        // 0.1 has no exact binary form, so the exact comparison in ExpectSameFields holds only if
        // the written text carries enough digits to give the same float back.
        Save->Ratio = 0.1f;
        // Leading spaces, quotes, an unbalanced bracket, a comma and a line break are characters
        // that a text form made of quoted values and bracketed lists could mistake for its own
        // syntax.
        Save->Note = "  a, b) \"quoted\" (c\nnext line :)";
        Save->MapName = "Campaign";
        Save->Rank = EPersistenceTestRank::Duke;
        Save->GameInstanceData.Gold = 250;
        Save->GameInstanceData.Inner = {"Inner, label", {3, 1, 2}};
        Save->GameInstanceData.Single.Add("Gold", "250");
        Save->GameInstanceData.Single.Add("Name", "House (\"North\")");
        // Insertion order differs from every sorted order: a reference "!SaveObject:1" means
        // the second record written, so the order must survive.
        for (const char* Name : {"House_ID12", "House_ID3", "Character_ID7"})
        {
            FPersistenceTestRecord Record;
            // Gold is the length of the name, so the three records hold 10, 9 and 13, and records
            // swapped between keys would not compare equal.
            Record.Gold = static_cast<int32>(FString(Name).Len());
            Record.Single.Add("Owner", FString("!SaveObject:") + Name);
            Record.Many.Add({Name, {1}});
            // An empty name with an empty list must still count as an entry and not vanish from
            // Many.
            Record.Many.Add({"", {}});
            Save->Objects.Add(Name, Record);
        }
        // Element 0 keeps its defaults, so an entry with nothing set has to hold its place in
        // front of the labelled one.
        Save->Locations.AddDefaulted(2);
        Save->Locations[1].Inner.Label = "Node_12";
        Save->Names = {"B", "A", "C"};
        Save->Tags.Add("war");
        Save->Tags.Add("peace");
        // Index 1 is skipped on purpose of the check: values must return to their own indexes and
        // not close up over the gap.
        Save->Fixed[0] = 1;
        Save->Fixed[2] = 3;
        // Differs from the default of 7, so a loaded object that shows 7 proves the value did not
        // travel through the file.
        Save->NotSaved = 99;
        return Save;
    }

    // Compares the saved fields and leaves out NotSaved, which is expected to differ. The
    // assertion on the number of Objects ends this helper alone; the calling test carries on after
    // it.
    static void ExpectSameFields(const UPersistenceTestSave* A, const UPersistenceTestSave* B)
    {
        EXPECT_EQ(A->IsDemo, B->IsDemo);
        EXPECT_EQ(A->Count, B->Count);
        EXPECT_EQ(A->Ratio, B->Ratio);
        // The case-sensitive comparison makes a changed letter count as a failure, and the text
        // read back is printed.
        EXPECT_TRUE(A->Note.Equals(B->Note, ESearchCase::CaseSensitive)) << *B->Note;
        EXPECT_EQ(A->MapName, B->MapName);
        EXPECT_EQ(A->Rank, B->Rank);
        EXPECT_EQ(A->GameInstanceData, B->GameInstanceData);
        ASSERT_EQ(A->Objects.Num(), B->Objects.Num());
        TArray<FName> KeysA, KeysB;
        A->Objects.GetKeys(KeysA);
        B->Objects.GetKeys(KeysB);
        EXPECT_EQ(KeysA, KeysB) << "map order kept";
        for (const FName& Key : KeysA)
        {
            EXPECT_EQ(A->Objects[Key], B->Objects[Key]) << *Key.ToString();
        }
        EXPECT_EQ(A->Locations, B->Locations);
        EXPECT_EQ(A->Names, B->Names);
        EXPECT_EQ(A->Tags.Num(), B->Tags.Num());
        // Tags are compared without regard to order: equal counts plus each tag of A being found
        // in B make the two sets the same.
        for (const FString& Tag : A->Tags)
        {
            EXPECT_TRUE(B->Tags.Contains(Tag));
        }
        for (int32 i = 0; i < 3; ++i)
        {
            EXPECT_EQ(A->Fixed[i], B->Fixed[i]);
        }
    }

    // Takes the length from the string and not from a terminator, so a zero byte inside the text
    // would be kept.
    static TArray<uint8> Bytes(const std::string& Text)
    {
        return TArray<uint8>(reinterpret_cast<const uint8*>(Text.data()), static_cast<int32>(Text.size()));
    }

    // Puts a correct header in front of a hand-written body: version 1, class path, body length in
    // bytes and the checksum as eight hex digits, ended by a line break. The body "{}\n" gives a
    // length of 3. Because length and checksum match, a load gets past those checks and reaches
    // the class and field checks under test. The checksum covers the body but not the header.
    static std::string WithHeader(const std::string& Body, const std::string& ClassPath)
    {
        const uint32 Crc = FSaveGameFile::Crc32(reinterpret_cast<const uint8*>(Body.data()), static_cast<int64>(Body.size()));
        return std::string(*FString::Printf("TessaronSaveGame 1 %s %zu %08x\n", ClassPath.c_str(), Body.size(), Crc)) + Body;
    }

    // The class path is worked out on the first call and then reused; the reference stays valid
    // because the string is static.
    static const std::string& TestSaveClass()
    {
        static const std::string Path = UPersistenceTestSave::StaticClass()->GetPathName().ToStdString();
        return Path;
    }
};
} // namespace

TEST_F(PersistenceSaveGame, RoundTripKeepsEveryFieldAndTheMapOrder)
{
    UPersistenceTestSave* Saved = MakeFilledSave();
    ASSERT_TRUE(FSaveGameSystem::SaveGameToSlot(Saved, "Campaign", 0));

    TArray<uint8> File;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(File, FString((SavedDir / "SaveGames" / "Campaign.sav").string())));
    const std::string Text(reinterpret_cast<const char*>(File.GetData()), static_cast<size_t>(File.Num()));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The space after the class path keeps a longer path with the same beginning from
    // passing.
    EXPECT_EQ(Text.rfind("TessaronSaveGame 1 " + TestSaveClass() + " ", 0), 0u) << Text.substr(0, 80);
    EXPECT_EQ(Text.find("NotSaved"), std::string::npos) << "transient fields are not written";

    FString Error;
    UPersistenceTestSave* Loaded = Cast<UPersistenceTestSave>(FSaveGameSystem::LoadGameFromSlot("Campaign", 0, &Error));
    ASSERT_NE(Loaded, nullptr) << *Error;
    // A different address shows that the fields were read into a new object and that the
    // comparison below is not of an object with itself.
    EXPECT_NE(Loaded, Saved);
    ExpectSameFields(Saved, Loaded);
    EXPECT_EQ(Loaded->NotSaved, 7);
}

// Compares the two outputs byte for byte, which also catches a value that reads back as equal but
// is written differently the second time, such as a reordered map.
TEST_F(PersistenceSaveGame, SaveLoadSaveGivesTheSameFile)
{
    TArray<uint8> First, Second;
    ASSERT_TRUE(FSaveGameSystem::SaveGameToMemory(MakeFilledSave(), First));
    USaveGame* Loaded = FSaveGameSystem::LoadGameFromMemory(First);
    ASSERT_NE(Loaded, nullptr);
    ASSERT_TRUE(FSaveGameSystem::SaveGameToMemory(Loaded, Second));
    EXPECT_EQ(First, Second);

    // A fresh object writes its defaults, and they read back as defaults.
    TArray<uint8> Empty;
    ASSERT_TRUE(FSaveGameSystem::SaveGameToMemory(NewObject<UPersistenceTestSave>(), Empty));
    UPersistenceTestSave* Defaults = Cast<UPersistenceTestSave>(FSaveGameSystem::LoadGameFromMemory(Empty));
    ASSERT_NE(Defaults, nullptr);
    EXPECT_TRUE(Defaults->Objects.IsEmpty());
    EXPECT_TRUE(Defaults->MapName.IsNone());
}

// Each case stores its bytes in the same slot, expects the load to return null with the matching
// message, and then reads the raw bytes again to see that the refusal did not alter or delete the
// file.
TEST_F(PersistenceSaveGame, FilesThatDoNotReadBackWholeAreRefused)
{
    TArray<uint8> Good;
    ASSERT_TRUE(FSaveGameSystem::SaveGameToMemory(MakeFilledSave(), Good));
    const std::string GoodText(reinterpret_cast<const char*>(Good.GetData()), static_cast<size_t>(Good.Num()));
    std::string Flipped = GoodText;
    // Flipping one bit leaves the size as it was, so the length check cannot notice the damage and
    // the checksum has to.
    Flipped[Flipped.size() / 2] ^= 0x01;
    std::string Newer = GoodText;
    // The first " 1 " in the text is the version in the header. The replacement has the same
    // length, and the body with its length and checksum stays untouched, so the version is the
    // sole reason to refuse.
    Newer.replace(Newer.find(" 1 "), 3, " 7 ");

    // Message is a part of the expected error, not the whole text. The truncated case keeps the
    // first two thirds of the file, so the body is shorter than its header states. The cases built
    // by WithHeader are intact as files and fail on their class or on one field's value.
    const struct
    {
        const char* Label;
        std::string Bytes;
        const char* Message;
    } Cases[] = {
        {"truncated", GoodText.substr(0, GoodText.size() * 2 / 3), "truncated"},
        {"corrupted", Flipped, "corrupted"},
        {"another format", "PK\x03\x04 not a save at all", "not a save file"},
        {"newer version", Newer, "newer version"},
        {"not a save-game class", WithHeader("{}\n", "/Script/Engine.InputSettings"), "not a save-game class"},
        {"unknown class", WithHeader("{}\n", "/Script/Nowhere.Gone"), "not a save-game class"},
        {"abstract base", WithHeader("{}\n", "/Script/Engine.SaveGame"), "not a save-game class"},
        {"field that does not read", WithHeader("{\"Count\": \"twelve\"}\n", TestSaveClass()), "field Count does not read back"},
        {"string without quotes", WithHeader("{\"Note\": \"two words\"}\n", TestSaveClass()), "field Note does not read back"},
        {"map that does not read", WithHeader("{\"Objects\": \"((\\\"A\\\",(Gold=1)\"}\n", TestSaveClass()), "field Objects"},
    };
    for (const auto& Case : Cases)
    {
        // The raw write succeeds even for bytes that are no save at all; judging the content is
        // left to the load.
        ASSERT_TRUE(FSaveGameSystem::SaveDataToSlot(Bytes(Case.Bytes), "Broken", 0)) << Case.Label;
        FString Error;
        EXPECT_EQ(FSaveGameSystem::LoadGameFromSlot("Broken", 0, &Error), nullptr) << Case.Label;
        EXPECT_TRUE(Error.Contains(Case.Message)) << Case.Label << ": " << *Error;
        TArray<uint8> After;
        ASSERT_TRUE(FSaveGameSystem::LoadDataFromSlot(After, "Broken", 0));
        EXPECT_EQ(After, Bytes(Case.Bytes)) << "a refused file is left as it is";
    }

    FString Error;
    EXPECT_EQ(FSaveGameSystem::LoadGameFromSlot("Missing", 0, &Error), nullptr);
    EXPECT_TRUE(Error.Contains("no such slot")) << *Error;
}

TEST_F(PersistenceSaveGame, FieldsTheClassNoLongerHasAreSkipped)
{
    // Values in the body are strings holding the field's text form, so a string field carries a
    // second pair of quotes: \"kept\" reads as kept. Vanished matches no field and is passed over,
    // and the 1 given for NotSaved is ignored, which leaves 7.
    const std::string Body = "{\"Count\": \"5\", \"Vanished\": \"x\", \"NotSaved\": \"1\", \"Note\": \"\\\"kept\\\"\"}\n";
    ASSERT_TRUE(FSaveGameSystem::SaveDataToSlot(Bytes(WithHeader(Body, TestSaveClass())), "Old", 0));
    UPersistenceTestSave* Loaded = Cast<UPersistenceTestSave>(FSaveGameSystem::LoadGameFromSlot("Old", 0));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->Count, 5);
    EXPECT_STREQ(*Loaded->Note, "kept");
    EXPECT_EQ(Loaded->NotSaved, 7) << "a transient field is never read";
}

// One object read from several slots: each slot's fields, the rest back at the defaults, and a
// slot of another class or that does not read leaves the caller told so.
TEST_F(PersistenceSaveGame, OneObjectReadsSlotAfterSlot)
{
    // The same Reader is used through the whole test, so anything left over from an earlier slot
    // would show in a later check.
    UPersistenceTestSave* Full = MakeFilledSave();
    ASSERT_TRUE(FSaveGameSystem::SaveGameToSlot(Full, "Full", 0));
    // A body with Count alone leaves the other fields to the defaults; Reader has just held the
    // full set from the slot before.
    ASSERT_TRUE(FSaveGameSystem::SaveDataToSlot(Bytes(WithHeader("{\"Count\": \"5\"}\n", TestSaveClass())), "Sparse", 0));
    ASSERT_TRUE(FSaveGameSystem::SaveGameToSlot(NewObject<UPersistenceTestOtherSave>(), "Other", 0));

    auto* Reader = NewObject<UPersistenceTestSave>();
    ASSERT_TRUE(FSaveGameSystem::LoadGameFromSlotInto(Reader, "Full"));
    ExpectSameFields(Full, Reader);

    ASSERT_TRUE(FSaveGameSystem::LoadGameFromSlotInto(Reader, "Sparse"));
    EXPECT_EQ(Reader->Count, 5);
    EXPECT_TRUE(Reader->Note.IsEmpty()) << "a field the slot leaves out is the default, not the last slot's";
    EXPECT_TRUE(Reader->Objects.IsEmpty());

    // The last argument limits the load to the named fields. Full holds -42 for Count, yet Count
    // ends at 0: fields outside the list are reset too, not kept from the Sparse load, which had
    // set 5.
    const TArray<FName> OnlyNote = {"Note"};
    ASSERT_TRUE(FSaveGameSystem::LoadGameFromSlotInto(Reader, "Full", nullptr, &OnlyNote));
    EXPECT_EQ(Reader->Note, Full->Note);
    EXPECT_EQ(Reader->Count, 0) << "fields not asked for are left at the defaults";

    // The first pair reads, the second does not: the map is not left half filled.
    ASSERT_TRUE(FSaveGameSystem::LoadGameFromSlotInto(Reader, "Full"));
    // A has the number 1 and B the unreadable x. Reader was filled from Full just before, so an
    // empty map afterwards shows that the field was reset, dropping both the old records and the
    // readable pair A.
    ASSERT_TRUE(FSaveGameSystem::SaveDataToSlot(
        Bytes(WithHeader("{\"Count\": \"5\", \"Objects\": \"((A,(Gold=1)),(B,(Gold=x)))\"}\n", TestSaveClass())), "HalfRead", 0));
    FString Error;
    EXPECT_FALSE(FSaveGameSystem::LoadGameFromSlotInto(Reader, "HalfRead", &Error));
    EXPECT_TRUE(Error.Contains("field Objects")) << *Error;
    EXPECT_TRUE(Reader->Objects.IsEmpty()) << "a field that does not read is its default";

    // The Other slot is a sound file of a different class, so the refusal comes from comparing its
    // class with that of Reader.
    EXPECT_FALSE(FSaveGameSystem::LoadGameFromSlotInto(Reader, "Other", &Error));
    EXPECT_TRUE(Error.Contains("not a PersistenceTestSave")) << *Error;
    EXPECT_FALSE(FSaveGameSystem::LoadGameFromSlotInto(Reader, "Missing", &Error));
    EXPECT_FALSE(FSaveGameSystem::LoadGameFromSlotInto(nullptr, "Full", &Error));
}

TEST_F(PersistenceSaveGame, SlotsAreFoundWithoutLetterCase)
{
    UPersistenceTestSave* Save = MakeFilledSave();
    ASSERT_TRUE(FSaveGameSystem::SaveGameToSlot(Save, "QuickSave", 0));
    EXPECT_TRUE(FSaveGameSystem::DoesSaveGameExist("QUICKSAVE", 0));
    UPersistenceTestSave* Loaded = Cast<UPersistenceTestSave>(FSaveGameSystem::LoadGameFromSlot("quicksave", 0));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->Count, Save->Count);

    Save->Count = 1;
    // Writing under another spelling must replace the existing file. One file remains, it keeps
    // the spelling of the first save, and its Count of 1 shows that the content is the new one.
    ASSERT_TRUE(FSaveGameSystem::SaveGameToSlot(Save, "quickSAVE", 0));
    TArray<FString> Files;
    IFileManager::Get().FindFiles(Files, FSaveGameSystem::GetSaveGameDir(), "");
    ASSERT_EQ(Files.Num(), 1);
    EXPECT_STREQ(*Files[0], "QuickSave.sav");
    EXPECT_EQ(Cast<UPersistenceTestSave>(FSaveGameSystem::LoadGameFromSlot("QuickSave", 0))->Count, 1);
}

TEST_F(PersistenceSaveGame, BadSlotNamesAndMissingObjectsWriteNothing)
{
    UPersistenceTestSave* Save = MakeFilledSave();
    // Covers a step to the parent folder, a subfolder, an absolute path, double dots, a colon, a
    // control character and the empty name. Saving and loading must both turn them down.
    for (const char* Name : {"../Escape", "Sub/Dir", "/abs", "a..b", "C:Save", "Tab\tName", ""})
    {
        FString Error;
        EXPECT_FALSE(FSaveGameSystem::SaveGameToSlot(Save, Name, 0, &Error)) << Name;
        EXPECT_FALSE(Error.IsEmpty()) << Name;
        EXPECT_EQ(FSaveGameSystem::LoadGameFromSlot(Name, 0, &Error), nullptr) << Name;
        EXPECT_TRUE(Error.Contains("not valid")) << Name;
    }
    FString Error;
    EXPECT_FALSE(FSaveGameSystem::SaveGameToSlot(nullptr, "Fine", 0, &Error));
    EXPECT_TRUE(Error.Contains("no save-game object"));
    TArray<FString> Files;
    // The search starts at SavedDir, one level above the SaveGames folder, so a file that
    // "../Escape" had placed outside the slot folder would be counted as well.
    IFileManager::Get().FindFilesRecursive(Files, FString(SavedDir.string()), "*", true, false);
    EXPECT_EQ(Files.Num(), 0);
}

TEST_F(PersistenceSaveGame, AnInterruptedSaveLeavesTheLastWholeSave)
{
    UPersistenceTestSave* Save = MakeFilledSave();
    ASSERT_TRUE(FSaveGameSystem::SaveGameToSlot(Save, "Autosave", 0));
    TArray<uint8> Before;
    ASSERT_TRUE(FSaveGameSystem::LoadDataFromSlot(Before, "Autosave", 0));

    // The 200 added names are over 30 characters each, so the new save needs thousands of bytes
    // more than the old one and must run into the limit set below.
    for (int32 i = 0; i < 200; ++i)
    {
        Save->Names.Add(FName(*FString::Printf("Filler_%d_with_a_long_enough_name", i)));
    }
    rlimit Old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with an error that the save code can report.
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Old;
    // Just the soft limit is lowered, because a process without special rights can raise that one
    // again up to the hard limit. The extra 16 bytes let writing begin and then stop part way.
    Small.rlim_cur = static_cast<rlim_t>(Before.Num()) + 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    const bool bWritten = FSaveGameSystem::SaveGameToSlot(Save, "Autosave", 0);
    // The limit and the handler are put back before the results are checked, so a failing check
    // cannot leave the rest of the test run under the small limit.
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);

    EXPECT_FALSE(bWritten);
    TArray<uint8> After;
    ASSERT_TRUE(FSaveGameSystem::LoadDataFromSlot(After, "Autosave", 0));
    EXPECT_EQ(After, Before);
    UPersistenceTestSave* Loaded = Cast<UPersistenceTestSave>(FSaveGameSystem::LoadGameFromSlot("Autosave", 0));
    ASSERT_NE(Loaded, nullptr);
    // The three names are B, A and C from MakeFilledSave; none of the 200 fillers reached the
    // slot.
    EXPECT_EQ(Loaded->Names.Num(), 3);
}

// Entries of the save folder that are not plain, bounded files: read at once, never waited on.
TEST_F(PersistenceSaveGame, SlotFilesThatAreNotBoundedRegularFilesAreRefusedAtOnce)
{
    const FString Dir = FSaveGameSystem::GetSaveGameDir();
    ASSERT_TRUE(IFileManager::Get().MakeDirectory(Dir + "X.sav"));
    // Opening a FIFO for reading normally blocks until a writer appears, so a load that opened it
    // like a plain file would hang the test.
    ASSERT_EQ(::mkfifo(*(Dir + "x2.sav"), 0644), 0) << "a FIFO nobody writes to";
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes("big"), Dir + "Huge.sav"));
    // One byte above the limit is the smallest size that must be refused. Growing the file this
    // way sets its length without writing the content.
    std::filesystem::resize_file(std::string(*(Dir + "Huge.sav")), static_cast<uintmax_t>(FSaveGameSystem::MaxSlotFileBytes) + 1);

    // The slots X2 and huge are spelled differently from x2.sav and Huge.sav, so the entries are
    // found without regard to letter case before being refused. A folder counts as no slot, while
    // the other two exist but are not read.
    const struct
    {
        const char* Slot;
        const char* Message;
    } Cases[] = {
        {"X", "there is no such slot"},
        {"X2", "the slot file is not read: it is not a regular file"},
        {"huge", "the slot file is not read: it is larger than 268435456 bytes"},
    };
    for (const auto& Case : Cases)
    {
        FString Error;
        EXPECT_EQ(FSaveGameSystem::LoadGameFromSlot(Case.Slot, 0, &Error), nullptr) << Case.Slot;
        EXPECT_EQ(Error, FString(Case.Message)) << Case.Slot;
        TArray<uint8> Data;
        EXPECT_FALSE(FSaveGameSystem::LoadDataFromSlot(Data, Case.Slot, 0)) << Case.Slot;
    }

    // Writing over the folder fails and leaves it, with nothing beside it.
    FString Error;
    EXPECT_FALSE(FSaveGameSystem::SaveGameToSlot(MakeFilledSave(), "X", 0, &Error));
    EXPECT_TRUE(IFileManager::Get().DirectoryExists(Dir + "X.sav"));
    TArray<FString> Entries;
    // The listing holds files and not folders, so X.sav is absent from it, and a leftover
    // temporary file from the failed save would appear as an extra entry.
    IFileManager::Get().FindFiles(Entries, Dir, "");
    EXPECT_EQ(Entries, TArray<FString>({"Huge.sav", "x2.sav"}));
}

// The game reaches the slot store through the gameplay statics: make, write, copy, read, delete.
TEST_F(PersistenceSaveGame, GameplayStaticsReachTheSlotStore)
{
    EXPECT_EQ(UGameplayStatics::CreateSaveGameObject(nullptr), nullptr);
    EXPECT_EQ(UGameplayStatics::CreateSaveGameObject(USaveGame::StaticClass()), nullptr) << "abstract";
    UPersistenceTestSave* Save =
        Cast<UPersistenceTestSave>(UGameplayStatics::CreateSaveGameObject(UPersistenceTestSave::StaticClass()));
    ASSERT_NE(Save, nullptr);
    EXPECT_EQ(Save->NotSaved, 7);
    Save->Count = 12;
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Save, "SaveGame", 0));
    EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(Save, "../SaveGame", 0));

    // This local array hides the fixture's Bytes helper for the rest of the test.
    TArray<uint8> Bytes;
    ASSERT_TRUE(UGameplayStatics::LoadDataFromSlot(Bytes, "SaveGame", 0));
    ASSERT_TRUE(UGameplayStatics::SaveDataToSlot(Bytes, "Copy", 0));
    UPersistenceTestSave* Copy = Cast<UPersistenceTestSave>(UGameplayStatics::LoadGameFromSlot("copy", 0));
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->Count, 12);

    // The second delete returns false because the first one already removed the slot, and both
    // ways of loading then fail.
    EXPECT_TRUE(UGameplayStatics::DeleteGameInSlot("SaveGame", 0));
    EXPECT_FALSE(UGameplayStatics::DeleteGameInSlot("SaveGame", 0));
    EXPECT_EQ(UGameplayStatics::LoadGameFromSlot("SaveGame", 0), nullptr);
    EXPECT_FALSE(UGameplayStatics::LoadDataFromSlot(Bytes, "SaveGame", 0));
}
