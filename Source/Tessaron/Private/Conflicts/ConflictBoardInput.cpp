/*
 * Turns mouse input on the conflict board into picks, drags, orders and hover feedback. A press
 * stores its time and pointer position, then traces the ray against units and action arrows to
 * fill DraggedUnit or DraggedAction; StartUnitDrag later marks a unit's drag as begun. A quick
 * release leaves the unit held for a second click, while a slow or distant one goes to
 * ReleaseDrag, which turns the drop point into an attack, a placement, a path or an action.
 * UpdateHover reads the same drag and selection state to set tooltips, attack marks and the
 * cursor.
 */
#include "Conflicts/ConflictResolutionState.h"

#include "AudioStatics.h"
#include "Blueprint/WidgetLayoutLibrary.h"
#include "Characters/UnitBase.h"
#include "CollisionQuery.h"
#include "Conflicts/PlaygroundActionActor.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundActor.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/PlaygroundUnit.h"
#include "PrimitiveComponent.h"
#include "Sound.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/PlaygroundWidgets.h"
#include "Widgets/UnitCardWidget.h"
#include "Widgets/UnitTooltips.h"
#include "World.h"

namespace
{
// A quick, small click keeps the unit picked for a second click on its target.
constexpr double ClickTimeLimit = 0.6;
constexpr float ClickDistanceLimit = 80.f;
const FName BoardTraceTag("ConflictResolution");

// ReleaseDrag never puts a unit in one of these states straight into a slot; it hands the unit a
// path instead.
bool IsBusy(const UUnitBase* InUnit)
{
    const EUnitState State = InUnit->UnitState;
    return State == EUnitState::Moving || State == EUnitState::Engaging || State == EUnitState::Disengaging || State == EUnitState::BeingPursued ||
           State == EUnitState::Panicking;
}

// Whether a trace from the ray's origin to its board point meets the actor's own collision.
// The board's actors have their actor collision off; component traces do not ask that switch.
bool IsHitByRay(const AActor* InActor, const FVector& InStart, const FVector& InEnd)
{
    TArray<UPrimitiveComponent*> Shapes;
    InActor->GetComponents(Shapes);
    // False asks for simple collision, so the traces test the simplified shapes and not the mesh
    // triangles.
    const FCollisionQueryParams Params(BoardTraceTag, false);
    for (const UPrimitiveComponent* Shape : Shapes)
    {
        FHitResult Hit;
        if (Shape && Shape->LineTraceComponent(Hit, InStart, InEnd, Params))
        {
            return true;
        }
    }
    return false;
}

// Projects the point onto the segment and clamps the fraction to 0..1, so a point past an end is
// measured to that end. For a segment from (0,0,0) to (10,0,0) and a point at (15,0,5), the
// fraction 150 / 100 = 1.5 becomes 1 and the result is about 7.07.
float DistanceToSegment(const FVector& InPoint, const FVector& InStart, const FVector& InEnd)
{
    const FVector Along = InEnd - InStart;
    // This is the squared length, which is what the projection divides by. When start and end
    // coincide it is 0, T stays 0 and the result is the plain distance to the start.
    const float Length = Along.SizeSquared();
    const float T = Length > 0.f ? FMath::Clamp(FVector::DotProduct(InPoint - InStart, Along) / Length, 0.f, 1.f) : 0.f;
    return FVector::Distance(InPoint, InStart + Along * T);
}

// Standing on its own reserve slot whose actor is there: such a unit is picked through its card.
bool StandsOnShownReserve(const UUnitBase* InUnit, bool RequireCard)
{
    // The press passes RequireCard as false and so skips such a unit even while its slot has no
    // card; hover passes true and skips it only when the card exists.
    const UPlaygroundSlot* Standing = AConflictResolutionState::GetStandingSlot(InUnit);
    const APlaygroundSlotActor* Actor = Standing ? Standing->SlotActor.Get() : nullptr;
    return Standing && Standing->IsReserve && Standing->OwnerUnit.Get() == InUnit && Actor && (!RequireCard || Actor->UnitCardWidget);
}

void PlayInterfaceSound(const UObject* InContext, const TSoftObjectPtr<USoundCue>& InSound)
{
    // An unset reference is filtered out before loading, and a load that yields nothing ends in
    // silence. LoadSynchronous blocks until the asset is in memory, so the first play of a sound
    // may take longer.
    if (USoundCue* Sound = InSound.IsNull() ? nullptr : InSound.LoadSynchronous())
    {
        FAudioStatics::PlaySound2D(InContext, Sound, 1.f, 1.f, 0.f);
    }
}

// A press is timed and placed by the platform clock and the pointer, so its release can tell a
// quick click from a drag.
void TakePress(AConflictResolutionState* InState)
{
    InState->MousePressed = true;
    // Real time runs on through pause and time dilation, so the length of a click does not depend
    // on game speed.
    InState->MousePressedTime = InState->GetWorld() ? InState->GetWorld()->GetRealTimeSeconds() : 0.0;
    float X = 0.f, Y = 0.f;
    AStrategyPlayerController* Controller = InState->StrategyController.Get();
    // If the pointer cannot be read, the position of the previous press stays in place.
    if (Controller && UWidgetLayoutLibrary::GetMousePosition(Controller, X, Y))
    {
        InState->MousePressedPosition = FVector2D(X, Y);
    }
}

// Takes the pointer by reference so that the caller's member is cleared along with the widget. The
// callers test that member to learn whether a widget is open, so it must not keep pointing at a
// removed one.
template <class T> void RemoveWidget(T*& InWidget)
{
    if (IsValid(InWidget))
    {
        InWidget->RemoveFromParent();
    }
    InWidget = nullptr;
}
} // namespace

// Returns false only when the board cannot take input: no background, neither setup nor conflict,
// or another state being the current one. Otherwise the press counts as handled, even if it meets
// nothing.
bool AConflictResolutionState::MouseLeftPressed(FVector Origin, FVector Direction)
{
    const ATessaron_GameState* Campaign = Tessaron_GameState.Get();
    if (!Background.IsValid() || !(IsInPlayerSetupState() || IsInConflictState()) || !Campaign ||
        Campaign->GetCurrentTessaronState(true) != this)
    {
        return false;
    }
    AStrategyPlayerController* Controller = StrategyController.Get();
    // Taken before the hit tests, so the release has a press to compare with whatever the ray
    // meets.
    TakePress(this);
    // A drag left running by a quick click ends here: the second press is its drop, and no new
    // pick follows from it.
    if (StartedDragging && DraggedUnit.IsValid())
    {
        ReleaseDrag();
        return true;
    }
    FVector Point;
    if (!Controller || !Controller->CalculateCameraEndPosition(Origin, Direction, Background->GetActorLocation().Z, Point))
    {
        return true;
    }
    APlaygroundUnit* Picked = nullptr;
    // Best carries over from the units to the arrows, so an arrow wins only when it lies strictly
    // nearer to the point than the picked unit. With a unit at 40, an arrow at 35 is taken and one
    // at 40 is not.
    float Best = MAX_flt;
    for (const TWeakObjectPtr<APlaygroundUnit>& Each : UnitActors)
    {
        APlaygroundUnit* Actor = Each.Get();
        const UUnitBase* Unit = Actor ? Actor->Unit.Get() : nullptr;
        if (!Actor || Actor->IsHidden() || (Unit && StandsOnShownReserve(Unit, false)))
        {
            continue;
        }
        const float Distance = FVector::Distance(Actor->GetActorLocation(), Point);
        // The distance is compared first, so components are traced only for actors that could
        // replace the current best.
        if (Distance < Best && IsHitByRay(Actor, Origin, Point))
        {
            Best = Distance;
            Picked = Actor;
        }
    }
    APlaygroundActionActor* PickedArrow = nullptr;
    for (const TWeakObjectPtr<APlaygroundActionActor>& Each : ActionActors)
    {
        APlaygroundActionActor* Arrow = Each.Get();
        if (!Arrow || Arrow->IsHidden())
        {
            continue;
        }
        const float Distance = FVector::Distance(Arrow->GetActorLocation(), Point);
        if (Distance < Best && IsHitByRay(Arrow, Origin, Point))
        {
            Best = Distance;
            PickedArrow = Arrow;
        }
    }
    if (PickedArrow)
    {
        GrabAction(PickedArrow);
        return true;
    }
    if (!Picked)
    {
        SetSelectedUnitCard(nullptr);
        return true;
    }
    UUnitBase* Unit = Picked->Unit.Get();
    if (!Unit)
    {
        SetSelectedUnitCard(nullptr);
        return true;
    }
    // The attacker is the unit held by the pointer or, failing that, the one on the selected card.
    UUnitBase* Selected = DraggedUnit.IsValid() ? DraggedUnit->Unit.Get() : nullptr;
    if (!Selected && SelectedUnitCard.IsValid())
    {
        Selected = SelectedUnitCard->Unit.Get();
    }
    // A click on an attackable enemy gives the order and leaves the held and selected units as
    // they are here. An enemy that cannot be attacked changes nothing in this branch, and a
    // player's unit is picked up and selected.
    if (Selected && CanUnitAttackUnit(Selected, Unit) && !Unit->IsPlayerCharacter())
    {
        Selected->ForcedEnemy = Unit;
    }
    else if (Unit->IsPlayerCharacter())
    {
        PressUnitActor(Picked);
        SetSelectedUnitCard(Unit);
    }
    return true;
}

void AConflictResolutionState::GrabAction(APlaygroundActionActor* InArrow)
{
    DraggedAction = InArrow;
    GrabActionActor(InArrow);
    PlayStartDraggingSound();
    UPlaygroundActionBase* Action = InArrow->Action.Get();
    // The loop walks a copy of the array, so a handler that adds or removes entries in UnitActors
    // cannot disturb the iteration. The slot loop below does the same.
    for (const TWeakObjectPtr<APlaygroundUnit>& Actor : TArray<TWeakObjectPtr<APlaygroundUnit>>(UnitActors))
    {
        UUnitBase* Unit = Actor.IsValid() ? Actor->Unit.Get() : nullptr;
        if (Actor.IsValid())
        {
            // Units that are not the player's get false without the action being asked about them.
            const bool CanDo = Unit && Action && Unit->IsPlayerCharacter() && Action->CheckCanDoAction(Unit, GetStandingSlot(Unit));
            Actor->OnActionDragStart(Action, CanDo);
        }
    }
    for (const TWeakObjectPtr<APlaygroundSlotActor>& Actor : TArray<TWeakObjectPtr<APlaygroundSlotActor>>(SlotActors))
    {
        if (Actor.IsValid())
        {
            // No unit is being dragged here, so the slots are given null in its place.
            Actor->OnUnitDragStart(nullptr);
        }
    }
}

bool AConflictResolutionState::MouseLeftReleased(FVector Origin, FVector Direction)
{
    // A grabbed arrow starts no unit drag, so its release is its drop.
    if (DraggedAction.IsValid())
    {
        DropDraggedAction();
    }
    if (MousePressed)
    {
        const double Now = GetWorld() ? GetWorld()->GetRealTimeSeconds() : 0.0;
        // Starts from the press position, so a pointer that cannot be read counts as not moved and
        // the time alone decides.
        float X = MousePressedPosition.X, Y = MousePressedPosition.Y;
        if (AStrategyPlayerController* Controller = StrategyController.Get())
        {
            UWidgetLayoutLibrary::GetMousePosition(Controller, X, Y);
        }
        // Either limit is enough to end the drag. After 0.3 seconds a move of 60 by 50, about 78
        // units, is still a click, while 60 by 60, about 85, is a drop; so is 0.7 seconds without
        // any move.
        if (Now - MousePressedTime > ClickTimeLimit || FVector2D::Distance(FVector2D(X, Y), MousePressedPosition) > ClickDistanceLimit)
        {
            ReleaseDrag();
        }
    }
    // Cleared so that a later release without its own press is not measured against this one.
    MousePressed = false;
    return true;
}

// Ends the drag by the same route as a left release, so a unit held over a slot is dropped there
// and not returned to where it came from.
bool AConflictResolutionState::MouseRightPressed()
{
    return ReleaseDrag();
}

// Only the press clears the selection, but press and release both report true.
bool AConflictResolutionState::OverrideRightMouse_Implementation(bool Pressed)
{
    if (Pressed)
    {
        SetSelectedUnitCard(nullptr);
    }
    return true;
}

// A press on the unit's card is a press as much as one on its actor: without the press taken, the
// release that ends a drag from the card would find none and leave the unit on the pointer.
void AConflictResolutionState::PressUnitActor(APlaygroundUnit* InActor)
{
    TakePress(this);
    // StartUnitDrag returns at once while this flag is set, so it has to be cleared for the new
    // pick to announce its drag.
    StartedDragging = false;
    DraggedUnit = InActor;
    GrabUnitActor(InActor);
}

void AConflictResolutionState::GrabUnitActor(APlaygroundUnit* InActor)
{
    if (InActor && GetWorld())
    {
        // UpdateDraggedUnit moves the held unit's actor only while this controller is valid, so
        // setting it is what makes the actor follow.
        InActor->PlayerController = GetWorld()->GetFirstPlayerController();
    }
}

void AConflictResolutionState::PlayDropSound()
{
    PlayInterfaceSound(this, DropSound);
}

void AConflictResolutionState::PlaySnappingSound()
{
    PlayInterfaceSound(this, SnappingSound);
}

void AConflictResolutionState::PlayStartDraggingSound()
{
    PlayInterfaceSound(this, StartDraggingSound);
}

// Picking a unit does not begin its drag; this call does, once per pick. ReleaseDrag gives orders
// only after StartedDragging is set here.
void AConflictResolutionState::StartUnitDrag()
{
    UUnitBase* Unit = DraggedUnit.IsValid() ? DraggedUnit->Unit.Get() : nullptr;
    if (StartedDragging || !IsValid(Unit))
    {
        return;
    }
    // Set before the handlers run, so one that calls back into this method returns without a
    // second round of notifications.
    StartedDragging = true;
    PlayStartDraggingSound();
    for (const TWeakObjectPtr<APlaygroundSlotActor>& Actor : TArray<TWeakObjectPtr<APlaygroundSlotActor>>(SlotActors))
    {
        if (Actor.IsValid())
        {
            Actor->OnUnitDragStart(Unit);
        }
    }
    for (const TWeakObjectPtr<APlaygroundUnit>& Actor : TArray<TWeakObjectPtr<APlaygroundUnit>>(UnitActors))
    {
        if (Actor.IsValid())
        {
            Actor->OnUnitDragStart(Unit);
        }
    }
}

void AConflictResolutionState::UpdateSlotActionWidget(UUnitBase* InUnit, APlaygroundSlotActor* InSlotActor)
{
    // Staying over the same slot actor keeps the widget, so it is not rebuilt and the snapping
    // sound does not repeat.
    if (SlotActionWidget && SlotActionWidget->Actor.Get() == InSlotActor)
    {
        return;
    }
    RemoveWidget(SlotActionWidget);
    UPlaygroundSlot* Target = IsValid(InSlotActor) ? InSlotActor->Slot.Get() : nullptr;
    UPlaygroundSlot* Standing = IsValid(InUnit) ? GetStandingSlot(InUnit) : nullptr;
    // Without a target, or over the unit's own slot, the old widget is already gone and no new one
    // is made.
    if (!Target || !Standing || Standing == Target)
    {
        return;
    }
    // An action found with the last argument false takes precedence; the query with true is made
    // only when the first finds none.
    UPlaygroundActionBase* Action = GetActionToTrigger(InUnit, Standing, Target, Target->Unit.Get(), false);
    if (!Action)
    {
        Action = GetActionToTrigger(InUnit, Standing, Target, Target->Unit.Get(), true);
    }
    if (Action)
    {
        PlaySnappingSound();
        SlotActionWidget = USlotActionWidget::CreateSlotActionWidget(StrategyController.Get(), SlotActionWidgetClass, InSlotActor, Action, Target,
                                                                     FVector::ZeroVector);
    }
}

void AConflictResolutionState::UpdateDraggedUnit()
{
    APlaygroundUnit* Dragged = DraggedUnit.Get();
    UUnitBase* Unit = Dragged ? Dragged->Unit.Get() : nullptr;
    if (Unit && Dragged->PlayerController.IsValid())
    {
        Unit->UpdatePlaygroundActorLocation();
    }
}

// Ends any drag, of a unit or an action. A unit that was picked but never dragged is just let go;
// one whose drag had started has its drop point resolved into an order first.
bool AConflictResolutionState::ReleaseDrag()
{
    // The actors are told while DraggedUnit is still set; it is cleared last, after the held actor
    // has let go.
    auto EndUnitDrag = [this](UUnitBase* InUnit)
    {
        for (const TWeakObjectPtr<APlaygroundUnit>& Actor : UnitActors)
        {
            if (Actor.IsValid())
            {
                Actor->OnUnitDragEnd(InUnit);
            }
        }
        if (APlaygroundUnit* Dragged = DraggedUnit.Get())
        {
            Dragged->ReleaseFromDrag();
        }
        DraggedUnit.Reset();
    };
    if (!StartedDragging)
    {
        if (DraggedUnit.IsValid())
        {
            EndUnitDrag(DraggedUnit->Unit.Get());
        }
        DropDraggedAction();
        return true;
    }
    APlaygroundUnit* Dragged = DraggedUnit.Get();
    // If the dragged actor is gone, the unit on the selected card stands in for it.
    if (!Dragged && SelectedUnitCard.IsValid() && SelectedUnitCard->Unit.IsValid())
    {
        Dragged = SelectedUnitCard->Unit->PlaygroundActor.Get();
    }
    UUnitBase* Unit = Dragged ? Dragged->Unit.Get() : nullptr;
    // The drop point is read while the drag still stands; then the actor lets go of the mouse
    // so the moves below cannot begin a drag anew.
    FVector Point, SlotPoint;
    bool OnEnemy = false;
    // With no drag target to read, the drop counts as happening where the actor is.
    if (Dragged && !Dragged->GetDragTarget(Point, OnEnemy, SlotPoint))
    {
        Point = Dragged->GetActorLocation();
    }
    if (Dragged)
    {
        Dragged->ReleaseFromDrag();
    }
    StartedDragging = false;
    RemoveWidget(SlotActionWidget);
    if (Dragged && Unit)
    {
        for (const TWeakObjectPtr<APlaygroundSlotActor>& Actor : SlotActors)
        {
            if (Actor.IsValid())
            {
                Actor->OnDragEnd();
            }
        }
        const APlaygroundSlotActor* Target = Dragged->GetSnapSlotActor(Point, true);
        // The first matching case wins: an attackable occupant becomes the forced enemy, an idle
        // unit that may use the slot is placed at once, and a busy unit dropped on a reserve slot
        // gets that slot as its whole path. What remains goes to path finding.
        if (UPlaygroundSlot* Slot = Target ? Target->Slot.Get() : nullptr)
        {
            UUnitBase* Occupant = Slot->Unit.Get();
            const bool Busy = IsBusy(Unit);
            if (Occupant && CanUnitAttackUnit(Unit, Occupant))
            {
                Unit->ForcedEnemy = Occupant;
            }
            else if (!Busy && Slot->CanUnitUseSlot(Unit, true, false))
            {
                Slot->SetUnit(Unit, true);
                Unit->SavedPath.Empty();
                Unit->UpdatePlaygroundActorLocation();
            }
            else if (Busy && Slot->IsReserve)
            {
                Unit->SetPath({Slot});
            }
            else
            {
                TArray<UPlaygroundSlot*> Path;
                int32 Cost = 0;
                // The search starts from NewSlot and not from the standing slot. A successful
                // search must return at least one slot, because the first entry is read without a
                // size check.
                if (PerformPathFinding(Unit, Unit->NewSlot.Get(), Slot, Path, Cost, true))
                {
                    // An idle unit takes the first step at once and walks the rest. For a path A,
                    // B, C it is placed in A and SetPath receives B, C; if it is busy or may not
                    // use A, SetPath receives all three.
                    if (!Busy && Path[0]->CanUnitUseSlot(Unit, true, false))
                    {
                        Path[0]->SetUnit(Unit, true);
                        Path.RemoveAt(0);
                    }
                    Unit->SetPath(Path);
                }
            }
            SetSelectedUnitCard(nullptr);
            PlayDropSound();
        }
        else if (IsInConflictState())
        {
            const APlaygroundSlotActor* Enemy = Dragged->GetEnemySlotActorForAction(Point);
            UPlaygroundSlot* EnemySlot = Enemy ? Enemy->Slot.Get() : nullptr;
            // Read before the action is activated, so the morale modifiers get the slot the unit
            // acted from even if the activation moves it.
            UPlaygroundSlot* Standing = GetStandingSlot(Unit);
            if (UPlaygroundActionBase* Action = EnemySlot ? GetActionToTrigger(Unit, Standing, EnemySlot, EnemySlot->Unit.Get(), true) : nullptr)
            {
                Action->DoActivateAction(Unit, EnemySlot, false);
                ApplyActionMoraleModifiers(Unit, Standing, EnemySlot, Action);
                PlayDropSound();
            }
        }
        EndUnitDrag(Unit);
    }
    DropDraggedAction();
    return true;
}

bool AConflictResolutionState::CanUnitAttackUnit(UUnitBase* InUnit, UUnitBase* Other) const
{
    UPlaygroundBase* Playground = nullptr;
    UPlaygroundSlot* Slot = nullptr;
    if (!IsValid(InUnit) || !GetUnitSlot(InUnit, Playground, Slot) || !IsValid(Other) ||
        InUnit->GetTraitMultiplier(ETraitMultiplier::DisallowAttacking, 0.f) > 0.f)
    {
        return false;
    }
    const UPlaygroundSlot* OtherSlot = GetStandingSlot(Other);
    // The target must have both health and social stamina left, be at rest and stand in the
    // attacker's playground. OtherSlot is tested before its playground is read, so a target
    // without a slot gives false. Range and a direct slot connection are alternatives: either one
    // is enough.
    return Other != InUnit && AreEnemies(InUnit, Other) && Other->Health > 0.f && Other->SocialStamina > 0.f && OtherSlot &&
           OtherSlot->GetPlayground() == Slot->GetPlayground() && Other->UnitState != EUnitState::Moving &&
           Other->GetTraitMultiplier(ETraitMultiplier::InvalidEnemy, 0.f) <= 0.f &&
           (CanRangeAttack(InUnit, Other, false) || Slot->IsConnectedToSlot(OtherSlot));
}

// InSlot need not be where the unit stands. During a drag, UpdateHover passes the slot the unit
// would snap to, which gives the reach it would have from there.
bool AConflictResolutionState::GetSlotsInAttackReach(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UPlaygroundSlot*>& OutSlots) const
{
    OutSlots.Reset();
    const UPlaygroundTemplate* Template = InSlot ? InSlot->GetPlayground() : nullptr;
    if (!IsValid(InUnit) || !Template)
    {
        return false;
    }
    // Starts at 1, so slots one step away are in reach even when no ability extends it.
    int32 Reach = 1;
    for (int32 Index = 0; Index < InUnit->PlaygroundSpecialAbilities.Num(); ++Index)
    {
        const USpecialAbility* Ability = InUnit->PlaygroundSpecialAbilities[Index];
        // An ability adds reach only if it has ammo where it needs any, is not melee only, and is
        // not tied to certain targets unless it hits all. The ammo array runs parallel to the
        // abilities, and a missing entry counts as empty.
        if (!Ability || (Ability->UsesAmmo && (!InUnit->PlaygroundSpecialAbilitiesAmmo.IsValidIndex(Index) || InUnit->PlaygroundSpecialAbilitiesAmmo[Index] <= 0)) ||
            Ability->RangedAttack == EPlaygroundRanged::MeleeOnly ||
            (!Ability->TargetAll && (!Ability->GoodAgainstIncluded.IsEmpty() || !Ability->GoodAgainstExluded.IsEmpty())))
        {
            continue;
        }
        // A MaxDistance of 0 means no limit. Nothing can exceed the resulting reach, so the search
        // stops. Otherwise the largest value counts: distances 2 and 4 give a reach of 4.
        if (Ability->MaxDistance == 0)
        {
            Reach = MAX_int32;
            break;
        }
        Reach = FMath::Max(Reach, Ability->MaxDistance);
    }
    for (UPlaygroundSlot* Slot : Template->Slots)
    {
        if (Slot && Slot != InSlot && GetPathLength(InUnit, InSlot, Slot) <= Reach)
        {
            OutSlots.Add(Slot);
        }
    }
    return !OutSlots.IsEmpty();
}

// Matches the slot's owner and not its occupant, so the card reacts even while its unit stands
// elsewhere on the board.
void AConflictResolutionState::SetReserveCardHovered(UUnitBase* InUnit, bool Hovered)
{
    for (const UPlaygroundSlot* Slot : ReserveSlots)
    {
        APlaygroundSlotActor* Actor = Slot ? Slot->SlotActor.Get() : nullptr;
        if (Actor && Actor->UnitCardWidget && Slot->OwnerUnit.Get() == InUnit)
        {
            Actor->SetActorHovered(Hovered);
        }
    }
}

void AConflictResolutionState::UpdateHover()
{
    AStrategyPlayerController* Controller = StrategyController.Get();
    if (!Controller)
    {
        return;
    }
    // At most one of these three is set once the search is done. All stay null when the pointer
    // has no point on the board, and the steps below then close or reset what was shown before.
    APlaygroundUnit* Hovered = nullptr;
    APlaygroundActionActor* HoveredArrow = nullptr;
    APlaygroundSlotActor* HoveredSlotActor = nullptr;
    FVector Origin, Direction, Point;
    const APlaygroundBackgroundActor* Board = Background.Get();
    if (!Playgrounds.IsEmpty() && Board && Controller->GetMouseWorldPosition(Origin, Direction) &&
        Controller->CalculateCameraEndPosition(Origin, Direction, Board->GetActorLocation().Z, Point))
    {
        if (!DraggedUnit.IsValid() && !DraggedAction.IsValid())
        {
            float Best = MAX_flt;
            for (const TWeakObjectPtr<APlaygroundActionActor>& Each : ActionActors)
            {
                APlaygroundActionActor* Arrow = Each.Get();
                if (!Arrow || Arrow->IsHidden())
                {
                    continue;
                }
                // Nearness is measured to the whole ray here, while a press measures to the point
                // where the ray ends.
                const float Distance = DistanceToSegment(Arrow->GetActorLocation(), Origin, Point);
                if (Distance < Best && IsHitByRay(Arrow, Origin, Point))
                {
                    Best = Distance;
                    HoveredArrow = Arrow;
                }
            }
            for (const TWeakObjectPtr<APlaygroundUnit>& Each : UnitActors)
            {
                APlaygroundUnit* Actor = Each.Get();
                const UUnitBase* Unit = Actor ? Actor->Unit.Get() : nullptr;
                const UPlaygroundSlot* Standing = Unit ? GetStandingSlot(Unit) : nullptr;
                if (!Actor || Actor->IsHidden() || (Standing && Standing->Type == EPlaygroundSlotType::O) || (Unit && StandsOnShownReserve(Unit, true)))
                {
                    continue;
                }
                const float Distance = DistanceToSegment(Actor->GetActorLocation(), Origin, Point);
                if (Distance < Best && IsHitByRay(Actor, Origin, Point))
                {
                    Best = Distance;
                    Hovered = Actor;
                    HoveredArrow = nullptr;
                }
            }
        }
        if (!Hovered)
        {
            // Best starts again from the radius, so a slot within it displaces a hovered arrow
            // even if the arrow was nearer. Slots go by distance alone, without a trace, and are
            // searched during a drag too.
            float Best = SlotHoverRadius;
            for (const TWeakObjectPtr<APlaygroundSlotActor>& Each : SlotActors)
            {
                APlaygroundSlotActor* Actor = Each.Get();
                const UPlaygroundSlot* Slot = Actor ? Actor->Slot.Get() : nullptr;
                const UPlaygroundBase* Playground = Slot ? Slot->GetPlaygroundBase() : nullptr;
                if (!Actor || Actor->IsHidden() || !Slot || (Playground && Playground->WasKilled) || Actor->UnitCardWidget)
                {
                    continue;
                }
                const float Distance = DistanceToSegment(Actor->GetActorLocation(), Origin, Point);
                if (Distance < Best)
                {
                    Best = Distance;
                    HoveredSlotActor = Actor;
                    HoveredArrow = nullptr;
                }
            }
        }
    }
    // While another screen's tooltip is open, only the board's own open tooltips keep their owner.
    if (!Controller->TooltipWidgets.IsEmpty())
    {
        Hovered = TooltipUnitWidget ? Hovered : nullptr;
        HoveredSlotActor = SlotTooltipWidget ? HoveredSlotActor : nullptr;
        HoveredArrow = TooltipActionWidget ? HoveredArrow : nullptr;
    }
    // The old tooltip goes before the new one is made, so moving from one arrow to another swaps
    // them in a single update.
    if (TooltipActionWidget && TooltipActionWidget->Actor.Get() != HoveredArrow)
    {
        RemoveWidget(TooltipActionWidget);
    }
    if (HoveredArrow && !TooltipActionWidget)
    {
        TooltipActionWidget = USlotActionWidget::CreateSlotActionWidget(Controller, SlotActionWidgetClass, HoveredArrow, HoveredArrow->Action.Get(),
                                                                        nullptr, FVector::ZeroVector);
    }

    UUnitBase* HoveredUnit = Hovered ? Hovered->Unit.Get() : nullptr;
    // The unit tooltip of a unit not the player's.
    if (HoveredUnit && !HoveredUnit->IsPlayerCharacter())
    {
        // The ID carries the unit's name, which is how a change of hovered unit is noticed.
        const FName ID(*FString::Printf("%s_Details", *HoveredUnit->GetName()));
        if (TooltipUnitWidget && TooltipUnitWidget->TooltipID != ID)
        {
            TooltipUnitWidget->RemoveFromParent();
            TooltipUnitWidget = nullptr;
        }
        FVector2D Near, Far;
        if (!TooltipUnitWidget && Controller->ProjectWorldLocationToScreen(Hovered->GetActorLocation(), Near, false) &&
            Controller->ProjectWorldLocationToScreen(Hovered->GetActorLocation() + UnitTooltipOffset, Far, false))
        {
            TooltipUnitWidget =
                UUnitTooltip::CreateUnitTooltip(Controller, UnitTooltipClass, HoveredUnit, 0.5f, EConflictTooltipType::DependingOnCurrentConflictType);
            if (TooltipUnitWidget)
            {
                Controller->RegisterTooltip(nullptr, ID, TooltipUnitWidget);
                // The larger screen offset between the two projected points gives the side of a
                // square centred on the unit. Near (400,300) and Far (430,250) give 50, so the
                // square starts at (375,275).
                const float Side = FMath::Max(FMath::Abs(Near.X - Far.X), FMath::Abs(Near.Y - Far.Y));
                TooltipUnitWidget->SetOwnerPositionAndSize(Near - FVector2D(Side, Side) / 2.f, FVector2D(Side, Side));
                TooltipUnitWidget->SetIsOwnerHovered(true);
            }
        }
    }
    else if (TooltipUnitWidget)
    {
        // It closes by its own timers.
        TooltipUnitWidget->SetIsOwnerHovered(false);
        TooltipUnitWidget = nullptr;
    }

    const UPlaygroundSlot* HoveredStanding = HoveredUnit ? GetStandingSlot(HoveredUnit) : nullptr;
    // The selection follows the hovered unit unless it stands on a reserve slot. Otherwise it is
    // cleared, except while the pointer is over the menu, which keeps it.
    if (HoveredStanding && !HoveredStanding->IsReserve)
    {
        SetSelectedUnitCard(HoveredUnit);
    }
    else if (!(MenuWidget && MenuWidget->IsHovered()))
    {
        SetSelectedUnitCard(nullptr);
    }

    if (HoveredUnit)
    {
        if (PreviousHoveredUnit.IsValid() && PreviousHoveredUnit.Get() != HoveredUnit)
        {
            SetReserveCardHovered(PreviousHoveredUnit.Get(), false);
        }
        PreviousHoveredUnit = HoveredUnit;
        SetReserveCardHovered(HoveredUnit, true);
    }
    else if (PreviousHoveredUnit.IsValid())
    {
        Controller->CurrentMouseCursor = EMouseCursor::Default;
        SetReserveCardHovered(PreviousHoveredUnit.Get(), false);
    }

    // Selected is the unit that would act, TargetUnit or TargetSlot what it would act on, and
    // Reach the slots to mark. A dragged unit replaces the selected one, and an enemy at its drop
    // point comes before a slot to snap to.
    UUnitBase* Selected = SelectedUnitCard.IsValid() ? SelectedUnitCard->Unit.Get() : nullptr;
    UUnitBase* TargetUnit = HoveredUnit;
    UPlaygroundSlot* TargetSlot = nullptr;
    TArray<UPlaygroundSlot*> Reach;
    APlaygroundUnit* Dragged = DraggedUnit.Get();
    if (Dragged)
    {
        Selected = Dragged->Unit.Get();
        FVector DragPoint, SlotPoint;
        bool OnEnemy = false;
        if (Selected && Dragged->GetDragTarget(DragPoint, OnEnemy, SlotPoint))
        {
            const APlaygroundSlotActor* Enemy = Dragged->GetEnemySlotActorForAction(DragPoint);
            if (Enemy && Enemy->Slot.IsValid() && Enemy->Slot->Unit.IsValid())
            {
                TargetUnit = Enemy->Slot->Unit.Get();
            }
            else if (const APlaygroundSlotActor* Snap = Dragged->GetSnapSlotActor(DragPoint, false))
            {
                TargetSlot = Snap->Slot.Get();
                GetSlotsInAttackReach(Selected, TargetSlot, Reach);
            }
        }
    }
    else if (HoveredUnit)
    {
        GetSlotsInAttackReach(HoveredUnit, GetStandingSlot(HoveredUnit), Reach);
    }

    // Two passes bring CanAttackSlots in line with Reach and notify only the slots that change.
    // With A and B marked and a reach of B and C, A is switched off, C is switched on and B hears
    // nothing. Going backwards keeps the remaining indices valid after a removal.
    for (int32 Index = CanAttackSlots.Num() - 1; Index >= 0; --Index)
    {
        UPlaygroundSlot* Slot = CanAttackSlots[Index].Get();
        if (!Slot || !Reach.Contains(Slot))
        {
            CanAttackSlots.RemoveAt(Index);
            if (Slot && Slot->SlotActor.IsValid())
            {
                Slot->SlotActor->OnCanAttack(false);
            }
        }
    }
    for (UPlaygroundSlot* Slot : Reach)
    {
        if (!CanAttackSlots.Contains(Slot))
        {
            CanAttackSlots.Add(Slot);
            if (Slot->SlotActor.IsValid())
            {
                Slot->SlotActor->OnCanAttack(true);
            }
        }
    }

    const bool Dragging = Dragged != nullptr;
    EMouseCursor::Type Cursor = EMouseCursor::Default;
    if (Selected && TargetUnit)
    {
        if (TargetUnit->IsPlayerCharacter() && !Dragging)
        {
            Cursor = EMouseCursor::Hand;
        }
        else
        {
            Cursor = Dragging ? EMouseCursor::GrabHandClosed : EMouseCursor::Default;
            if (CanUnitAttackUnit(Selected, TargetUnit))
            {
                const UPlaygroundSlot* From = GetStandingSlot(Selected);
                // An attack across connected slots shows the cross; one that is possible only
                // through range shows the crosshairs.
                Cursor = From && From->IsConnectedToSlot(GetStandingSlot(TargetUnit)) ? EMouseCursor::CardinalCross : EMouseCursor::Crosshairs;
            }
        }
    }
    else if (Selected && TargetSlot)
    {
        TArray<UPlaygroundSlot*> Path;
        int32 Cost = 0;
        // A slot also counts as usable when the unit cannot enter it directly but a path leads
        // there and its first step is empty. The path is searched only after the direct check
        // fails.
        const bool Usable = TargetSlot->CanUnitUseSlot(Selected, true, false) ||
                            (PerformPathFinding(Selected, GetStandingSlot(Selected), TargetSlot, Path, Cost, true) && !Path[0]->Unit.IsValid());
        Cursor = Usable ? EMouseCursor::EyeDropper : EMouseCursor::SlashedCircle;
    }
    else if (HoveredUnit && HoveredUnit->IsPlayerCharacter())
    {
        Cursor = Dragging ? EMouseCursor::Default : EMouseCursor::Hand;
    }
    Controller->CurrentMouseCursor = Cursor;

    // The handlers run only when the hovered slot changes, with the old slot's end before the new
    // one's start.
    if (HoveredSlotActor != HoveredSlot.Get())
    {
        if (HoveredSlot.IsValid())
        {
            HoveredSlot->OnHoverEnd();
        }
        HoveredSlot = HoveredSlotActor;
        if (HoveredSlotActor)
        {
            HoveredSlotActor->OnHoverStart();
        }
    }

    // The slot tooltip is shown outside the conflict itself, with nothing dragged and no unit or
    // arrow hovered. Unlike the unit tooltip, it is removed at once when that no longer holds.
    if (!Dragging && !DraggedAction.IsValid() && !Hovered && !HoveredArrow && HoveredSlotActor && !IsInConflictState())
    {
        if (SlotTooltipWidget && SlotTooltipWidget->Actor.Get() != HoveredSlotActor)
        {
            RemoveWidget(SlotTooltipWidget);
        }
        if (!SlotTooltipWidget)
        {
            SlotTooltipWidget = USlotActionWidget::CreateSlotActionWidget(Controller, SlotTooltipWidgetClass, HoveredSlotActor, nullptr,
                                                                          HoveredSlotActor->Slot.Get(), FVector::ZeroVector);
        }
    }
    else if (SlotTooltipWidget)
    {
        RemoveWidget(SlotTooltipWidget);
    }
}
