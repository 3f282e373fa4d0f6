// A save file is outside input: any bytes given as a slot are refused with a message, or pass the
// reader's checks and restore without a crash. The bytes are tried as a whole file and, behind a
// header that fits them, as a body, so that mutations get past the checksum to the checks and
// the restore. Accepted saves name the map "Fuzz", which the target provides.
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "PackageName.h"
#include "SaveGameFile.h"
#include "SaveGameSystem.h"
#include "Strategy/StrategyPlayerController.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace
{
struct FFuzzState
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AStrategyPlayerController* Controller = nullptr;

    FFuzzState()
    {
        FLog::SetConsoleVerbosity(ELogVerbosity::NoLogging);
        const std::filesystem::path Content = std::filesystem::temp_directory_path() / "TessaronFuzzSaveContent";
        std::filesystem::create_directories(Content / "Maps");
        FFileHelper::SaveStringToFile("{\"Actors\": []}", FString((Content / "Maps" / "Fuzz.json").string()));
        FPaths::SetProjectContentDir(FString(Content.string()));
        FPackageName::RegisterMountPoint("/Game/", FString(Content.string()));

        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        World = UWorld::CreateWorld(GameInstance, "/Game/Maps/Fuzz");
        World->AddToRoot();
        Controller = World->SpawnActor<AStrategyPlayerController>();
        Controller->AddToRoot();
    }
};

void Check(FFuzzState& State, const TArray<uint8>& Bytes)
{
    FString Error;
    USaveGame* Loaded = FSaveGameSystem::LoadGameFromMemory(Bytes, &Error);
    if (!Loaded)
    {
        if (Error.IsEmpty())
        {
            __builtin_trap();
        }
        return;
    }
    auto* Save = Cast<UTessaron_SaveGame>(Loaded);
    if (Save && UTessaron_SaveGame::CheckLoadedSave(Save, Error))
    {
        // What passed the checks restores without a fatal error.
        if (!Save->RestoreObjects(State.GameInstance, State.Controller, Error) ||
            !Save->PostRestoreObjects(State.GameInstance, State.Controller, Error))
        {
            __builtin_trap();
        }
        for (UObject* Object : Save->RestoredObjects)
        {
            Object->MarkPendingKill();
        }
        State.Controller->CurrentlyCreatedObjects.Empty();
    }
    else if (Save && Error.IsEmpty())
    {
        __builtin_trap();
    }
    Loaded->MarkPendingKill();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static FFuzzState State;
    const TArray<uint8> Bytes(Data, static_cast<int32>(Size));
    Check(State, Bytes);

    const FString Header = FString::Printf("%s %d %s %zu %08x\n", FSaveGameFile::FormatName, FSaveGameFile::CurrentVersion,
                                           *UTessaron_SaveGame::StaticClass()->GetPathName(), Size,
                                           FSaveGameFile::Crc32(Data, static_cast<int64>(Size)));
    TArray<uint8> WithHeader(reinterpret_cast<const uint8*>(*Header), Header.Len());
    WithHeader.Append(Bytes);
    Check(State, WithHeader);

    static int32 Runs = 0;
    if (++Runs % 256 == 0)
    {
        CollectGarbage();
    }
    return 0;
}
