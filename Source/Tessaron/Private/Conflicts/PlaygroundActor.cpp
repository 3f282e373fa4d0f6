/*
 * Provides the actors that stand for a playground in the world and draws the links between its
 * slots. Scene components built in the constructors form the frame: PlaygroundParent is the root
 * and ChildrenParent the space in which slot positions are laid out. UpdateConnectionsFromTemplate
 * turns the slot graph of a template into instances of one mesh, replacing what was drawn before.
 */
#include "Conflicts/PlaygroundActor.h"

#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "InstancedStaticMeshComponent.h"
#include "SceneComponent.h"
#include "StaticMesh.h"

APlaygroundActor::APlaygroundActor()
{
    PrimaryActorTick.bCanEverTick = false;
    PlaygroundParent = CreateDefaultSubobject<USceneComponent>("PlaygroundParent");
    PlaygroundParent->SetMobility(EComponentMobility::Movable);
    RootComponent = PlaygroundParent;
    ChildrenParent = CreateDefaultSubobject<USceneComponent>("ChildrenParent");
    ChildrenParent->SetMobility(EComponentMobility::Movable);
    ChildrenParent->SetupAttachment(PlaygroundParent);
}

void APlaygroundActor::OnSetup_Implementation() {}

// The actor keeps no pointer to its playground; it searches the conflict for the one that refers
// back to it. Null means no conflict or no match.
UPlaygroundBase* APlaygroundActor::GetPlayground() const
{
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    if (!Conflict)
    {
        return nullptr;
    }
    for (UPlaygroundBase* Playground : Conflict->Playgrounds)
    {
        if (IsValid(Playground) && Playground->PlaygroundActor.Get() == this)
        {
            return Playground;
        }
    }
    return nullptr;
}

void APlaygroundActor::UpdateConnectionsFromTemplate(UInstancedStaticMeshComponent* Mesh, UPlaygroundTemplate* PlaygroundTemplate, float Scale,
                                                     EPlaygroundConnectionType Type, float HeightOffset)
{
    if (!IsValid(Mesh))
    {
        return;
    }
    // Old instances go before the template is checked, so a missing template leaves an empty mesh
    // instead of stale links.
    Mesh->ClearInstances();
    UStaticMesh* Piece = Mesh->GetStaticMesh();
    if (!IsValid(PlaygroundTemplate) || !Piece)
    {
        return;
    }
    // The extent is half the box, so this is the full length of the unscaled mesh along X.
    const float PieceLength = 2.f * Piece->GetBoundingBox().GetExtent().X;
    const float Drawn = ConflictResolution.IsValid() ? ConflictResolution->PlaygroundRadius : 80.f;
    const FTransform& Frame = ChildrenParent->GetComponentTransform();
    const TArray<UPlaygroundSlot*>& Slots = PlaygroundTemplate->Slots;
    auto PointOf = [&](const UPlaygroundSlot* Slot)
    {
        const FVector2D XY = Slot->GetPositionScaledToWidget(Drawn, Drawn);
        // Moves the origin from the widget's corner to its centre and swaps the axes: with Drawn
        // at 80, widget point (40, 40) becomes (0, 0) and (0, 0) becomes (40, 40). The result is
        // in world space.
        return Frame.TransformPosition(FVector(Drawn / 2.f - XY.Y, Drawn / 2.f - XY.X, 0.f));
    };
    for (int32 From = 0; From < Slots.Num(); ++From)
    {
        const UPlaygroundSlot* Slot = Slots[From];
        if (!IsValid(Slot))
        {
            continue;
        }
        for (int32 To : Slot->ConnectedNodes)
        {
            // Both ends list the link: it is drawn from the lower number only.
            if (To < From || !Slots.IsValidIndex(To) || !IsValid(Slots[To]))
            {
                continue;
            }
            const bool High = Slot->HighPriorityConnections.Contains(To);
            if ((Type == EPlaygroundConnectionType::HighPriorityOnly && !High) || (Type == EPlaygroundConnectionType::LowPriorityOnly && High))
            {
                continue;
            }
            const FVector A = PointOf(Slot);
            const FVector B = PointOf(Slots[To]);
            const float Distance = FVector::Distance(A, B);
            FVector Direction = A - B;
            Direction = Direction.SizeSquared() > 1e-8f ? Direction.GetSafeNormal() : FVector::ZeroVector;
            const FRotator Rotation = Direction.Rotation();
            const FVector Centre = (A + B) / 2.f + FVector(0.f, 0.f, HeightOffset);
            const float Step = PieceLength * Scale;
            // For a distance of 100, a piece length of 20 and a scale of 0.5, Step is 10 and 10
            // pieces are laid. Short links still get one piece, and a Step of 0 never reaches the
            // division.
            const int32 Pieces = Step > 0.f ? FMath::Max(1, static_cast<int32>(Distance / PieceLength / Scale)) : 1;
            for (int32 Index = 0; Index < Pieces; ++Index)
            {
                // Direction points from B to A. In the example of 10 pieces with Step 10 the
                // offsets run from -50 to 40, so the first instance sits at B and the last one
                // step short of A.
                const FVector At = Centre + Direction * ((Index - Pieces / 2.f) * Step);
                // The final true marks the transform as world space, matching the points from
                // PointOf.
                Mesh->AddInstance(FTransform(Rotation.Quaternion(), At, FVector(Scale, Scale, Scale)), true);
            }
        }
    }
}

void APlaygroundBaseActor::OnGameOver_Implementation(bool Restore, bool PlayerWon) {}

APlaygroundBackgroundActor::APlaygroundBackgroundActor()
{
    ReserveHeight = CreateDefaultSubobject<USceneComponent>("ReserveHeight");
    ReserveHeight->SetMobility(EComponentMobility::Movable);
    // PlaygroundParent already exists here because the base class constructor has run.
    ReserveHeight->SetupAttachment(PlaygroundParent);
    ReserveHeight->SetRelativeLocation(FVector(-100.f, 0.f, 0.f));
}
