#include "InputSettings.h"
#include "SaveGameFile.h"
#include "SaveGameSystem.h"

#include "UObject/GarbageCollection.h"
#include "UObject/PropertyText.h"
#include "UObject/UObjectGlobals.h"

#include <cstddef>
#include <cstdint>

namespace
{
void Check(const TArray<uint8>& Bytes)
{
    FString Error;
    if (!FSaveGameSystem::LoadGameFromMemory(Bytes, &Error) && Error.IsEmpty())
    {
        __builtin_trap();
    }

    // The engine has no save-game class of its own, so the fields of an accepted file are also
    // read into an object with containers of structs, as the slot store reads a save's fields.
    FSaveGameFileContents Contents;
    if (FSaveGameFile::Parse(Bytes.GetData(), Bytes.Num(), Contents, Error))
    {
        UInputSettings* Target = NewObject<UInputSettings>();
        for (const TPair<FString, FString>& Field : Contents.Fields)
        {
            const FName Name = FName::Find(*Field.Key);
            if (!Name.IsNone() && Target->GetClass()->FindPropertyByName(Name))
            {
                ImportObjectPropertyText(Target, Name, Field.Value, PPF_Delimited, &Error);
            }
        }
        Target->MarkPendingKill();
    }
}
} // namespace

// Any bytes given as a save slot are read or refused with a message; never a crash. The bytes
// are tried as a whole file and, behind a header that fits them, as a body, so that mutations
// get past the checksum to the field reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TArray<uint8> Bytes(Data, static_cast<int32>(Size));
    Check(Bytes);

    const FString Header = FString::Printf("%s %d /Script/Engine.InputSettings %zu %08x\n", FSaveGameFile::FormatName,
                                           FSaveGameFile::CurrentVersion, Size, FSaveGameFile::Crc32(Data, static_cast<int64>(Size)));
    TArray<uint8> WithHeader(reinterpret_cast<const uint8*>(*Header), Header.Len());
    WithHeader.Append(Bytes);
    Check(WithHeader);

    static int32 Runs = 0;
    if (++Runs % 256 == 0)
    {
        CollectGarbage();
    }
    return 0;
}
