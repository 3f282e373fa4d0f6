#include "InputSettings.h"
#include "SaveGameFile.h"
#include "SaveGameSystem.h"

#include "UObject/GarbageCollection.h"
#include "UObject/PropertyText.h"
#include "UObject/UObjectGlobals.h"

#include <cstddef>
#include <cstdint>

// Any bytes given as a save slot are read or refused with a message; never a crash. The engine
// has no save-game class of its own, so the fields of an accepted file are also read into an
// object with containers of structs, the way the slot store reads a save object's fields.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TArray<uint8> Bytes(Data, static_cast<int32>(Size));
    FString Error;
    if (!FSaveGameSystem::LoadGameFromMemory(Bytes, &Error) && Error.IsEmpty())
    {
        __builtin_trap();
    }

    FSaveGameFileContents Contents;
    if (FSaveGameFile::Parse(Data, static_cast<int64>(Size), Contents, Error))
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

    static int32 Runs = 0;
    if (++Runs % 256 == 0)
    {
        CollectGarbage();
    }
    return 0;
}
