#include "AssetFile.h"
#include "DataTable.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes given as an asset file are read or refused with a message, never a crash. Data
// table bodies are read into a table too (rows through the property reader, CSV text through
// the CSV reader); other classes are left to the property reader's own fuzz target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    FAssetFile File;
    FString Error;
    if (!FAssetFileReader::ParseText(Text, "Fuzz.json", "/Game/Fuzz/Asset", File, Error))
    {
        if (Error.IsEmpty())
        {
            __builtin_trap();
        }
        return 0;
    }
    if (File.Kind == EAssetFileKind::Object && File.ClassPath == "/Script/Engine.DataTable")
    {
        // No files are read while fuzzing.
        File.Body.erase("CsvFile");
        UDataTable* Table = NewObject<UDataTable>();
        if (!Table->ImportFromAssetJson(File.Body, File.SourceName, Error) && Error.IsEmpty())
        {
            __builtin_trap();
        }
        Table->SetRowStruct(FTableRowBase::StaticStruct());
        Table->CreateTableFromCSVString(FString(Text));
        Table->MarkPendingKill();
        CollectGarbage();
    }
    return 0;
}
