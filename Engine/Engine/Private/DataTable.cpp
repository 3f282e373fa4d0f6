/*
 * Holds a table of named rows whose layout is chosen at run time by RowStruct. Each row is a
 * separate raw allocation owned by RowMap; AllocateRow and FreeRow make and destroy it, and both
 * read RowStruct. The CSV and JSON readers empty the table, fill it row by row and return the
 * problems as text, keeping the good rows. ImportFromAssetJson builds on those readers but treats
 * a single problem as failure and leaves the table empty.
 */
#include "DataTable.h"

#include "CsvParser.h"
#include "Misc/MessageQuote.h"
#include "UObject/GarbageCollection.h"
#include "UObject/JsonObjectReader.h"
#include "UObject/Property.h"
#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

DEFINE_LOG_CATEGORY_STATIC(LogDataTable, Log, All);

namespace
{
// Largest CSV file the asset import reads, 67108864 bytes; a file of just that size still passes.
constexpr int64 MaxCsvBytes = 64 * 1024 * 1024;

// Hands object references found in a row to the collector by reference, so it works on the slot in
// the row itself.
class FCollectorVisitor final : public FReferenceVisitor
{
public:
    explicit FCollectorVisitor(FReferenceCollector& InCollector) : Collector(InCollector) {}
    void Visit(UObject*& Reference) override { Collector.AddReferencedObject(Reference); }

private:
    FReferenceCollector& Collector;
};

// Shared by both readers, so CSV and JSON accept the same row names; 1024 characters pass, 1025 do
// not.
bool IsValidRowName(const FString& Name, FString& OutError)
{
    if (Name.IsEmpty() || Name == "None")
    {
        OutError = "a row has no name";
        return false;
    }
    if (Name.Len() > 1024)
    {
        OutError = "a row name is longer than 1024 characters";
        return false;
    }
    for (int32 i = 0; i < Name.Len(); ++i)
    {
        // The cast matters where char is signed: bytes of UTF-8 letters would be negative there
        // and count as control characters.
        if (static_cast<unsigned char>(Name[i]) < ' ' || Name[i] == '"')
        {
            OutError = FString::Printf("row name '%s' holds a control character or a quote", *QuoteForMessage(Name));
            return false;
        }
    }
    return true;
}
} // namespace

UDataTable::~UDataTable()
{
    EmptyTable();
}

TArray<FName> UDataTable::GetRowNames() const
{
    TArray<FName> Names;
    RowMap.GetKeys(Names);
    return Names;
}

// RowMap stores pointers, so a returned row keeps its address while others are added. It is valid
// until that row is removed or the table is emptied.
uint8* UDataTable::FindRowUnchecked(FName RowName) const
{
    uint8* const* Found = RowMap.Find(RowName);
    return Found ? *Found : nullptr;
}

bool UDataTable::CheckRowStruct(const UScriptStruct* Wanted, const TCHAR* ContextString) const
{
    if (!RowStruct)
    {
        UE_LOG(LogDataTable, Error, "FindRow (%s): data table %s has no row struct", ContextString, *GetPathName());
        return false;
    }
    // Wanted may be the row struct itself or one of its parents, because a derived row can be read
    // as its parent.
    if (!RowStruct->IsChildOf(Wanted))
    {
        UE_LOG(LogDataTable, Error, "FindRow (%s): data table %s holds %s rows, not %s", ContextString, *GetPathName(), *RowStruct->GetName(),
               *Wanted->GetName());
        return false;
    }
    return true;
}

uint8* UDataTable::FindRowChecked(FName RowName, const TCHAR* ContextString, bool bWarnIfRowMissing) const
{
    uint8* Row = FindRowUnchecked(RowName);
    if (!Row && bWarnIfRowMissing)
    {
        UE_LOG(LogDataTable, Warning, "FindRow (%s): row '%s' is not in data table %s", ContextString, *RowName.ToString(), *GetPathName());
    }
    return Row;
}

// Returns an initialised row that the caller must put into RowMap or pass to FreeRow. RowStruct
// must be set.
uint8* UDataTable::AllocateRow() const
{
    // FreeRow computes the same alignment, since an aligned delete must match its new.
    const auto Alignment = static_cast<std::align_val_t>(std::max(RowStruct->GetMinAlignment(), 1));
    uint8* Memory = static_cast<uint8*>(::operator new(static_cast<size_t>(std::max(RowStruct->GetStructureSize(), 1)), Alignment));
    RowStruct->InitializeStruct(Memory);
    return Memory;
}

void UDataTable::FreeRow(uint8* Row) const
{
    // Destroys the fields before their memory goes, so strings and arrays inside the row can
    // release what they own.
    RowStruct->DestroyStruct(Row);
    ::operator delete(Row, static_cast<std::align_val_t>(std::max(RowStruct->GetMinAlignment(), 1)));
}

uint8* UDataTable::FindOrAddRow(FName RowName)
{
    if (uint8* Existing = FindRowUnchecked(RowName))
    {
        return Existing;
    }
    uint8* Row = AllocateRow();
    RowMap.Add(RowName, Row);
    return Row;
}

void UDataTable::SetRowStruct(UScriptStruct* InRowStruct)
{
    // Old rows are freed while RowStruct still describes them; with the new struct FreeRow would
    // destroy the wrong fields.
    EmptyTable();
    RowStruct = InRowStruct;
}

void UDataTable::EmptyTable()
{
    for (const TPair<FName, uint8*>& Pair : RowMap)
    {
        FreeRow(Pair.Value);
    }
    RowMap.Empty();
}

void UDataTable::RemoveRow(FName RowName)
{
    if (uint8* Row = FindRowUnchecked(RowName))
    {
        // The entry leaves the map before the row is freed, so RowMap holds no dangling pointer.
        RowMap.Remove(RowName);
        FreeRow(Row);
    }
}

// Fills the table from CSV text: the first row names the fields, the first column names the rows.
// A bad row is reported and skipped while the rest still load, so an empty result means full
// success.
TArray<FString> UDataTable::CreateTableFromCSVString(const FString& CSVString)
{
    TArray<FString> Problems;
    EmptyTable();
    if (!RowStruct)
    {
        Problems.Add("the table has no row struct");
        return Problems;
    }
    TArray<TArray<FString>> Cells;
    FString Error;
    if (!FCsvParser::Parse(CSVString.View(), Cells, Error))
    {
        Problems.Add(Error);
        return Problems;
    }
    if (Cells.IsEmpty())
    {
        Problems.Add("the text has no header line");
        return Problems;
    }
    const TArray<FString>& Header = Cells[0];
    TArray<FProperty*> Columns;
    // Column 0 holds the row names; its null entry keeps Columns and Header at the same indices.
    // An unknown column gets null as well and is passed over in each row.
    Columns.Add(nullptr);
    for (int32 Column = 1; Column < Header.Num(); ++Column)
    {
        FProperty* Property = RowStruct->FindPropertyByName(FName(Header[Column].TrimStartAndEnd()));
        if (!Property)
        {
            Problems.Add(FString::Printf("column '%s' is no field of %s", *QuoteForMessage(Header[Column]), *RowStruct->GetName()));
        }
        Columns.Add(Property);
    }
    for (int32 Line = 1; Line < Cells.Num(); ++Line)
    {
        const TArray<FString>& Row = Cells[Line];
        const FString RowName = Row[0].TrimStartAndEnd();
        if (!IsValidRowName(RowName, Error))
        {
            Problems.Add(FString::Printf("row %d: %s", Line, *Error));
            continue;
        }
        if (RowMap.Contains(FName(RowName)))
        {
            Problems.Add(FString::Printf("row '%s' appears twice", *QuoteForMessage(RowName)));
            continue;
        }
        // Fewer fields are accepted: with the header Name,A,B the row x,1 sets A and leaves B at
        // its initial value.
        if (Row.Num() > Header.Num())
        {
            Problems.Add(FString::Printf("row '%s' has more fields than the header", *QuoteForMessage(RowName)));
            continue;
        }
        uint8* Memory = AllocateRow();
        bool bRowOk = true;
        for (int32 Column = 1; Column < Row.Num(); ++Column)
        {
            FProperty* Property = Columns[Column];
            if (!Property)
            {
                continue;
            }
            FString FieldError;
            if (!Property->ImportText(*Row[Column], Property->ContainerPtrToValuePtr(Memory), PPF_None, &FieldError, this))
            {
                Problems.Add(FString::Printf("row '%s', field %s: %s", *QuoteForMessage(RowName), *Property->GetName(), *FieldError));
                // The loop goes on after a bad field, so one import reports the row's other bad
                // fields too.
                bRowOk = false;
            }
        }
        if (bRowOk)
        {
            RowMap.Add(FName(RowName), Memory);
        }
        else
        {
            FreeRow(Memory);
        }
    }
    return Problems;
}

// Follows the CSV rules on an array of objects: the first of two equal names stays, and a bad row
// is freed and skipped. Index counts from 1 in the messages.
TArray<FString> UDataTable::ReadJsonRows(const nlohmann::ordered_json& Rows)
{
    TArray<FString> Problems;
    EmptyTable();
    if (!RowStruct)
    {
        Problems.Add("the table has no row struct");
        return Problems;
    }
    if (!Rows.is_array())
    {
        Problems.Add("\"Rows\" must be an array of row objects");
        return Problems;
    }
    int32 Index = 0;
    for (const nlohmann::ordered_json& Row : Rows)
    {
        ++Index;
        const auto Name = Row.is_object() ? Row.find("Name") : Row.end();
        if (!Row.is_object() || Name == Row.end() || !Name->is_string())
        {
            Problems.Add(FString::Printf("row %d is not an object with a \"Name\" string", Index));
            continue;
        }
        const FString RowName(Name->get<std::string>());
        FString Error;
        if (!IsValidRowName(RowName, Error))
        {
            Problems.Add(FString::Printf("row %d: %s", Index, *Error));
            continue;
        }
        if (RowMap.Contains(FName(RowName)))
        {
            Problems.Add(FString::Printf("row '%s' appears twice", *QuoteForMessage(RowName)));
            continue;
        }
        // Name serves as the map key and not as a struct field, so it is taken out of a copy.
        nlohmann::ordered_json Fields = Row;
        Fields.erase("Name");
        uint8* Memory = AllocateRow();
        if (!ReadStructFromJson(RowStruct, Memory, Fields, GetPathName(), Error, this))
        {
            Problems.Add(FString::Printf("row '%s': %s", *QuoteForMessage(RowName), *Error));
            FreeRow(Memory);
            continue;
        }
        RowMap.Add(FName(RowName), Memory);
    }
    return Problems;
}

TArray<FString> UDataTable::CreateTableFromJSONString(const FString& JSONString)
{
    // The false argument turns exceptions off; bad text gives a discarded value instead.
    const nlohmann::ordered_json Rows = nlohmann::ordered_json::parse(JSONString.ToStdString(), nullptr, false);
    if (Rows.is_discarded())
    {
        EmptyTable();
        return TArray<FString>{FString("the text is not valid JSON")};
    }
    return ReadJsonRows(Rows);
}

// Loads the table from the body of an asset file, checking keys, struct and row source in that
// order. Failure puts the message into OutError and leaves no rows, though RowStruct may already
// be the new one.
bool UDataTable::ImportFromAssetJson(const nlohmann::ordered_json& Body, const FString& SourceName, FString& OutError)
{
    auto Fail = [&](const FString& Problem) {
        OutError = Problem.StartsWith(SourceName) ? Problem : FString::Printf("%s: %s", *SourceName, *Problem);
        EmptyTable();
        return false;
    };
    for (auto It = Body.begin(); It != Body.end(); ++It)
    {
        if (It.key() != "RowStruct" && It.key() != "Rows" && It.key() != "CsvFile")
        {
            return Fail(FString::Printf("unknown data table key \"%s\"", *QuoteForMessage(It.key())));
        }
    }
    const auto StructName = Body.find("RowStruct");
    if (StructName == Body.end() || !StructName->is_string())
    {
        return Fail("\"RowStruct\" must name the row struct");
    }
    UScriptStruct* Struct = FindStructByName(FString(StructName->get<std::string>()));
    if (!Struct || !Struct->IsChildOf(FTableRowBase::StaticStruct()))
    {
        return Fail(FString::Printf("\"RowStruct\" %s is not a row struct (a struct derived from FTableRowBase)",
                                    StructName->get<std::string>().c_str()));
    }
    SetRowStruct(Struct);
    const bool bHasRows = Body.contains("Rows");
    const bool bHasCsv = Body.contains("CsvFile");
    // Equal flags mean that both sources are given, or neither.
    if (bHasRows == bHasCsv)
    {
        return Fail("a data table needs either \"Rows\" or \"CsvFile\"");
    }
    TArray<FString> Problems;
    if (bHasRows)
    {
        Problems = ReadJsonRows(Body["Rows"]);
    }
    else
    {
        const nlohmann::ordered_json& CsvName = Body["CsvFile"];
        if (!CsvName.is_string())
        {
            return Fail("\"CsvFile\" must be a file name");
        }
        const FString Name(CsvName.get<std::string>());
        // The name may hold no separator and is joined to the asset's folder: Data/Items.json with
        // Items.csv reads Data/Items.csv.
        if (Name.IsEmpty() || Name.Contains("/") || Name.Contains("\\") || Name.Contains("..") || !Name.EndsWith(".csv"))
        {
            return Fail(FString::Printf("\"CsvFile\" '%s' must be a .csv file next to the asset", *QuoteForMessage(Name)));
        }
        const std::filesystem::path CsvPath = std::filesystem::path(SourceName.ToStdString()).parent_path() / Name.ToStdString();
        std::error_code Error;
        const auto Size = std::filesystem::file_size(CsvPath, Error);
        if (Error || static_cast<int64>(Size) > MaxCsvBytes)
        {
            return Fail(FString::Printf("\"CsvFile\" %s cannot be read", CsvPath.string().c_str()));
        }
        std::ifstream Stream(CsvPath, std::ios::binary);
        std::ostringstream Text;
        // An empty file gives empty text, which the CSV reader reports as a missing header line.
        Text << Stream.rdbuf();
        Problems = CreateTableFromCSVString(FString(Text.str()));
        for (FString& Problem : Problems)
        {
            Problem = FString::Printf("%s: %s", CsvPath.string().c_str(), *Problem);
        }
    }
    // Rows that did load are dropped here as well, since Fail empties the table.
    if (!Problems.IsEmpty())
    {
        return Fail(FString::Join(Problems, "; "));
    }
    return true;
}

// Rows are raw memory, so the objects they refer to are reported by hand; otherwise the garbage
// collector could free them while a row still points to them.
void UDataTable::AddReferencedObjects(FReferenceCollector& Collector)
{
    Super::AddReferencedObjects(Collector);
    if (!RowStruct || RowStruct->GetReferenceProperties().IsEmpty())
    {
        return;
    }
    FCollectorVisitor Visitor(Collector);
    for (const TPair<FName, uint8*>& Pair : RowMap)
    {
        for (const FProperty* Property : RowStruct->GetReferenceProperties())
        {
            // A fixed-size array property has ArrayDim elements, each with its own references.
            for (int32 i = 0; i < Property->ArrayDim; ++i)
            {
                Property->VisitReferences(Property->ContainerPtrToValuePtr(Pair.Value, i), Visitor);
            }
        }
    }
}

FString FDataTableRowHandle::ToDebugString(bool bUseFullPath) const
{
    if (!DataTable)
    {
        return FString::Printf("No Data Table Specified, Row: %s", *RowName.ToString());
    }
    return FString::Printf("Table: %s, Row: %s", bUseFullPath ? *DataTable->GetPathName() : *DataTable->GetName(), *RowName.ToString());
}

void FDataTableRowHandle::ReportMissingTable(const FString& ContextString) const
{
    // A handle with neither table nor row name counts as unset and gives no warning.
    if (!RowName.IsNone())
    {
        UE_LOG(LogDataTable, Warning, "GetRow (%s): row '%s' asked of a handle without a data table", *ContextString, *RowName.ToString());
    }
}
