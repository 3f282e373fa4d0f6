/*
 * Connects a component to its static mesh: materials, bounds and line traces are answered from the
 * mesh, with the component's own material overrides taking precedence. Each query tolerates a
 * missing or invalid mesh and then returns an empty result or the base class's answer. Changing
 * the mesh through SetStaticMesh also refreshes bounds and render state.
 */
#include "StaticMeshComponent.h"

#include "Math/Quat.h"
#include "StaticMesh.h"

UStaticMeshComponent::UStaticMeshComponent() = default;

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
    if (NewMesh == StaticMesh)
    {
        return false;
    }
    StaticMesh = NewMesh;
    UpdateBounds();
    MarkRenderStateDirty();
    return true;
}

void UStaticMeshComponent::PostLoad()
{
    Super::PostLoad();
    // A mesh assigned by loading has not passed through SetStaticMesh, so the bounds are brought
    // up to date here.
    UpdateBounds();
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
    // Takes the larger count, because the base class may report more materials than the mesh has
    // slots.
    return FMath::Max(Super::GetNumMaterials(), IsValid(StaticMesh) ? StaticMesh->StaticMaterials.Num() : 0);
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 ElementIndex) const
{
    if (UMaterialInterface* Override = Super::GetMaterial(ElementIndex))
    {
        return Override;
    }
    return IsValid(StaticMesh) ? StaticMesh->GetMaterial(ElementIndex) : nullptr;
}

int32 UStaticMeshComponent::GetMaterialIndex(FName MaterialSlotName) const
{
    return IsValid(StaticMesh) ? StaticMesh->GetMaterialIndex(MaterialSlotName) : INDEX_NONE;
}

// Returns the earliest hit of a local-space segment, against triangles for complex traces and
// against the collision boxes and spheres otherwise. On a miss OutItem and OutFaceIndex are left
// untouched, so callers must set them beforehand or check bHit.
FShapeHit UStaticMeshComponent::TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex,
                                                int32& OutItem, int32& OutFaceIndex) const
{
    FShapeHit Best;
    if (!IsValid(StaticMesh))
    {
        return Best;
    }
    auto Keep = [&](const FShapeHit& Hit, int32 Item, int32 Face)
    {
        // The strict comparison lets the first shape tested win a tie.
        if (Hit.bHit && (!Best.bHit || Hit.Time < Best.Time))
        {
            Best = Hit;
            OutItem = Item;
            OutFaceIndex = Face;
        }
    };
    if (bComplex || StaticMesh->bUseComplexAsSimpleCollision)
    {
        for (int32 SectionIndex = 0; SectionIndex < StaticMesh->Sections.Num(); ++SectionIndex)
        {
            const FStaticMeshSection& Section = StaticMesh->Sections[SectionIndex];
            // The bound drops an incomplete triple at the end: with 7 indices only two triangles
            // are tested.
            for (int32 i = 0; i + 2 < Section.Triangles.Num(); i += 3)
            {
                const int32 A = Section.Triangles[i], B = Section.Triangles[i + 1], C = Section.Triangles[i + 2];
                if (Section.Vertices.IsValidIndex(A) && Section.Vertices.IsValidIndex(B) && Section.Vertices.IsValidIndex(C))
                {
                    Keep(FCollisionGeometry::SegmentTriangle(LocalStart, LocalEnd, Section.Vertices[A], Section.Vertices[B],
                                                             Section.Vertices[C]),
                         SectionIndex, i / 3);
                }
            }
        }
        return Best;
    }
    for (const FKBoxElem& Elem : StaticMesh->CollisionBoxes)
    {
        const FQuat Rotation = Elem.Rotation.Quaternion();
        // The segment is moved into the box's own frame, where the box is axis-aligned. Moving and
        // rotating keep hit times comparable between shapes; only the normal must be turned back.
        FShapeHit Hit = FCollisionGeometry::SegmentBox(Rotation.UnrotateVector(LocalStart - Elem.Center),
                                                       Rotation.UnrotateVector(LocalEnd - Elem.Center),
                                                       FVector(Elem.X, Elem.Y, Elem.Z) * 0.5f);
        Hit.Normal = Rotation.RotateVector(Hit.Normal);
        Keep(Hit, INDEX_NONE, INDEX_NONE);
    }
    for (const FKSphereElem& Elem : StaticMesh->CollisionSpheres)
    {
        // A sphere needs no rotation, so its normal is already in the component's local space.
        Keep(FCollisionGeometry::SegmentSphere(LocalStart - Elem.Center, LocalEnd - Elem.Center, Elem.Radius), INDEX_NONE,
             INDEX_NONE);
    }
    return Best;
}

FBox UStaticMeshComponent::CalcLocalBounds() const
{
    return IsValid(StaticMesh) ? StaticMesh->GetBoundingBox() : FBox(FVector::ZeroVector, FVector::ZeroVector);
}

AStaticMeshActor::AStaticMeshActor()
{
    StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("StaticMeshComponent0"));
    SetRootComponent(StaticMeshComponent);
}
