/*
 * Answers line traces by asking the registered components one after another. The list is shared by
 * all worlds, so a trace first filters it with Blocks, then lets each remaining component test
 * itself, and finally sorts the hits by time. The single trace is the first hit of the multi
 * trace. Entries are weak pointers: a destroyed component is skipped and its entry is swept out at
 * a later unregistration.
 */
#include "CollisionQuery.h"

#include "Actor.h"
#include "PrimitiveComponent.h"
#include "World.h"

#include <algorithm>

const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;

AActor* FHitResult::GetActor() const
{
    return Actor.Get();
}

UPrimitiveComponent* FHitResult::GetComponent() const
{
    return Component.Get();
}

FCollisionQueryParams::FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex, const AActor* InIgnoreActor)
    : TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
{
    AddIgnoredActor(InIgnoreActor);
}

void FCollisionQueryParams::AddIgnoredActor(const AActor* InIgnoreActor)
{
    // Null is accepted and adds nothing, which lets the constructor pass its argument on
    // unchecked.
    if (InIgnoreActor)
    {
        IgnoredActors.Add(FWeakObjectPtr(InIgnoreActor));
    }
}

void FCollisionQueryParams::AddIgnoredActors(const TArray<AActor*>& InIgnoreActors)
{
    for (const AActor* Actor : InIgnoreActors)
    {
        AddIgnoredActor(Actor);
    }
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent)
{
    if (InIgnoreComponent)
    {
        IgnoredComponents.Add(FWeakObjectPtr(InIgnoreComponent));
    }
}

bool FCollisionQueryParams::IsIgnored(const UPrimitiveComponent* Component) const
{
    // Ignoring an actor ignores the components it owns, even those not listed themselves.
    // Component must not be null, because its owner is read below.
    const FWeakObjectPtr Self(Component);
    if (IgnoredComponents.Contains(Self))
    {
        return true;
    }
    const AActor* Owner = Component->GetOwner();
    return Owner && IgnoredActors.Contains(FWeakObjectPtr(Owner));
}

namespace
{
TArray<TWeakObjectPtr<UPrimitiveComponent>>& Registered()
{
    // Built on first use, so components can register before other statics of this file are
    // initialised.
    static TArray<TWeakObjectPtr<UPrimitiveComponent>> Components;
    return Components;
}

bool Blocks(const UPrimitiveComponent* Component, const UWorld* World, ECollisionChannel Channel,
            const FCollisionQueryParams& Params)
{
    // Validity is tested first because every later condition reads from the component.
    if (!IsValid(Component) || Component->GetWorld() != World || !Component->IsQueryCollisionEnabled() ||
        Component->GetCollisionResponseToChannel(Channel) != ECR_Block || Params.IsIgnored(Component))
    {
        return false;
    }
    const AActor* Owner = Component->GetOwner();
    // A component without an owner can still block; one with an owner blocks only while the owner
    // is valid and has collision enabled.
    return !Owner || (IsValid(Owner) && Owner->GetActorEnableCollision());
}
} // namespace

void FCollisionQuery::RegisterComponent(UPrimitiveComponent* Component)
{
    // A second entry would report the same component twice in a multi trace.
    if (Component && !Registered().Contains(Component))
    {
        Registered().Add(Component);
    }
}

void FCollisionQuery::UnregisterComponent(UPrimitiveComponent* Component)
{
    const FWeakObjectPtr Weak(Component);
    // Entries whose component is gone are removed in the same pass.
    Registered().RemoveAll([&](const TWeakObjectPtr<UPrimitiveComponent>& C) { return C == Weak || !C.IsValid(); });
}

bool FCollisionQuery::LineTraceMultiByChannel(const UWorld* World, TArray<FHitResult>& OutHits, const FVector& Start,
                                              const FVector& End, ECollisionChannel TraceChannel,
                                              const FCollisionQueryParams& Params)
{
    // Emptied before the world check, so a failed call does not return old hits.
    OutHits.Reset();
    if (!World)
    {
        return false;
    }
    // Works on a copy, so the loop stays valid if a component's trace changes the registered list.
    const TArray<TWeakObjectPtr<UPrimitiveComponent>> Components = Registered();
    for (const TWeakObjectPtr<UPrimitiveComponent>& Weak : Components)
    {
        const UPrimitiveComponent* Component = Weak.Get();
        FHitResult Hit;
        if (Component && Blocks(Component, World, TraceChannel, Params) && Component->LineTraceComponent(Hit, Start, End, Params))
        {
            OutHits.Add(Hit);
        }
    }
    // Registration order breaks ties, so results do not depend on memory layout.
    OutHits.StableSort([](const FHitResult& A, const FHitResult& B) { return A.Time < B.Time; });
    return !OutHits.IsEmpty();
}

bool FCollisionQuery::LineTraceSingleByChannel(const UWorld* World, FHitResult& OutHit, const FVector& Start,
                                               const FVector& End, ECollisionChannel TraceChannel,
                                               const FCollisionQueryParams& Params)
{
    TArray<FHitResult> Hits;
    if (!LineTraceMultiByChannel(World, Hits, Start, End, TraceChannel, Params))
    {
        // A miss still fills the result, from the two ends of the trace, so nothing of an earlier
        // hit remains.
        OutHit = FHitResult(Start, End);
        return false;
    }
    // The hits are sorted by time, so the first is the nearest.
    OutHit = Hits[0];
    return true;
}
