/*
 * Carries a component through registration, initialization, play and destruction, with flags that
 * record which stage it has reached. Registering may activate it, and when the owner is already
 * playing it goes straight on to initialization and begin play. DestroyComponent undoes the stages
 * before the component leaves its owner. The tick function is registered at begin play and
 * unregistered with the component, while activation merely switches it on or off.
 */
#include "ActorComponent.h"

#include "Actor.h"
#include "World.h"

UActorComponent::UActorComponent()
{
    if (AActor* Owner = GetOwner())
    {
        Owner->AddOwnedComponent(this);
    }
}

void UActorComponent::OnRegister() {}

void UActorComponent::OnUnregister() {}

void UActorComponent::InitializeComponent()
{
    bInitialized = true;
}

void UActorComponent::UninitializeComponent()
{
    bInitialized = false;
}

void UActorComponent::BeginPlay() {}

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // Timers bound to this component would otherwise outlive its play. An ownerless component has
    // no world, so there is nothing to clear.
    if (UWorld* World = GetWorld())
    {
        World->GetTimerManager().ClearAllTimersForObject(this);
    }
}

void UActorComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
}

void UActorComponent::OnComponentCreated() {}

void UActorComponent::OnComponentDestroyed(bool bDestroyingHierarchy) {}

void UActorComponent::Activate(bool bReset)
{
    // bReset also lets an active component through: if its tick was switched off separately,
    // Activate(true) turns it on again while Activate(false) leaves it off.
    if (bReset || !bIsActive)
    {
        bIsActive = true;
        SetComponentTickEnabled(true);
    }
}

void UActorComponent::Deactivate()
{
    if (bIsActive)
    {
        bIsActive = false;
        SetComponentTickEnabled(false);
    }
}

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
    if (bNewActive)
    {
        Activate(bReset);
    }
    else
    {
        Deactivate();
    }
}

void UActorComponent::ToggleActive()
{
    SetActive(!bIsActive);
}

void UActorComponent::RegisterComponent()
{
    AActor* Owner = GetOwner();
    if (Owner)
    {
        Owner->AddOwnedComponent(this);
    }
    if (bRegistered)
    {
        return;
    }
    RegisterWithOwnerWorld();
    // A component added after the owner began play joins in at once.
    if (Owner && Owner->HasActorBegunPlay() && !bHasBegunPlay)
    {
        if (bWantsInitializeComponent && !bInitialized)
        {
            InitializeComponent();
        }
        DispatchBeginPlay();
    }
}

void UActorComponent::RegisterWithOwnerWorld()
{
    if (bRegistered || bIsBeingDestroyed)
    {
        return;
    }
    // Set before the hook, so a RegisterComponent call made inside OnRegister returns early
    // instead of recursing.
    bRegistered = true;
    OnRegister();
    if (bAutoActivate && !bIsActive)
    {
        Activate(true);
    }
}

void UActorComponent::UnregisterComponent()
{
    if (!bRegistered)
    {
        return;
    }
    PrimaryComponentTick.UnRegisterTickFunction();
    OnUnregister();
    bRegistered = false;
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
    if (bIsBeingDestroyed)
    {
        return;
    }
    // Set first, so that a nested destroy from EndPlay or a later hook returns at once, and
    // neither registration nor begin play can start again.
    bIsBeingDestroyed = true;
    if (bHasBegunPlay)
    {
        RouteEndPlay(EEndPlayReason::Destroyed);
    }
    if (bInitialized)
    {
        UninitializeComponent();
    }
    UnregisterComponent();
    OnComponentDestroyed(false);
    if (AActor* Owner = GetOwner())
    {
        Owner->RemoveOwnedComponent(this);
    }
    MarkPendingKill();
}

void UActorComponent::SetComponentTickEnabled(bool bEnabled)
{
    if (PrimaryComponentTick.bCanEverTick)
    {
        PrimaryComponentTick.SetTickFunctionEnable(bEnabled);
    }
}

bool UActorComponent::IsComponentTickEnabled() const
{
    return PrimaryComponentTick.bCanEverTick && PrimaryComponentTick.IsTickFunctionEnabled();
}

void UActorComponent::SetTickableWhenPaused(bool bTickableWhenPaused)
{
    PrimaryComponentTick.bTickEvenWhenPaused = bTickableWhenPaused;
}

void UActorComponent::SetComponentTickInterval(float TickInterval)
{
    // Negative intervals become 0, so -0.5 is stored as 0 while 0.25 is kept.
    PrimaryComponentTick.TickInterval = TickInterval > 0.f ? TickInterval : 0.f;
}

AActor* UActorComponent::GetOwner() const
{
    return Cast<AActor>(GetOuter());
}

UWorld* UActorComponent::GetWorld() const
{
    const AActor* Owner = GetOwner();
    return Owner ? Owner->GetWorld() : nullptr;
}

void UActorComponent::DispatchBeginPlay()
{
    if (bHasBegunPlay || bIsBeingDestroyed)
    {
        return;
    }
    bHasBegunPlay = true;
    // Registered before BeginPlay, so an override can already adjust a live tick function.
    if (PrimaryComponentTick.bCanEverTick)
    {
        PrimaryComponentTick.RegisterTickFunction();
    }
    BeginPlay();
}

void UActorComponent::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (!bHasBegunPlay)
    {
        return;
    }
    // Cleared before EndPlay, so an override that destroys the component does not get a second
    // EndPlay.
    bHasBegunPlay = false;
    EndPlay(EndPlayReason);
}
