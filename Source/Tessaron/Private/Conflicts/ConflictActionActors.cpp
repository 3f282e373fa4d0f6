/*
 * Spawns and runs the arrows that are dragged onto a unit to make it perform an action. Each board
 * gets one arrow per allowed action, and a layout pass then decides which are shown and fans them
 * around the board. Dropping an arrow activates its action on the nearest suitable unit, if there
 * is one, then releases the arrow and runs the layout again. ActionActors holds the arrows weakly,
 * and DraggedAction marks the one in hand for both the layout and the drop.
 */
#include "Conflicts/ConflictResolutionState.h"

#include "Characters/UnitBase.h"
#include "Conflicts/PlaygroundActionActor.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundUnit.h"
#include "Strategy/StrategyPlayerController.h"
#include "World.h"

void AConflictResolutionState::SpawnActionActors()
{
    UClass* Class = ActionBlueprint.IsNull() ? nullptr : ActionBlueprint.LoadSynchronous();
    UWorld* World = GetWorld();
    if (!World || !Class || !Class->IsChildOf(APlaygroundActionActor::StaticClass()))
    {
        return;
    }
    for (UPlaygroundBase* Playground : Playgrounds)
    {
        AActor* Board = IsValid(Playground) ? Playground->PlaygroundActor.Get() : nullptr;
        if (!Board)
        {
            continue;
        }
        for (UPlaygroundActionBase* Action : Actions)
        {
            if (!IsValid(Action) || !Action->IsAllowedInConflict())
            {
                continue;
            }
            FActorSpawnParameters Parameters;
            Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
            auto* Arrow = World->SpawnActor<APlaygroundActionActor>(Class, FTransform(Board->GetActorLocation()), Parameters);
            if (!Arrow)
            {
                continue;
            }
            Arrow->AttachToActor(Board, FAttachmentTransformRules::KeepWorldTransform);
            // Action and Playground are set before SetupPlaygroundActor, which calls OnSetup, so
            // the arrow's setup can already read them.
            Arrow->Action = Action;
            Arrow->Playground = Playground;
            SetupPlaygroundActor(Arrow);
            ActionActors.Add(Arrow);
        }
    }
    // The arrows were spawned at the board's own location; this pass moves them out or hides them.
    UpdateActionActorLayout();
}

void AConflictResolutionState::UpdateActionActorLayout()
{
    const UFamilyBase* PlayerFamily = GetPlayerFamily();
    // An action counts as usable on a board if a unit of the player's family stands there, has the
    // required trait if one is set, and passes CanEverDoAction. The drop applies a separate test,
    // CheckCanDoAction. InPlayground->Playground must be valid, which the caller tests first.
    auto CanBeUsedThere = [PlayerFamily](UPlaygroundActionBase* InAction, const UPlaygroundBase* InPlayground)
    {
        for (const UPlaygroundSlot* Slot : InPlayground->Playground->Slots)
        {
            UUnitBase* Unit = Slot ? Slot->Unit.Get() : nullptr;
            if (Unit && Unit->GetFamily() == PlayerFamily && (!InAction->RequiredTrait || Unit->HasTrait(InAction->RequiredTrait)) &&
                InAction->CanEverDoAction(Unit))
            {
                return true;
            }
        }
        return false;
    };
    TMap<const UPlaygroundBase*, int32> ShownPerPlayground;
    for (const TWeakObjectPtr<APlaygroundActionActor>& Each : ActionActors)
    {
        APlaygroundActionActor* Arrow = Each.Get();
        if (!Arrow)
        {
            continue;
        }
        UPlaygroundActionBase* Action = Arrow->Action.Get();
        const UPlaygroundBase* Playground = Arrow->Playground.Get();
        const AActor* Board = Playground ? Playground->PlaygroundActor.Get() : nullptr;
        // The dragged arrow passes even if no unit on its board could use it, so it does not
        // vanish in mid-drag.
        const bool Shown = Arrow == DraggedAction.Get() || (Action && Playground && IsValid(Playground->Playground) && CanBeUsedThere(Action, Playground));
        if (!Shown || !Board)
        {
            Arrow->SetActorHiddenInGame(true);
            Arrow->SetActorEnableCollision(false);
            continue;
        }
        // Hidden arrows take no place, so the visible ones have no gaps between them. With a start
        // angle of 90 and an offset of 30, the third shown arrow has Place 2 and sits at a yaw of
        // 150 degrees.
        const int32 Place = ShownPerPlayground.FindOrAdd(Playground)++;
        const FRotator Yaw(0.f, ActionStartAngle + Place * ActionAngleOffset, 0.f);
        Arrow->SlotPosition = Board->GetActorLocation() + Yaw.Vector() * ActionDistance;
        // An arrow with a controller, as set by GrabActionActor, is not moved; only its
        // SlotPosition is refreshed.
        if (!Arrow->PlayerController.IsValid())
        {
            Arrow->SetActorLocation(Arrow->SlotPosition);
        }
        Arrow->SetActorHiddenInGame(false);
        Arrow->SetActorEnableCollision(true);
        Arrow->UpdateArrowMesh();
    }
}

void AConflictResolutionState::GrabActionActor(APlaygroundActionActor* InActor)
{
    if (InActor && GetWorld())
    {
        InActor->PlayerController = Cast<AStrategyPlayerController>(GetWorld()->GetFirstPlayerController());
    }
}

APlaygroundUnit* AConflictResolutionState::GetClosestActionTargetActor(UPlaygroundActionBase* InAction, FVector InPoint) const
{
    if (!IsValid(InAction))
    {
        return nullptr;
    }
    APlaygroundUnit* Closest = nullptr;
    float Best = MAX_flt;
    for (const TWeakObjectPtr<APlaygroundUnit>& Each : UnitActors)
    {
        APlaygroundUnit* Actor = Each.Get();
        UUnitBase* Unit = Actor ? Actor->Unit.Get() : nullptr;
        if (!Unit || !Unit->IsPlayerCharacter())
        {
            continue;
        }
        const float Distance = FVector::Dist2D(Actor->GetActorLocation(), InPoint);
        // Height is ignored and each unit actor has its own snap radius. At distances 80 and 60,
        // both under a radius of 100, the unit at 60 wins; on a tie the earlier one stays. The
        // action check comes last, so it runs just for units that could still win.
        if (Distance < Actor->SnapRadius && Distance < Best && InAction->CheckCanDoAction(Unit, GetStandingSlot(Unit)))
        {
            Best = Distance;
            Closest = Actor;
        }
    }
    return Closest;
}

void AConflictResolutionState::UpdateDraggedAction()
{
    if (APlaygroundActionActor* Arrow = DraggedAction.Get())
    {
        Arrow->UpdateDragPosition();
    }
}

void AConflictResolutionState::DropDraggedAction()
{
    APlaygroundActionActor* Arrow = DraggedAction.Get();
    if (!Arrow)
    {
        return;
    }
    UPlaygroundActionBase* Action = Arrow->Action.Get();
    // An invalid action gives a null target, so Action needs no check of its own inside this
    // block.
    if (const APlaygroundUnit* Target = GetClosestActionTargetActor(Action, Arrow->GetActorLocation()))
    {
        UUnitBase* Unit = Target->Unit.Get();
        UPlaygroundSlot* Standing = GetStandingSlot(Unit);
        Action->DoActivateAction(Unit, Standing, false);
        ApplyActionMoraleModifiers(Unit, Standing, Standing, Action);
        PlayDropSound();
    }
    Arrow->ReleaseFromDrag();
    // Cleared before the layout pass, which would otherwise keep this arrow shown as the dragged
    // one.
    DraggedAction.Reset();
    UpdateActionActorLayout();
    // Walks a copy, so a handler that adds or removes unit actors cannot upset the loop.
    for (const TWeakObjectPtr<APlaygroundUnit>& Actor : TArray<TWeakObjectPtr<APlaygroundUnit>>(UnitActors))
    {
        if (Actor.IsValid())
        {
            Actor->OnActionDragEnd();
        }
    }
}
