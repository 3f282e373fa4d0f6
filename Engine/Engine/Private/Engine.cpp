/*
 * Owns the single engine object and, through it, the game instance and the current world, and
 * moves from level to level. A map name becomes a package name, then a file, then parsed level
 * data with a game mode class; LoadMap replaces the old world only once all of that has worked. A
 * level asked for during play is stored and opened by a later TickPendingLevel. Most failures come
 * back as false with a message, while a second CreateEngine without a DestroyEngine between is
 * fatal.
 */
#include "Engine.h"

#include "AssetFile.h"
#include "AudioDevice.h"
#include "LevelLoader.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/MessageQuote.h"
#include "MoviePlayer.h"
#include "PackageName.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include <fstream>
#include <memory>
#include <string>
#include <utility>

DEFINE_LOG_CATEGORY_STATIC(LogEngine, Log, All);

UEngine* GEngine = nullptr;

namespace
{
const char* const GameMapsSettingsSection = "/Script/EngineSettings.GameMapsSettings";

// Stays true after the engine is destroyed: the provider reads GEngine at each collection, so one
// registration serves every later engine too.
bool GRootProviderAdded = false;

// SourceName only tells the error message where the path came from: the level file or the ini.
UClass* ResolveGameModeClass(const FString& Path, const FString& SourceName, FString& OutError)
{
    UClass* Class = FLevelLoader::ResolveClass(Path);
    if (!Class || !Class->IsChildOf(AGameModeBase::StaticClass()))
    {
        OutError = FString::Printf("%s: \"%s\" is not a game mode class", *SourceName, *QuoteForMessage(Path));
        return nullptr;
    }
    return Class;
}
} // namespace

UEngine* UEngine::CreateEngine()
{
    if (GEngine)
    {
        LowLevelFatalError("CreateEngine: the engine exists already");
    }
    GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName("GameEngine"), RF_Transient);
    GEngine->AddToRoot();
    if (!GRootProviderAdded)
    {
        GRootProviderAdded = true;
        FGCRootRegistry::AddProvider(
            [](TArray<UObject*>& OutRoots)
            {
                if (GEngine)
                {
                    OutRoots.Add(GEngine);
                }
            });
    }
    return GEngine;
}

void UEngine::DestroyEngine()
{
    if (!GEngine)
    {
        return;
    }
    // The world is torn down first, while the game instance it was created with still exists.
    UEngine* Engine = GEngine;
    Engine->TearDownWorld();
    if (Engine->GameInstance)
    {
        Engine->GameInstance->Shutdown();
        Engine->GameInstance->MarkPendingKill();
        Engine->GameInstance = nullptr;
    }
    Engine->AssetManager = nullptr;
    // Sounds kept across levels hold on to the game instance; nothing outlives the engine.
    FAudioDevice::Get().Reset();
    FMoviePlayer::Get().Reset();
    Engine->RemoveFromRoot();
    Engine->MarkPendingKill();
    // Cleared before the last collection, so that the root provider no longer reports the engine
    // and it can be collected.
    GEngine = nullptr;
    CollectGarbage();
}

bool UEngine::CreateGameInstance(UClass* GameInstanceClass, FString& OutError)
{
    if (!GameInstanceClass || !GameInstanceClass->IsChildOf(UGameInstance::StaticClass()) ||
        GameInstanceClass->HasAnyClassFlags(CLASS_Abstract))
    {
        OutError = FString::Printf("GameInstanceClass: %s is not a game instance class",
                                   GameInstanceClass ? *GameInstanceClass->GetPathName() : "None");
        return false;
    }
    GameInstance = NewObject<UGameInstance>(this, GameInstanceClass, FName("GameInstance"), RF_Transient);
    // The first player must exist before Init runs; if it cannot be made, the half-made instance
    // is dropped and no Init happens.
    if (!GameInstance || !GameInstance->CreateInitialPlayer(OutError))
    {
        GameInstance = nullptr;
        return false;
    }
    GameInstance->Init();
    return true;
}

FString UEngine::MapNameToPackageName(const FString& MapName)
{
    FString Name = MapName.TrimStartAndEnd();
    // "/Game/Maps/Campaign.Campaign" names the world object of the package.
    int32 Dot = INDEX_NONE;
    // Cuts at the dot, so the example becomes "/Game/Maps/Campaign", while a bare "Campaign" gets
    // the folder added below. An empty name yields "/Game/Maps/", which is left for the caller's
    // validity check.
    if (Name.FindChar('.', Dot))
    {
        Name = Name.Left(Dot);
    }
    if (Name.StartsWith("/", ESearchCase::CaseSensitive))
    {
        return Name;
    }
    return FString("/Game/Maps/") + Name;
}

void UEngine::TearDownWorld()
{
    if (!World)
    {
        return;
    }
    UWorld* OldWorld = World;
    // The member is cleared after the cleanup, so code run by it can still reach the world through
    // the engine, and before the collection, so that this reference does not keep the world alive.
    OldWorld->CleanupWorld(EEndPlayReason::LevelTransition);
    World = nullptr;
    CollectGarbage();
}

namespace
{
bool ReadFileBytes(const FString& Filename, std::string& OutBytes)
{
    // Opened at its end, so that tellg gives the size.
    std::ifstream Stream(Filename.ToStdString(), std::ios::binary | std::ios::ate);
    if (!Stream)
    {
        return false;
    }
    const std::streamoff Size = Stream.tellg();
    // The limit is tested before the buffer is sized, so an oversized file costs no memory.
    if (Size < 0 || Size > FAssetFileReader::MaxFileBytes)
    {
        return false;
    }
    OutBytes.resize(static_cast<size_t>(Size));
    Stream.seekg(0);
    // A file that shrank since its size was taken fails in read, and one that grew is caught by
    // peek. An empty file succeeds with no bytes.
    return static_cast<bool>(Stream.read(OutBytes.data(), Size)) && Stream.peek() == std::char_traits<char>::eof();
}

// The last level read, with the bytes of its file: a saved game's load checks its map before it
// opens it, and every load of a campaign opens the same level again, whose parse costs as much
// as the rest of the open. It stands for the file only while the file reads byte for byte the same.
struct FLastReadLevel
{
    FString Filename;
    std::string Bytes;
    std::shared_ptr<const FLevelData> Level;

    static FLastReadLevel& Get()
    {
        static FLastReadLevel Last;
        return Last;
    }
};

bool ReadLevelFile(const FString& Filename, std::shared_ptr<const FLevelData>& OutLevel, FString& OutError)
{
    FLastReadLevel& Last = FLastReadLevel::Get();
    std::string Before;
    // A failed read is not reported here: it only rules out the kept level, and
    // FLevelLoader::ReadFile below then supplies the result or the message.
    const bool bReadBefore = ReadFileBytes(Filename, Before);
    if (bReadBefore && Last.Level && Last.Filename.Equals(Filename, ESearchCase::CaseSensitive) && Last.Bytes == Before)
    {
        // Callers share one parsed object; it is const so that one load cannot change what the
        // next one gets.
        OutLevel = Last.Level;
        return true;
    }
    auto Level = std::make_shared<FLevelData>();
    if (!FLevelLoader::ReadFile(Filename, *Level, OutError))
    {
        return false;
    }
    OutLevel = Level;
    // Kept only when the file did not change while it was parsed.
    std::string After;
    if (bReadBefore && ReadFileBytes(Filename, After) && After == Before)
    {
        Last.Filename = Filename;
        Last.Bytes = std::move(Before);
        // OutLevel already holds its own reference, so moving from Level takes nothing from the
        // caller.
        Last.Level = std::move(Level);
    }
    return true;
}
} // namespace

// Checks a map completely without touching the current world, which is why CanLoadMap can use it
// alone. True with a null OutGameModeClass means that neither the level nor the ini names a game
// mode. On false, OutLevel may still be set, for example when only the class check failed.
bool UEngine::ReadMap(const FString& MapName, FString& OutPackageName, std::shared_ptr<const FLevelData>& OutLevel,
                      UClass*& OutGameModeClass, FString& OutError)
{
    OutPackageName = MapNameToPackageName(MapName);
    FString Reason;
    if (!FPackageName::IsValidLongPackageName(OutPackageName, &Reason))
    {
        OutError = FString::Printf("map \"%s\" is not a valid map name: %s", *QuoteForMessage(MapName), *Reason);
        return false;
    }
    FString Filename;
    if (!FPackageName::TryConvertLongPackageNameToFilename(OutPackageName, Filename))
    {
        OutError = FString::Printf("map \"%s\" has no content root", *QuoteForMessage(MapName));
        return false;
    }
    if (!ReadLevelFile(Filename, OutLevel, OutError) || !FLevelLoader::CheckClasses(*OutLevel, OutError))
    {
        return false;
    }
    OutGameModeClass = nullptr;
    FString GameModePath = OutLevel->GameModeClassPath;
    // The level's own game mode wins; the ini is asked only when the level names none.
    if (GameModePath.IsEmpty() && GConfig)
    {
        GConfig->GetString(GameMapsSettingsSection, "GlobalDefaultGameMode", GameModePath, GEngineIni);
    }
    // The assignment doubles as the test: a path that does not resolve leaves the class null and
    // makes the result false.
    return GameModePath.IsEmpty() ||
           (OutGameModeClass = ResolveGameModeClass(
                GameModePath, OutLevel->GameModeClassPath.IsEmpty() ? FString("Engine ini") : OutLevel->SourceName, OutError));
}

bool UEngine::CanLoadMap(const FString& MapName, FString& OutError)
{
    FString PackageName;
    std::shared_ptr<const FLevelData> Level;
    UClass* GameModeClass = nullptr;
    return ReadMap(MapName, PackageName, Level, GameModeClass, OutError);
}

bool UEngine::LoadMap(const FString& MapName, const FString& Options, FString& OutError)
{
    // A prepared loading screen shows while the map loads; however the load ends, it has
    // ended, and the screen may go.
    FMoviePlayer::Get().PlayMovie();
    struct FEndOfLoad
    {
        ~FEndOfLoad() { FMoviePlayer::Get().WaitForMovieToFinish(); }
    } EndOfLoad;
    FString PackageName;
    std::shared_ptr<const FLevelData> Level;
    UClass* GameModeClass = nullptr;
    if (!ReadMap(MapName, PackageName, Level, GameModeClass, OutError))
    {
        return false;
    }

    // From here on a failure leaves no world at all, whereas a failed ReadMap above keeps the old
    // one running.
    TearDownWorld();
    UWorld* NewWorld = UWorld::CreateWorld(GameInstance, PackageName);
    NewWorld->GameModeClassOverride = GameModeClass;
    // Set before the actors are spawned, so that the failure path below can remove the half-built
    // world through TearDownWorld.
    World = NewWorld;
    if (!FLevelLoader::SpawnActors(NewWorld, *Level, OutError) || !NewWorld->InitializeActorsForPlay(Options, OutError))
    {
        TearDownWorld();
        return false;
    }
    NewWorld->BeginPlay();
    UE_LOG(LogEngine, Log, "Opened map %s (%d actors)", *PackageName, NewWorld->GetActors().Num());
    return true;
}

// Only stores the request, since opening at once would destroy the world the caller may be running
// in. A second request before the next TickPendingLevel replaces the first.
void UEngine::RequestOpenLevel(const FString& MapName, const FString& Options)
{
    PendingMapName = MapName;
    PendingOptions = Options;
    bHasPendingLevel = true;
}

bool UEngine::TickPendingLevel(FString& OutError)
{
    if (!bHasPendingLevel)
    {
        return true;
    }
    // The request is copied and cleared before the load, so one made while the new level opens
    // survives for the next call, and a failed load is not tried again.
    bHasPendingLevel = false;
    const FString MapName = PendingMapName;
    const FString Options = PendingOptions;
    PendingMapName.Empty();
    PendingOptions.Empty();
    if (!LoadMap(MapName, Options, OutError))
    {
        UE_LOG(LogEngine, Error, "Open level failed: %s", *OutError);
        return false;
    }
    return true;
}

bool UEngine::ConsumeGarbageCollectionRequest()
{
    // Reading clears the flag, so several requests between two calls lead to one collection.
    const bool bRequested = bGarbageCollectionRequested;
    bGarbageCollectionRequested = false;
    return bRequested;
}

UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const
{
    UWorld* Result = Object ? Object->GetWorld() : nullptr;
    // The engine may itself be the context object, and then stands for its current world.
    if (!Result && Object == this)
    {
        Result = World;
    }
    // A world already marked for destruction counts as no world.
    if (!IsValid(Result))
    {
        Result = nullptr;
    }
    // ReturnNull is silent, Assert stops the program, and otherwise a warning is logged and null
    // returned.
    if (!Result && ErrorMode != EGetWorldErrorMode::ReturnNull)
    {
        const FString Name = Object ? Object->GetPathName() : FString("None");
        if (ErrorMode == EGetWorldErrorMode::Assert)
        {
            LowLevelFatalError("No world was found for object %s", *Name);
        }
        UE_LOG(LogEngine, Warning, "No world was found for object %s", *Name);
    }
    return Result;
}

APlayerController* UEngine::GetFirstLocalPlayerController(const UWorld* InWorld) const
{
    return GameInstance ? GameInstance->GetFirstLocalPlayerController(InWorld) : nullptr;
}
