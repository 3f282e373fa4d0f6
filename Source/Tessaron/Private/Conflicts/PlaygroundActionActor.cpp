/*
 * Moves an action actor with the mouse and draws a curved arrow to it from its slot position.
 * UpdateDragPosition places the actor and then rebuilds the arrow, whose end is the actor's
 * location. PlayerController doubles as the drag flag: dragging needs it, the arch is higher while
 * it is set, and ReleaseFromDrag clears it.
 */
#include "Conflicts/PlaygroundActionActor.h"

#include "Blueprint/WidgetLayoutLibrary.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundUnit.h"
#include "MaterialInterface.h"
#include "ProceduralMeshComponent.h"
#include "Strategy/StrategyPlayerController.h"

APlaygroundActionActor::APlaygroundActionActor()
{
    ArrowMesh = CreateDefaultSubobject<UProceduralMeshComponent>("ArrowMesh");
    ArrowMesh->SetupAttachment(PlaygroundParent);
    ArrowMesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
}

void APlaygroundActionActor::UpdateDragPosition()
{
    AStrategyPlayerController* Controller = PlayerController.Get();
    AConflictResolutionState* Conflict = ConflictResolution.Get();
    FVector Origin, Direction;
    // The view ray must point downward to reach the drag plane. This also keeps the division by
    // Direction.Z below away from zero.
    if (!Controller || !UWidgetLayoutLibrary::DeprojectMousePositionToWorld(Controller, Origin, Direction) || !(Direction.Z < 0.f))
    {
        return;
    }
    const float Height = SlotPosition.Z + DragAndDropOffset;
    // Follows the ray to the plane at Height: from Z 1100 to Height 100 with Direction.Z -0.5, the
    // factor is -1000 / -0.5 = 2000.
    FVector Point = Origin + Direction * ((Height - Origin.Z) / Direction.Z);
    if (const APlaygroundUnit* Target = Conflict ? Conflict->GetClosestActionTargetActor(Action.Get(), Point) : nullptr)
    {
        Point = Target->GetActorLocation();
    }
    SetActorLocation(Point);
    UpdateArrowMesh();
}

void APlaygroundActionActor::UpdateArrowMesh()
{
    if (!ArrowMesh)
    {
        return;
    }
    // Clearing comes before the material check, so an actor without a material shows no stale
    // arrow.
    ArrowMesh->ClearAllMeshSections();
    UMaterialInterface* Material = ArrowMaterial.IsNull() ? nullptr : ArrowMaterial.LoadSynchronous();
    if (!Material)
    {
        return;
    }
    const FVector Start = SlotPosition;
    const FVector End = GetActorLocation();
    const float Length = FVector::Distance(Start, End);
    // Rounded to the nearest whole count: length 460 with segments of 100 gives 5. Very short
    // arrows still get one segment.
    const int32 Segments = ArrowSegment > 0.f ? FMath::Max(1, static_cast<int32>(Length / ArrowSegment + 0.5f)) : 1;
    const float Arch = PlayerController.IsValid() ? 2.f * HeightOffset : HeightOffset;
    const FVector Along = Length > 0.f ? (End - Start) / Length : FVector::ForwardVector;
    FVector Across = FVector::CrossProduct(Along, FVector::UpVector).GetSafeNormal();
    // An arrow pointing straight up or down, or one whose direction has no sideways part, has no
    // cross product to use, so a fixed side direction stands in.
    if (Across.IsNearlyZero())
    {
        Across = FVector::RightVector;
    }
    Across *= ArrowHalfWidth;
    const FTransform& Local = GetActorTransform();
    TArray<FVector> Vertices;
    TArray<FVector2D> UVs;
    TArray<int32> Triangles;
    for (int32 Cut = 0; Cut <= Segments; ++Cut)
    {
        // S is folded at the middle, so both halves rise alike. Edge goes from 1 at the ends to 0
        // at the centre: a quarter of the way along, Edge is 0.5 and the lift is 0.75 of Arch.
        float S = static_cast<float>(Cut) / Segments;
        if (S > 0.5f)
        {
            S = 1.f - S;
        }
        const float Edge = 1.f - 2.f * S;
        const FVector At = Start + (End - Start) * (static_cast<float>(Cut) / Segments) + FVector(0.f, 0.f, Arch * (1.f - Edge * Edge));
        Vertices.Add(Local.InverseTransformPosition(At - Across));
        Vertices.Add(Local.InverseTransformPosition(At + Across));
        UVs.Add(FVector2D(0.f, static_cast<float>(Cut)));
        UVs.Add(FVector2D(1.f, static_cast<float>(Cut)));
        if (Cut > 0)
        {
            // Each cut after the first joins its two vertices to the previous pair with two
            // triangles; the first cut has no pair to join.
            const int32 Base = Vertices.Num() - 4;
            Triangles.Append({Base, Base + 2, Base + 1, Base + 1, Base + 2, Base + 3});
        }
    }
    ArrowMesh->CreateMeshSection(0, Vertices, Triangles, {}, UVs, {}, {}, false);
    ArrowMesh->SetMaterial(0, Material);
}

void APlaygroundActionActor::ReleaseFromDrag()
{
    // The controller must be cleared before the rebuild, because the arrow takes its lower,
    // resting arch only when none is set.
    PlayerController.Reset();
    UpdateArrowMesh();
}
