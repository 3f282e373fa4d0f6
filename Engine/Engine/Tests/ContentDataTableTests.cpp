/*
 * Checks data tables loaded from JSON and CSV, lookups by row name, row handles, and the refusal
 * of bad table files. DataTableTest loads tables from the test content through LoadTable, and
 * FLogCapture collects what a lookup logs so that tests can check the message as well as the
 * result. Lookups carry a context string that must turn up in the log line. The refusal test
 * writes its files to a scratch folder, mounts it as /Scratch/ and loads each file by path.
 */
#include "ContentLoader.h"
#include "ContentTestFixture.h"
#include "ContentTestTypes.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Collects the log lines of one category while alive.
class FLogCapture final : public FOutputDevice
{
public:
    // The log is handed a pointer to this object, so the destructor must take it out again before
    // the memory goes away.
    explicit FLogCapture(const char* InCategory) : Category(InCategory) { FLog::AddOutputDevice(this); }
    ~FLogCapture() override { FLog::RemoveOutputDevice(this); }
    void Serialize(const FString& Message, ELogVerbosity Verbosity, FName InCategory) override
    {
        // Other categories log during a test too; letting them in would break the line counts.
        if (InCategory == Category)
        {
            Lines.Add(Message);
        }
    }
    TArray<FString> Lines;

private:
    FName Category;
};

class DataTableTest : public ContentFixture
{
protected:
    static UDataTable* LoadTable(const char* Path) { return LoadObject<UDataTable>(nullptr, Path); }
};

TEST_F(DataTableTest, RowsInTableOrder)
{
    UDataTable* Table = LoadTable("/Game/Tables/DT_Costs.DT_Costs");
    ASSERT_NE(Table, nullptr);
    EXPECT_EQ(Table->GetRowStruct(), FContentTestRow::StaticStruct());
    // The order is that of the table and not alphabetical, so code may rely on the order the
    // author chose.
    EXPECT_EQ(Table->GetRowNames(), (TArray<FName>{"Wedding", "Alliance", "Funeral"}));

    const FContentTestRow* Wedding = Table->FindRow<FContentTestRow>("Wedding", "test");
    ASSERT_NE(Wedding, nullptr);
    EXPECT_EQ(Wedding->Gold, 300);
    EXPECT_FLOAT_EQ(Wedding->Weight, 1.5f);
    EXPECT_EQ(Wedding->Kind, FName("Feast"));

    TArray<FContentTestRow*> Rows;
    Table->GetAllRows("test", Rows);
    ASSERT_EQ(Rows.Num(), 3);
    EXPECT_EQ(Rows[1]->Gold, 120);
    // A name field without a value reads as the empty name.
    EXPECT_EQ(Rows[2]->Kind, FName());
}

TEST_F(DataTableTest, MissingRowAndWrongStructAreReported)
{
    UDataTable* Table = LoadTable("/Game/Tables/DT_Costs.DT_Costs");
    ASSERT_NE(Table, nullptr);
    // Created after the table has loaded, so that only lines from the lookups below are counted.
    FLogCapture Log("LogDataTable");

    EXPECT_EQ(Table->FindRow<FContentTestRow>("Coronation", "GetWeddingCost"), nullptr);
    ASSERT_EQ(Log.Lines.Num(), 1);
    // The context string names the caller. Together with the row and the table path it lets a
    // reader of the log find the bad lookup.
    EXPECT_TRUE(Log.Lines[0].Contains("GetWeddingCost")) << *Log.Lines[0];
    EXPECT_TRUE(Log.Lines[0].Contains("'Coronation'")) << *Log.Lines[0];
    EXPECT_TRUE(Log.Lines[0].Contains("/Game/Tables/DT_Costs.DT_Costs")) << *Log.Lines[0];

    // The last argument turns the report off for callers that expect rows to be missing, so the
    // count stays at 1.
    EXPECT_EQ(Table->FindRow<FContentTestRow>("Coronation", "quiet", false), nullptr);
    EXPECT_EQ(Log.Lines.Num(), 1);

    // The row exists but holds another struct. Returning it would let the caller read the memory
    // as the wrong type, so the lookup fails and logs both struct names.
    EXPECT_EQ(Table->FindRow<FContentOtherRow>("Wedding", "WrongStruct"), nullptr);
    ASSERT_EQ(Log.Lines.Num(), 2);
    EXPECT_TRUE(Log.Lines[1].Contains("ContentTestRow rows, not ContentOtherRow")) << *Log.Lines[1];
    TArray<FContentOtherRow*> Others;
    Table->GetAllRows("WrongStruct", Others);
    EXPECT_TRUE(Others.IsEmpty());
}

TEST_F(DataTableTest, CsvTable)
{
    UDataTable* Table = LoadTable("/Game/Tables/DT_CsvCosts.DT_CsvCosts");
    ASSERT_NE(Table, nullptr);
    // The comma is part of the second name, so the CSV reader must honour quoted fields.
    EXPECT_EQ(Table->GetRowNames(), (TArray<FName>{"Small", "Large, heavy"}));
    const FContentTestRow* Large = Table->FindRow<FContentTestRow>("Large, heavy", "test");
    ASSERT_NE(Large, nullptr);
    EXPECT_EQ(Large->Gold, 1000);
    EXPECT_FLOAT_EQ(Large->Weight, 12.75f);
    EXPECT_EQ(Large->Kind, FName("Chest"));

    UDataTable* Runtime = NewObject<UDataTable>();
    // Set before parsing, since the columns are matched against the fields of the row struct.
    Runtime->SetRowStruct(FContentTestRow::StaticStruct());
    // Bad input costs only the part concerned: "Colour" is no field and is reported, "many" is no
    // number so row B is dropped, and the second A is a duplicate. One row and three problems
    // remain, the column first and then the rows in file order.
    const TArray<FString> Problems = Runtime->CreateTableFromCSVString("Name,Gold,Colour\nA,1,red\nB,many,blue\nA,2,green\n");
    EXPECT_EQ(Runtime->GetRowNames(), TArray<FName>{"A"});
    ASSERT_EQ(Problems.Num(), 3);
    EXPECT_TRUE(Problems[0].Contains("column 'Colour'")) << *Problems[0];
    EXPECT_TRUE(Problems[1].Contains("row 'B', field Gold")) << *Problems[1];
    EXPECT_TRUE(Problems[2].Contains("row 'A' appears twice")) << *Problems[2];
}

TEST_F(DataTableTest, RowHandles)
{
    UDataTable* Table = LoadTable("/Game/Tables/DT_Costs.DT_Costs");
    ASSERT_NE(Table, nullptr);
    FDataTableRowHandle Handle;
    EXPECT_TRUE(Handle.IsNull());
    // A handle without a table gives nullptr rather than failing, so callers need only check the
    // result.
    EXPECT_EQ(Handle.GetRow<FContentTestRow>("test"), nullptr);
    Handle.DataTable = Table;
    Handle.RowName = "Alliance";
    ASSERT_NE(Handle.GetRow<FContentTestRow>("test"), nullptr);
    EXPECT_EQ(Handle.GetRow<FContentTestRow>("test")->Gold, 120);

    FDataTableRowHandle Same;
    Same.DataTable = Table;
    // FName compares without regard to case, so this handle equals the one with "Alliance".
    Same.RowName = "alliance";
    EXPECT_EQ(Handle, Same);
    Same.RowName = "Wedding";
    EXPECT_NE(Handle, Same);
    EXPECT_EQ(Handle.ToDebugString(), FString("Table: DT_Costs, Row: Alliance"));

    // The handle is a reflected struct and reads back from its text form.
    FString Text;
    FDataTableRowHandle::StaticStruct()->ExportText(Text, &Handle, nullptr, PPF_None);
    FDataTableRowHandle Read;
    FString Error;
    // ImportText returns nullptr on failure; the comparison after it shows that both the table
    // reference and the row name survive the round trip.
    ASSERT_NE(FDataTableRowHandle::StaticStruct()->ImportText(*Text, &Read, nullptr, PPF_None, &Error), nullptr) << *Error;
    EXPECT_EQ(Read, Handle);
}

TEST_F(DataTableTest, BadTableFilesAreRefused)
{
    struct FCase
    {
        const char* Name;
        const char* Properties;
        const char* Problem;
    };
    // Each entry breaks one rule of the format, so the expected text shows which check refused the
    // file.
    const FCase Cases[] = {
        {"DT_NoStruct", R"({"Rows": []})", "\"RowStruct\" must name"},
        {"DT_NotARow", R"({"RowStruct": "/Script/EngineTests.ContentTestThing", "Rows": []})", "is not a row struct"},
        {"DT_NoRows", R"({"RowStruct": "/Script/EngineTests.ContentTestRow"})", "either \"Rows\" or \"CsvFile\""},
        {"DT_RowsNotArray", R"({"RowStruct": "/Script/EngineTests.ContentTestRow", "Rows": {}})", "must be an array"},
        {"DT_Unnamed", R"({"RowStruct": "/Script/EngineTests.ContentTestRow", "Rows": [{"Gold": 1}]})", "\"Name\" string"},
        {"DT_Twice", R"({"RowStruct": "/Script/EngineTests.ContentTestRow", "Rows": [{"Name": "A"}, {"Name": "A"}]})", "appears twice"},
        {"DT_BadField", R"({"RowStruct": "/Script/EngineTests.ContentTestRow", "Rows": [{"Name": "A", "Gold": "x"}]})", "row 'A'"},
        {"DT_Unknown", R"({"RowStruct": "/Script/EngineTests.ContentTestRow", "Rows": [], "Extra": 1})", "unknown data table key"},
        {"DT_CsvEscape", R"({"RowStruct": "/Script/EngineTests.ContentTestRow", "CsvFile": "../DT_CsvCosts.csv"})", "next to the asset"},
        {"DT_CsvMissing", R"({"RowStruct": "/Script/EngineTests.ContentTestRow", "CsvFile": "Missing.csv"})", "cannot be read"},
    };
    const FString Root = ContentTest::MakeScratchDir("BadTables");
    ASSERT_TRUE(FPackageName::RegisterMountPoint("/Scratch/", Root));
    for (const FCase& Case : Cases)
    {
        const FString File = Root + "/" + Case.Name + ".json";
        // Wraps the properties in a complete asset file, so that what is wrong lies in the table
        // part and not in the JSON around it.
        ContentTest::WriteTextFile(File, *FString::Printf(R"({"Class": "/Script/Engine.DataTable", "Properties": %s})", Case.Properties));
        FString Error;
        const FString Path = FString::Printf("/Scratch/%s.%s", Case.Name, Case.Name);
        EXPECT_EQ(FContentLoader::LoadObjectFromPath(nullptr, Path, &Error), nullptr) << Case.Name;
        // The error must begin with the path of the table's own file, also where the trouble lies
        // in the CSV file it names.
        EXPECT_TRUE(Error.StartsWith(File)) << *Error;
        EXPECT_TRUE(Error.Contains(Case.Problem)) << Case.Name << ": " << *Error;
        // A refused table must leave no half-built object behind, or a later lookup by path would
        // find it.
        EXPECT_EQ(StaticFindObject(nullptr, nullptr, *Path), nullptr) << Case.Name;
    }
    FPackageName::UnRegisterMountPoint("/Scratch/");
}
} // namespace
