/*
 * Checks the text rules for paths, then reads, writes, lists and deletes real files through
 * FFileHelper and IFileManager. Each test that touches files starts from its own scratch
 * directory, so one does not see what another left. Saved files are read back either as raw bytes,
 * to check the encoding on disk, or as text, to check the decoding. The project directory
 * overrides are process-wide and have to be undone by the test that sets them.
 */
#include "CoreTestDirs.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace
{
// The parentheses of the call keep the commas of a byte list from splitting the arguments of a
// test macro.
TArray<uint8> Bytes(std::initializer_list<uint8> List)
{
    return TArray<uint8>(List);
}

// A failed load is reported as a test failure but does not end the test, so the caller still
// compares the returned text.
FString ReadText(const FString& Path)
{
    FString Text;
    EXPECT_TRUE(FFileHelper::LoadFileToString(Text, Path));
    return Text;
}
} // namespace

TEST(Paths, FilenameParts)
{
    EXPECT_EQ(FPaths::GetCleanFilename("Dir/Sub/Name.tar.gz"), FString("Name.tar.gz"));
    // Only the last extension is taken off, so "Name.tar.gz" keeps its ".tar".
    EXPECT_EQ(FPaths::GetBaseFilename("Dir/Sub/Name.tar.gz"), FString("Name.tar"));
    EXPECT_EQ(FPaths::GetBaseFilename("Dir/Sub/Name.sav", false), FString("Dir/Sub/Name"));
    EXPECT_EQ(FPaths::GetExtension("Dir/Name.sav"), FString("sav"));
    EXPECT_EQ(FPaths::GetExtension("Dir/Name.sav", true), FString(".sav"));
    // A dot in a directory name does not start an extension.
    EXPECT_EQ(FPaths::GetExtension("Dir.d/Name"), FString(""));
    EXPECT_EQ(FPaths::GetPath("Dir/Sub/Name.sav"), FString("Dir/Sub"));
    EXPECT_EQ(FPaths::GetPath("Name.sav"), FString(""));
    EXPECT_EQ(FPaths::GetPathLeaf("Dir/Sub/"), FString("Sub"));
    EXPECT_EQ(FPaths::ChangeExtension("Dir.d/Name.ini", "bak"), FString("Dir.d/Name.bak"));
    // ChangeExtension leaves a name without an extension alone, while SetExtension below adds one,
    // with or without a leading dot in the argument.
    EXPECT_EQ(FPaths::ChangeExtension("Dir.d/Name", "bak"), FString("Dir.d/Name"));
    EXPECT_EQ(FPaths::SetExtension("Dir.d/Name", ".bak"), FString("Dir.d/Name.bak"));
    // The doubled slash is merged, and a part that starts with a slash does not restart the path
    // at the root.
    EXPECT_EQ(FPaths::Combine("a/", "/b", "", "c"), FString("a/b/c"));
    EXPECT_EQ(FPaths::Combine(FString("a"), "b.txt"), FString("a/b.txt"));
}

TEST(Paths, Normalisation)
{
    struct FCase
    {
        const char* In;
        bool bOk;
        const char* Out;
    };
    // Each ".." cancels the part before it. In "a/../../b" the first one uses up "a" and the
    // second has nothing left, so the call fails and the path keeps its old text. Backslashes
    // become slashes, and a slash at the end stays.
    const FCase Cases[] = {
        {"a/b/../c", true, "a/c"},
        {"a/./b/", true, "a/b/"},
        {"/a/b/../../c", true, "/c"},
        {"a\\b\\..\\c", true, "a/c"},
        {"a//b", true, "a/b"},
        {"../a", false, "../a"},
        {"a/../../b", false, "a/../../b"},
    };
    for (const FCase& Case : Cases)
    {
        FString Path = Case.In;
        EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Case.bOk) << Case.In;
        EXPECT_EQ(Path, FString(Case.Out)) << Case.In;
    }
    FString Dir = "a\\b\\";
    FPaths::NormalizeDirectoryName(Dir);
    EXPECT_EQ(Dir, FString("a/b"));
    EXPECT_TRUE(FPaths::IsRelative("a/b"));
    EXPECT_FALSE(FPaths::IsRelative("/a/b"));
    EXPECT_EQ(FPaths::ConvertRelativePathToFull("/base/dir", "../x/y"), FString("/base/x/y"));

    FString Relative = "/root/a/b/file.txt";
    // Seen from the directory c, one step up reaches /root/a, and b/file.txt follows from there.
    ASSERT_TRUE(FPaths::MakePathRelativeTo(Relative, "/root/a/c/"));
    EXPECT_EQ(Relative, FString("../b/file.txt"));
}

TEST(Paths, UnderDirectoryRejectsEscapes)
{
    EXPECT_TRUE(FPaths::IsUnderDirectory("/save/Slot1.sav", "/save"));
    // A directory counts as being under itself.
    EXPECT_TRUE(FPaths::IsUnderDirectory("/save/", "/save/"));
    // The ".." is resolved before the comparison, which turns this into /etc/passwd. Comparing the
    // plain text would accept it because of its first characters.
    EXPECT_FALSE(FPaths::IsUnderDirectory("/save/../etc/passwd", "/save"));
    // The match must end at a separator, otherwise "/saved" would pass as part of "/save".
    EXPECT_FALSE(FPaths::IsUnderDirectory("/saved/x", "/save"));
}

TEST(Paths, ProjectDirectoriesFollowOverrides)
{
    const FString Dir = MakeCoreTestDir("PathsOverrides");
    // The content, config and saved directories are derived from this one until they are
    // overridden themselves.
    FPaths::SetProjectDir(Dir);
    EXPECT_EQ(FPaths::ProjectContentDir(), Dir + "/Content/");
    EXPECT_EQ(FPaths::ProjectConfigDir(), Dir + "/Content/Config/");
    EXPECT_EQ(FPaths::GeneratedConfigDir(), Dir + "/Saved/Config/");
    // A value may follow its option after a space or after "=". Both directories now win over the
    // project directory, and they get the closing slash that the arguments lack.
    FPaths::InitFromCommandLine("--content /elsewhere/Content --saved=/tmp/saved-here");
    EXPECT_EQ(FPaths::ProjectContentDir(), FString("/elsewhere/Content/"));
    EXPECT_EQ(FPaths::ProjectSavedDir(), FString("/tmp/saved-here/"));
    // These calls undo the overrides, so that later tests in the same process do not resolve paths
    // against them.
    FPaths::SetProjectContentDir("");
    FPaths::SetProjectSavedDir("");
    FPaths::SetProjectDir("");
    EXPECT_TRUE(FPaths::ProjectDir().EndsWith("/"));
}

TEST(FileHelper, DetectsByteOrderMarks)
{
    const FString Dir = MakeCoreTestDir("Bom");
    // A mark at the start selects the encoding and does not become part of the text; without one
    // the bytes are taken as UTF-8. Half of a surrogate pair, or a single byte left over at the
    // end, turns into the replacement character and does not make the load fail.
    struct FCase
    {
        const char* Name;
        TArray<uint8> Data;
        const char* Expected;
    };
    // "Añ€" in each encoding; the euro sign needs three UTF-8 bytes, and U+1F600 a surrogate pair.
    const FCase Cases[] = {
        {"plain", Bytes({'A', 0xC3, 0xB1, 0xE2, 0x82, 0xAC}), "A\xC3\xB1\xE2\x82\xAC"},
        {"utf8bom", Bytes({0xEF, 0xBB, 0xBF, 'A', 0xC3, 0xB1}), "A\xC3\xB1"},
        {"utf16le", Bytes({0xFF, 0xFE, 'A', 0, 0xF1, 0, 0xAC, 0x20}), "A\xC3\xB1\xE2\x82\xAC"},
        {"utf16be", Bytes({0xFE, 0xFF, 0, 'A', 0, 0xF1, 0x20, 0xAC}), "A\xC3\xB1\xE2\x82\xAC"},
        {"surrogates", Bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80"},
        {"lonesurrogate", Bytes({0xFF, 0xFE, 0x3D, 0xD8, 'A', 0}), "\xEF\xBF\xBD" "A"},
        {"oddlength", Bytes({0xFF, 0xFE, 'A', 0, 'B'}), "A\xEF\xBF\xBD"},
        {"empty", Bytes({}), ""},
    };
    for (const FCase& Case : Cases)
    {
        const FString Path = Dir + "/" + Case.Name + ".txt";
        ASSERT_TRUE(FFileHelper::SaveArrayToFile(Case.Data, Path));
        // Compared as std::string, because FString equality ignores case and would let a wrong
        // letter case pass.
        EXPECT_EQ(ReadText(Path).ToStdString(), std::string(Case.Expected)) << Case.Name;
    }
    FString Missing;
    EXPECT_FALSE(FFileHelper::LoadFileToString(Missing, Dir + "/missing.txt"));
}

TEST(FileHelper, SavesAsciiPlainAndOtherTextAsUtf16)
{
    const FString Dir = MakeCoreTestDir("SaveString");
    TArray<uint8> Read;
    ASSERT_TRUE(FFileHelper::SaveStringToFile("plain text", Dir + "/ascii.txt"));
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Read, Dir + "/ascii.txt"));
    EXPECT_EQ(Read, Bytes({'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}));

    // One character outside ASCII switches the whole file to little-endian UTF-16 behind a byte
    // order mark. The mark is what lets the load below recover the text.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("A\xC3\xB1", Dir + "/wide.txt"));
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Read, Dir + "/wide.txt"));
    EXPECT_EQ(Read, Bytes({0xFF, 0xFE, 'A', 0, 0xF1, 0}));
    EXPECT_EQ(ReadText(Dir + "/wide.txt"), FString("A\xC3\xB1"));

    // The option keeps the text in UTF-8 and leaves out the mark, so three bytes reach the disk.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("A\xC3\xB1", Dir + "/utf8.txt", FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Read, Dir + "/utf8.txt"));
    EXPECT_EQ(Read, Bytes({'A', 0xC3, 0xB1}));

    TArray<FString> Lines;
    // Both kinds of line end are accepted, and no carriage return stays in the lines.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("one\r\ntwo\nthree", Dir + "/lines.txt"));
    ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, Dir + "/lines.txt"));
    EXPECT_EQ(Lines, TArray<FString>({"one", "two", "three"}));
}

TEST(FileHelper, AtomicWriteReplacesWholeAndLeavesNoTemporary)
{
    const FString Dir = MakeCoreTestDir("Atomic");
    // Neither of the two folders exists yet, so the save has to create them.
    const FString Target = Dir + "/deep/er/slot.sav";
    ASSERT_TRUE(FFileHelper::SaveStringToFile("old contents", Target, FFileHelper::EEncodingOptions::AutoDetect, EFileWrite::Atomic));
    // The new text is shorter than the old, so a write over the old contents would leave a tail
    // behind.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("new", Target, FFileHelper::EEncodingOptions::AutoDetect, EFileWrite::Atomic));
    EXPECT_EQ(ReadText(Target), FString("new"));
    TArray<FString> Names;
    // A temporary file left beside the target would show up in this listing.
    IFileManager::Get().FindFiles(Names, Dir + "/deep/er", "");
    EXPECT_EQ(Names, TArray<FString>({"slot.sav"}));
    // A target whose directory cannot be made fails cleanly.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("x", Dir + "/blocker"));
    // "blocker" is a regular file and can't act as a folder, so the save must return false.
    EXPECT_FALSE(FFileHelper::SaveStringToFile("x", Dir + "/blocker/slot.sav", FFileHelper::EEncodingOptions::AutoDetect, EFileWrite::Atomic));
}

TEST(FileHelper, FolderFlushesAfterAtomicWritesEndEvenForAFolderRemovedMeanwhile)
{
    const FString Dir = MakeCoreTestDir("FolderFlush");
    for (int32 Index = 0; Index < 20; ++Index)
    {
        const FString Target = FString::Printf("%s/%d/slot.sav", *Dir, Index % 3);
        ASSERT_TRUE(FFileHelper::SaveStringToFile(FString::Printf("save %d", Index), Target,
                                                  FFileHelper::EEncodingOptions::AutoDetect, EFileWrite::Atomic));
    }
    ASSERT_TRUE(FFileHelper::SaveStringToFile("gone", Dir + "/gone/slot.sav", FFileHelper::EEncodingOptions::AutoDetect,
                                              EFileWrite::Atomic));
    // The folder disappears while its flush may still be pending, and the wait below has to end
    // all the same.
    ASSERT_TRUE(IFileManager::Get().DeleteDirectory(Dir + "/gone", false, true));
    FFileHelper::WaitForFolderFlushes();
    // The saves go round the three folders by Index % 3 up to 19, so the last one is 18 in folder
    // 0, 19 in folder 1 and 17 in folder 2.
    EXPECT_EQ(ReadText(Dir + "/0/slot.sav"), FString("save 18"));
    EXPECT_EQ(ReadText(Dir + "/1/slot.sav"), FString("save 19"));
    EXPECT_EQ(ReadText(Dir + "/2/slot.sav"), FString("save 17"));
    // A wait with nothing pending returns at once.
    FFileHelper::WaitForFolderFlushes();
}

TEST(FileHelper, WholeFileReadsTakeOnlyRegularFilesWithinTheirBound)
{
    const FString Dir = MakeCoreTestDir("Bounded");
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes({1, 2, 3, 4}), Dir + "/four.bin"));
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes({}), Dir + "/empty.bin"));
    // Nobody writes to the FIFO: a blocking open or read would hang the test.
    ASSERT_EQ(::mkfifo(*(Dir + "/pipe.sav"), 0644), 0);
    ASSERT_TRUE(IFileManager::Get().MakeDirectory(Dir + "/folder.sav"));
    struct FCase
    {
        FString Path;
        // The bound is inclusive: a file of four bytes passes with 4 and is refused with 3, and a
        // bound of 0 still admits an empty file.
        int64 MaxBytes;
        const char* Refusal; // null: read whole
    };
    // The kind of file matters as well as its size: /dev/zero delivers bytes without end, and the
    // FIFO has no writer that would ever finish.
    const FCase Cases[] = {
        {Dir + "/four.bin", 4, nullptr},
        {Dir + "/empty.bin", 0, nullptr},
        {Dir + "/four.bin", 3, "it is larger than 3 bytes"},
        {Dir + "/pipe.sav", 100, "it is not a regular file"},
        {Dir + "/folder.sav", 100, "it is not a regular file"},
        {"/dev/zero", 100, "it is not a regular file"},
        {Dir + "/missing.bin", 100, "it cannot be opened (No such file or directory)"},
    };
    for (const FCase& Case : Cases)
    {
        // Filled with a marker beforehand, so that a refusal that clears or partly fills the array
        // is noticed.
        TArray<uint8> Read = Bytes({9});
        FString Error;
        const bool bRead = FFileHelper::LoadRegularFileToArray(Read, Case.Path, Case.MaxBytes, &Error);
        EXPECT_EQ(bRead, Case.Refusal == nullptr) << *Case.Path;
        EXPECT_EQ(Error, FString(Case.Refusal ? Case.Refusal : "")) << *Case.Path;
        if (!bRead)
        {
            EXPECT_EQ(Read, Bytes({9})) << "a refusal leaves the array as it was: " << *Case.Path;
        }
    }
    TArray<uint8> Read;
    ASSERT_TRUE(FFileHelper::LoadRegularFileToArray(Read, Dir + "/four.bin", 4));
    EXPECT_EQ(Read, Bytes({1, 2, 3, 4}));
    FString Text;
    EXPECT_FALSE(FFileHelper::LoadFileToString(Text, Dir + "/pipe.sav")) << "the plain reads refuse a FIFO too";
    // This call passes no bound, so without the check on the kind of file the read would not
    // finish.
    EXPECT_FALSE(FFileHelper::LoadFileToArray(Read, "/dev/zero"));
}

TEST(FileManager, ListsCopiesMovesAndDeletes)
{
    IFileManager& FM = IFileManager::Get();
    const FString Dir = MakeCoreTestDir("Manager");
    for (const char* Name : {"b.json", "a.json", "c.ini", "sub/d.json", "sub/deeper/e.json"})
    {
        // Each file holds its own name as text. That shows later which file a copy came from, and
        // gives "a.json" its size of 6.
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Name, Dir + "/" + Name));
    }
    TArray<FString> Found;
    FM.FindFiles(Found, Dir, "json");
    // The names come back sorted, without their folder, and files in subfolders are left out.
    EXPECT_EQ(Found, TArray<FString>({"a.json", "b.json"}));
    // The extension may have a leading dot and any letter case. The call replaces what Found held
    // before, so the JSON names are gone.
    FM.FindFiles(Found, Dir, ".INI");
    EXPECT_EQ(Found, TArray<FString>({"c.ini"}));
    FM.FindDirectories(Found, Dir);
    EXPECT_EQ(Found, TArray<FString>({"sub"}));
    // The two flags ask for files and for directories, in that order. Unlike FindFiles, this
    // search returns whole paths.
    FM.FindFilesRecursive(Found, Dir, "*.json", true, false);
    EXPECT_EQ(Found, TArray<FString>({Dir + "/a.json", Dir + "/b.json", Dir + "/sub/d.json", Dir + "/sub/deeper/e.json"}));
    FM.FindFilesRecursive(Found, Dir, "*", false, true);
    EXPECT_EQ(Found, TArray<FString>({Dir + "/sub", Dir + "/sub/deeper"}));

    EXPECT_EQ(FM.FileSize(Dir + "/a.json"), 6);
    EXPECT_EQ(FM.FileSize(Dir + "/none"), -1);
    // The destination comes first and the source second, in Copy and in Move. The false forbids
    // replacing the existing file.
    EXPECT_FALSE(FM.Copy(Dir + "/b.json", Dir + "/a.json", false));
    // The folder "copy" does not exist yet, so the copy has to make it.
    EXPECT_TRUE(FM.Copy(Dir + "/copy/a.json", Dir + "/a.json"));
    EXPECT_EQ(ReadText(Dir + "/copy/a.json"), FString("a.json"));
    EXPECT_TRUE(FM.Move(Dir + "/moved.json", Dir + "/b.json"));
    EXPECT_FALSE(FM.FileExists(Dir + "/b.json"));
    EXPECT_TRUE(FM.Delete(Dir + "/moved.json"));
    // Deleting a file that is already gone counts as success, unless the extra argument demands
    // that it exists, as in the next call.
    EXPECT_TRUE(FM.Delete(Dir + "/moved.json"));
    EXPECT_FALSE(FM.Delete(Dir + "/moved.json", true));
    // The folder still has contents, so it is deleted only when the last argument asks for the
    // whole tree, as below.
    EXPECT_FALSE(FM.DeleteDirectory(Dir + "/sub"));
    EXPECT_TRUE(FM.DeleteDirectory(Dir + "/sub", true, true));
    EXPECT_FALSE(FM.DirectoryExists(Dir + "/sub"));
    // A callback that returns false ends the walk early but is not a failure; a missing directory
    // is.
    EXPECT_TRUE(FM.IterateDirectory(Dir, [](const FString&, bool) { return false; }));
    EXPECT_FALSE(FM.IterateDirectory(Dir + "/none", [](const FString&, bool) { return true; }));
}

TEST(FileManager, TimeStamps)
{
    IFileManager& FM = IFileManager::Get();
    const FString Dir = MakeCoreTestDir("Stamps");
    ASSERT_TRUE(FFileHelper::SaveStringToFile("x", Dir + "/f.txt"));
    // Whole seconds, so the comparison does not depend on how finely the file system stores times.
    const FDateTime Stamp(2021, 5, 6, 7, 8, 9);
    ASSERT_TRUE(FM.SetTimeStamp(Dir + "/f.txt", Stamp));
    EXPECT_EQ(FM.GetTimeStamp(Dir + "/f.txt"), Stamp);
    // A missing file is reported by the smallest date, so a caller that looks for the newest file
    // needs no special case.
    EXPECT_EQ(FM.GetTimeStamp(Dir + "/none.txt"), FDateTime::MinValue());
    // "*" stands for any run of characters, "ault" here, and "?" for a single one.
    EXPECT_TRUE(IFileManager::MatchesWildcard("Default.ini", "Def*.i?i"));
    EXPECT_FALSE(IFileManager::MatchesWildcard("Default.ini", "*.json"));
}
