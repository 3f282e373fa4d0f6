#pragma once

#include "CoreMinimal.h"
#include "GameInstance.h"
#include "UObject/Object.h"
#include "World.h"
#include "Engine.generated.h"

#include <functional>
#include <memory>

struct FLevelData;

enum class EGetWorldErrorMode : uint8
{
    ReturnNull,
    LogAndReturnNull,
    Assert,
};

// The one engine of the process (GEngine): holds the game instance and the current world,
// opens levels and keeps both alive for the garbage collector.
//
// Opening a level (OpenLevel / RequestOpenLevel) is deferred to the start of the next frame:
// the current world ends play and is torn down, garbage is collected, and the new world is
// built, its actors spawned from the level file and play begun. The game instance stays.
UCLASS()
class UEngine : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UGameInstance* GameInstance = nullptr;

    // The current world; null between levels.
    UPROPERTY()
    UWorld* World = nullptr;

    // The asset manager, created by the content code at start-up.
    UPROPERTY()
    UObject* AssetManager = nullptr;

    // Creates GEngine (rooted). Fatal if one exists.
    static UEngine* CreateEngine();
    // Shuts the game instance down, tears the world down and releases GEngine.
    static void DestroyEngine();

    // Creates the game instance of the class and runs its Init. False with OutError when the
    // class is not a game instance class.
    bool CreateGameInstance(UClass* GameInstanceClass, FString& OutError);

    // Opens the map now ("Campaign", "/Game/Maps/Campaign"). On failure the current world is
    // kept when the map file is refused before teardown.
    bool LoadMap(const FString& MapName, const FString& Options, FString& OutError);
    // Whether LoadMap would get past reading the map: the name, the level file, its classes and
    // its game mode. A request for a map that fails here ends the run, so callers with a map
    // name from outside ask first.
    static bool CanLoadMap(const FString& MapName, FString& OutError);
    // Opens the map at the start of the next frame.
    void RequestOpenLevel(const FString& MapName, const FString& Options = FString());
    bool HasPendingLevel() const { return bHasPendingLevel; }
    // Runs a requested level change; false with OutError when the map was refused.
    bool TickPendingLevel(FString& OutError);

    // Asks for a garbage collection at the end of the frame.
    void ForceGarbageCollection(bool bFullPurge = false) { bGarbageCollectionRequested = true; }
    bool ConsumeGarbageCollectionRequest();

    UWorld* GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const;
    APlayerController* GetFirstLocalPlayerController(const UWorld* InWorld) const;

    // "/Game/Maps/Campaign" for "Campaign"; a full package name stays as it is.
    static FString MapNameToPackageName(const FString& MapName);

    // Folders of the run (set by the engine loop from the start-up options).
    FString ContentDir;
    FString SavedDir;

private:
    // The level is shared with later reads of the same, unchanged file.
    static bool ReadMap(const FString& MapName, FString& OutPackageName, std::shared_ptr<const FLevelData>& OutLevel,
                        UClass*& OutGameModeClass, FString& OutError);

    FString PendingMapName;
    FString PendingOptions;
    bool bHasPendingLevel = false;
    bool bGarbageCollectionRequested = false;

    void TearDownWorld();
};

extern UEngine* GEngine;
