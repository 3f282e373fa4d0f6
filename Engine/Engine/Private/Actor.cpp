/*
 * Carries an actor through spawning, play and destruction, and forwards its transform and
 * attachment calls to the root component. PostSpawnInitialize places the actor and registers its
 * components; FinishSpawning then runs construction and initialization and, in a world already
 * playing, DispatchBeginPlay. RouteEndPlay closes what DispatchBeginPlay opened, and flags keep
 * the two paired. The actor stores no current transform of its own, so without a root, reads give
 * defaults and moves do nothing. Loops that call into components walk a copy of OwnedComponents,
 * because such calls may change the list.
 */
#include "Actor.h"

#include "ActorComponent.h"
#include "Engine.h"
#include "GameInstance.h"
#include "InputComponent.h"
#include "Level.h"
#include "SceneComponent.h"
#include "World.h"

DEFINE_LOG_CATEGORY_STATIC(LogActor, Log, All);

AActor::AActor()
{
    // A class that clears this in its constructor is never registered for ticking by
    // DispatchBeginPlay.
    PrimaryActorTick.bCanEverTick = true;
}

void AActor::BeginPlay()
{
    if (InitialLifeSpan > 0.f)
    {
        SetLifeSpan(InitialLifeSpan);
    }
    // A component added during this loop is not in the copy and so is not begun here; one
    // destroyed meanwhile fails the IsValid test.
    const TArray<UActorComponent*> Components = OwnedComponents;
    for (UActorComponent* Component : Components)
    {
        if (IsValid(Component) && Component->IsRegistered() && !Component->HasBegunPlay())
        {
            Component->DispatchBeginPlay();
        }
    }
}

// Timers go first, the life span timer among them, then the tick, then the components that have
// begun play. An override that skips this base version leaves all of these running.
void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (UWorld* World = GetWorld())
    {
        World->GetTimerManager().ClearAllTimersForObject(this);
    }
    PrimaryActorTick.UnRegisterTickFunction();
    const TArray<UActorComponent*> Components = OwnedComponents;
    for (UActorComponent* Component : Components)
    {
        if (IsValid(Component) && Component->HasBegunPlay())
        {
            Component->RouteEndPlay(EndPlayReason);
        }
    }
}

void AActor::Destroyed() {}

void AActor::Tick(float DeltaSeconds) {}

void AActor::PostInitializeComponents()
{
    bActorInitialized = true;
}

void AActor::OnConstruction(const FTransform& Transform) {}

// Called by the life span timer; an override can do something other than destroy the actor.
void AActor::LifeSpanExpired()
{
    Destroy();
}

// The value is also kept in InitialLifeSpan, so a span set before play or outside a world takes
// effect in BeginPlay, which starts the count afresh. Zero or less cancels a running timer.
void AActor::SetLifeSpan(float InLifespan)
{
    InitialLifeSpan = InLifespan;
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    if (InLifespan > 0.f)
    {
        World->GetTimerManager().SetTimer(TimerHandle_LifeSpanExpired, this, &AActor::LifeSpanExpired, InLifespan);
    }
    else
    {
        World->GetTimerManager().ClearTimer(TimerHandle_LifeSpanExpired);
    }
}

float AActor::GetLifeSpan() const
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return 0.f;
    }
    const float Remaining = World->GetTimerManager().GetTimerRemaining(TimerHandle_LifeSpanExpired);
    // A negative remaining time is reported as 0, the same answer as for an actor outside a world.
    return Remaining < 0.f ? 0.f : Remaining;
}

// The world is reached through the outer object: only an actor whose outer is a ULevel has one,
// and the result is null otherwise.
UWorld* AActor::GetWorld() const
{
    const ULevel* Level = GetLevel();
    return Level ? Level->OwningWorld : nullptr;
}

// Returns a reference and so has no way to report a missing world; it ends in a fatal error
// instead. Callers that may run outside a world should test GetWorld first.
FTimerManager& AActor::GetWorldTimerManager() const
{
    UWorld* World = GetWorld();
    if (!World)
    {
        LowLevelFatalError("GetWorldTimerManager: %s is not in a world", *GetPathName());
    }
    return World->GetTimerManager();
}

ULevel* AActor::GetLevel() const
{
    return Cast<ULevel>(GetOuter());
}

UGameInstance* AActor::GetGameInstance() const
{
    UWorld* World = GetWorld();
    return World ? World->GetGameInstance() : nullptr;
}

// A repeated call returns true and changes nothing. In a world the work and the result are
// DestroyActor's; outside one the actor only marks itself, and no EndPlay or Destroyed call is
// made here.
bool AActor::Destroy()
{
    if (bActorIsBeingDestroyed || IsPendingKill())
    {
        return true;
    }
    UWorld* World = GetWorld();
    if (World)
    {
        return World->DestroyActor(this);
    }
    bActorIsBeingDestroyed = true;
    MarkPendingKill();
    return true;
}

// Wider than IsPendingKill: it is also true while destruction is under way and the object is not
// yet marked.
bool AActor::IsPendingKillPending() const
{
    return bActorIsBeingDestroyed || IsPendingKill();
}

// Has no effect on an actor that cannot tick; enabling does not make up for a cleared
// bCanEverTick.
void AActor::SetActorTickEnabled(bool bEnabled)
{
    if (PrimaryActorTick.bCanEverTick)
    {
        PrimaryActorTick.SetTickFunctionEnable(bEnabled);
    }
}

bool AActor::IsActorTickEnabled() const
{
    return PrimaryActorTick.bCanEverTick && PrimaryActorTick.IsTickFunctionEnabled();
}

void AActor::SetTickableWhenPaused(bool bTickableWhenPaused)
{
    PrimaryActorTick.bTickEvenWhenPaused = bTickableWhenPaused;
}

void AActor::SetActorTickInterval(float TickInterval)
{
    // Negative and NaN intervals both fail the comparison and become 0.
    PrimaryActorTick.TickInterval = TickInterval > 0.f ? TickInterval : 0.f;
}

float AActor::GetActorTickInterval() const
{
    return PrimaryActorTick.TickInterval;
}

void AActor::SetOwner(AActor* NewOwner)
{
    // Walks up the owners to refuse a cycle: if A owns B, then A.SetOwner(B) climbs from B to A
    // and stops. The walk ends only because no cycle was ever let in, so Owner must not be set
    // around this check. A null owner skips the loop and clears the field.
    for (AActor* Check = NewOwner; Check; Check = Check->Owner)
    {
        if (Check == this)
        {
            UE_LOG(LogActor, Warning, "SetOwner: %s would own itself through %s", *GetName(), *NewOwner->GetName());
            return;
        }
    }
    Owner = NewOwner;
}

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
    bHidden = bNewHidden;
}

void AActor::SetActorEnableCollision(bool bNewActorEnableCollision)
{
    bActorEnableCollision = bNewActorEnableCollision;
}

bool AActor::ActorHasTag(FName Tag) const
{
    // The None tag never matches, even if Tags contains it.
    return !Tag.IsNone() && Tags.Contains(Tag);
}

// Accepts only a component this actor owns, or null to clear the root. The former root is neither
// attached to the new one nor destroyed here.
bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
    if (NewRootComponent && NewRootComponent->GetOwner() != this)
    {
        UE_LOG(LogActor, Warning, "SetRootComponent: %s does not belong to %s", *NewRootComponent->GetName(),
               *GetName());
        return false;
    }
    RootComponent = NewRootComponent;
    return true;
}

// An actor without a root reads as identity, which callers cannot tell from one standing at the
// origin.
FTransform AActor::GetActorTransform() const
{
    return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorLocation() const
{
    return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
    return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FQuat AActor::GetActorQuat() const
{
    return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity;
}

FVector AActor::GetActorScale3D() const
{
    return RootComponent ? RootComponent->GetComponentScale() : FVector::OneVector;
}

// With no root, the direction getters give the unrotated axes: X forward, Y right, Z up.
FVector AActor::GetActorForwardVector() const
{
    return RootComponent ? RootComponent->GetForwardVector() : FVector(1.f, 0.f, 0.f);
}

FVector AActor::GetActorRightVector() const
{
    return RootComponent ? RootComponent->GetRightVector() : FVector(0.f, 1.f, 0.f);
}

FVector AActor::GetActorUpVector() const
{
    return RootComponent ? RootComponent->GetUpVector() : FVector(0.f, 0.f, 1.f);
}

// The result says only that a root exists, not that the move was completed. A sweep stopped by an
// obstacle still returns true, so read OutSweepHitResult to learn about it.
bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
                              ETeleportType Teleport)
{
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
    return true;
}

bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
    if (!RootComponent)
    {
        return false;
    }
    // Rotation is applied without a sweep, so no hit is reported.
    RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
    return true;
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
    return true;
}

// Hands both values to the root in one call, so a sweep covers the combined move and not two
// separate ones.
bool AActor::SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
                                         FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
    return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
                               ETeleportType Teleport)
{
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
    return true;
}

// This and the setters below that return nothing give no sign when the root is missing and the
// call was ignored.
void AActor::SetActorScale3D(FVector NewScale3D)
{
    if (RootComponent)
    {
        RootComponent->SetWorldScale3D(NewScale3D);
    }
}

void AActor::AddActorWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                 ETeleportType Teleport)
{
    if (RootComponent)
    {
        RootComponent->AddWorldOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
    }
}

void AActor::AddActorWorldRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                   ETeleportType Teleport)
{
    if (RootComponent)
    {
        RootComponent->AddWorldRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport);
    }
}

void AActor::SetActorRelativeLocation(FVector NewRelativeLocation)
{
    if (RootComponent)
    {
        RootComponent->SetRelativeLocation(NewRelativeLocation);
    }
}

void AActor::SetActorRelativeRotation(FRotator NewRelativeRotation)
{
    if (RootComponent)
    {
        RootComponent->SetRelativeRotation(NewRelativeRotation);
    }
}

// Attaches root to root, so both actors need one; otherwise it returns false and changes nothing.
bool AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
    if (!ParentActor || !ParentActor->RootComponent)
    {
        return false;
    }
    return AttachToComponent(ParentActor->RootComponent, AttachmentRules, SocketName);
}

bool AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                               FName SocketName)
{
    if (!RootComponent || !Parent)
    {
        return false;
    }
    return RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
    if (RootComponent)
    {
        RootComponent->DetachFromComponent(DetachmentRules);
    }
}

AActor* AActor::GetAttachParentActor() const
{
    if (RootComponent && RootComponent->GetAttachParent())
    {
        return RootComponent->GetAttachParent()->GetOwner();
    }
    return nullptr;
}

// Descendants at every depth are searched: if C is attached to B and B to this actor, both are
// returned. With bResetArray false the results are added to what OutActors already holds.
void AActor::GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray) const
{
    if (bResetArray)
    {
        OutActors.Reset();
    }
    if (!RootComponent)
    {
        return;
    }
    TArray<USceneComponent*> Descendants;
    RootComponent->GetChildrenComponents(true, Descendants);
    for (USceneComponent* Child : Descendants)
    {
        AActor* ChildOwner = Child->GetOwner();
        // The tree also contains this actor's own components, which are skipped. AddUnique lists
        // an actor once however many of its components are found.
        if (ChildOwner && ChildOwner != this && IsValid(ChildOwner))
        {
            OutActors.AddUnique(ChildOwner);
        }
    }
}

// Returns the first match in OwnedComponents order. A null class finds nothing here, whereas
// GetComponentsByClass takes null to mean every class.
UActorComponent* AActor::FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const
{
    UClass* Wanted = ComponentClass.Get();
    if (!Wanted)
    {
        return nullptr;
    }
    for (UActorComponent* Component : OwnedComponents)
    {
        if (IsValid(Component) && Component->IsA(Wanted))
        {
            return Component;
        }
    }
    return nullptr;
}

TArray<UActorComponent*> AActor::GetComponentsByClass(TSubclassOf<UActorComponent> ComponentClass) const
{
    TArray<UActorComponent*> Result;
    UClass* Wanted = ComponentClass.Get();
    for (UActorComponent* Component : OwnedComponents)
    {
        if (IsValid(Component) && (!Wanted || Component->IsA(Wanted)))
        {
            Result.Add(Component);
        }
    }
    return Result;
}

TArray<UActorComponent*> AActor::GetComponentsByTag(TSubclassOf<UActorComponent> ComponentClass, FName Tag) const
{
    TArray<UActorComponent*> Result = GetComponentsByClass(ComponentClass);
    // Components can be dereferenced without a test because GetComponentsByClass keeps only valid
    // ones.
    Result.RemoveAll([Tag](UActorComponent* Component) { return !Component->ComponentHasTag(Tag); });
    return Result;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
    if (Component)
    {
        OwnedComponents.AddUnique(Component);
    }
}

// The root and input pointers are cleared along with the list entry, so neither goes on naming a
// component the actor no longer owns.
void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
    OwnedComponents.Remove(Component);
    if (RootComponent == Component)
    {
        RootComponent = nullptr;
    }
    if (static_cast<UActorComponent*>(InputComponent) == Component)
    {
        InputComponent = nullptr;
    }
}

// Components already registered are skipped, so it can be called again after more have been added.
void AActor::RegisterAllComponents()
{
    const TArray<UActorComponent*> Components = OwnedComponents;
    for (UActorComponent* Component : Components)
    {
        if (IsValid(Component) && !Component->IsRegistered())
        {
            Component->RegisterWithOwnerWorld();
        }
    }
}

void AActor::PostSpawnInitialize(const FTransform& InSpawnTransform, AActor* InOwner)
{
    SpawnTransform = InSpawnTransform;
    if (InOwner)
    {
        SetOwner(InOwner);
    }
    if (RootComponent)
    {
        // The root is placed before registration, so components register at the spawn position and
        // not where they were constructed.
        RootComponent->SetWorldTransform(InSpawnTransform);
    }
    RegisterAllComponents();
}

void AActor::FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform)
{
    // Finishing happens once; a second call returns before construction or initialization can be
    // repeated.
    if (bSpawnFinished)
    {
        return;
    }
    bSpawnFinished = true;
    bDeferredSpawn = false;
    // The root is moved only when the final transform differs from where PostSpawnInitialize put
    // it, which saves a needless update.
    if (!bIsDefaultTransform && RootComponent && !RootComponent->GetComponentTransform().Equals(Transform))
    {
        RootComponent->SetWorldTransform(Transform);
    }
    SpawnTransform = Transform;
    OnConstruction(Transform);
    // OnConstruction may have destroyed the actor, in which case it must be neither initialized
    // nor begun.
    if (IsPendingKillPending())
    {
        return;
    }
    const TArray<UActorComponent*> Components = OwnedComponents;
    for (UActorComponent* Component : Components)
    {
        if (IsValid(Component) && Component->IsRegistered() && Component->bWantsInitializeComponent)
        {
            Component->InitializeComponent();
        }
    }
    PostInitializeComponents();
    // Set again here because an override of PostInitializeComponents might not call the base
    // version.
    bActorInitialized = true;
    UWorld* World = GetWorld();
    // In a world that has not begun play, the actor waits for a later DispatchBeginPlay call. The
    // second destruction test covers the initialization calls above.
    if (World && World->HasBegunPlay() && !IsPendingKillPending())
    {
        DispatchBeginPlay();
    }
}

void AActor::DispatchBeginPlay()
{
    if (bActorHasBegunPlay || IsPendingKillPending())
    {
        return;
    }
    // Set before BeginPlay so that a nested call returns early. The tick is also registered first:
    // if BeginPlay ends up ending play, EndPlay's unregistering comes last and the actor is not
    // left ticking.
    bActorHasBegunPlay = true;
    if (PrimaryActorTick.bCanEverTick)
    {
        PrimaryActorTick.RegisterTickFunction();
    }
    BeginPlay();
}

void AActor::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (!bActorHasBegunPlay)
    {
        return;
    }
    // Cleared before EndPlay so that ending play again from inside it does nothing. An actor that
    // never began play gets no EndPlay at all.
    bActorHasBegunPlay = false;
    EndPlay(EndPlayReason);
}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
    // An actor destroyed earlier in the same frame can still have a tick due, and it is dropped
    // here.
    if (!IsPendingKillPending())
    {
        Tick(DeltaTime);
    }
}
