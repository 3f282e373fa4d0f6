/*
 * Holds a level's actors and drives them from creation to teardown. CreateWorld builds the world
 * and its persistent level; InitializeActorsForPlay then makes sure there is a game mode and logs
 * players in, BeginPlay starts play, and Tick advances the clocks and runs actors, components,
 * timers and cameras in that order. CleanupWorld ends it for good by setting bTornDown, after
 * which spawning, ticking and starting play are refused. Callbacks reached from these methods may
 * spawn or destroy actors, so the loops over actors that run them walk copies of the list.
 */
#include "World.h"

#include "ActorComponent.h"
#include "AudioDevice.h"
#include "Engine.h"
#include "MaterialParameterCollection.h"
#include "PackageName.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogWorld, Log, All);

UWorld::UWorld() : TimerManager(std::make_unique<FTimerManager>()) {}

UWorld::~UWorld() = default;

UWorld* UWorld::CreateWorld(UGameInstance* GameInstance, const FString& InPackageName)
{
    UPackage* Package = CreatePackage(*InPackageName);
    const FString WorldName = FPackageName::GetShortName(InPackageName);
    UWorld* World = NewObject<UWorld>(Package, UWorld::StaticClass(), FName(*WorldName), RF_Transient);
    World->PackageName = InPackageName;
    World->OwningGameInstance = GameInstance;
    // The level is created inside the world, and the world inside its package, so path names nest
    // the same way.
    World->PersistentLevel = NewObject<ULevel>(World, ULevel::StaticClass(), FName("PersistentLevel"), RF_Transient);
    World->PersistentLevel->OwningWorld = World;
    return World;
}

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation,
                           const FActorSpawnParameters& SpawnParameters)
{
    FTransform Transform;
    if (Location)
    {
        Transform.SetTranslation(*Location);
    }
    if (Rotation)
    {
        Transform.SetRotation(Rotation->Quaternion());
    }
    return SpawnActor(Class, &Transform, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
    if (!Class)
    {
        UE_LOG(LogWorld, Warning, "SpawnActor failed: no class");
        return nullptr;
    }
    if (!Class->IsChildOf(AActor::StaticClass()))
    {
        UE_LOG(LogWorld, Warning, "SpawnActor failed: %s is not an actor class", *Class->GetPathName());
        return nullptr;
    }
    if (Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated))
    {
        UE_LOG(LogWorld, Warning, "SpawnActor failed: class %s is abstract or deprecated", *Class->GetPathName());
        return nullptr;
    }
    if (bTornDown)
    {
        UE_LOG(LogWorld, Warning, "SpawnActor failed: world %s is torn down", *GetName());
        return nullptr;
    }
    ULevel* Level = SpawnParameters.OverrideLevel ? SpawnParameters.OverrideLevel : PersistentLevel;
    // Any object with this name in the target level blocks the spawn, not only an actor.
    if (!SpawnParameters.Name.IsNone() && FindObject<UObject>(Level, *SpawnParameters.Name.ToString()))
    {
        UE_LOG(LogWorld, Warning, "SpawnActor failed: an object named %s already exists in %s",
               *SpawnParameters.Name.ToString(), *Level->GetPathName());
        return nullptr;
    }
    AActor* Actor = NewObject<AActor>(Level, Class, SpawnParameters.Name, RF_Transient);
    if (!Actor)
    {
        return nullptr;
    }
    // Listed before initialisation, so code run by it already finds the actor in the level.
    Level->Actors.Add(Actor);
    Actor->bDeferredSpawn = SpawnParameters.bDeferConstruction;
    const FTransform SpawnTransform = Transform ? *Transform : FTransform::Identity;
    Actor->PostSpawnInitialize(SpawnTransform, SpawnParameters.Owner);
    // A deferred actor is returned unfinished: the caller has to call FinishSpawning, and the loop
    // in BeginPlay passes over it while it is still deferred.
    if (!SpawnParameters.bDeferConstruction)
    {
        Actor->FinishSpawning(SpawnTransform, true);
    }
    return Actor;
}

bool UWorld::DestroyActor(AActor* Actor)
{
    if (!Actor || Actor->IsPendingKill())
    {
        return true;
    }
    if (Actor->bActorIsBeingDestroyed)
    {
        return true;
    }
    // Set before EndPlay runs, so a callback that destroys the same actor again returns at the
    // check above instead of recursing.
    Actor->bActorIsBeingDestroyed = true;
    Actor->RouteEndPlay(EEndPlayReason::Destroyed);
    Actor->Destroyed();

    // Children attached to the actor stay where they are in the world.
    TArray<AActor*> Attached;
    Actor->GetAttachedActors(Attached);
    for (AActor* Child : Attached)
    {
        Child->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
    }
    Actor->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);

    // A copy, since unregistering or destroying a component may change the actor's own list.
    const TArray<UActorComponent*> Components = Actor->GetComponents();
    for (UActorComponent* Component : Components)
    {
        if (IsValid(Component))
        {
            Component->UnregisterComponent();
            Component->OnComponentDestroyed(true);
            Component->MarkPendingKill();
        }
    }
    // Matches only timers bound to the actor itself. Those bound to its components drop out at the
    // manager's next tick, because their objects are now marked as killed.
    TimerManager->ClearAllTimersForObject(Actor);
    RemoveActor(Actor);
    // The world must not keep pointing at a game mode or state that is about to be marked as
    // killed.
    if (AuthorityGameMode == Actor)
    {
        AuthorityGameMode = nullptr;
    }
    if (GameState == Actor)
    {
        GameState = nullptr;
    }
    Actor->MarkPendingKill();
    return true;
}

void UWorld::RemoveActor(AActor* Actor)
{
    if (ULevel* Level = Actor->GetLevel())
    {
        Level->Actors.Remove(Actor);
    }
}

void UWorld::SetTimeDilation(float NewTimeDilation)
{
    // Only NaN differs from itself; it would slip through both comparisons below.
    if (NewTimeDilation != NewTimeDilation)
    {
        return;
    }
    TimeDilation = NewTimeDilation < MinGlobalTimeDilation
                       ? MinGlobalTimeDilation
                       : (NewTimeDilation > MaxGlobalTimeDilation ? MaxGlobalTimeDilation : NewTimeDilation);
}

namespace
{
// Gathers frame time for a tick function with an interval; answers the time to tick with, or
// a negative value when it is not time yet.
float TakeTickTime(FTickFunction& Function, float DeltaSeconds)
{
    if (Function.TickInterval <= 0.f)
    {
        return DeltaSeconds;
    }
    // With an interval of 0.1 and frames of 0.04, the sum goes 0.04, 0.08, 0.12; the third call
    // returns 0.12 and starts again from zero, so the extra 0.02 is part of that tick and is not
    // carried over.
    Function.TimeSinceLastTick += DeltaSeconds;
    if (Function.TimeSinceLastTick < Function.TickInterval)
    {
        return -1.f;
    }
    const float Elapsed = Function.TimeSinceLastTick;
    Function.TimeSinceLastTick = 0.f;
    return Elapsed;
}
} // namespace

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
    if (bTornDown)
    {
        return;
    }
    // A negative or NaN delta counts as zero, so the real clock does not run backwards.
    const float RealDelta = DeltaSeconds > 0.f ? DeltaSeconds : 0.f;
    const float Dilated = RealDelta * TimeDilation;
    DeltaRealTimeSeconds = RealDelta;
    DeltaTimeSeconds = Dilated;
    RealTimeSeconds += RealDelta;
    // UnpausedTimeSeconds goes on during a pause, while TimeSeconds stands still.
    UnpausedTimeSeconds += Dilated;
    if (!bPaused)
    {
        TimeSeconds += Dilated;
    }
    const ELevelTick EffectiveTickType = bPaused ? LEVELTICK_PauseTick : TickType;
    // The frame walks a copy of the actor list and runs functions of actors: a collection asked
    // for by one of them waits for the end of the frame.
    const FGCDeferralScope DeferCollection;

    // Actors spawned during the tick wait for the next frame; destroyed ones are skipped.
    TArray<AActor*>& Actors = TickActorsScratch;
    // The scratch lists are members reused from frame to frame, so Tick must not be called again
    // from inside itself: the inner call would refill the list the outer one is walking.
    Actors.Reset();
    if (PersistentLevel)
    {
        Actors.Append(PersistentLevel->Actors);
    }
    for (AActor* Actor : Actors)
    {
        if (!IsValid(Actor) || Actor->IsActorBeingDestroyed() || !Actor->HasActorBegunPlay() ||
            !Actor->PrimaryActorTick.ShouldTick(bPaused))
        {
            continue;
        }
        const float TickTime = TakeTickTime(Actor->PrimaryActorTick, Dilated);
        // Zero is a valid time to tick with; only a negative answer means wait.
        if (TickTime >= 0.f)
        {
            Actor->TickActor(TickTime, EffectiveTickType, Actor->PrimaryActorTick);
        }
    }
    // Components get a pass of their own, after all actors have had their turn, and do not depend
    // on whether the owner itself ticks.
    for (AActor* Actor : Actors)
    {
        if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
        {
            continue;
        }
        TArray<UActorComponent*>& Components = TickComponentsScratch;
        Components.Reset();
        Components.Append(Actor->GetComponents());
        for (UActorComponent* Component : Components)
        {
            if (!IsValid(Component) || !Component->IsRegistered() || !Component->HasBegunPlay() ||
                !Component->PrimaryComponentTick.ShouldTick(bPaused))
            {
                continue;
            }
            const float TickTime = TakeTickTime(Component->PrimaryComponentTick, Dilated);
            if (TickTime >= 0.f)
            {
                Component->TickComponent(TickTime, EffectiveTickType, &Component->PrimaryComponentTick);
            }
        }
    }
    // Gets the dilated time even in a pause: the manager itself decides which timers stand still.
    TimerManager->Tick(Dilated, bPaused);
    // The camera moves last, so what is drawn this frame looks from where everything ended up.
    TArray<APlayerController*>& Controllers = TickControllersScratch;
    GatherPlayerControllers(Controllers);
    for (APlayerController* Controller : Controllers)
    {
        if (IsValid(Controller) && !Controller->IsActorBeingDestroyed() && Controller->IsLocalPlayerController())
        {
            // Real time, so slow motion does not slow the camera; it is also updated during a
            // pause.
            Controller->UpdateCameraManager(RealDelta);
        }
    }
}

bool UWorld::InitializeActorsForPlay(const FString& Options, FString& OutError)
{
    UClass* GameModeClass = AuthorityGameMode ? nullptr : GameModeClassOverride;
    // A game mode already present is kept; otherwise the override class is used, or the base class
    // when none is set.
    if (!AuthorityGameMode)
    {
        if (!GameModeClass)
        {
            GameModeClass = AGameModeBase::StaticClass();
        }
        FActorSpawnParameters Parameters;
        AuthorityGameMode = Cast<AGameModeBase>(SpawnActor(GameModeClass, nullptr, Parameters));
        // Null when the spawn fails and also when the class is an actor but not a game mode.
        if (!AuthorityGameMode)
        {
            OutError = FString::Printf("%s: the game mode class %s cannot be spawned", *PackageName,
                                       *GameModeClass->GetPathName());
            return false;
        }
    }
    FString Error;
    // The game mode is set up first, then the game state, and only then do players log in, so both
    // steps are done by the time Login runs.
    AuthorityGameMode->InitGame(GetMapName(), Options, Error);
    if (!Error.IsEmpty())
    {
        OutError = FString::Printf("%s: %s", *PackageName, *Error);
        return false;
    }
    AuthorityGameMode->InitGameState();
    if (OwningGameInstance)
    {
        for (ULocalPlayer* Player : OwningGameInstance->LocalPlayers)
        {
            if (!Player)
            {
                continue;
            }
            APlayerController* Controller = AuthorityGameMode->Login(Player, Options, Error);
            if (!Controller)
            {
                OutError = FString::Printf("%s: login of player %d failed: %s", *PackageName, Player->GetControllerId(),
                                           *Error);
                return false;
            }
            AuthorityGameMode->PostLogin(Controller);
        }
    }
    return true;
}

void UWorld::BeginPlay()
{
    if (bBegunPlay || bTornDown)
    {
        return;
    }
    // Set before any callback, so a nested call returns at once.
    bBegunPlay = true;
    if (AuthorityGameMode)
    {
        AuthorityGameMode->StartPlay();
    }
    else
    {
        const TArray<AActor*> Actors = PersistentLevel->Actors;
        for (AActor* Actor : Actors)
        {
            if (IsValid(Actor) && !Actor->IsDeferredSpawn())
            {
                Actor->DispatchBeginPlay();
            }
        }
    }
}

void UWorld::CleanupWorld(EEndPlayReason::Type Reason)
{
    if (bTornDown)
    {
        return;
    }
    // EndPlay may destroy actors and so change the level's list; the copy also serves the second
    // loop below.
    const TArray<AActor*> Actors = PersistentLevel ? PersistentLevel->Actors : TArray<AActor*>();
    for (AActor* Actor : Actors)
    {
        if (IsValid(Actor))
        {
            // These EndPlay calls come first, while the world is still usable and before the loop
            // below marks the actors as killed.
            Actor->RouteEndPlay(Reason);
        }
    }
    TimerManager->ClearAllTimers();
    FAudioDevice::Get().OnWorldCleanup(this);
    UMaterialParameterCollectionInstance::OnWorldCleanup(this);
    // From here SpawnActor, Tick, BeginPlay and a second cleanup turn back.
    bTornDown = true;
    bBegunPlay = false;
    if (OwningGameInstance)
    {
        for (ULocalPlayer* Player : OwningGameInstance->LocalPlayers)
        {
            // A player may already have a controller in another world, which must be left in
            // place.
            if (Player && Player->PlayerController && Player->PlayerController->GetWorld() == this)
            {
                Player->PlayerController = nullptr;
            }
        }
    }
    for (AActor* Actor : Actors)
    {
        if (!Actor)
        {
            continue;
        }
        // Marks directly instead of calling DestroyActor: EndPlay has already been sent and the
        // level's list is emptied in one go below.
        Actor->bActorIsBeingDestroyed = true;
        for (UActorComponent* Component : Actor->GetComponents())
        {
            if (Component)
            {
                Component->MarkPendingKill();
            }
        }
        Actor->MarkPendingKill();
    }
    if (PersistentLevel)
    {
        PersistentLevel->Actors.Reset();
        PersistentLevel->MarkPendingKill();
    }
    AuthorityGameMode = nullptr;
    GameState = nullptr;
    MarkPendingKill();
}

AGameModeBase* UWorld::GetAuthGameMode() const
{
    return IsValid(AuthorityGameMode) ? AuthorityGameMode : nullptr;
}

AGameStateBase* UWorld::GetGameState() const
{
    return IsValid(GameState) ? GameState : nullptr;
}

APlayerController* UWorld::GetFirstPlayerController() const
{
    if (OwningGameInstance)
    {
        for (ULocalPlayer* Player : OwningGameInstance->LocalPlayers)
        {
            // Local players come first, in their own order; the level's list is searched only if
            // none has a valid controller in this world.
            if (Player && IsValid(Player->PlayerController) && Player->PlayerController->GetWorld() == this)
            {
                return Player->PlayerController;
            }
        }
    }
    const TArray<APlayerController*> Controllers = GetPlayerControllers();
    return Controllers.IsEmpty() ? nullptr : Controllers[0];
}

TArray<APlayerController*> UWorld::GetPlayerControllers() const
{
    TArray<APlayerController*> Result;
    GatherPlayerControllers(Result);
    return Result;
}

void UWorld::GatherPlayerControllers(TArray<APlayerController*>& OutControllers) const
{
    OutControllers.Reset();
    if (!PersistentLevel)
    {
        return;
    }
    // Actors of one class stand in runs (a map's nodes): the class is asked once per run, as
    // every frame walks the whole list.
    const UClass* const ControllerClass = APlayerController::StaticClass();
    const UClass* LastClass = nullptr;
    bool bLastIsController = false;
    for (AActor* Actor : PersistentLevel->Actors)
    {
        if (!Actor)
        {
            continue;
        }
        const UClass* Class = Actor->GetClass();
        if (Class != LastClass)
        {
            LastClass = Class;
            bLastIsController = Class && Class->IsChildOf(ControllerClass);
        }
        // The cast needs no check of its own because the class test was made for this run.
        APlayerController* Controller = bLastIsController ? static_cast<APlayerController*>(Actor) : nullptr;
        if (IsValid(Controller) && !Controller->IsActorBeingDestroyed())
        {
            OutControllers.Add(Controller);
        }
    }
}

ULocalPlayer* UWorld::GetFirstLocalPlayerFromController() const
{
    APlayerController* Controller = GetFirstPlayerController();
    return Controller ? Controller->GetLocalPlayer() : nullptr;
}

TArray<AActor*> UWorld::GetActors() const
{
    TArray<AActor*> Result;
    if (PersistentLevel)
    {
        for (AActor* Actor : PersistentLevel->Actors)
        {
            // Actors in the middle of DestroyActor are still in the list until RemoveActor, so
            // they are filtered out.
            if (IsValid(Actor) && !Actor->IsActorBeingDestroyed())
            {
                Result.Add(Actor);
            }
        }
    }
    return Result;
}

FString UWorld::GetMapName() const
{
    return FPackageName::GetShortName(PackageName);
}

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                      ECollisionChannel TraceChannel, const FCollisionQueryParams& Params) const
{
    return FCollisionQuery::LineTraceSingleByChannel(this, OutHit, Start, End, TraceChannel, Params);
}

UMaterialParameterCollectionInstance* UWorld::GetParameterCollectionInstance(UMaterialParameterCollection* Collection)
{
    return UMaterialParameterCollectionInstance::FindOrCreate(this, Collection);
}
