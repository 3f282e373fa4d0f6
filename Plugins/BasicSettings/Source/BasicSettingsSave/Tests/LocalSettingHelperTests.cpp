/*
 * Checks how the settings helper stores and reads small text files below the project's Saved
 * folder and where it gets the project version. The fixture gives a test its own scoped project;
 * texts go through the helper, while raw bytes are read or planted with FFileHelper, so the
 * encoding on disk is seen from outside the helper. Names that would resolve outside Saved must
 * fail in both directions.
 */
#include "LocalSettingHelper.h"
#include "Misc/FileHelper.h"
#include "ScopedTestProject.h"

namespace
{
class FLocalSettingHelperTest : public ::testing::Test
{
protected:
    FScopedTestProject Project;

    TArray<uint8> SavedBytes(const char* Name)
    {
        TArray<uint8> Bytes;
        // An ASSERT returns without a value, so it cannot stand in a function that returns an
        // array; EXPECT records the failure and goes on.
        EXPECT_TRUE(FFileHelper::LoadFileToArray(Bytes, Project.Path("Saved/") + Name));
        return Bytes;
    }
};

TEST_F(FLocalSettingHelperTest, AsciiTextsAreBytesOthersUtf16WithAMark)
{
    ASSERT_TRUE(ULocalSettingHelper::FileSaveString("abc", "Notes.txt"));
    EXPECT_EQ(SavedBytes("Notes.txt"), (TArray<uint8>{'a', 'b', 'c'}));

    ASSERT_TRUE(ULocalSettingHelper::FileSaveString("h\xC3\xA9", "Notes.txt")); // "hé" replaces the file
    // The UTF-8 pair C3 A9 is the one character U+00E9, so two UTF-16 units follow the FF FE mark,
    // low byte first: six bytes in all.
    EXPECT_EQ(SavedBytes("Notes.txt"), (TArray<uint8>{0xFF, 0xFE, 'h', 0, 0xE9, 0}));

    ASSERT_TRUE(ULocalSettingHelper::FileSaveString("", "Empty.txt"));
    EXPECT_TRUE(SavedBytes("Empty.txt").IsEmpty());

    FString Text;
    ASSERT_TRUE(ULocalSettingHelper::FileLoadString("Notes.txt", Text));
    EXPECT_TRUE(Text.Equals("h\xC3\xA9"));
}

TEST_F(FLocalSettingHelperTest, SubFoldersAreAllowedAndMissingFilesFail)
{
    ASSERT_TRUE(ULocalSettingHelper::FileSaveString("kept", "Mods/Campaign/State.txt"));
    FString Text;
    ASSERT_TRUE(ULocalSettingHelper::FileLoadString("Mods/Campaign/State.txt", Text));
    EXPECT_TRUE(Text.Equals("kept"));
    EXPECT_FALSE(ULocalSettingHelper::FileLoadString("Missing.txt", Text));
}

TEST_F(FLocalSettingHelperTest, ByteOrderMarksAreHonouredOnLoad)
{
    // The rows spell the same text as little-endian UTF-16, big-endian UTF-16, UTF-8 with a mark
    // and plain bytes.
    const struct
    {
        TArray<uint8> Bytes;
        const char* Expected;
    } Cases[] = {
        {{0xFF, 0xFE, 'o', 0, 'k', 0}, "ok"},
        {{0xFE, 0xFF, 0, 'o', 0, 'k'}, "ok"},
        {{0xEF, 0xBB, 0xBF, 'o', 'k'}, "ok"},
        {{'o', 'k'}, "ok"},
    };
    for (const auto& Case : Cases)
    {
        ASSERT_TRUE(FFileHelper::SaveArrayToFile(Case.Bytes, Project.Path("Saved/Marked.txt")));
        FString Text;
        ASSERT_TRUE(ULocalSettingHelper::FileLoadString("Marked.txt", Text));
        EXPECT_TRUE(Text.Equals(Case.Expected)) << *Text;
    }
}

TEST_F(FLocalSettingHelperTest, NamesThatLeaveTheSavedFolderAreRefused)
{
    const FString Outside = Project.Path("Outside.txt");
    ASSERT_TRUE(FFileHelper::SaveStringToFile("secret", Outside));
    const FString Absolute = Outside;
    // "Mods/../../Outside.txt" goes one folder down and two up, so it ends beside Saved although
    // it starts inside it.
    for (const FString& Name : {FString("../Outside.txt"), Absolute, FString("Mods/../../Outside.txt"), FString("..\\Outside.txt"),
                                FString("C:/Outside.txt"), FString("")})
    {
        FString Text("unchanged");
        EXPECT_FALSE(ULocalSettingHelper::FileLoadString(Name, Text)) << *Name;
        EXPECT_TRUE(Text.Equals("unchanged")) << *Name;
        EXPECT_FALSE(ULocalSettingHelper::FileSaveString("overwritten", Name)) << *Name;
    }
    FString Kept;
    // Read past the helper, to prove that no refused save touched the file.
    ASSERT_TRUE(FFileHelper::LoadFileToString(Kept, Outside));
    EXPECT_TRUE(Kept.Equals("secret"));
}

TEST_F(FLocalSettingHelperTest, ProjectVersionComesFromTheGameIni)
{
    EXPECT_TRUE(ULocalSettingHelper::GetProjectVersion().IsEmpty());

    ASSERT_TRUE(FFileHelper::SaveStringToFile("[/Script/EngineSettings.GeneralProjectSettings]\nProjectVersion=1.4.2\n",
                                              Project.Path("Content/Config/DefaultGame.ini")));
    // The first query ran before the ini existed; clearing the cached config makes the next one
    // read the file.
    GConfig->Clear();
    EXPECT_TRUE(ULocalSettingHelper::GetProjectVersion().Equals("1.4.2"));
}
} // namespace
