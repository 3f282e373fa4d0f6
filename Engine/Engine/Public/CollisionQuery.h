#pragma once

#include "CoreMinimal.h"
#include "Math/Vector.h"
#include "UObject/Object.h"

class AActor;
class UPrimitiveComponent;
class UWorld;

enum ECollisionChannel : uint8
{
    ECC_WorldStatic,
    ECC_WorldDynamic,
    ECC_Pawn,
    ECC_Visibility,
    ECC_Camera,
    ECC_PhysicsBody,
    ECC_Vehicle,
    ECC_Destructible,
    ECC_GameTraceChannel1,
    ECC_GameTraceChannel2,
    ECC_GameTraceChannel3,
    ECC_GameTraceChannel4,
    ECC_MAX,
};

enum ECollisionResponse : uint8
{
    ECR_Ignore,
    ECR_Overlap,
    ECR_Block,
};

namespace ECollisionEnabled
{
enum Type : uint8
{
    NoCollision,
    QueryOnly,
    PhysicsOnly,
    QueryAndPhysics,
};
}

// The result of a trace: the first blocking surface met, if any.
struct FHitResult
{
    bool bBlockingHit = false;
    // The trace started inside the shape it hit: Time and Distance are 0, the normal points
    // back along the trace.
    bool bStartPenetrating = false;
    float Time = 1.f;
    float Distance = 0.f;
    FVector Location = FVector::ZeroVector;
    FVector ImpactPoint = FVector::ZeroVector;
    FVector Normal = FVector::ZeroVector;
    FVector ImpactNormal = FVector::ZeroVector;
    FVector TraceStart = FVector::ZeroVector;
    FVector TraceEnd = FVector::ZeroVector;
    // The triangle hit in a mesh, or INDEX_NONE; the mesh section is Item.
    int32 FaceIndex = INDEX_NONE;
    int32 Item = INDEX_NONE;
    TWeakObjectPtr<AActor> Actor;
    TWeakObjectPtr<UPrimitiveComponent> Component;

    FHitResult() = default;
    FHitResult(const FVector& Start, const FVector& End) : TraceStart(Start), TraceEnd(End) {}

    AActor* GetActor() const;
    UPrimitiveComponent* GetComponent() const;
    bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
};

struct FCollisionQueryParams
{
    FName TraceTag;
    // Against mesh triangles rather than simple shapes.
    bool bTraceComplex = false;
    bool bIgnoreTouches = false;

    FCollisionQueryParams() = default;
    FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false, const AActor* InIgnoreActor = nullptr);

    void AddIgnoredActor(const AActor* InIgnoreActor);
    void AddIgnoredActors(const TArray<AActor*>& InIgnoreActors);
    void AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent);
    bool IsIgnored(const UPrimitiveComponent* Component) const;

    static const FCollisionQueryParams DefaultQueryParam;

private:
    TArray<FWeakObjectPtr> IgnoredActors;
    TArray<FWeakObjectPtr> IgnoredComponents;
};

// Line traces of a world against its registered primitive components, for the world's trace
// calls to hand on to.
class FCollisionQuery
{
public:
    // The nearest blocking hit on the channel; false with OutHit cleared (but for the trace's
    // ends) when nothing blocks.
    static bool LineTraceSingleByChannel(const UWorld* World, FHitResult& OutHit, const FVector& Start,
                                         const FVector& End, ECollisionChannel TraceChannel,
                                         const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam);
    // Every blocking hit on the channel, nearest first.
    static bool LineTraceMultiByChannel(const UWorld* World, TArray<FHitResult>& OutHits, const FVector& Start,
                                        const FVector& End, ECollisionChannel TraceChannel,
                                        const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam);

    // Registry kept by the primitive components themselves.
    static void RegisterComponent(UPrimitiveComponent* Component);
    static void UnregisterComponent(UPrimitiveComponent* Component);
};
