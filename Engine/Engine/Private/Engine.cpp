#include "Engine.h"

#include "AudioDevice.h"
#include "HAL/FileManager.h"
#include "LevelLoader.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/MessageQuote.h"
#include "MoviePlayer.h"
#include "PackageName.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include <utility>

DEFINE_LOG_CATEGORY_STATIC(LogEngine, Log, All);

UEngine* GEngine = nullptr;

namespace
{
const char* const GameMapsSettingsSection = "/Script/EngineSettings.GameMapsSettings";

bool GRootProviderAdded = false;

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
    OldWorld->CleanupWorld(EEndPlayReason::LevelTransition);
    World = nullptr;
    CollectGarbage();
}

namespace
{
// The level the last check of a map read, for the open that follows: a saved game's load checks
// its map before it opens it, and reading a large level twice costs as much as the rest of the
// load. It is taken once, and only while the file is as it was.
struct FCheckedLevel
{
    FString Filename;
    int64 Size = -1;
    FDateTime Stamp;
    FLevelData Level;

    static FCheckedLevel& Get()
    {
        static FCheckedLevel Checked;
        return Checked;
    }
    bool IsOf(const FString& InFilename) const
    {
        return Size >= 0 && Filename.Equals(InFilename, ESearchCase::CaseSensitive) && IFileManager::Get().FileSize(InFilename) == Size &&
               IFileManager::Get().GetTimeStamp(InFilename) == Stamp;
    }
    void Keep(const FString& InFilename, FLevelData&& InLevel)
    {
        Filename = InFilename;
        Size = IFileManager::Get().FileSize(InFilename);
        Stamp = IFileManager::Get().GetTimeStamp(InFilename);
        Level = std::move(InLevel);
    }
    FLevelData Take()
    {
        Size = -1;
        return std::exchange(Level, FLevelData());
    }
};

bool ReadLevelFile(const FString& Filename, FLevelData& OutLevel, FString& OutError)
{
    if (FCheckedLevel::Get().IsOf(Filename))
    {
        OutLevel = FCheckedLevel::Get().Take();
        return true;
    }
    return FLevelLoader::ReadFile(Filename, OutLevel, OutError);
}
} // namespace

bool UEngine::ReadMap(const FString& MapName, FString& OutPackageName, FLevelData& OutLevel, UClass*& OutGameModeClass,
                      FString& OutError)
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
    if (!ReadLevelFile(Filename, OutLevel, OutError) || !FLevelLoader::CheckClasses(OutLevel, OutError))
    {
        return false;
    }
    OutGameModeClass = nullptr;
    FString GameModePath = OutLevel.GameModeClassPath;
    if (GameModePath.IsEmpty() && GConfig)
    {
        GConfig->GetString(GameMapsSettingsSection, "GlobalDefaultGameMode", GameModePath, GEngineIni);
    }
    return GameModePath.IsEmpty() ||
           (OutGameModeClass = ResolveGameModeClass(
                GameModePath, OutLevel.GameModeClassPath.IsEmpty() ? FString("Engine ini") : OutLevel.SourceName, OutError));
}

bool UEngine::CanLoadMap(const FString& MapName, FString& OutError)
{
    FString PackageName;
    FLevelData Level;
    UClass* GameModeClass = nullptr;
    FString Filename;
    if (!ReadMap(MapName, PackageName, Level, GameModeClass, OutError))
    {
        return false;
    }
    if (FPackageName::TryConvertLongPackageNameToFilename(PackageName, Filename))
    {
        FCheckedLevel::Get().Keep(Filename, std::move(Level));
    }
    return true;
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
    FLevelData Level;
    UClass* GameModeClass = nullptr;
    if (!ReadMap(MapName, PackageName, Level, GameModeClass, OutError))
    {
        return false;
    }

    TearDownWorld();
    UWorld* NewWorld = UWorld::CreateWorld(GameInstance, PackageName);
    NewWorld->GameModeClassOverride = GameModeClass;
    World = NewWorld;
    if (!FLevelLoader::SpawnActors(NewWorld, Level, OutError) || !NewWorld->InitializeActorsForPlay(Options, OutError))
    {
        TearDownWorld();
        return false;
    }
    NewWorld->BeginPlay();
    UE_LOG(LogEngine, Log, "Opened map %s (%d actors)", *PackageName, NewWorld->GetActors().Num());
    return true;
}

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
    const bool bRequested = bGarbageCollectionRequested;
    bGarbageCollectionRequested = false;
    return bRequested;
}

UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const
{
    UWorld* Result = Object ? Object->GetWorld() : nullptr;
    if (!Result && Object == this)
    {
        Result = World;
    }
    if (!IsValid(Result))
    {
        Result = nullptr;
    }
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
