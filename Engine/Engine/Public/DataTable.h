#pragma once

#include "UObject/Object.h"

#include <nlohmann/json.hpp>

#include "DataTable.generated.h"

// The base of every row struct of a data table.
USTRUCT()
struct FTableRowBase
{
    GENERATED_BODY()
    virtual ~FTableRowBase() = default;
};

// Rows of one row struct, by name, in table order. Content gives a table as
//   {"Class": "/Script/Engine.DataTable",
//    "Properties": {"RowStruct": "/Script/Module.RowStruct",
//                   "Rows": [{"Name": "Row_1", "Field": value, ...}, ...]}}
// or with "CsvFile": "<file next to the asset>.csv" instead of "Rows" (first line: a name
// column, then the field names; each field read in its text form).
UCLASS()
class UDataTable : public UObject
{
    GENERATED_BODY()
public:
    ~UDataTable() override;

    UPROPERTY()
    UScriptStruct* RowStruct = nullptr;

    const UScriptStruct* GetRowStruct() const { return RowStruct; }
    const TMap<FName, uint8*>& GetRowMap() const { return RowMap; }
    TArray<FName> GetRowNames() const;
    int32 GetNumRows() const { return RowMap.Num(); }

    // The row, or null: with a message naming the context, the row and the table when the
    // row is missing (unless bWarnIfRowMissing is false), and always when the table's row
    // struct is not T.
    template <typename T> T* FindRow(FName RowName, const TCHAR* ContextString, bool bWarnIfRowMissing = true) const
    {
        if (!CheckRowStruct(T::StaticStruct(), ContextString))
        {
            return nullptr;
        }
        return reinterpret_cast<T*>(FindRowChecked(RowName, ContextString, bWarnIfRowMissing));
    }
    template <typename T> T* FindRow(FName RowName, const FString& ContextString, bool bWarnIfRowMissing = true) const
    {
        return FindRow<T>(RowName, *ContextString, bWarnIfRowMissing);
    }
    // Every row in table order; nothing when the row struct is not T.
    template <typename T> void GetAllRows(const TCHAR* ContextString, TArray<T*>& OutRows) const
    {
        if (!CheckRowStruct(T::StaticStruct(), ContextString))
        {
            return;
        }
        for (const TPair<FName, uint8*>& Pair : RowMap)
        {
            OutRows.Add(reinterpret_cast<T*>(Pair.Value));
        }
    }
    template <typename T> void GetAllRows(const FString& ContextString, TArray<T*>& OutRows) const
    {
        GetAllRows<T>(*ContextString, OutRows);
    }
    uint8* FindRowUnchecked(FName RowName) const;

    // Changing the row struct empties the table.
    void SetRowStruct(UScriptStruct* InRowStruct);
    void EmptyTable();
    // Adds or replaces a row; false when T is not the row struct.
    template <typename T> bool AddRow(FName RowName, const T& Row)
    {
        if (!RowStruct || !T::StaticStruct()->IsChildOf(RowStruct) || RowName.IsNone())
        {
            return false;
        }
        RowStruct->CopyScriptStruct(FindOrAddRow(RowName), &Row);
        return true;
    }
    void RemoveRow(FName RowName);

    // Reads rows into this table's row struct, replacing its rows. Returns the problems, each
    // naming the line or row; rows with a problem are left out.
    TArray<FString> CreateTableFromCSVString(const FString& CSVString);
    // A JSON array of row objects, each with its "Name".
    TArray<FString> CreateTableFromJSONString(const FString& JSONString);
    // The "Properties" of a data table asset; a table with any problem is refused.
    bool ImportFromAssetJson(const nlohmann::ordered_json& Body, const FString& SourceName, FString& OutError);

    void AddReferencedObjects(FReferenceCollector& Collector) override;

private:
    TMap<FName, uint8*> RowMap;

    bool CheckRowStruct(const UScriptStruct* Wanted, const TCHAR* ContextString) const;
    uint8* FindRowChecked(FName RowName, const TCHAR* ContextString, bool bWarnIfRowMissing) const;
    uint8* FindOrAddRow(FName RowName);
    uint8* AllocateRow() const;
    void FreeRow(uint8* Row) const;
    TArray<FString> ReadJsonRows(const nlohmann::ordered_json& Rows);
};

// A row of a table: equal when table and row name are equal.
USTRUCT(BlueprintType)
struct FDataTableRowHandle
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere)
    const UDataTable* DataTable = nullptr;

    UPROPERTY(EditAnywhere)
    FName RowName;

    bool IsNull() const { return DataTable == nullptr && RowName.IsNone(); }
    template <typename T> T* GetRow(const FString& ContextString) const
    {
        if (!DataTable)
        {
            ReportMissingTable(ContextString);
            return nullptr;
        }
        return DataTable->FindRow<T>(RowName, *ContextString);
    }
    FString ToDebugString(bool bUseFullPath = false) const;

    bool operator==(const FDataTableRowHandle& Other) const { return DataTable == Other.DataTable && RowName == Other.RowName; }
    bool operator!=(const FDataTableRowHandle& Other) const { return !(*this == Other); }

private:
    void ReportMissingTable(const FString& ContextString) const;
};
