// Cost of the save game with N saved objects: writing the slot (object records, file, list of
// saves), loading it through the restore (slot read, the reader's checks, re-creating and
// filling the objects, their hooks), and scanning a save folder of 100 slots for the list.
#include "GameInstance/SaveHeaderFile.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "PackageName.h"
#include "SaveBenchmarkObjects.h"
#include "SaveGameSystem.h"
#include "Strategy/StrategyPlayerController.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectIdNames.h"
#include "World.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{
// A game instance, a world on a level that reads and a controller, with scratch folders.
struct FBenchmarkGame
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AStrategyPlayerController* Controller = nullptr;

    // The folder steps must come before the world is created: "/Game/Maps/Campaign" resolves
    // through the mount point to Content/Maps/Campaign.json, so the level file, content folder and
    // mount have to be in place by then.
    FBenchmarkGame()
    {
        FLog::SetConsoleVerbosity(ELogVerbosity::Warning);
        const std::filesystem::path Root = std::filesystem::temp_directory_path() / "TessaronSaveBenchmark";
        // Wiping the scratch folder first keeps slots left by an earlier run out of the folder
        // scan.
        std::filesystem::remove_all(Root);
        std::filesystem::create_directories(Root / "Content" / "Maps");
        FFileHelper::SaveStringToFile("{\"Actors\": []}", FString((Root / "Content" / "Maps" / "Campaign.json").string()));
        FPaths::SetProjectContentDir(FString((Root / "Content").string()));
        FPackageName::RegisterMountPoint("/Game/", FString((Root / "Content").string()));
        FPaths::SetProjectSavedDir(FString((Root / "Saved").string()));

        GameInstance = NewObject<UTessaron_GameInstance>();
        // Rooted because the benchmarks collect garbage while Get() goes on handing out these
        // pointers; unrooted, the instance, world or controller could be freed between passes.
        GameInstance->AddToRoot();
        World = UWorld::CreateWorld(GameInstance, "/Game/Maps/Campaign");
        World->AddToRoot();
        Controller = World->SpawnActor<AStrategyPlayerController>();
        Controller->AddToRoot();
    }

    // The one game is built on the first call and kept for the life of the process, so benchmarks
    // share its folders and controller. Callers ask for it before their timed loop, which keeps
    // the setup out of the figures.
    static FBenchmarkGame& Get()
    {
        static FBenchmarkGame Game;
        return Game;
    }
};

// N objects named as the game names them, each referring to the next and to two allies.
TArray<UObject*> MakeCampaign(UObject* Outer, int32 Count)
{
    TArray<USaveBenchmarkObject*> Objects;
    for (int32 i = 0; i < Count; ++i)
    {
        USaveBenchmarkObject* Object = NewObject<USaveBenchmarkObject>(Outer);
        RenameToUniqueIdName(Object, "Family");
        Object->Gold = i * 100;
        Object->Morale = 0.5f;
        Object->Label = FString::Printf("House %d of the north", i);
        Object->Stock.Add("Grain", i);
        Object->Stock.Add("Wood", 2 * i);
        Objects.Add(Object);
    }
    // A second pass, since a link may point to an object made later. The indices wrap round: with
    // 1000 objects, object 999 gets object 0 as Next and objects 6 and 12 as allies. Following
    // Next from any object thus passes through the whole set and returns to its start.
    for (int32 i = 0; i < Count; ++i)
    {
        Objects[i]->Next = Objects[(i + 1) % Count];
        Objects[i]->Allies = {Objects[(i + 7) % Count], Objects[(i + 13) % Count]};
    }
    // An array of the derived pointer type does not convert to an array of UObject pointers, so
    // the pointers are copied over one by one.
    TArray<UObject*> Result;
    for (USaveBenchmarkObject* Object : Objects)
    {
        Result.Add(Object);
    }
    return Result;
}

// This only marks the objects; their memory goes at a later CollectGarbage, which callers place
// outside the timed part.
void DropObjects(const TArray<UObject*>& Objects)
{
    for (UObject* Object : Objects)
    {
        Object->MarkPendingKill();
    }
}

// The campaign is built once and written again in each pass to the same slot name, so passes after
// the first meet a slot that is already there.
void SaveCampaign(benchmark::State& State)
{
    FBenchmarkGame& Game = FBenchmarkGame::Get();
    const TArray<UObject*> Campaign = MakeCampaign(Game.GameInstance, static_cast<int32>(State.range(0)));
    for (auto _ : State)
    {
        UTessaron_SaveGame* Save = NewObject<UTessaron_SaveGame>();
        // Only the first object is handed over. The others can be reached from it along the Next
        // ring, which is what ties the amount of work to the argument.
        TArray<UObject*> Saved = {Campaign[0]};
        if (!Save->FinishAndWrite(Game.GameInstance, Saved, "Benchmark", "Campaign", false))
        {
            State.SkipWithError("the save was not written");
        }
        // The save object is marked here but collected after the loop, so freeing it does not
        // count towards the time of writing.
        Save->MarkPendingKill();
    }
    DropObjects(Campaign);
    CollectGarbage();
}

// The slot is written once, then the originals are dropped and collected before the first load, so
// the restore does not meet living objects of the same names.
void LoadCampaignThroughRestore(benchmark::State& State)
{
    FBenchmarkGame& Game = FBenchmarkGame::Get();
    const TArray<UObject*> Campaign = MakeCampaign(Game.GameInstance, static_cast<int32>(State.range(0)));
    UTessaron_SaveGame* Written = NewObject<UTessaron_SaveGame>();
    TArray<UObject*> Saved = {Campaign[0]};
    Written->FinishAndWrite(Game.GameInstance, Saved, "Benchmark", "Campaign", false);
    DropObjects(Campaign);
    CollectGarbage();
    for (auto _ : State)
    {
        auto* Save = Cast<UTessaron_SaveGame>(FSaveGameSystem::LoadGameFromSlot("Benchmark", 0));
        FString Error;
        // The order matters and the || chain keeps it: a null or wrongly typed save stops at the
        // first test, the check comes before any object is created, and the hooks run only after a
        // restore that succeeded.
        if (!Save || !UTessaron_SaveGame::CheckLoadedSave(Save, Error) ||
            !Save->RestoreObjects(Game.GameInstance, Game.Controller, Error) ||
            !Save->PostRestoreObjects(Game.GameInstance, Game.Controller, Error))
        {
            // With no save object nothing has filled Error, so a fixed text is used in its place.
            State.SkipWithError(Save ? *Error : "the slot did not read");
            break;
        }
        // The restored objects are cleared away with the clock stopped, so that each pass starts
        // from the same state. The controller's list is emptied before the collection, or it would
        // carry the dropped objects into the next pass.
        State.PauseTiming();
        DropObjects(Save->RestoredObjects);
        Game.Controller->CurrentlyCreatedObjects.Empty();
        Save->MarkPendingKill();
        CollectGarbage();
        State.ResumeTiming();
    }
}

// Reading back a slot of N records of the size a long campaign writes (thirty texts each, with
// quoted names and object markers): the file's parse and every record's import, no restore.
void ReadLargeSlot(benchmark::State& State)
{
    // The save is filled by hand and stays in memory, so this benchmark needs neither the shared
    // game nor the disk.
    UTessaron_SaveGame* Save = NewObject<UTessaron_SaveGame>();
    const int32 Count = static_cast<int32>(State.range(0));
    for (int32 i = 0; i < Count; ++i)
    {
        FSaveData& Record = Save->Objects.Add(FName(*FString::Printf("Family_ID%d", i)));
        Record.Class = TSoftClassPtr<UObject>(USaveBenchmarkObject::StaticClass());
        for (int32 Field = 0; Field < 30; ++Field)
        {
            // For i = 3, Field = 2 and 2000 records the text reads (Gold=6,Label="House 3 of the
            // north",Allies=((!SaveObject:10),(!SaveObject:16))). The modulo keeps the numbers in
            // the markers below the record count.
            Record.Single.Add(FName(*FString::Printf("Field%d", Field)),
                              FString::Printf("(Gold=%d,Label=\"House %d of the north\",Allies=((!SaveObject:%d),(!SaveObject:%d)))", i * Field, i,
                                              (i + 7) % Count, (i + 13) % Count));
        }
    }
    TArray<uint8> Bytes;
    // The bytes are made once and parsed afresh in each pass. An error set here, before the loop
    // starts, makes the loop run no passes.
    if (!FSaveGameSystem::SaveGameToMemory(Save, Bytes))
    {
        State.SkipWithError("the slot was not made");
    }
    Save->MarkPendingKill();
    for (auto _ : State)
    {
        USaveGame* Loaded = FSaveGameSystem::LoadGameFromMemory(Bytes);
        if (!Loaded)
        {
            State.SkipWithError("the slot did not read");
            break;
        }
        // Freeing the loaded save and its records is kept off the clock, leaving only the parse
        // and import in the time.
        State.PauseTiming();
        Loaded->MarkPendingKill();
        CollectGarbage();
        State.ResumeTiming();
    }
    // The total of bytes over the passes lets the library report a throughput beside the time.
    State.SetBytesProcessed(State.iterations() * Bytes.Num());
}

void ScanSaveFolder(benchmark::State& State)
{
    FBenchmarkGame& Game = FBenchmarkGame::Get();
    const TArray<UObject*> Campaign = MakeCampaign(Game.GameInstance, 100);
    for (int32 i = 0; i < 100; ++i)
    {
        UTessaron_SaveGame* Save = NewObject<UTessaron_SaveGame>();
        TArray<UObject*> Saved = {Campaign[0]};
        // Names run from Slot000 to Slot099, each a file of its own. The last argument is true for
        // 34 of them (0, 3, up to 99), so the folder holds saves written with either value.
        Save->FinishAndWrite(Game.GameInstance, Saved, FString::Printf("Slot%03d", i), "Campaign", i % 3 == 0);
    }
    for (auto _ : State)
    {
        TArray<FSaveHeaderData> Saves;
        USaveHeaderFile::ScanSaveGamesFolder(Saves);
        // Keeps the compiler from dropping the scan's result as unused.
        benchmark::DoNotOptimize(Saves);
        State.PauseTiming();
        CollectGarbage();
        State.ResumeTiming();
    }
    DropObjects(Campaign);
}
} // namespace

// Two sizes a factor of ten apart show whether the cost grows in step with the number of objects.
BENCHMARK(SaveCampaign)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadCampaignThroughRestore)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLargeSlot)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanSaveFolder)->Unit(benchmark::kMillisecond);
