/*
 * Feeds short texts to the asset file reader and the CSV parser and checks what comes back.
 * Accepted text must fill the output that the test passes in, and refused text must return false
 * and leave a message in the error string. The messages are matched by fragments, so their wording
 * is part of what these tests hold fixed. Apart from one read of a path that does not exist, all
 * input is written in the tests themselves.
 */
#include "AssetFile.h"
#include "CsvParser.h"

#include <gtest/gtest.h>

namespace
{
TEST(AssetFileTest, ReadsTheThreeKinds)
{
    // One File serves all three parses, so each success has to replace the kind and class path
    // left by the one before.
    FAssetFile File;
    FString Error;
    // "B" is written before "A" so that a container sorting its keys would put "A" first and fail
    // the order check below.
    ASSERT_TRUE(FAssetFileReader::ParseText(R"({"Class": "/Script/Engine.DataAsset", "Name": "DA_Thing", "Properties": {"B": 1, "A": 2}})",
                                            "DA_Thing.json", "/Game/Data/DA_Thing", File, Error))
        << *Error;
    EXPECT_EQ(File.Kind, EAssetFileKind::Object);
    EXPECT_EQ(File.ClassPath, FString("/Script/Engine.DataAsset"));
    EXPECT_EQ(File.GetObjectPath(), FString("/Game/Data/DA_Thing.DA_Thing"));
    EXPECT_EQ(File.Body.begin().key(), "B"); // file order is kept

    // A class asset gives its parent in ClassPath, and its "Defaults" land in the same Body that
    // holds an object's "Properties".
    ASSERT_TRUE(FAssetFileReader::ParseText(R"({"ParentClass": "/Game/Data/BP_Base.BP_Base_C", "Defaults": {"X": 1}})", "BP.json",
                                            "/Game/Data/BP_Child", File, Error))
        << *Error;
    EXPECT_EQ(File.Kind, EAssetFileKind::ClassAsset);
    EXPECT_EQ(File.ClassPath, FString("/Game/Data/BP_Base.BP_Base_C"));
    EXPECT_EQ(File.Body["X"], 1);

    // A level file names no class, yet ClassPath must still come out as the world class.
    ASSERT_TRUE(FAssetFileReader::ParseText(R"({"Actors": []})", "Map.json", "/Game/Maps/Map", File, Error)) << *Error;
    EXPECT_EQ(File.Kind, EAssetFileKind::Level);
    EXPECT_EQ(File.ClassPath, FString("/Script/Engine.World"));
}

TEST(AssetFileTest, RefusesBadFilesNamingFileAndProblem)
{
    const struct
    {
        // A std::string rather than a literal pointer, because the last row is built at run time:
        // 300 opening and 300 closing brackets, balanced so that only the depth can be refused.
        std::string Text;
        const char* Problem;
    } Cases[] = {
        {"", "not valid JSON"},
        {"{\"Class\": ", "not valid JSON"},
        {"[1]", "must be a JSON object"},
        {"{}", "needs \"Class\""},
        {R"({"Class": 5})", "must be a class path string"},
        {R"({"Class": "DataAsset"})", "is not a class path"},
        {R"({"Class": "/Script/Engine.Data..Asset"})", "is not a class path"},
        {R"({"Class": "/Script/Engine.DataAsset", "Properties": []})", "\"Properties\" must be a JSON object"},
        {R"({"Class": "/Script/Engine.DataAsset", "Propertys": {}})", "unknown key \"Propertys\""},
        {R"({"Class": "/Script/Engine.DataAsset", "Name": "Other"})", "must be the file's name 'DA_X'"},
        {R"({"ParentClass": "/Script/Engine.Actor", "Defaults": 3})", "\"Defaults\" must be a JSON object"},
        {R"({"Class": "/Script/Engine.DataAsset", "SubObjects": {}})", "\"SubObjects\" must be an array"},
        {R"({"Class": "/Script/Engine.DataAsset", "SubObjects": [3]})", "\"SubObjects\"[0] must be a JSON object"},
        {R"({"Class": "/Script/Engine.DataAsset", "SubObjects": [{"Class": "/Script/Engine.DataAsset"}]})", "needs a \"Name\" string"},
        {R"({"Class": "/Script/Engine.DataAsset", "SubObjects": [{"Class": "Bad", "Name": "A"}]})", "\"SubObjects\"[0]: \"Class\" 'Bad' is not a class path"},
        {R"({"Class": "/Script/Engine.DataAsset", "SubObjects": [{"Class": "/Script/Engine.DataAsset", "Name": "A", "Properties": []}]})", "may hold a \"Properties\" object"},
        {R"({"Class": "/Script/Engine.DataAsset", "SubObjects": [{"Class": "/Script/Engine.DataAsset", "Name": "A", "Tree": 1}]})", "\"SubObjects\"[0]: unknown key \"Tree\""},
        {R"({"Actors": {}})", "\"Actors\" must be an array"},
        {std::string(300, '[') + std::string(300, ']'), "nested deeper"},
    };
    for (const auto& Case : Cases)
    {
        // Fresh for each case, so a message left by an earlier row cannot satisfy the checks.
        FAssetFile File;
        FString Error;
        // The file name and package path stay the same for every row; the row with "Name": "Other"
        // is refused because it differs from DA_X.
        EXPECT_FALSE(FAssetFileReader::ParseText(Case.Text, "Dir/DA_X.json", "/Game/Dir/DA_X", File, Error)) << Case.Text;
        EXPECT_TRUE(Error.StartsWith("Dir/DA_X.json: ")) << *Error;
        EXPECT_TRUE(Error.Contains(Case.Problem)) << *Error;
    }
}

TEST(AssetFileTest, MissingFileIsRefused)
{
    FAssetFile File;
    FString Error;
    EXPECT_FALSE(FAssetFileReader::ReadFile("/nonexistent/DA_X.json", "/Game/DA_X", File, Error));
    EXPECT_TRUE(Error.Contains("/nonexistent/DA_X.json")) << *Error;
}

TEST(CsvParserTest, FieldsQuotesAndLineEnds)
{
    TArray<TArray<FString>> Rows;
    FString Error;
    // One text covers the byte order mark, both line ends, a skipped blank line, and a comma,
    // doubled quotes and a line break inside quotes. The comma that ends Row2 yields an empty
    // third field.
    ASSERT_TRUE(FCsvParser::Parse("\xEF\xBB\xBF---,A,B\r\nRow1,\"x, \"\"y\"\"\",2\n\nRow2,\"multi\nline\",\n", Rows, Error)) << *Error;
    ASSERT_EQ(Rows.Num(), 3);
    EXPECT_EQ(Rows[0], (TArray<FString>{"---", "A", "B"}));
    EXPECT_EQ(Rows[1], (TArray<FString>{"Row1", "x, \"y\"", "2"}));
    EXPECT_EQ(Rows[2], (TArray<FString>{"Row2", "multi\nline", ""}));
}

TEST(CsvParserTest, RefusesBrokenQuotes)
{
    TArray<TArray<FString>> Rows;
    FString Error;
    // The quote opens on the second line and never closes, so the message must count lines from 1.
    EXPECT_FALSE(FCsvParser::Parse("A,B\nRow,\"open", Rows, Error));
    EXPECT_TRUE(Error.Contains("line 2")) << *Error;
    EXPECT_FALSE(FCsvParser::Parse("A,\"x\"y\n", Rows, Error));
    EXPECT_TRUE(Error.Contains("after the closing quote")) << *Error;
}
} // namespace
