/*
 * Shows a trade route on the map by repainting the roads along a path and placing a camera above
 * it. SetLocations centres the actor between the two ends, turns the path into segments kept in
 * CachedPath and paints them with the route material. SetActive(false) later walks the same cached
 * segments to give each its road or water material back, so CachedPath is what links the two
 * calls.
 */
#include "Map/Traderoute.h"

#include "CameraComponent.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "ProceduralMeshComponent.h"
#include "SceneComponent.h"
#include "SpringArmComponent.h"

namespace
{
bool IsLive(const AActor* Actor)
{
    return IsValid(Actor) && !Actor->IsPendingKillPending();
}

AMapManager* ManagerOf(const FPathElement& Segment)
{
    const ANodeBase* Node = Segment.Node.Get();
    return Node ? Node->MapManager.Get() : nullptr;
}

// The link index kept in elementID also serves as the material slot on the node's procedural mesh,
// so the two numberings must agree.
void PaintSegment(const FPathElement& Segment, UMaterialInterface* Material)
{
    ANodeBase* Node = Segment.Node.Get();
    UProceduralMeshComponent* Mesh = Node ? Node->ProceduralMesh : nullptr;
    if (!Mesh)
    {
        return;
    }
    Mesh->SetMaterial(Segment.elementID, Material);
    Mesh->UpdateBounds();
}
} // namespace

ATraderoute::ATraderoute()
{
    SceneComponent = CreateDefaultSubobject<USceneComponent>(TEXT("SceneComponent"));
    SetRootComponent(SceneComponent);
    SpringArmComponent = CreateDefaultSubobject<USpringArmComponent>(TEXT("SpringArmComponent"));
    SpringArmComponent->SetupAttachment(SceneComponent);
    SpringArmComponent->TargetArmLength = 8000.f;
    // A pitch of -90 makes the camera look straight down.
    SpringArmComponent->SetRelativeRotation(FRotator(-90.f, 0.f, 90.f));
    NewCameraComp = CreateDefaultSubobject<UCameraComponent>(TEXT("NewCameraComponent"));
    NewCameraComp->SetupAttachment(SpringArmComponent, USpringArmComponent::SocketName);
}

void ATraderoute::SetLocations(ALocationBase* From, ALocationBase* To, const TArray<ANodeBase*>& Path)
{
    if (!IsLive(From) || !IsLive(To))
    {
        return;
    }
    const FVector A = From->GetActorLocation();
    const FVector B = To->GetActorLocation();
    // The camera height grows with the route: ends 3000 apart give an arm of 6000.
    SpringArmComponent->TargetArmLength = 2.f * FVector::Dist(A, B);
    calculatedPosition = FVector((A.X + B.X) * 0.5f, (A.Y + B.Y) * 0.5f, 0.f);
    UpdatePosition();

    // Path does not need to hold the start; From is put in front so that the first step also forms
    // a pair.
    TArray<ANodeBase*> Steps = Path;
    Steps.Insert(From, 0);
    for (int32 Index = 0; Index + 1 < Steps.Num(); ++Index)
    {
        ANodeBase* First = Steps[Index];
        ANodeBase* Second = Steps[Index + 1];
        if (!First || !Second)
        {
            continue;
        }
        FPathElement Segment;
        const int32 Forward = First->FindLinkIndex(Second);
        // A road is drawn by the node that created the link, so the segment must name that node
        // and its own link index, whichever way the route runs.
        if (Forward != INDEX_NONE && First->Links[Forward].CreatedByMe)
        {
            Segment = {First, First->Links[Forward].IsWater, Forward};
        }
        else
        {
            const int32 Back = Second->FindLinkIndex(First);
            // Two steps that are not linked have no road to show.
            if (Back == INDEX_NONE)
            {
                continue;
            }
            Segment = {Second, Second->Links[Back].IsWater, Back};
        }
        CachedPath.Add(Segment);
        if (const AMapManager* Manager = ManagerOf(Segment))
        {
            PaintSegment(Segment, Manager->TraderouteSplineMaterial);
        }
    }
}

void ATraderoute::SetActive(bool Active)
{
    // Setting the same value again does nothing, so the hooks run only on a real change.
    if (Active == IsActive)
    {
        return;
    }
    IsActive = Active;
    if (Active)
    {
        OnActivate();
        return;
    }
    for (const FPathElement& Segment : CachedPath)
    {
        if (const AMapManager* Manager = ManagerOf(Segment))
        {
            PaintSegment(Segment, Segment.isWater ? Manager->WaterSplineMaterial : Manager->RoadSplineMaterial);
        }
    }
    OnDeactivate();
}

void ATraderoute::UpdatePosition()
{
    SetActorLocation(calculatedPosition);
}
