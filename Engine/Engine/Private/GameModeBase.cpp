/*
 * Starts play in a world: it spawns the game state, the player controllers and their pawns, and
 * passes pause requests to the world. InitGame stores the options, InitGameState creates the
 * state, and StartPlay begins play on the actors and then on that state. A player comes in through
 * Login, which makes the controller, and PostLogin, which gives it a pawn by way of RestartPlayer.
 */
#include "GameModeBase.h"

#include "LocalPlayer.h"
#include "PlayerStart.h"
#include "World.h"

DEFINE_LOG_CATEGORY_STATIC(LogGameMode, Log, All);

AGameModeBase::AGameModeBase()
{
    PrimaryActorTick.bCanEverTick = true;
    GameStateClass = AGameStateBase::StaticClass();
    PlayerControllerClass = APlayerController::StaticClass();
}

void AGameModeBase::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    OptionsString = Options;
}

void AGameModeBase::InitGameState()
{
    UWorld* World = GetWorld();
    // A valid game state is kept, so calling this again does not spawn a second one.
    if (!World || IsValid(GameState))
    {
        return;
    }
    UClass* Class = GameStateClass.Get() ? GameStateClass.Get() : AGameStateBase::StaticClass();
    FActorSpawnParameters Parameters;
    Parameters.Owner = this;
    // The typed null pointer picks the SpawnActor overload that takes a transform; a bare nullptr
    // would not say which one is meant.
    GameState = Cast<AGameStateBase>(World->SpawnActor(Class, static_cast<const FTransform*>(nullptr), Parameters));
    if (!GameState)
    {
        UE_LOG(LogGameMode, Error, "%s: the game state class %s cannot be spawned", *GetName(), *Class->GetPathName());
        return;
    }
    // The link back to this mode is set before the world receives the state, so code reached from
    // SetGameState can already use GetAuthorityGameMode.
    GameState->AuthorityGameMode = this;
    World->SetGameState(GameState);
}

void AGameModeBase::StartPlay()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    bMatchStarted = true;
    // This is a copy because BeginPlay may spawn or destroy actors, which would change the level's
    // own array during the loop. Actors spawned meanwhile are not visited here.
    const TArray<AActor*> Actors = World->PersistentLevel->Actors;
    for (AActor* Actor : Actors)
    {
        // Validity is tested at each step, since an earlier actor's BeginPlay may have destroyed
        // this one. Actors whose deferred spawn is unfinished are left out.
        if (IsValid(Actor) && !Actor->IsDeferredSpawn())
        {
            Actor->DispatchBeginPlay();
        }
    }
    // The state is told last, so its HasBegunPlay still answers false while the actors above begin
    // play, unless something else set it.
    if (IsValid(GameState))
    {
        GameState->HandleBeginPlay();
    }
}

// Places the new controller at a player start, or at the origin when there is none. On failure it
// fills ErrorMessage and returns null; on success the controller is bound to NewPlayer but has no
// pawn from here yet.
APlayerController* AGameModeBase::Login(ULocalPlayer* NewPlayer, const FString& Options, FString& ErrorMessage)
{
    AActor* StartSpot = FindPlayerStart(nullptr);
    const FVector Location = StartSpot ? StartSpot->GetActorLocation() : FVector::ZeroVector;
    const FRotator Rotation = StartSpot ? StartSpot->GetActorRotation() : FRotator::ZeroRotator;
    APlayerController* Controller = SpawnPlayerController(Location, Rotation);
    if (!Controller)
    {
        ErrorMessage =
            FString::Printf("the player controller class %s cannot be spawned",
                            PlayerControllerClass.Get() ? *PlayerControllerClass.Get()->GetPathName() : "None");
        return nullptr;
    }
    Controller->SetPlayer(NewPlayer);
    return Controller;
}

APlayerController* AGameModeBase::SpawnPlayerController(const FVector& SpawnLocation, const FRotator& SpawnRotation)
{
    UWorld* World = GetWorld();
    UClass* Class = PlayerControllerClass.Get() ? PlayerControllerClass.Get() : APlayerController::StaticClass();
    return World ? Cast<APlayerController>(World->SpawnActor(Class, &SpawnLocation, &SpawnRotation)) : nullptr;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
    if (NewPlayer)
    {
        RestartPlayer(NewPlayer);
    }
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
    if (!NewPlayer || NewPlayer->IsPendingKillPending())
    {
        return;
    }
    AActor* StartSpot = FindPlayerStart(NewPlayer);
    // A controller that already has a pawn keeps it, so this call does not respawn a living
    // player.
    if (NewPlayer->GetPawn())
    {
        return;
    }
    APawn* NewPawn = SpawnDefaultPawnFor(NewPlayer, StartSpot);
    if (NewPawn)
    {
        NewPlayer->Possess(NewPawn);
    }
}

// A name that matches no PlayerStartTag is not an error: the search falls back to
// ChoosePlayerStart, as it does for an empty name.
AActor* AGameModeBase::FindPlayerStart(AController* Player, const FString& IncomingName)
{
    UWorld* World = GetWorld();
    if (World && !IncomingName.IsEmpty())
    {
        for (AActor* Actor : World->GetActors())
        {
            APlayerStart* Start = Cast<APlayerStart>(Actor);
            if (Start && Start->PlayerStartTag == FName(*IncomingName))
            {
                return Start;
            }
        }
    }
    return ChoosePlayerStart(Player);
}

// Takes the first start in the world's actor order, whichever player asks, so several players can
// be given the same spot.
AActor* AGameModeBase::ChoosePlayerStart(AController* Player)
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return nullptr;
    }
    for (AActor* Actor : World->GetActors())
    {
        if (Cast<APlayerStart>(Actor))
        {
            return Actor;
        }
    }
    return nullptr;
}

UClass* AGameModeBase::GetDefaultPawnClassForController(AController* InController)
{
    return DefaultPawnClass.Get();
}

APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
    UWorld* World = GetWorld();
    UClass* PawnClass = GetDefaultPawnClassForController(NewPlayer);
    // With no default pawn class the player simply stays without a pawn, and nothing is logged.
    if (!World || !PawnClass)
    {
        return nullptr;
    }
    const FVector Location = StartSpot ? StartSpot->GetActorLocation() : FVector::ZeroVector;
    // Only the yaw of the start is used, so a tilted start does not tilt the pawn: pitch 10, yaw
    // 90, roll 5 becomes 0, 90, 0.
    const FRotator Rotation = StartSpot ? FRotator(0.f, StartSpot->GetActorRotation().Yaw, 0.f) : FRotator::ZeroRotator;
    FActorSpawnParameters Parameters;
    Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    APawn* Pawn = Cast<APawn>(World->SpawnActor(PawnClass, &Location, &Rotation, Parameters));
    if (!Pawn)
    {
        UE_LOG(LogGameMode, Warning, "%s: the pawn class %s cannot be spawned", *GetName(), *PawnClass->GetPathName());
    }
    return Pawn;
}

bool AGameModeBase::SetPause(APlayerController* PC)
{
    if (UWorld* World = GetWorld())
    {
        World->SetPaused(true);
        return true;
    }
    return false;
}

bool AGameModeBase::ClearPause()
{
    if (UWorld* World = GetWorld())
    {
        World->SetPaused(false);
        return true;
    }
    return false;
}
