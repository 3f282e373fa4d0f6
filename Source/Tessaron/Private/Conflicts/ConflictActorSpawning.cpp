/*
 * Builds and tears down the actors that show a conflict: background, boards, slots, units and
 * action arrows. SpawnConflictActors clears what is there and then spawns in order of dependence,
 * since boards are placed relative to the background, slots relative to boards or the view, and
 * units at their slots. Game objects and actors are linked both ways: a slot, unit or playground
 * points at its actor, while the conflict state keeps weak lists that DestroyConflictActors
 * empties. The links are set before an actor's OnSetup runs, so setup code can use them.
 */
#include "Conflicts/ConflictResolutionState.h"

#include "CameraComponent.h"
#include "Characters/UnitBase.h"
#include "Characters/UnitData.h"
#include "Conflicts/PlaygroundActionActor.h"
#include "Conflicts/PlaygroundActor.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundData.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/PlaygroundUnit.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "NiagaraComponent.h"
#include "PlayerCameraManager.h"
#include "Strategy/StrategyPlayerController.h"
#include "Widgets/PlaygroundWidgets.h"
#include "Widgets/UnitCardWidget.h"
#include "Widgets/UnitTooltips.h"
#include "World.h"

namespace
{
// An unset class, a failed load and a class of the wrong base all come back as null, so callers
// have one case to test. The load is synchronous and blocks until the class is in memory.
template <class T> UClass* LoadActorClass(const TSoftClassPtr<T>& InClass, UClass* InBase)
{
    UClass* Class = InClass.IsNull() ? nullptr : InClass.LoadSynchronous();
    return Class && Class->IsChildOf(InBase) ? Class : nullptr;
}

// Entries whose actor is already gone are skipped, and the list is emptied in any case.
template <class T> void DestroyAll(TArray<TWeakObjectPtr<T>>& Actors)
{
    for (const TWeakObjectPtr<T>& Actor : Actors)
    {
        if (Actor.IsValid())
        {
            Actor->Destroy();
        }
    }
    Actors.Empty();
}

// Board actors stand where they are put: no collision handling, no collision of their own.
template <class T> T* SpawnBoardActor(UWorld* InWorld, UClass* InClass, const FVector& InLocation)
{
    if (!InWorld || !InClass)
    {
        return nullptr;
    }
    FActorSpawnParameters Parameters;
    Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    T* Actor = InWorld->SpawnActor<T>(InClass, FTransform(InLocation), Parameters);
    if (Actor)
    {
        Actor->SetActorEnableCollision(false);
    }
    return Actor;
}

void Attach(AActor* InChild, AActor* InParent)
{
    if (InChild && InParent)
    {
        // The child keeps its place in the world, so attaching after the spawn does not shift it.
        InChild->AttachToActor(InParent, FAttachmentTransformRules::KeepWorldTransform);
    }
}
} // namespace

// The slot type's number is used as an index into Teams. The player's team takes PlayerReserves,
// and the others share OtherTeamReserves in order, with the player left out of the count. With
// teams A, player, B, type 1 gives PlayerReserves and type 2 gives OtherTeamReserves[1]. On false,
// OutPositioning is left as it was.
bool AConflictResolutionState::GetReservePositioning(EPlaygroundSlotType InType, FReserveSlotPositioning& OutPositioning) const
{
    if (!StrategyController.IsValid())
    {
        return false;
    }
    const UFamilyBase* Player = GetPlayerFamily();
    const int32 Wanted = static_cast<int32>(InType);
    int32 Other = 0;
    for (int32 Index = 0; Index < Teams.Num(); ++Index)
    {
        const bool IsPlayer = Player && Teams[Index].Family.Get() == Player;
        if (Index == Wanted)
        {
            if (IsPlayer)
            {
                OutPositioning = PlayerReserves;
                return true;
            }
            if (!OtherTeamReserves.IsValidIndex(Other))
            {
                return false;
            }
            OutPositioning = OtherTeamReserves[Other];
            return true;
        }
        // Counts just the non-player teams passed so far, which is the next free index in
        // OtherTeamReserves.
        Other += IsPlayer ? 0 : 1;
    }
    return false;
}

void AConflictResolutionState::SpawnConflictActors()
{
    // Makes the call repeatable: the old actors and widgets go before new ones are made.
    DestroyConflictActors();
    SpawnBackground();
    APlaygroundBackgroundActor* Board = Background.Get();
    AStrategyPlayerController* Controller = StrategyController.Get();
    // The background carries the camera for the whole scene, so without either one the conflict is
    // left with no actors at all.
    if (!Board || !Board->FindComponentByClass<UCameraComponent>())
    {
        DestroyConflictActors();
        return;
    }
    if (Controller)
    {
        // The view cuts to the background with no blend and is updated at once. Reserve and panic
        // slots are placed from host widget points and a camera direction, so the new view must be
        // in force before they are spawned.
        Controller->DestroyBlendingCamera();
        Controller->SetViewTargetWithBlend(Board, 0.f);
        if (Controller->PlayerCameraManager)
        {
            Controller->PlayerCameraManager->UpdateCamera(0.f);
        }
    }
    SpawnPlaygroundActors();
    SpawnReserveSlotActors();
    SpawnPanicSlotActors();
    SpawnObjectiveActors();
    // Units come after the slots because SpawnUnitActor starts them at their slot's actor. The
    // loop walks a copy, so a change to Participants during a spawn does not disturb it.
    for (UUnitBase* Unit : TArray<UUnitBase*>(Participants))
    {
        SpawnUnitActor(Unit, nullptr);
    }
    // Needs the board actors from SpawnPlaygroundActors, as a playground without one gets no
    // arrows.
    SpawnActionActors();
}

// Works on a partly built scene too, because each part is tested before it is removed;
// SpawnConflictActors relies on this when the background fails.
void AConflictResolutionState::DestroyConflictActors()
{
    if (AStrategyPlayerController* Controller = StrategyController.Get())
    {
        Controller->CurrentMouseCursor = EMouseCursor::Default;
    }
    if (APlaygroundBackgroundActor* Board = Background.Get())
    {
        Board->Destroy();
    }
    Background.Reset();
    // Takes the pointer by reference, so the member itself becomes null and not just a local copy.
    auto Remove = [](auto*& Widget)
    {
        if (IsValid(Widget))
        {
            Widget->RemoveFromParent();
        }
        Widget = nullptr;
    };
    Remove(SlotActionWidget);
    Remove(TooltipActionWidget);
    Remove(TooltipUnitWidget);
    Remove(SlotTooltipWidget);
    Remove(MenuWidget);
    for (const TWeakObjectPtr<APlaygroundUnit>& Actor : UnitActors)
    {
        if (Actor.IsValid())
        {
            if (UUnitBase* Unit = Actor->Unit.Get())
            {
                // The unit lets go of its actor here, since SpawnUnitActor skips a unit whose link
                // is still valid.
                Unit->PlaygroundActor.Reset();
            }
            Actor->Destroy();
        }
    }
    UnitActors.Empty();
    DestroyAll(ActionActors);
    DraggedAction.Reset();
    DestroyAll(SlotActors);
    DestroyAll(PlaygroundActors);
}

void AConflictResolutionState::SpawnBackground()
{
    UClass* Class = LoadActorClass(BackgroundBlueprint, APlaygroundBackgroundActor::StaticClass());
    auto* Board = SpawnBoardActor<APlaygroundBackgroundActor>(GetWorld(), Class, BackgroundOffset + Position);
    // Background stays empty on failure, which is what SpawnConflictActors tests before going on.
    if (!Board)
    {
        return;
    }
    if (GetRootComponent())
    {
        Board->AttachToComponent(GetRootComponent(), FAttachmentTransformRules::KeepWorldTransform);
    }
    Background = Board;
    SetupPlaygroundActor(Board);
}

void AConflictResolutionState::SpawnPlaygroundActors()
{
    APlaygroundBackgroundActor* Board = Background.Get();
    UClass* Class = LoadActorClass(PlaygroundBlueprint, APlaygroundActor::StaticClass());
    if (!Board || !Class)
    {
        return;
    }
    const FTransform Frame = Board->GetActorTransform();
    const float Count = static_cast<float>(Playgrounds.Num());
    for (int32 Index = 0; Index < Playgrounds.Num(); ++Index)
    {
        UPlaygroundBase* Playground = Playgrounds[Index];
        if (!IsValid(Playground))
        {
            continue;
        }
        // The row is centred on the offset along the background's own Y axis.
        const FVector Local(PlaygroundBlueprintOffset.X, PlaygroundBlueprintOffset.Y + (Index - (Count - 1.f) / 2.f) * PlaygroundBlueprintSpacing,
                            PlaygroundBlueprintOffset.Z);
        // Three playgrounds with a spacing of 400 sit at -400, 0 and 400 from the offset; two sit
        // at -200 and 200. An invalid playground still counts, so its place in the row stays empty
        // and the others do not move up.
        auto* Actor = SpawnBoardActor<APlaygroundActor>(GetWorld(), Class, Frame.TransformPosition(Local));
        if (!Actor)
        {
            continue;
        }
        Attach(Actor, Board);
        Playground->PlaygroundActor = Actor;
        CreatePlaygroundWidgets(Playground);
        SetupPlaygroundActor(Actor);
        PlaygroundActors.Add(Actor);
        SpawnSlotActors(Playground, Actor);
        // Must follow SpawnSlotActors, because the result is also shown on the slot actors.
        // Passing true marks it as a restored result.
        if (Playground->WasKilled)
        {
            ShowGameOverVisuals(Playground, true);
        }
    }
}

void AConflictResolutionState::SpawnSlotActors(UPlaygroundBase* InPlayground, APlaygroundActor* InPlaygroundActor)
{
    UClass* Class = LoadActorClass(SlotBlueprint, APlaygroundSlotActor::StaticClass());
    if (!Class || !IsValid(InPlayground) || !IsValid(InPlayground->Playground) || !InPlaygroundActor)
    {
        return;
    }
    const FTransform Frame = InPlaygroundActor->GetActorTransform();
    const float Radius = PlaygroundRadius;
    for (UPlaygroundSlot* Slot : InPlayground->Playground->Slots)
    {
        if (!IsValid(Slot))
        {
            continue;
        }
        const FVector2D XY = Slot->GetPositionScaledToWidget(Radius, Radius);
        // Turns widget coordinates, measured from a corner, into board coordinates measured from
        // the centre, with the axes swapped and reversed. With a radius of 200, the widget point
        // (150, 50) becomes X 50, Y -50 on the board, and (100, 100) becomes the centre.
        auto* Actor = SpawnBoardActor<APlaygroundSlotActor>(GetWorld(), Class, Frame.TransformPosition(FVector(Radius / 2.f - XY.Y, Radius / 2.f - XY.X, 0.f)));
        if (!Actor)
        {
            continue;
        }
        Attach(Actor, InPlaygroundActor);
        Slot->SlotActor = Actor;
        SetupSlotActor(Actor, Slot);
        SlotActors.Add(Actor);
    }
}

// Lays each team's reserve out in a line that starts at a host widget point projected to the
// background's height. It expects a live background actor, which SpawnConflictActors has checked
// before the call.
void AConflictResolutionState::SpawnReserveSlotActors()
{
    UClass* Class = LoadActorClass(SlotBlueprint, APlaygroundSlotActor::StaticClass());
    if (!Class)
    {
        // A missing slot class or controller ends the program, even when there are no reserve
        // slots, as both tests come before the one for an empty list.
        LowLevelFatalError("No slot actor class!");
    }
    AStrategyPlayerController* Controller = StrategyController.Get();
    if (!Controller)
    {
        LowLevelFatalError("No player controller!");
    }
    APlaygroundBackgroundActor* Board = Background.Get();
    if (ReserveSlots.IsEmpty())
    {
        return;
    }
    const float Height = Board->GetActorLocation().Z;
    // Without a screen to lay the reserve out on (a minimised window, no host widget) or a layout
    // for a team, the slots stay off the board: told once, not an end of the program.
    bool Reported = false;
    // Only reports, and only the first time; the caller still has to return or continue by itself.
    auto Skip = [&](const FString& Message)
    {
        if (!Reported)
        {
            Reported = true;
            if (auto* Instance = Cast<UTessaron_GameInstance>(Controller->GetGameInstance()))
            {
                Instance->ReportContentError(Message);
            }
        }
    };
    FVector Origin, Direction, Centre;
    // Finds the middle of the host widget at board height. Its Y is the line that the reserves
    // spread toward.
    if (!Controller->GetPositionFromHostWidget(FVector2D(0.5f, 0.5f), FVector2D(0.f, 0.f), Origin, Direction))
    {
        Skip("Could not get position from host widget!");
        return;
    }
    if (!Controller->CalculateCameraEndPosition(Origin, Direction, Height, Centre))
    {
        Skip("Could not calculate camera end position!");
        return;
    }
    // The slots per team are counted first because the step between them is divided by that
    // number. Invalid slots are left out both here and in the placing loop.
    TMap<EPlaygroundSlotType, int32> PerType;
    for (const UPlaygroundSlot* Slot : ReserveSlots)
    {
        if (IsValid(Slot))
        {
            ++PerType.FindOrAdd(Slot->Type);
        }
    }
    TMap<EPlaygroundSlotType, int32> Placed;
    for (int32 Index = 0; Index < ReserveSlots.Num(); ++Index)
    {
        UPlaygroundSlot* Slot = ReserveSlots[Index];
        if (!IsValid(Slot))
        {
            continue;
        }
        const EPlaygroundSlotType Team = Slot->Type;
        // The place is taken before the layout and spawn are tried, so a slot that fails leaves a
        // gap and the later ones keep their positions.
        const int32 Earlier = Placed.FindOrAdd(Team)++;
        const int32 TeamNumber = static_cast<int32>(Team);
        FReserveSlotPositioning Layout;
        if (!GetReservePositioning(Team, Layout))
        {
            Skip(FString::Printf("Failed to get reserve position for slot type [%d]", TeamNumber));
            continue;
        }
        FVector Anchor;
        if (!Controller->GetPositionFromHostWidget(Layout.Alignment, Layout.Offset, Origin, Direction))
        {
            Skip(FString::Printf("Failed to get reserve position from host widget for slot type [%d]", TeamNumber));
            continue;
        }
        if (!Controller->CalculateCameraEndPosition(Origin, Direction, Height, Anchor))
        {
            Skip(FString::Printf("Failed to calculate camera end position for slot type [%d]", TeamNumber));
            continue;
        }
        // The line spreads toward the centre line, never closer together than the spacing.
        float Step = (Centre.Y - Layout.Spacing - Anchor.Y) / PerType[Team];
        // The sign of Spacing gives the direction, so the limit is a maximum or a minimum. With a
        // centre of 0, an anchor of -900 and a spacing of 100, four slots get (0 - 100 + 900) / 4
        // = 200. Ten slots would get 80, which is raised to 100, and the line may then run past
        // the centre.
        Step = Layout.Spacing > 0.f ? FMath::Max(Step, Layout.Spacing) : FMath::Min(Step, Layout.Spacing);
        auto* Actor = SpawnBoardActor<APlaygroundSlotActor>(GetWorld(), Class, FVector(Anchor.X, Anchor.Y + Earlier * Step, Anchor.Z));
        if (!Actor)
        {
            continue;
        }
        Attach(Actor, Board);
        Slot->SlotActor = Actor;
        SetupSlotActor(Actor, Slot);
        SlotActors.Add(Actor);
        SetupPlaygroundActor(Actor);
        // Index is the position in ReserveSlots across all teams, not the place within one team's
        // line.
        Actor->CreateUnitCardWidget(UnitCardWidgetClass, Index);
    }
}

// Starts from the same anchors as the reserve but uses the plain spacing and moves the line
// further out. A missing class, controller or background ends it quietly, and a slot that can't be
// placed is skipped without a report.
void AConflictResolutionState::SpawnPanicSlotActors()
{
    UClass* Class = LoadActorClass(SlotBlueprint, APlaygroundSlotActor::StaticClass());
    AStrategyPlayerController* Controller = StrategyController.Get();
    APlaygroundBackgroundActor* Board = Background.Get();
    if (!Class || !Controller || !Board)
    {
        return;
    }
    const FVector BoardLocation = Board->GetActorLocation();
    TMap<EPlaygroundSlotType, int32> Placed;
    for (UPlaygroundSlot* Slot : PanicSlots)
    {
        if (!IsValid(Slot))
        {
            continue;
        }
        const int32 Earlier = Placed.FindOrAdd(Slot->Type)++;
        FReserveSlotPositioning Layout;
        FVector Origin, Direction, Anchor;
        // The order matters: each call fills in what the next one reads, first Layout, then Origin
        // and Direction, then Anchor.
        if (!GetReservePositioning(Slot->Type, Layout) || !Controller->GetPositionFromHostWidget(Layout.Alignment, Layout.Offset, Origin, Direction) ||
            !Controller->CalculateCameraEndPosition(Origin, Direction, BoardLocation.Z, Anchor))
        {
            continue;
        }
        Anchor.Y += Earlier * Layout.Spacing;
        const float Away = 5.f * FMath::Abs(Layout.Spacing);
        // Pushes the slot away from the board on the side it is already on. With a spacing of -100
        // and the board at X 0, an anchor at 300 moves to 800 and one at -300 moves to -800.
        Anchor.X += Anchor.X >= BoardLocation.X ? Away : -Away;
        auto* Actor = SpawnBoardActor<APlaygroundSlotActor>(GetWorld(), Class, Anchor);
        if (!Actor)
        {
            continue;
        }
        Attach(Actor, Board);
        Slot->SlotActor = Actor;
        SetupSlotActor(Actor, Slot);
        SlotActors.Add(Actor);
        SetupPlaygroundActor(Actor);
    }
}

void AConflictResolutionState::SpawnObjectiveActors()
{
    for (UObjectiveBase* Objective : Objectives)
    {
        const UObjectiveData* Data = IsValid(Objective) ? Objective->ObjectiveData : nullptr;
        // A null class lets SpawnUnitActor choose one from the unit's data or the default.
        SpawnUnitActor(Objective, Data ? LoadActorClass(Data->ActorClass, APlaygroundUnit::StaticClass()) : nullptr);
    }
}

void AConflictResolutionState::SpawnUnitActor(UUnitBase* InUnit, UClass* InClass)
{
    // A unit that already has an actor is not given a second one, and a unit with no health or no
    // social stamina left gets none.
    if (!IsValid(InUnit) || InUnit->PlaygroundActor.IsValid() || InUnit->Health <= 0.f || InUnit->SocialStamina <= 0.f)
    {
        return;
    }
    UClass* Class = InClass && InClass->IsChildOf(APlaygroundUnit::StaticClass()) ? InClass : nullptr;
    if (!Class)
    {
        const UUnitData* Data = InUnit->GetUnitData();
        // UnitBlueprint on the conflict is used just when the data names no class. If the data
        // names one that can't be used, the result is null and no actor is spawned.
        Class = LoadActorClass(Data && !Data->UnitBlueprint.IsNull() ? Data->UnitBlueprint : UnitBlueprint, APlaygroundUnit::StaticClass());
    }
    const UPlaygroundSlot* Standing = GetStandingSlot(InUnit);
    const APlaygroundSlotActor* SlotActor = Standing ? Standing->SlotActor.Get() : nullptr;
    // A unit without a slot actor starts at the world origin.
    auto* Actor = SpawnBoardActor<APlaygroundUnit>(GetWorld(), Class, SlotActor ? SlotActor->GetActorLocation() : FVector::ZeroVector);
    if (!Actor)
    {
        return;
    }
    InUnit->PlaygroundActor = Actor;
    UnitActors.Add(Actor);
    SetupUnitActor(Actor, InUnit);
    // Comes last because the unit's link, the list entry and the actor's setup have to be in place
    // first.
    InUnit->UpdatePlaygroundActorLocation();
}

void AConflictResolutionState::SetupPlaygroundActor(APlaygroundActor* InActor)
{
    if (InActor)
    {
        // Set before OnSetup, so the actor can reach the conflict from its setup.
        InActor->ConflictResolution = this;
        InActor->OnSetup();
    }
}

void AConflictResolutionState::SetupSlotActor(APlaygroundSlotActor* InActor, UPlaygroundSlot* InSlot)
{
    if (InActor)
    {
        InActor->Slot = InSlot;
        InActor->ConflictResolution = this;
        InActor->OnSetup();
    }
}

void AConflictResolutionState::SetupUnitActor(APlaygroundUnit* InActor, UUnitBase* InUnit)
{
    if (!InActor)
    {
        return;
    }
    InActor->Unit = InUnit;
    InActor->ConflictResolution = this;
    InActor->OnSetup();
    InActor->SetActorTickEnabled(true);
    if (InUnit)
    {
        // AddUniqueDynamic keeps a second setup of the same pair from binding the handler twice.
        InUnit->PlaygroundHealthChanged.AddUniqueDynamic(InActor, &APlaygroundUnit::OnHealthChanged);
    }
}

// Shows the result on the board and its slots, whether won or lost. Restore is passed on to the
// actors so they can tell a respawned board from a conflict that has just ended.
void AConflictResolutionState::ShowGameOverVisuals(UPlaygroundBase* InPlayground, bool Restore)
{
    if (!IsValid(InPlayground))
    {
        return;
    }
    auto* Board = Cast<APlaygroundBaseActor>(InPlayground->PlaygroundActor.Get());
    if (!Board)
    {
        return;
    }
    const bool PlayerWon = InPlayground->DidPlayerWin();
    // A respawned board shows the result without celebrating it again.
    if (PlayerWon && !Restore && InPlayground->PlaygroundData)
    {
        // A missing win effect skips just the particles; the board and slots still get OnGameOver.
        if (UNiagaraSystem* Celebration = UTessaron_AssetManager::GetNiagaraSystem(InPlayground->PlaygroundData->WinEffect, true))
        {
            UNiagaraFunctionLibrary::SpawnSystemAtLocation(this, Celebration, Board->GetActorLocation());
        }
    }
    Board->OnGameOver(Restore, PlayerWon);
    if (IsValid(InPlayground->Playground))
    {
        for (const UPlaygroundSlot* Slot : InPlayground->Playground->Slots)
        {
            if (APlaygroundSlotActor* Actor = Slot ? Slot->SlotActor.Get() : nullptr)
            {
                Actor->OnGameOver(Restore, PlayerWon);
            }
        }
    }
}
