/*
 * Tests the save-file format and the slot store that keeps such files on disk. The format tests
 * build bytes with Compose or by hand, pass them to Parse and check the fields or the error text,
 * with the JSON library as the reference for the body. The slot tests move raw bytes through
 * FSaveGameSystem and look at the directory itself, covering names, letter case and a write that
 * is cut off. A refused file must yield no fields, and a failed write must leave the old slot
 * readable.
 */
#include "PersistenceTestPaths.h"
#include "SaveGameFile.h"
#include "SaveGameSystem.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace
{
// Copies by length and not up to a terminator, so zero bytes are kept.
std::string ToStd(const TArray<uint8>& Bytes)
{
    return std::string(reinterpret_cast<const char*>(Bytes.GetData()), static_cast<size_t>(Bytes.Num()));
}

// A file with a hand-made body and a header that fits it (right size and checksum).
std::string WithHeader(const std::string& Body, const std::string& Version = "1", const std::string& ClassPath = "/Script/Test.SaveThing")
{
    const uint32 Crc = FSaveGameFile::Crc32(reinterpret_cast<const uint8*>(Body.data()), static_cast<int64>(Body.size()));
    // The header is a single line of five fields with one space between them: marker, version,
    // class path, body size in decimal and checksum as eight lower-case hex digits. A body of
    // "{}\n" gets size 3. Size and checksum cover the body alone, so a test can vary the version
    // or class path and leave them fitting.
    return std::string(*FString::Printf("TessaronSaveGame %s %s %zu %08x\n", Version.c_str(), ClassPath.c_str(), Body.size(), Crc)) + Body;
}

bool ParseText(const std::string& Text, FSaveGameFileContents& Out, FString& Error)
{
    return FSaveGameFile::Parse(reinterpret_cast<const uint8*>(Text.data()), static_cast<int64>(Text.size()), Out, Error);
}

// The values hold what is likely to be damaged on the way: nested quotes and brackets, line
// breaks, tabs, backslashes, non-ASCII text and an empty value. The names are not in alphabetical
// order, so a reader that sorted them would fail the order check.
const TArray<TPair<FString, FString>> SampleFields = {
    {"IsDemo", "False"},
    {"MapName", "Campaign"},
    {"Objects", "((\"House_ID3\",(Single=((\"Gold\",\"12\")))),(\"House_ID1\",()))"},
    {"Note", "line one\nline \"two\"\t\\ Ünïcödé"},
    {"Empty", ""},
};
} // namespace

TEST(PersistenceSaveFile, ComposeAndParseKeepEveryFieldInOrder)
{
    const TArray<uint8> Bytes = FSaveGameFile::Compose("/Script/Test.SaveThing", SampleFields);
    // Searching backwards from position 0 can match nowhere but at the very start, so this is a
    // prefix test.
    EXPECT_EQ(ToStd(Bytes).rfind("TessaronSaveGame 1 /Script/Test.SaveThing ", 0), 0u);

    FSaveGameFileContents Contents;
    FString Error;
    ASSERT_TRUE(FSaveGameFile::Parse(Bytes.GetData(), Bytes.Num(), Contents, Error)) << *Error;
    EXPECT_EQ(Contents.Version, 1);
    EXPECT_STREQ(*Contents.ClassPath, "/Script/Test.SaveThing");
    ASSERT_EQ(Contents.Fields.Num(), SampleFields.Num());
    for (int32 i = 0; i < SampleFields.Num(); ++i)
    {
        // The comparison asks for letter case explicitly, so a name or value that came back in
        // other capitals fails.
        EXPECT_TRUE(Contents.Fields[i].Key.Equals(SampleFields[i].Key, ESearchCase::CaseSensitive));
        EXPECT_TRUE(Contents.Fields[i].Value.Equals(SampleFields[i].Value, ESearchCase::CaseSensitive)) << *Contents.Fields[i].Key;
    }
    // Same fields, same bytes.
    EXPECT_EQ(FSaveGameFile::Compose(Contents.ClassPath, Contents.Fields), Bytes);
}

TEST(PersistenceSaveFile, Crc32MatchesTheReferenceValue)
{
    // The customary check input for CRC-32. Zero bytes give 0, and a null pointer is accepted with
    // that length.
    const char* Text = "123456789";
    EXPECT_EQ(FSaveGameFile::Crc32(reinterpret_cast<const uint8*>(Text), 9), 0xCBF43926u);
    EXPECT_EQ(FSaveGameFile::Crc32(nullptr, 0), 0u);
    // Against the bitwise definition, over every byte value and lengths around word sizes.
    std::string Bytes;
    // 131 is odd, so 256 steps in a row visit every byte value once: 7, 138, 13 and so on. 1031
    // bytes make four full rounds and 7 more.
    for (int32 i = 0; i < 1031; ++i)
    {
        Bytes += static_cast<char>((i * 131 + 7) & 0xFF);
    }
    // 7, 8 and 9 lie on both sides of an eight-byte word, while 255 and 1031 each leave 7 bytes
    // over, so an implementation that works in words also has its tail tested.
    for (size_t Length : {size_t(1), size_t(7), size_t(8), size_t(9), size_t(255), size_t(1031)})
    {
        // The plain form of the checksum, one bit at a time with the lowest first: shift right,
        // and XOR in the constant when the bit shifted out was 1. It starts from all ones and is
        // inverted at the end, in the comparison below.
        uint32 Expected = 0xFFFFFFFFu;
        for (size_t i = 0; i < Length; ++i)
        {
            Expected ^= static_cast<uint8>(Bytes[i]);
            for (int Bit = 0; Bit < 8; ++Bit)
            {
                Expected = (Expected & 1) ? 0xEDB88320u ^ (Expected >> 1) : Expected >> 1;
            }
        }
        EXPECT_EQ(FSaveGameFile::Crc32(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int64>(Length)), Expected ^ 0xFFFFFFFFu) << Length;
    }
}

// The body is JSON: every field reads back, and its bytes are those the JSON library writes,
// whatever a value holds (control characters, quotes, non-ASCII text, malformed UTF-8).
TEST(PersistenceSaveFile, FieldsAreWrittenAsTheJsonLibraryWritesThem)
{
    std::string EveryAscii;
    // Starts at 1 because the value is later passed on through c_str(), where a zero byte would
    // end it early.
    for (int32 C = 1; C < 128; ++C)
    {
        EveryAscii += static_cast<char>(C);
    }
    const std::string Values[] = {"", EveryAscii, "\"quoted\" \\ path\\", "Ch\xC3\xA2teau \"x\"\n", "bad \xFF\xFE byte", "\x7F"};
    for (const std::string& Value : Values)
    {
        const TArray<uint8> Bytes = FSaveGameFile::Compose("/Script/Test.SaveThing", {{"Field", FString(Value.c_str())}});
        const std::string Text = ToStd(Bytes);
        // The first line break ends the header, so everything after it is body, whatever line
        // breaks the body has itself.
        const std::string Body = Text.substr(Text.find('\n') + 1);
        // The layout around the value is written out by hand and the library supplies the quoted
        // text. The replace handler makes it substitute malformed UTF-8, where the default would
        // throw, and non-ASCII text is kept as it is and not escaped.
        const std::string Expected =
            "{\n\t\"Field\": " + nlohmann::json(Value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n}\n";
        EXPECT_EQ(Body, Expected) << Value;
    }
}

TEST(PersistenceSaveFile, RefusesFilesThatDoNotReadBackWhole)
{
    const std::string Good = ToStd(FSaveGameFile::Compose("/Script/Test.SaveThing", SampleFields));
    std::string FlippedBody = Good;
    // Flipping one bit keeps the length, so the size in the header still fits and the checksum has
    // to find the change.
    FlippedBody[FlippedBody.size() - 5] ^= 0x20;
    std::string NewerVersion = Good;
    // The first " 1 " is the version in the header. The body stays as it was, so its size and
    // checksum are still right and the version is the sole reason to refuse.
    NewerVersion.replace(NewerVersion.find(" 1 "), 3, " 2 ");

    // Message is a part of the expected error text, so a case passes when it is refused for its
    // own reason and not for some other one.
    struct FCase
    {
        const char* Label;
        std::string Bytes;
        const char* Message;
    };
    // Cases about the body's content use WithHeader, so size and checksum fit and the parser gets
    // as far as the JSON. Cases about the header's shape write it out with a made-up checksum, as
    // they are refused before the body counts. A cut inside the marker, "TessaronSav", is reported
    // as truncated and not as a foreign format. The huge version does not fit in 64 bits and must
    // be refused, not wrapped round.
    const FCase Cases[] = {
        {"empty", "", "empty"},
        {"another format", std::string("\x89PNG\r\n\x1a\n", 8) + "rest", "not a save file"},
        {"other text", "[/Script/Engine.Foo]\nKey=Value\n", "not a save file"},
        {"header cut short", "TessaronSav", "truncated inside its header"},
        {"header without end", Good.substr(0, Good.find('\n')), "truncated inside its header"},
        {"body cut short", Good.substr(0, Good.size() - 10), "truncated"},
        {"only the header", Good.substr(0, Good.find('\n') + 1), "truncated"},
        {"bytes appended", Good + "x", "bytes after the end"},
        {"body changed", FlippedBody, "checksum mismatch"},
        {"newer version", NewerVersion, "newer version"},
        {"version zero", WithHeader("{}\n", "0"), "bad version"},
        {"version not a number", WithHeader("{}\n", "1x"), "bad version"},
        {"huge version", WithHeader("{}\n", "99999999999999999999"), "bad version"},
        {"relative class path", WithHeader("{}\n", "1", "Script.Thing"), "bad class path"},
        {"extra header field", "TessaronSaveGame 1 /Script/A.B 3 00000000 x\n{}\n", "wrong number of fields"},
        {"missing header field", "TessaronSaveGame 1 /Script/A.B 3\n{}\n", "wrong number of fields"},
        {"double space", "TessaronSaveGame  1 /Script/A.B 3 00000000\n{}\n", "wrong number of fields"},
        {"negative size", "TessaronSaveGame 1 /Script/A.B -3 00000000\n{}\n", "bad body size"},
        {"upper-case checksum", "TessaronSaveGame 1 /Script/A.B 3 ABCDEF00\n{}\n", "bad body size or checksum"},
        {"body not JSON", WithHeader("{\"A\": \"1\",\n"), "not valid JSON"},
        {"body an array", WithHeader("[\"A\", \"1\"]\n"), "not text"},
        {"body a string", WithHeader("\"A\"\n"), "not an object of fields"},
        {"nested value", WithHeader("{\"A\": {\"B\": \"1\"}}\n"), "not text"},
        {"number value", WithHeader("{\"A\": 1}\n"), "not text"},
        {"null value", WithHeader("{\"A\": null}\n"), "not text"},
        {"duplicate field", WithHeader("{\"A\": \"1\", \"A\": \"2\"}\n"), "appears twice"},
        {"nameless field", WithHeader("{\"\": \"1\"}\n"), "no name"},
        {"two objects", WithHeader("{} {}\n"), "not valid JSON"},
        {"raw control character", WithHeader("{\"A\": \"a\x01b\"}\n"), "not valid JSON"},
        {"unknown escape", WithHeader("{\"A\": \"a\\qb\"}\n"), "not valid JSON"},
        {"missing colon", WithHeader("{\"A\" \"1\"}\n"), "not valid JSON"},
        {"trailing comma", WithHeader("{\"A\": \"1\",}\n"), "not valid JSON"},
    };
    for (const FCase& Case : Cases)
    {
        FSaveGameFileContents Contents;
        FString Error;
        EXPECT_FALSE(ParseText(Case.Bytes, Contents, Error)) << Case.Label;
        EXPECT_TRUE(Error.Contains(Case.Message)) << Case.Label << ": " << *Error;
        // Holds even where good fields came before the fault, as with the duplicate field, so a
        // caller cannot mistake a part for the whole.
        EXPECT_EQ(Contents.Fields.Num(), 0) << Case.Label;
    }
}

// Bodies laid out otherwise than the writer does read as the JSON library reads them.
TEST(PersistenceSaveFile, HandMadeBodiesReadAsJson)
{
    const std::string Bodies[] = {
        "{}",
        " \t\r\n{ \r\n} \n",
        "{\"A\":\"1\",\"B\":\"\"}",
        "{\n\t\"A\" :\t\"x\" ,\r\n \"B\": \"y\"\n}\n",
        "{\"Esc\": \"\\\" \\\\ \\/ \\b \\f \\n \\r \\t\"}",
        "{\"Code\": \"\\u0041\\u00e9\\u20ac\\ud83d\\ude00\"}",
        "{\"Raw\": \"Ch\xC3\xA2teau \x7F\", \"K\\u00e9y\": \"v\"}",
        "{\"Long\": \"" + std::string(5000, 'x') + "\\n" + std::string(70, '(') + "\"}",
    };
    for (const std::string& Body : Bodies)
    {
        FSaveGameFileContents Contents;
        FString Error;
        ASSERT_TRUE(ParseText(WithHeader(Body), Contents, Error)) << Body << ": " << *Error;
        // The ordered variant keeps the fields as the text has them. The plain json type sorts by
        // name, and comparing by index would then depend on the alphabet.
        const nlohmann::ordered_json Expected = nlohmann::ordered_json::parse(Body);
        ASSERT_EQ(Contents.Fields.Num(), static_cast<int32>(Expected.size())) << Body;
        int32 i = 0;
        for (const auto& [Key, Value] : Expected.items())
        {
            EXPECT_EQ(Contents.Fields[i].Key.ToStdString(), Key) << Body;
            EXPECT_EQ(Contents.Fields[i].Value.ToStdString(), Value.get<std::string>()) << Body;
            ++i;
        }
    }
}

TEST(PersistenceSaveFile, EveryPrefixOfAGoodFileIsRefused)
{
    const TArray<uint8> Good = FSaveGameFile::Compose("/Script/Test.SaveThing", SampleFields);
    // Runs from 0 to one byte short of the whole, so cuts fall inside the header, at its end and
    // at every byte of the body. Even the loss of the last line break has to be refused, and each
    // refusal has to give an error.
    for (int32 Length = 0; Length < Good.Num(); ++Length)
    {
        FSaveGameFileContents Contents;
        FString Error;
        EXPECT_FALSE(FSaveGameFile::Parse(Good.GetData(), Length, Contents, Error)) << Length;
        EXPECT_FALSE(Error.IsEmpty()) << Length;
    }
}

TEST(PersistenceSlotNames, PlainFileNamesOnly)
{
    // Spaces, single dots, dashes, also in front, and non-ASCII letters are all allowed.
    const char* Good[] = {"Test", "QuickSave", "Autosave", "My save 1", "save.v2", "Ünïcödé", "-dash_and.dot"};
    for (const char* Name : Good)
    {
        EXPECT_TRUE(FSaveGameSystem::IsValidSlotName(Name)) << Name;
    }

    const struct
    {
        // A std::string and not a plain pointer, because one of the names has a zero byte in its
        // middle and needs its length of 8 given.
        std::string Name;
        // A part of the expected reason. Two dots in a row are refused anywhere in a name, as in
        // "a..b", while a single dot is refused just when it is the whole name.
        const char* Reason;
    } Bad[] = {
        {"", "empty"},
        {"../Config/Game", "separator"},
        {"Saves/Test", "separator"},
        {"Saves\\Test", "separator"},
        {"/etc/passwd", "separator"},
        {"C:Test", "drive"},
        {"..", "\"..\""},
        {"a..b", "\"..\""},
        {".", "\".\""},
        {"Line\nBreak", "control"},
        {"Tab\tName", "control"},
        {std::string("Nul\0Name", 8), "control"},
        {"Del\x7f", "control"},
        {"\xff\xfe", "UTF-8"},
        {"\xc3", "UTF-8"},
        {"\xed\xa0\x80", "UTF-8"},
        {std::string(201, 'a'), "too long"},
    };
    for (const auto& Case : Bad)
    {
        FString Reason;
        EXPECT_FALSE(FSaveGameSystem::IsValidSlotName(FString(Case.Name), &Reason)) << Case.Name;
        EXPECT_TRUE(Reason.Contains(Case.Reason)) << Case.Name << ": " << *Reason;
    }
    // The limit itself: 200 letters pass, while the 201 in the table above are too long.
    EXPECT_TRUE(FSaveGameSystem::IsValidSlotName(FString(std::string(200, 'a'))));
}

// Fixture for the slot tests. Slot files are expected in the SaveGames folder below SavedDir, so
// tests can reach them through the slot system or go round it.
class PersistenceSlotStore : public PersistenceTest::FSavedDirTest
{
protected:
    static TArray<uint8> Bytes(const std::string& Text)
    {
        return TArray<uint8>(reinterpret_cast<const uint8*>(Text.data()), static_cast<int32>(Text.size()));
    }
    // Gives names without their directory, which the letter-case test compares directly. Counting
    // them shows whether an operation left a stray file.
    TArray<FString> SaveDirFiles() const
    {
        TArray<FString> Files;
        IFileManager::Get().FindFiles(Files, FSaveGameSystem::GetSaveGameDir(), "");
        return Files;
    }
};

TEST_F(PersistenceSlotStore, RawBytesRoundTripInOneFilePerSlot)
{
    // On a slot that was never written, the query, the load and the delete all return false.
    EXPECT_FALSE(FSaveGameSystem::DoesSaveGameExist("Test", 0));
    TArray<uint8> Read;
    EXPECT_FALSE(FSaveGameSystem::LoadDataFromSlot(Read, "Test", 0));
    EXPECT_FALSE(FSaveGameSystem::DeleteGameInSlot("Test", 0));

    // The length is given because the text has a zero byte after "any"; the store has to treat its
    // data as bytes and not as text.
    ASSERT_TRUE(FSaveGameSystem::SaveDataToSlot(Bytes(std::string("any\0bytes", 9)), "Test", 0));
    EXPECT_TRUE(FSaveGameSystem::DoesSaveGameExist("Test", 0));
    EXPECT_TRUE(IFileManager::Get().FileExists(FString((SavedDir / "SaveGames" / "Test.sav").string())));
    ASSERT_TRUE(FSaveGameSystem::LoadDataFromSlot(Read, "Test", 0));
    EXPECT_EQ(Read, Bytes(std::string("any\0bytes", 9)));

    EXPECT_TRUE(FSaveGameSystem::DeleteGameInSlot("Test", 0));
    EXPECT_FALSE(FSaveGameSystem::DoesSaveGameExist("Test", 0));
    EXPECT_EQ(SaveDirFiles().Num(), 0);
}

TEST_F(PersistenceSlotStore, SlotNamesMatchWithoutLetterCase)
{
    const FString Dir = FSaveGameSystem::GetSaveGameDir();
    // Written past the slot system to get an extension in capitals, which it does not produce for
    // a new slot. The name is appended directly, so the directory string has to end in a
    // separator.
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes("upper"), Dir + "Test.SAV"));

    EXPECT_TRUE(FSaveGameSystem::DoesSaveGameExist("test", 0));
    EXPECT_TRUE(FSaveGameSystem::DoesSaveGameExist("TEST", 0));
    // The path comes back with the spelling found on disk, not the one asked for.
    EXPECT_STREQ(*FSaveGameSystem::GetSlotFilePath("tEsT"), *(Dir + "Test.SAV"));
    TArray<uint8> Read;
    ASSERT_TRUE(FSaveGameSystem::LoadDataFromSlot(Read, "test", 0));
    EXPECT_EQ(Read, Bytes("upper"));

    // Writing keeps the existing file's name.
    ASSERT_TRUE(FSaveGameSystem::SaveDataToSlot(Bytes("rewritten"), "TEST", 0));
    ASSERT_EQ(SaveDirFiles().Num(), 1);
    EXPECT_STREQ(*SaveDirFiles()[0], "Test.SAV");

    // The exact spelling wins over a case-folded match.
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes("exact"), Dir + "test.sav"));
    ASSERT_TRUE(FSaveGameSystem::LoadDataFromSlot(Read, "test", 0));
    EXPECT_EQ(Read, Bytes("exact"));

    // Other extensions are other files.
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes("backup"), Dir + "Other.sav.bak"));
    EXPECT_FALSE(FSaveGameSystem::DoesSaveGameExist("Other", 0));

    // "TeSt" matches both remaining files and neither exactly. Each delete removes one of them, so
    // the slot still exists after the first call and is gone after the second.
    EXPECT_TRUE(FSaveGameSystem::DeleteGameInSlot("TeSt", 0));
    EXPECT_TRUE(FSaveGameSystem::DoesSaveGameExist("Test", 0));
    EXPECT_TRUE(FSaveGameSystem::DeleteGameInSlot("TeSt", 0));
    EXPECT_FALSE(FSaveGameSystem::DoesSaveGameExist("Test", 0));
}

TEST_F(PersistenceSlotStore, BadSlotNamesTouchNoFile)
{
    // Placed one level above the slot directory, just where "../Outside" would lead if the name
    // were joined to the path unchecked.
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes("outside"), FString((SavedDir / "Outside.sav").string())));
    const char* Names[] = {"../Outside", "..", "/tmp/Outside", "Sub/Outside", ""};
    for (const char* Name : Names)
    {
        TArray<uint8> Read;
        EXPECT_FALSE(FSaveGameSystem::SaveDataToSlot(Bytes("x"), Name, 0)) << Name;
        EXPECT_FALSE(FSaveGameSystem::LoadDataFromSlot(Read, Name, 0)) << Name;
        EXPECT_FALSE(FSaveGameSystem::DoesSaveGameExist(Name, 0)) << Name;
        EXPECT_FALSE(FSaveGameSystem::DeleteGameInSlot(Name, 0)) << Name;
        // An empty path is how GetSlotFilePath reports a refused name.
        EXPECT_TRUE(FSaveGameSystem::GetSlotFilePath(Name).IsEmpty()) << Name;
    }
    // Reading the file again shows that the refused calls neither overwrote nor deleted it.
    TArray<uint8> Outside;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Outside, FString((SavedDir / "Outside.sav").string())));
    EXPECT_EQ(Outside, Bytes("outside"));
    EXPECT_EQ(SaveDirFiles().Num(), 0);
}

TEST_F(PersistenceSlotStore, AnInterruptedWriteLeavesTheOldSlot)
{
    ASSERT_TRUE(FSaveGameSystem::SaveDataToSlot(Bytes("the old save"), "Slot", 0));

    // The file-size limit cuts the write off part-way, as a full disk or a crash would.
    rlimit Old{};
    // The limit applies to the whole process, so the old value is kept and put back right after
    // the write.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write call return an error, and that is what the slot system has to handle.
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Old;
    // Lowers the soft limit alone, because a process without privileges could not raise the hard
    // one again. The 65536 bytes written below are far more than the 4096 allowed, so the write
    // has to stop part-way.
    Small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    const bool bWritten = FSaveGameSystem::SaveDataToSlot(Bytes(std::string(64 * 1024, 'n')), "Slot", 0);
    // Limit and handler are restored before any check, so a failing check cannot leave the rest of
    // the test run under the small limit.
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);

    EXPECT_FALSE(bWritten);
    TArray<uint8> Read;
    // The old bytes have to read back complete, which rules out writing new data straight over the
    // existing slot file.
    ASSERT_TRUE(FSaveGameSystem::LoadDataFromSlot(Read, "Slot", 0));
    EXPECT_EQ(Read, Bytes("the old save"));
    ASSERT_EQ(SaveDirFiles().Num(), 1) << "no temporary file is left behind";
}
