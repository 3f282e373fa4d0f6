/*
 * Fits a building to a four-cornered grid cell and finds the buildings that belong to an actor.
 * SnapToPoints first places and turns the actor, then passes the corners in its local space to
 * DeformerMesh, which bends the mesh to them.
 */
#include "GridBuilding.h"

#include "CityGridMath.h"
#include "DeformerMesh.h"
#include "StaticMesh.h"
#include "StaticMeshComponent.h"
#include "World.h"

AGridBuilding::AGridBuilding()
{
    BuildingMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName("BuildingMesh"));
    BuildingMesh->SetMobility(EComponentMobility::Movable);
    BuildingMesh->SetCollisionProfileName(FName("NoCollision"));
    BuildingMesh->SetGenerateOverlapEvents(false);
    SetRootComponent(BuildingMesh);
}

// Belonging means having Actor as owner, so a building spawned without one is not found. The list
// is emptied even when the call fails.
bool AGridBuilding::FindGridBuildings(UObject* Actor, TArray<AGridBuilding*>& Buildings)
{
    Buildings.Reset();
    UWorld* World = Actor ? Actor->GetWorld() : nullptr;
    if (!World)
    {
        return false;
    }
    for (AActor* Candidate : World->GetActors())
    {
        AGridBuilding* Building = Cast<AGridBuilding>(Candidate);
        if (Building && !Building->IsPendingKillPending() && Building->GetOwner() == Actor)
        {
            Buildings.Add(Building);
        }
    }
    return Buildings.Num() > 0;
}

void AGridBuilding::SnapToPoints(FVector FrontLeft, FVector BackLeft, FVector BackRight, FVector FrontRight)
{
    const FVector Center = (FrontLeft + BackLeft + BackRight + FrontRight) / 4.f;
    // Flattened so that a sloping cell changes the yaw alone; the slope goes into the corners.
    FVector Forward = (FrontLeft + FrontRight) / 2.f - Center;
    Forward.Z = 0.f;
    Forward = CityGridMath::NormalizedIfLong(Forward);
    SetActorLocation(Center);
    SetActorRotation(FRotator(0.f, Forward.Rotation().Yaw, 0.f));

    if (!DeformerMesh || !DeformerMesh->StaticMesh)
    {
        return;
    }
    // Must be read after the actor has moved, or the corners would be relative to its old place.
    // Their order matches lattice corners 0 to 3.
    const FTransform ToWorld = GetRootComponent() ? GetRootComponent()->GetComponentTransform() : FTransform::Identity;
    const FVector Corners[4] = {FrontLeft, BackLeft, BackRight, FrontRight};
    for (int32 Index = 0; Index < 4; ++Index)
    {
        DeformerMesh->WriteFootprintCorner(Index, ToWorld.InverseTransformPosition(Corners[Index]));
    }
    DeformerMesh->UpdateMesh();
}
