#pragma once

#include "CoreMinimal.h"
#include "EngineTypes.h"
#include "UObject/Object.h"
#include "ActorComponent.generated.h"

class AActor;
class UWorld;

// A piece of behaviour owned by an actor (its outer). Registered with the actor's world when
// the actor is spawned (or by RegisterComponent when added later); begins play, ticks and ends
// play with it. Components tick after all actors, in actor order and then creation order.
UCLASS()
class UActorComponent : public UObject
{
    GENERATED_BODY()

public:
    UActorComponent();

    FActorComponentTickFunction PrimaryComponentTick;

    UPROPERTY()
    TArray<FName> ComponentTags;

    // Activated when registered.
    UPROPERTY()
    bool bAutoActivate = false;

    // InitializeComponent runs before the owner's BeginPlay when set.
    bool bWantsInitializeComponent = false;

    virtual void OnRegister();
    virtual void OnUnregister();
    virtual void InitializeComponent();
    virtual void UninitializeComponent();
    virtual void BeginPlay();
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
    virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
    virtual void OnComponentCreated();
    virtual void OnComponentDestroyed(bool bDestroyingHierarchy);

    virtual void Activate(bool bReset = false);
    virtual void Deactivate();
    void SetActive(bool bNewActive, bool bReset = false);
    void ToggleActive();
    bool IsActive() const { return bIsActive; }

    void RegisterComponent();
    void UnregisterComponent();
    bool IsRegistered() const { return bRegistered; }
    // Ends play, unregisters and leaves the owner; memory goes with the next collection.
    virtual void DestroyComponent(bool bPromoteChildren = false);
    bool IsBeingDestroyed() const { return bIsBeingDestroyed; }
    bool HasBegunPlay() const { return bHasBegunPlay; }

    void SetComponentTickEnabled(bool bEnabled);
    bool IsComponentTickEnabled() const;
    void SetTickableWhenPaused(bool bTickableWhenPaused);
    void SetComponentTickInterval(float TickInterval);

    bool ComponentHasTag(FName Tag) const { return ComponentTags.Contains(Tag); }

    AActor* GetOwner() const;
    template <class T> T* GetOwner() const { return Cast<T>(GetOwner()); }
    UWorld* GetWorld() const override;

    // The owner's side of the life cycle.
    void RegisterWithOwnerWorld();
    void DispatchBeginPlay();
    void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);

protected:
    bool bIsActive = false;

private:
    bool bRegistered = false;
    bool bHasBegunPlay = false;
    bool bIsBeingDestroyed = false;
    bool bInitialized = false;
};
