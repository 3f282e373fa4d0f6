/*
 * Places a unit's actor on the playground slots and draws the arrow for its route or drag,
 * together with the UUnitBase functions that drive that actor.
 * UUnitBase::UpdatePlaygroundActorLocation is the centre: it asks GetDragTarget whether a drag is
 * under way, positions the actor from OldSlot, NewSlot and UnitState, stores ArrowPosition and
 * MousePosition, and then calls UpdatePathArrow, which reads them. A drag needs PlayerController
 * to be set, and ReleaseFromDrag ends it by clearing that pointer. Changes of hovered action or
 * effects only set bTriggerOnActionChanged; Tick raises the event afterwards.
 */
#include "Conflicts/PlaygroundUnit.h"

#include "Characters/TraitBase.h"
#include "Characters/TraitData.h"
#include "Characters/UnitBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "MaterialInterface.h"
#include "PlayerController.h"
#include "ProceduralMeshComponent.h"
#include "Strategy/Tessaron_GameState.h"
#include "Blueprint/WidgetLayoutLibrary.h"
#include "World.h"

namespace
{
// States in which UpdatePathArrow starts the arrow at OldSlot. Only Moving shifts the actor
// between slots; in the other three it still stands on the old one.
bool IsTravelling(EUnitState InState)
{
    return InState == EUnitState::Moving || InState == EUnitState::Disengaging || InState == EUnitState::BeingPursued ||
           InState == EUnitState::Panicking;
}

// Null when the slot is gone or has no actor, so callers need just one check.
APlaygroundSlotActor* ActorOf(const TWeakObjectPtr<UPlaygroundSlot>& InSlot)
{
    return InSlot.IsValid() ? InSlot->SlotActor.Get() : nullptr;
}

// The arc of the first segment: HeightOffset at half way, nothing at the ends.
float ArcHeight(float InHeight, float InFraction)
{
    // Folds the fraction around the middle so both halves rise alike, then applies a parabola.
    // With a height of 100, a fraction of 0.25 gives Edge 0.5 and a height of 75, 0.5 gives the
    // full 100, and 0 or 1 gives 0.
    float S = FMath::Clamp(InFraction, 0.f, 1.f);
    if (S >= 0.5f)
    {
        S = 1.f - S;
    }
    const float Edge = 1.f - 2.f * S;
    return InHeight * (1.f - Edge * Edge);
}
} // namespace

APlaygroundUnit::APlaygroundUnit()
{
    // Only to raise an owed OnActionChanged.
    PrimaryActorTick.bCanEverTick = true;
    ArrowMesh = CreateDefaultSubobject<UProceduralMeshComponent>("ArrowMesh");
    ArrowMesh->SetupAttachment(PlaygroundParent);
    // The arrow is only drawn; it must not block anything or be hit by traces.
    ArrowMesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
}

void APlaygroundUnit::OnHealthChanged_Implementation(UUnitBase* InUnit) {}
// By default a dead unit's actor is hidden, not destroyed, so pointers to it such as
// PlaygroundActor and LatestVictim stay valid.
void APlaygroundUnit::OnDeath_Implementation(APlaygroundUnit* Attacker) { SetActorHiddenInGame(true); }
void APlaygroundUnit::OnMoveStarted_Implementation() {}
void APlaygroundUnit::OnUnitDragStart_Implementation(UUnitBase* InUnit) {}
void APlaygroundUnit::OnUnitDragEnd_Implementation(UUnitBase* InUnit) {}
void APlaygroundUnit::OnActionDragStart_Implementation(UPlaygroundActionBase* InAction, bool CanDoAction) {}
void APlaygroundUnit::OnActionDragEnd_Implementation() {}
void APlaygroundUnit::OnActionChanged_Implementation() {}

// Several changes within one frame lead to a single OnActionChanged, because only a flag is set
// here. Passing null also ends the hover.
void APlaygroundUnit::SetHoveredAction(UPlaygroundActionBase* InAction)
{
    if (HoveredAction.Get() != InAction)
    {
        HoveredAction = InAction;
        bTriggerOnActionChanged = true;
    }
}

void APlaygroundUnit::ClearHoveredAction(UPlaygroundActionBase* InAction)
{
    // Only the action that is still hovered may clear itself. If the cursor has already gone from
    // action A to B, a late call for A leaves B in place.
    if (InAction && HoveredAction.Get() == InAction)
    {
        HoveredAction.Reset();
        bTriggerOnActionChanged = true;
    }
}

bool APlaygroundUnit::GetHasEffects() const
{
    const UUnitBase* Shown = Unit.Get();
    return IsValid(Shown) && Shown->HasActionEffects();
}

bool APlaygroundUnit::IsActionHoveredOrHasEffect() const
{
    // Reads the effect state cached by UpdateHadEffects, so it is only as fresh as the last call
    // of that function; GetHasEffects works it out anew.
    return IsValid(HoveredAction.Get()) || HadEffects;
}

// Compares the present effects with the cached flag, so an event is owed only when the unit gains
// its first effect or loses its last one, not when one effect replaces another.
void APlaygroundUnit::UpdateHadEffects()
{
    const bool Now = GetHasEffects();
    if (Now != HadEffects)
    {
        HadEffects = Now;
        bTriggerOnActionChanged = true;
    }
}

void APlaygroundUnit::SetDirectionTo(APlaygroundUnit* InUnit)
{
    if (!IsValid(InUnit) || InUnit == this)
    {
        return;
    }
    FVector Direction = InUnit->GetActorLocation() - GetActorLocation();
    // Height is dropped so that the unit turns level and does not tilt towards a victim standing
    // higher or lower.
    Direction.Z = 0.f;
    if (Direction.SizeSquared() > 1e-8f)
    {
        Direction.Normalize();
    }
    SetActorRotation(Direction.Rotation());
}

// Queues a latent node to be resumed by UpdateTimers. Several waits can run side by side, and a
// Time of zero or less still waits for the next UpdateTimers call instead of resuming here.
void APlaygroundUnit::PlaygroundDelay(float Time, FLatentActionInfo LatentInfo)
{
    FPlaygroundTimers& Timer = Timers.AddDefaulted_GetRef();
    Timer.TimeLeft = Time;
    Timer.LatentInfo = LatentInfo;
}

void APlaygroundUnit::UpdateTimers(float DeltaTime)
{
    // Runs backwards so that removing an entry does not shift those still to be visited. A wait
    // added by a resumed node goes to the end of the array and is not counted down in this pass.
    for (int32 Index = Timers.Num() - 1; Index >= 0; --Index)
    {
        // A resumed node may wait again or end the actor: check the index again.
        if (!Timers.IsValidIndex(Index))
        {
            continue;
        }
        Timers[Index].TimeLeft -= DeltaTime;
        if (Timers[Index].TimeLeft > 0.f)
        {
            continue;
        }
        // Copied and removed before the node resumes: Complete may add timers and move the array's
        // memory, and the finished entry must not be found again.
        const FLatentActionInfo Resume = Timers[Index].LatentInfo;
        Timers.RemoveAt(Index);
        FLatentActions::Complete(Resume);
    }
}

void APlaygroundUnit::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    APlaygroundActor::EndPlay(EndPlayReason);
    // The unit can outlive its actor, so its event bindings to this actor are dropped here.
    // Destroyed does the same, and both check the unit because it may have gone first.
    if (UUnitBase* Shown = Unit.Get(); IsValid(Shown))
    {
        Shown->ClearAllEvents(this);
    }
}

void APlaygroundUnit::Destroyed()
{
    APlaygroundActor::Destroyed();
    if (UUnitBase* Shown = Unit.Get(); IsValid(Shown))
    {
        Shown->ClearAllEvents(this);
    }
}

void APlaygroundUnit::Tick(float DeltaSeconds)
{
    APlaygroundActor::Tick(DeltaSeconds);
    if (bTriggerOnActionChanged)
    {
        // Cleared before the call, so a change made inside OnActionChanged is kept and raised on
        // the next tick.
        bTriggerOnActionChanged = false;
        OnActionChanged();
    }
}
void APlaygroundUnit::OnHoverChanged_Implementation(bool Enabled) {}
void APlaygroundUnit::OnAttack_Implementation(APlaygroundUnit* Victim, bool RangeAttack, float Time) {}
void APlaygroundUnit::OnCooldownEnded_Implementation(UPlaygroundActionBase* InAction, bool Started) {}
void APlaygroundUnit::OnDamageDone_Implementation(APlaygroundUnit* Victim, int32 Damage) {}
void APlaygroundUnit::OnHealed_Implementation() {}
void APlaygroundUnit::OnHealedFromDeath_Implementation() {}
void APlaygroundUnit::OnSelectChanged_Implementation(UUnitBase* InUnit) {}
void APlaygroundUnit::OnSelectedChanged_Implementation() {}

// Finds where a dragged unit would go, and returns false when there is no drag to show. Although
// const, it changes the conflict: it can start the drag and it updates the slot action widget.
// OutSlotPosition is written once the standing slot is known, even if the result is then false.
bool APlaygroundUnit::GetDragTarget(FVector& OutPosition, bool& OutOnEnemySlot, FVector& OutSlotPosition) const
{
    OutOnEnemySlot = false;
    APlayerController* Controller = PlayerController.Get();
    AConflictResolutionState* Conflict = ConflictResolution.Get();
    UUnitBase* Shown = Unit.Get();
    const UPlaygroundSlot* StandingSlot = Shown ? AConflictResolutionState::GetStandingSlot(Shown) : nullptr;
    const APlaygroundSlotActor* Standing = StandingSlot ? StandingSlot->SlotActor.Get() : nullptr;
    if (!Controller || !Conflict || !IsValid(Shown) || !Standing)
    {
        return false;
    }
    OutSlotPosition = Standing->GetActorLocation();
    // Over one of the player's reserve cards the unit floats above where it stands.
    const EPlaygroundSlotType PlayerType = Conflict->GetPlayerSlotType();
    // Checked before the cursor ray and the drag threshold, so hovering such a card counts as a
    // target at once and leaves the slot action widget as it was.
    for (const UPlaygroundSlot* Reserve : Conflict->ReserveSlots)
    {
        const APlaygroundSlotActor* CardActor = Reserve ? Reserve->SlotActor.Get() : nullptr;
        if (CardActor && Reserve->Type == PlayerType && Reserve->OwnerUnit.IsValid() && CardActor->IsUnitCardHovered())
        {
            OutPosition = OutSlotPosition + FVector(0.f, 0.f, DragAndDropOffset);
            return true;
        }
    }
    FVector Origin, Direction;
    // The ray has to point downwards, or it would never meet the slot's plane in front of the
    // camera and the division below could be by zero.
    if (!UWidgetLayoutLibrary::DeprojectMousePositionToWorld(Controller, Origin, Direction) || !(Direction.Z < 0.f))
    {
        return false;
    }
    // Meets the cursor ray with the horizontal plane at the slot's height. With the origin at Z
    // 500, the slot at Z 100 and Direction.Z at -0.8, the factor is -400 / -0.8 = 500, and 500 -
    // 0.8 * 500 gives Z 100.
    const FVector Point = Origin + Direction * ((OutSlotPosition.Z - Origin.Z) / Direction.Z);
    if (!Conflict->StartedDragging)
    {
        // A small movement of the mouse is not yet a drag. The distance is taken from the actor,
        // which UpdatePlaygroundActorLocation keeps on its slot during a drag.
        if (FVector::Dist2D(GetActorLocation(), Point) < Conflict->DragAndDropTresshold)
        {
            return false;
        }
        Conflict->StartUnitDrag();
    }
    // A slot the unit can go to takes precedence over an enemy slot it can act on, even if the
    // enemy slot is nearer. Without either, the target floats above the cursor point.
    APlaygroundSlotActor* Target = GetSnapSlotActor(Point, false);
    if (Target)
    {
        OutPosition = Target->GetActorLocation();
    }
    else if ((Target = GetEnemySlotActorForAction(Point)))
    {
        OutPosition = Target->GetActorLocation();
        OutOnEnemySlot = true;
    }
    else
    {
        OutPosition = Point + FVector(0.f, 0.f, DragAndDropOffset);
    }
    // Also called with a null Target, so the widget learns that the cursor has left a slot.
    Conflict->UpdateSlotActionWidget(Shown, Target);
    return true;
}

// Finds the nearest slot of another type within SnapRadius for which the conflict has an action to
// trigger. Only the playground the unit stands in is searched, unlike GetSnapSlotActor, which goes
// through all of the conflict's playgrounds.
APlaygroundSlotActor* APlaygroundUnit::GetEnemySlotActorForAction(FVector InPosition) const
{
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    UUnitBase* Shown = Unit.Get();
    UPlaygroundSlot* Standing = Shown ? AConflictResolutionState::GetStandingSlot(Shown) : nullptr;
    const UPlaygroundTemplate* Template = Standing ? Standing->GetPlayground() : nullptr;
    if (!Conflict || !IsValid(Template) || !IsValid(Template->ConflictResolution.Get()))
    {
        return nullptr;
    }
    const EPlaygroundSlotType OwnType = Conflict->GetPlaygroundSlotType(Shown);
    float Best = SnapRadius;
    APlaygroundSlotActor* Found = nullptr;
    for (UPlaygroundSlot* Slot : Template->Slots)
    {
        APlaygroundSlotActor* Actor = Slot ? Slot->SlotActor.Get() : nullptr;
        if (!Actor || Slot->Type == OwnType)
        {
            continue;
        }
        const float Distance = FVector::Dist2D(Actor->GetActorLocation(), InPosition);
        // Best shrinks only when an action exists, so a nearer slot without one does not hide a
        // farther one. With a radius of 100, a slot at 40 without an action loses to one at 70
        // that has one.
        if (Distance < Best && Conflict->GetActionToTrigger(Shown, Standing, Slot, Slot->Unit.Get(), true))
        {
            Best = Distance;
            Found = Actor;
        }
    }
    return Found;
}

// Finds the nearest slot within SnapRadius that the unit may use directly or reach by a path. Null
// means that nothing suitable is near or, with OwnSlotWins, that the unit's own slot is nearest.
APlaygroundSlotActor* APlaygroundUnit::GetSnapSlotActor(FVector InPosition, bool OwnSlotWins) const
{
    AConflictResolutionState* Conflict = ConflictResolution.Get();
    UUnitBase* Shown = Unit.Get();
    if (!Conflict || !Shown)
    {
        return nullptr;
    }
    UPlaygroundSlot* Standing = AConflictResolutionState::GetStandingSlot(Shown);
    float Best = SnapRadius;
    APlaygroundSlotActor* Found = nullptr;
    for (const UPlaygroundBase* Playground : Conflict->Playgrounds)
    {
        if (!IsValid(Playground) || Playground->WasKilled || !IsValid(Playground->Playground))
        {
            continue;
        }
        for (UPlaygroundSlot* Slot : Playground->Playground->Slots)
        {
            APlaygroundSlotActor* Actor = Slot ? Slot->SlotActor.Get() : nullptr;
            if (!Actor || !Actor->GetRootComponent())
            {
                continue;
            }
            const float Distance = FVector::Dist2D(Actor->GetActorLocation(), InPosition);
            // The distance is tested before the slot rules, so path finding runs only for slots
            // that could still win.
            if (!(Distance < Best))
            {
                continue;
            }
            if (Slot == Standing)
            {
                // A drop on the standing slot does nothing.
                if (OwnSlotWins)
                {
                    // The own slot drops a farther candidate and narrows the search. If it lies at
                    // 40, a slot found at 60 is forgotten, but one at 30 can still win.
                    Best = Distance;
                    Found = nullptr;
                }
                continue;
            }
            TArray<UPlaygroundSlot*> Path;
            int32 Cost = 0;
            if (Slot->CanUnitUseSlot(Shown, false, false) || Conflict->PerformPathFinding(Shown, Standing, Slot, Path, Cost, true))
            {
                Best = Distance;
                Found = Actor;
            }
        }
    }
    return Found;
}

void APlaygroundUnit::ReleaseFromDrag()
{
    if (!PlayerController.IsValid())
    {
        return;
    }
    // Must come before the update: with no controller GetDragTarget returns false, so the actor
    // and arrow go back to what the unit's state asks for.
    PlayerController.Reset();
    if (UUnitBase* Shown = Unit.Get())
    {
        Shown->UpdatePlaygroundActorLocation();
    }
}

// Rebuilds the arrow from scratch: it picks the points, lays a ribbon through them as mesh section
// 0 and puts a flat square on each point as section 1. Hover is true when the drag is over an
// enemy slot, which gives a straight line and, where set, other materials.
void APlaygroundUnit::UpdatePathArrow(bool Hover)
{
    if (!ArrowMesh)
    {
        return;
    }
    // Cleared first, so each early return below leaves no arrow instead of an outdated one.
    ArrowMesh->ClearAllMeshSections();
    UUnitBase* Shown = Unit.Get();
    AConflictResolutionState* Conflict = ConflictResolution.Get();
    if (!Shown || !Conflict)
    {
        return;
    }
    const TSoftObjectPtr<UMaterialInterface>& Wanted = Hover && !EnemyArrowMaterial.IsNull() ? EnemyArrowMaterial : ArrowMaterial;
    UMaterialInterface* Material = Wanted.LoadSynchronous();
    if (!Material)
    {
        return;
    }
    if (const APlayerController* Player = GetWorld() ? GetWorld()->GetFirstPlayerController() : nullptr)
    {
        if (Player->CurrentMouseCursor == EMouseCursor::CardinalCross || Player->CurrentMouseCursor == EMouseCursor::Crosshairs)
        {
            return;
        }
    }

    TArray<FVector> Points;
    bool Arc = false;
    const APlaygroundSlotActor* Standing = ActorOf(TWeakObjectPtr<UPlaygroundSlot>(AConflictResolutionState::GetStandingSlot(Shown)));
    auto AddSlot = [&Points](const UPlaygroundSlot* InSlot)
    {
        // A slot without an actor is left out, and the line joins its neighbours directly.
        if (const APlaygroundSlotActor* Actor = InSlot ? InSlot->SlotActor.Get() : nullptr)
        {
            Points.Add(Actor->GetActorLocation());
        }
    };
    FVector DragPosition, SlotPosition;
    bool OnEnemySlot = false;
    if (Hover)
    {
        if (Standing)
        {
            // MousePosition has been set by UpdatePlaygroundActorLocation just before this call,
            // so the target need not be worked out again.
            Points = {Standing->GetActorLocation(), MousePosition};
        }
    }
    else if (GetDragTarget(DragPosition, OnEnemySlot, SlotPosition))
    {
        UPlaygroundSlot* StandingSlot = AConflictResolutionState::GetStandingSlot(Shown);
        // DragPosition is already the snapped slot's place, so this search gets from the position
        // back to the slot. Distances ignore height, so the lift of a floating target makes no
        // difference.
        const APlaygroundSlotActor* Snap = GetSnapSlotActor(DragPosition, false);
        UPlaygroundSlot* Target = Snap ? Snap->Slot.Get() : nullptr;
        TArray<UPlaygroundSlot*> Route;
        int32 Cost = 0;
        // No slot, a slot the unit can use directly, or no path: one curved line from the standing
        // slot to the target. Otherwise the arrow follows the route step by step.
        if (!Target || Target->CanUnitUseSlot(Shown, true, false) || !Conflict->PerformPathFinding(Shown, StandingSlot, Target, Route, Cost, true))
        {
            if (Standing)
            {
                Points = {Standing->GetActorLocation(), DragPosition};
            }
            Arc = true;
        }
        else
        {
            if (Standing)
            {
                Points.Add(Standing->GetActorLocation());
            }
            // A unit already on its way to another slot passes through it first, unless the route
            // starts there anyway. Reading Route[0] relies on a successful search giving at least
            // one step.
            if (Shown->NewSlot != Shown->OldSlot && Shown->NewSlot.Get() != Route[0])
            {
                AddSlot(Shown->NewSlot.Get());
            }
            for (const UPlaygroundSlot* Step : Route)
            {
                AddSlot(Step);
            }
            // The route's first segment is curved only when the unit changes between a reserve
            // slot and one that is not.
            Arc = StandingSlot && StandingSlot->IsReserve != Route.Last()->IsReserve;
        }
    }
    else if (IsTravelling(Shown->UnitState))
    {
        AddSlot(Shown->OldSlot.Get());
        AddSlot(Shown->NewSlot.Get());
        for (const TWeakObjectPtr<UPlaygroundSlot>& Step : Shown->SavedPath)
        {
            AddSlot(Step.Get());
        }
    }
    else if (!Shown->SavedPath.IsEmpty())
    {
        // A waiting unit with a saved path is drawn from where it stands now; the caller has just
        // stored that place in ArrowPosition.
        Points.Add(ArrowPosition);
        for (const TWeakObjectPtr<UPlaygroundSlot>& Step : Shown->SavedPath)
        {
            AddSlot(Step.Get());
        }
    }
    if (Points.Num() < 2)
    {
        return;
    }

    // The ribbon: each segment cut into pieces of about ArrowSegment, 1 above its line.
    const FTransform& Local = ArrowMesh->GetComponentTransform();
    TArray<FVector> Vertices, Normals;
    TArray<FVector2D> UVs;
    TArray<int32> Triangles;
    int32 Piece = 0;
    for (int32 Segment = 0; Segment + 1 < Points.Num(); ++Segment)
    {
        const FVector From = Points[Segment];
        const FVector To = Points[Segment + 1];
        const float Length = FVector::Dist2D(From, To);
        // Rounds to the nearest whole number of pieces, at least one. With ArrowSegment 100, a
        // length of 250 gives 3 pieces and 240 gives 2. An ArrowSegment of zero would divide by
        // zero, so it gives one piece.
        const int32 Pieces = ArrowSegment > 0.f ? FMath::Max(1, static_cast<int32>(Length / ArrowSegment + 0.5f)) : 1;
        // The level direction turned by 90 degrees, giving the offset to each edge. Two points
        // above each other give a zero vector, and the ribbon has no width there.
        FVector Side = FVector(-(To.Y - From.Y), To.X - From.X, 0.f).GetSafeNormal() * ArrowHalfWidth;
        for (int32 Cut = 0; Cut <= Pieces; ++Cut)
        {
            const float Fraction = static_cast<float>(Cut) / Pieces;
            FVector At = From + (To - From) * Fraction + FVector(0.f, 0.f, 1.f);
            if (Arc && Segment == 0)
            {
                At.Z += ArcHeight(HeightOffset, Fraction);
            }
            // V alternates between 0 and 1 at each cut, so one piece spans the texture once. Piece
            // carries the count over: after a segment of 3 pieces ends on V 1, the next one also
            // starts on 1.
            const float V = static_cast<float>((Piece + Cut) % 2);
            // Mesh sections are in the component's space, so the world points are converted;
            // otherwise the actor's own position and rotation would be applied on top.
            Vertices.Add(Local.InverseTransformPosition(At - Side));
            Vertices.Add(Local.InverseTransformPosition(At + Side));
            UVs.Add(FVector2D(0.f, V));
            UVs.Add(FVector2D(1.f, V));
            Normals.Add(FVector(0.f, 0.f, 1.f));
            Normals.Add(FVector(0.f, 0.f, 1.f));
            // Joins this pair of vertices to the previous pair. The first cut of a segment has no
            // previous pair of its own, and joining it would tie two segments together.
            if (Cut > 0)
            {
                const int32 Base = Vertices.Num() - 4;
                Triangles.Append({Base, Base + 2, Base + 1, Base + 1, Base + 2, Base + 3});
            }
        }
        Piece += Pieces;
    }
    ArrowMesh->CreateMeshSection(0, Vertices, Triangles, Normals, UVs, {}, {}, false);
    ArrowMesh->SetMaterial(0, Material);

    const TSoftObjectPtr<UMaterialInterface>& CircleWanted = Hover && !CircleArrowMaterial.IsNull() ? CircleArrowMaterial : CircleMaterial;
    UMaterialInterface* Circle = CircleWanted.LoadSynchronous();
    // Without a circle material the ribbon alone remains.
    if (!Circle)
    {
        return;
    }
    TArray<FVector> Corners, CornerNormals;
    TArray<FVector2D> CornerUVs;
    TArray<int32> CornerTriangles;
    for (const FVector& Point : Points)
    {
        const int32 Base = Corners.Num();
        const FVector Centre = Point + FVector(0.f, 0.f, CircleHeight);
        for (const FVector2D& Corner : {FVector2D(-1.f, -1.f), FVector2D(1.f, -1.f), FVector2D(1.f, 1.f), FVector2D(-1.f, 1.f)})
        {
            Corners.Add(Local.InverseTransformPosition(Centre + FVector(Corner.X * CircleRadius, Corner.Y * CircleRadius, 0.f)));
            // Maps the corner from -1..1 to 0..1, so the texture covers the square exactly once.
            CornerUVs.Add(FVector2D((Corner.X + 1.f) / 2.f, (Corner.Y + 1.f) / 2.f));
            CornerNormals.Add(FVector(0.f, 0.f, 1.f));
        }
        CornerTriangles.Append({Base, Base + 1, Base + 2, Base, Base + 2, Base + 3});
    }
    ArrowMesh->CreateMeshSection(1, Corners, CornerTriangles, CornerNormals, CornerUVs, {}, {}, false);
    ArrowMesh->SetMaterial(1, Circle);
}

// Brings the actor and its arrow in line with the unit's state. ArrowPosition and MousePosition
// have to be stored before UpdatePathArrow, which draws from them.
void UUnitBase::UpdatePlaygroundActorLocation()
{
    APlaygroundUnit* Actor = PlaygroundActor.Get();
    if (!Actor)
    {
        return;
    }
    APlaygroundSlotActor* NewActor = ActorOf(NewSlot);
    FVector DragPosition, SlotPosition;
    bool OnEnemySlot = false;
    if (Actor->GetDragTarget(DragPosition, OnEnemySlot, SlotPosition))
    {
        Actor->ArrowPosition = DragPosition;
        Actor->MousePosition = DragPosition;
        Actor->UpdatePathArrow(OnEnemySlot);
        if (NewActor)
        {
            // During a drag only the arrow follows the cursor; the actor stays on its slot.
            Actor->SetActorLocation(NewActor->GetActorLocation());
        }
        return;
    }
    if (!NewActor)
    {
        return;
    }
    if (Actor->GetAttachParentActor() != NewActor)
    {
        // The world transform is kept so that attaching does not move the actor; its place is set
        // below.
        Actor->AttachToActor(NewActor, FAttachmentTransformRules::KeepWorldTransform);
    }
    FVector Position = NewActor->GetActorLocation();
    const APlaygroundSlotActor* OldActor = ActorOf(OldSlot);
    if (OldActor && OldActor != NewActor)
    {
        if (UnitState == EUnitState::Disengaging || UnitState == EUnitState::BeingPursued || UnitState == EUnitState::Panicking)
        {
            // It has not left yet.
            Position = OldActor->GetActorLocation();
        }
        else if (UnitState == EUnitState::Moving)
        {
            // T is the share of the move that is done, and a move without length counts as
            // finished. At T 0.25 the unit is a quarter of the way along, S is 0.5 and the lift is
            // 0.75 of HeightOffset. StateTimer must not pass StateLength, as T is not clamped.
            const float T = StateLength > 0.f ? StateTimer / StateLength : 1.f;
            const float S = 1.f - 2.f * FMath::Min(T, 1.f - T);
            Position = OldActor->GetActorLocation() * (1.f - T) + NewActor->GetActorLocation() * T;
            Position.Z += (1.f - S * S) * Actor->HeightOffset;
        }
    }
    Actor->SetActorLocation(Position);
    Actor->ArrowPosition = Position;
    Actor->MousePosition = Position;
    Actor->UpdatePathArrow(false);
}

void UUnitBase::DestroyPlaygroundActor()
{
    if (APlaygroundUnit* Actor = PlaygroundActor.Get())
    {
        Actor->Destroy();
    }
    PlaygroundActor.Reset();
}

void UUnitBase::StartDragAndDrop()
{
    APlaygroundUnit* Actor = PlaygroundActor.Get();
    if (AConflictResolutionState* Conflict = Actor ? Actor->ConflictResolution.Get() : nullptr)
    {
        Conflict->GrabUnitActor(Actor);
    }
}

void UUnitBase::StopDragAndDrop()
{
    if (APlaygroundUnit* Actor = PlaygroundActor.Get())
    {
        Actor->ReleaseFromDrag();
    }
}

void UUnitBase::SetDragAndDropPosition(FVector2D InPosition)
{
    if (APlaygroundUnit* Actor = PlaygroundActor.Get())
    {
        Actor->DragAndDropPosition = InPosition;
    }
}

// Steps whose slot no longer exists come out as null entries, and the result is still true, so
// callers have to check each one.
bool UUnitBase::GetSavedPath(TArray<UPlaygroundSlot*>& OutPath) const
{
    OutPath.Reset();
    for (const TWeakObjectPtr<UPlaygroundSlot>& Step : SavedPath)
    {
        OutPath.Add(Step.Get());
    }
    return !OutPath.IsEmpty();
}

UPlaygroundSlot* UUnitBase::GetSavedPathTarget() const
{
    return SavedPath.IsEmpty() ? nullptr : SavedPath.Last().Get();
}

void UUnitBase::SetPath(const TArray<UPlaygroundSlot*>& InPath)
{
    SavedPath.Reset();
    for (UPlaygroundSlot* Step : InPath)
    {
        SavedPath.Add(Step);
    }
    // Redraws the arrow at once. An empty path is allowed and removes the saved one.
    UpdatePlaygroundActorLocation();
}

// Collects what currently affects the unit from two sources: the invokers of its modifiers,
// limited to actions and traits, and the conflict's actions that report themselves active. One
// invoker may own several modifiers but is listed once.
bool UUnitBase::GetActionEffects(TArray<UObject*>& OutObject) const
{
    OutObject.Reset();
    for (const FPlaygroundModifier& Modifier : Modifiers)
    {
        UObject* Invoker = Modifier.Invoker.Get();
        if (IsValid(Invoker) && (Invoker->IsA<UPlaygroundActionBase>() || Invoker->IsA<UTraitDataBase>() || Invoker->IsA<UTraitBase>()))
        {
            OutObject.AddUnique(Invoker);
        }
    }
    if (const AConflictResolutionState* Conflict = ConflictResolution.Get())
    {
        for (UPlaygroundActionBase* Action : Conflict->Actions)
        {
            if (IsValid(Action) && !OutObject.Contains(Action) && Action->OverrideIsEffectActive(const_cast<UUnitBase*>(this)))
            {
                OutObject.Add(Action);
            }
        }
    }
    return !OutObject.IsEmpty();
}

bool UUnitBase::HasActionEffects() const
{
    TArray<UObject*> Effects;
    return GetActionEffects(Effects);
}

// Asks about a single object without building the list; an action counts through its modifiers or
// through its own override.
bool UUnitBase::IsEffectActive(UObject* InObject) const
{
    if (!IsValid(InObject))
    {
        return false;
    }
    if (HasTraitMultiplierInvokedBy(InObject))
    {
        return true;
    }
    auto* Action = Cast<UPlaygroundActionBase>(InObject);
    return Action && Action->OverrideIsEffectActive(const_cast<UUnitBase*>(this));
}

void UUnitBase::SetActionDelay(float Delay)
{
    const ATessaron_GameState* State = GetTessaronGameState();
    const TArray<AStateBase*> Active = State ? State->GetActiveStates() : TArray<AStateBase*>();
    if (const auto* Conflict = Active.IsEmpty() ? nullptr : Cast<AConflictResolutionState>(Active.Last()))
    {
        // An absolute time on the conflict's clock: at 12.5 with a delay of 2 the next attack is
        // due at 14.5. Unless the last active state is a conflict, the old time stays.
        NextAttackTime = Conflict->CurrentPlaygroundTime + Delay;
    }
}

void UUnitBase::UpdateActorHadEffects()
{
    if (APlaygroundUnit* Actor = PlaygroundActor.Get())
    {
        Actor->UpdateHadEffects();
    }
}

void UUnitBase::NotifyPlaygroundAttack(UUnitBase* InVictim, bool RangeAttack, float Time)
{
    APlaygroundUnit* Actor = PlaygroundActor.Get();
    APlaygroundUnit* VictimActor = IsValid(InVictim) ? InVictim->PlaygroundActor.Get() : nullptr;
    if (IsValid(Actor) && IsValid(VictimActor))
    {
        // Set before the event so that OnAttack can already read it. Nothing is raised unless both
        // units have an actor.
        Actor->LatestVictim = VictimActor;
        Actor->OnAttack(VictimActor, RangeAttack, Time);
    }
}

void UUnitBase::NotifyPlaygroundDamageDone(UUnitBase* InVictim, int32 Damage)
{
    APlaygroundUnit* Actor = PlaygroundActor.Get();
    APlaygroundUnit* VictimActor = IsValid(InVictim) ? InVictim->PlaygroundActor.Get() : nullptr;
    if (IsValid(Actor) && IsValid(VictimActor))
    {
        Actor->OnDamageDone(VictimActor, Damage);
    }
}
