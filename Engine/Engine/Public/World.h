#pragma once

#include "Actor.h"
#include "CollisionQuery.h"
#include "CoreMinimal.h"
#include "EngineTypes.h"
#include "GameInstance.h"
#include "GameModeBase.h"
#include "Level.h"
#include "TimerManager.h"
#include "UObject/Object.h"
#include "World.generated.h"

#include <memory>

class UMaterialParameterCollection;
class UMaterialParameterCollectionInstance;

struct FActorSpawnParameters
{
    // None: a unique name from the class. A given name must be free in the level.
    FName Name;
    AActor* Owner = nullptr;
    APawn* Instigator = nullptr;
    ULevel* OverrideLevel = nullptr;
    // Spawning is never refused for collisions; kept for callers that state it.
    ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
    // FinishSpawning is left to the caller (properties can be set in between).
    bool bDeferConstruction = false;
    bool bNoFail = false;
};

// One running level: its actors, its timers and its clocks.
//
// A frame (Tick): the frame time is scaled by the time dilation; every actor that may tick
// ticks, in level order, then every component (in actor order, then creation order), then
// the timers, then each local player controller's camera update. While paused only what
// ticks while paused ticks (the camera updates still run), and game time stands still.
// A garbage collection asked for during the frame runs at its end.
UCLASS()
class UWorld : public UObject
{
    GENERATED_BODY()

public:
    UWorld();
    ~UWorld() override;

    UPROPERTY()
    ULevel* PersistentLevel = nullptr;

    UPROPERTY()
    UGameInstance* OwningGameInstance = nullptr;

    // The game mode class spawned at play (the level's or the configured one); AGameModeBase
    // when unset.
    UPROPERTY()
    UClass* GameModeClassOverride = nullptr;

    // Creates an empty world for the package "/Game/Maps/<Name>", owned by the game instance.
    static UWorld* CreateWorld(UGameInstance* GameInstance, const FString& PackageName);

    UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

    // Spawning.
    AActor* SpawnActor(UClass* Class, const FTransform* Transform = nullptr,
                       const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
    AActor* SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation,
                       const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
    template <class T> T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(T::StaticClass(), static_cast<const FTransform*>(nullptr), SpawnParameters));
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, Location, Rotation, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(const FVector& Location, const FRotator& Rotation,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FTransform& Transform,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
    }
    template <class T>
    T* SpawnActorDeferred(
        UClass* Class, const FTransform& Transform, AActor* Owner = nullptr, APawn* Instigator = nullptr,
        ESpawnActorCollisionHandlingMethod CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined)
    {
        FActorSpawnParameters Parameters;
        Parameters.Owner = Owner;
        Parameters.Instigator = Instigator;
        Parameters.SpawnCollisionHandlingOverride = CollisionHandlingOverride;
        Parameters.bDeferConstruction = true;
        return Cast<T>(SpawnActor(Class, &Transform, Parameters));
    }
    bool DestroyActor(AActor* Actor);

    // Frames.
    void Tick(ELevelTick TickType, float DeltaSeconds);
    FTimerManager& GetTimerManager() const { return *TimerManager; }

    // Play: game mode, game state and the local player's controller, then BeginPlay for all.
    // False with OutError when the game mode refuses the level.
    bool InitializeActorsForPlay(const FString& Options, FString& OutError);
    void BeginPlay();
    bool HasBegunPlay() const { return bBegunPlay; }
    // Ends play of every actor and forgets them (level change, exit).
    void CleanupWorld(EEndPlayReason::Type Reason = EEndPlayReason::LevelTransition);
    bool IsTornDown() const { return bTornDown; }

    // Framework.
    UGameInstance* GetGameInstance() const { return OwningGameInstance; }
    template <class T> T* GetGameInstance() const { return Cast<T>(OwningGameInstance); }
    AGameModeBase* GetAuthGameMode() const;
    template <class T> T* GetAuthGameMode() const { return Cast<T>(GetAuthGameMode()); }
    AGameStateBase* GetGameState() const;
    template <class T> T* GetGameState() const { return Cast<T>(GetGameState()); }
    void SetGameState(AGameStateBase* NewGameState) { GameState = NewGameState; }
    APlayerController* GetFirstPlayerController() const;
    template <class T> T* GetFirstPlayerController() const { return Cast<T>(GetFirstPlayerController()); }
    TArray<APlayerController*> GetPlayerControllers() const;
    // The same list into OutControllers, which keeps its capacity.
    void GatherPlayerControllers(TArray<APlayerController*>& OutControllers) const;
    ULocalPlayer* GetFirstLocalPlayerFromController() const;
    ULevel* GetCurrentLevel() const { return PersistentLevel; }
    // Live actors of the level, in level order.
    TArray<AActor*> GetActors() const;

    // The map: "Campaign" for the package "/Game/Maps/Campaign".
    FString GetMapName() const;
    const FString& GetPackageName() const { return PackageName; }

    // Clocks. Game time stops while paused; real time does not.
    double GetTimeSeconds() const { return TimeSeconds; }
    double GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
    double GetRealTimeSeconds() const { return RealTimeSeconds; }
    // The last frame time handed to ticks (dilated), and the frame time before dilation.
    float GetDeltaSeconds() const { return DeltaTimeSeconds; }
    float GetUndilatedDeltaSeconds() const { return DeltaRealTimeSeconds; }

    // Global time dilation: scales the frame time of ticks and timers. Clamped to [0.0001, 20].
    float GetTimeDilation() const { return TimeDilation; }
    void SetTimeDilation(float NewTimeDilation);
    static constexpr float MinGlobalTimeDilation = 0.0001f;
    static constexpr float MaxGlobalTimeDilation = 20.f;

    bool IsPaused() const { return bPaused; }
    void SetPaused(bool bNewPaused) { bPaused = bNewPaused; }

    // The nearest blocking hit among this world's components (see FCollisionQuery).
    bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                  ECollisionChannel TraceChannel,
                                  const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
    // This world's values of the collection, made on first use; null without a collection.
    UMaterialParameterCollectionInstance* GetParameterCollectionInstance(UMaterialParameterCollection* Collection);

private:
    std::unique_ptr<FTimerManager> TimerManager;

    UPROPERTY(Transient)
    AGameModeBase* AuthorityGameMode = nullptr;

    UPROPERTY(Transient)
    AGameStateBase* GameState = nullptr;

    FString PackageName;

    double TimeSeconds = 0.0;
    double UnpausedTimeSeconds = 0.0;
    double RealTimeSeconds = 0.0;
    float DeltaTimeSeconds = 0.f;
    float DeltaRealTimeSeconds = 0.f;
    float TimeDilation = 1.f;
    bool bPaused = false;
    bool bBegunPlay = false;
    bool bTornDown = false;

    // The lists a frame walks, kept between frames so that a frame allocates none; what they
    // hold is only read during the frame that filled them.
    TArray<AActor*> TickActorsScratch;
    TArray<UActorComponent*> TickComponentsScratch;
    TArray<APlayerController*> TickControllersScratch;

    void RemoveActor(AActor* Actor);
    friend class AActor;
};
