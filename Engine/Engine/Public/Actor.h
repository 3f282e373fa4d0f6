#pragma once

#include "CoreMinimal.h"
#include "EngineTypes.h"
#include "TimerManager.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "UObject/Object.h"
#include "UObject/SubclassOf.h"
#include "Actor.generated.h"

class UActorComponent;
class UGameInstance;
class UInputComponent;
class ULevel;
class USceneComponent;
class UWorld;
struct FHitResult;

// Something placed or spawned in a world. Its transform is its root component's; its
// components are created in the constructor as default sub-objects or added later, and are
// kept in creation order.
//
// Life: spawned (components registered, PostInitializeComponents) -> BeginPlay once the world
// plays -> Tick every frame while enabled -> Destroy: EndPlay, Destroyed, then gone from the
// level and read as invalid; memory goes with the next garbage collection.
UCLASS()
class AActor : public UObject
{
    GENERATED_BODY()

public:
    AActor();

    FActorTickFunction PrimaryActorTick;

    UPROPERTY()
    TArray<FName> Tags;

    // Seconds until the actor destroys itself; 0 lives for ever. Read when play begins.
    UPROPERTY()
    float InitialLifeSpan = 0.f;

    // Overlays, views and traces skip a hidden actor; it still ticks.
    UPROPERTY()
    bool bHidden = false;

    // The input component of an actor that takes input (a controller, a possessed pawn).
    UInputComponent* InputComponent = nullptr;

    virtual void BeginPlay();
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
    // Called by Destroy after EndPlay.
    virtual void Destroyed();
    virtual void Tick(float DeltaSeconds);
    // After the components are registered, before BeginPlay.
    virtual void PostInitializeComponents();
    // After spawning (and after the level's property values were applied), with the spawn transform.
    virtual void OnConstruction(const FTransform& Transform);
    virtual void LifeSpanExpired();
    virtual void SetLifeSpan(float InLifespan);
    float GetLifeSpan() const;

    UWorld* GetWorld() const override;
    FTimerManager& GetWorldTimerManager() const;
    ULevel* GetLevel() const;
    UGameInstance* GetGameInstance() const;
    template <typename T> T* GetGameInstance() const { return Cast<T>(GetGameInstance()); }

    // Destroys the actor now (EndPlay, Destroyed, removal from the level). Returns true when
    // the actor is destroyed or already being destroyed.
    bool Destroy();
    bool K2_DestroyActor() { return Destroy(); }
    bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
    bool IsPendingKillPending() const;
    bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
    bool IsActorInitialized() const { return bActorInitialized; }

    // Ticking.
    void SetActorTickEnabled(bool bEnabled);
    bool IsActorTickEnabled() const;
    void SetTickableWhenPaused(bool bTickableWhenPaused);
    void SetActorTickInterval(float TickInterval);
    float GetActorTickInterval() const;

    // Ownership and flags.
    void SetOwner(AActor* NewOwner);
    AActor* GetOwner() const { return Owner; }
    template <typename T> T* GetOwner() const { return Cast<T>(Owner); }
    void SetActorHiddenInGame(bool bNewHidden);
    bool IsHidden() const { return bHidden; }
    void SetActorEnableCollision(bool bNewActorEnableCollision);
    bool GetActorEnableCollision() const { return bActorEnableCollision; }
    bool ActorHasTag(FName Tag) const;

    // Transform, through the root component (identity without one).
    USceneComponent* GetRootComponent() const { return RootComponent; }
    bool SetRootComponent(USceneComponent* NewRootComponent);
    FTransform GetActorTransform() const;
    FVector GetActorLocation() const;
    FRotator GetActorRotation() const;
    FQuat GetActorQuat() const;
    FVector GetActorScale3D() const;
    FVector GetActorForwardVector() const;
    FVector GetActorRightVector() const;
    FVector GetActorUpVector() const;
    // Sweeps are not simulated: the actor is placed and OutSweepHitResult is left untouched.
    bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
    bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
                                     FHitResult* OutSweepHitResult = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                           ETeleportType Teleport = ETeleportType::None);
    void SetActorScale3D(FVector NewScale3D);
    void AddActorWorldOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void AddActorWorldRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                               ETeleportType Teleport = ETeleportType::None);
    void SetActorRelativeLocation(FVector NewRelativeLocation);
    void SetActorRelativeRotation(FRotator NewRelativeRotation);

    // Attachment of the root component.
    bool AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules,
                       FName SocketName = NAME_None);
    bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                           FName SocketName = NAME_None);
    void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);
    AActor* GetAttachParentActor() const;
    void GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray = true) const;

    // Components, in creation order.
    const TArray<UActorComponent*>& GetComponents() const { return OwnedComponents; }
    UActorComponent* FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const;
    UActorComponent* GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const
    {
        return FindComponentByClass(ComponentClass);
    }
    template <class T> T* FindComponentByClass() const
    {
        return static_cast<T*>(FindComponentByClass(T::StaticClass()));
    }
    template <class T> void GetComponents(TArray<T*>& OutComponents, bool bIncludeFromChildActors = false) const
    {
        OutComponents.Reset();
        for (UActorComponent* Component : OwnedComponents)
        {
            if (T* Typed = Cast<T>(Component))
            {
                OutComponents.Add(Typed);
            }
        }
    }
    TArray<UActorComponent*> GetComponentsByClass(TSubclassOf<UActorComponent> ComponentClass) const;
    TArray<UActorComponent*> GetComponentsByTag(TSubclassOf<UActorComponent> ComponentClass, FName Tag) const;

    // Components call these when they are created with the actor as outer or destroyed.
    void AddOwnedComponent(UActorComponent* Component);
    void RemoveOwnedComponent(UActorComponent* Component);

    // The world's side of the life cycle.
    void PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner);
    void FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform = false);
    void DispatchBeginPlay();
    void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);
    virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction);
    void RegisterAllComponents();
    bool IsDeferredSpawn() const { return bDeferredSpawn; }

protected:
    UPROPERTY()
    USceneComponent* RootComponent = nullptr;

    UPROPERTY()
    AActor* Owner = nullptr;

    bool bActorEnableCollision = true;

private:
    // Every component of the actor; the reflected reference keeps them alive.
    UPROPERTY(Transient)
    TArray<UActorComponent*> OwnedComponents;

    bool bActorInitialized = false;
    bool bActorHasBegunPlay = false;
    bool bActorIsBeingDestroyed = false;
    bool bDeferredSpawn = false;
    bool bSpawnFinished = false;
    FTransform SpawnTransform;
    FTimerHandle TimerHandle_LifeSpanExpired;

    friend class UWorld;
};
