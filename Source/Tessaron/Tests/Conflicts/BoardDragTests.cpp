/*
 * Plays out picking, dragging, dropping and hovering on a board seen through the background's
 * camera, together with the widgets and cursors that accompany them. A world point is projected to
 * a pixel, the pointer is put there, and the press goes back into the world as a ray, either
 * straight to the conflict or through the controller's bound mouse actions. What follows from a
 * moved pointer, such as the start of a drag, snapping, tooltips and cursors, is worked out in the
 * conflict's Tick, so the tests run a frame between moving the pointer and checking. A change to
 * slots, classes or arrow angles needs another SpawnConflictActors, and actor pointers have to be
 * fetched after it.
 */
#include "BattleLoopFixture.h"

#include "Blueprint/InterfaceTestDriver.h"
#include "Blueprint/WidgetTree.h"
#include "Components/CanvasPanel.h"
#include "Conflicts/PlaygroundUnit.h"
#include "Conflicts/PlaygroundActionData.h"
#include "Conflicts/SpecialAbility.h"
#include "Widgets/PlaygroundWidgets.h"
#include "Widgets/UnitCardActionWidget.h"

#include <string>
#include <utility>

using E = EPlaygroundSlotType;

// The canvas becomes the root of the widget tree, so it is in place before the first widget is
// handed to the host.
void UConflictTestHostWidget::NativeOnInitialized()
{
    Canvas = WidgetTree->ConstructWidget<UCanvasPanel>();
    WidgetTree->RootWidget = Canvas;
}

// A null widget and one already on the canvas are both skipped, so adding twice doesn't move a
// widget or change its order. A new one is anchored to the top left corner and takes its own
// desired size.
void UConflictTestHostWidget::AddWidget_Implementation(UUserWidget* Widget, int32 zOrder)
{
    if (UCanvasPanelSlot* Placed = IsValid(Widget) && Widget->GetParent() != Canvas ? Canvas->AddChildToCanvas(Widget) : nullptr)
    {
        Placed->SetAnchors(FAnchors(0.f, 0.f));
        Placed->SetAlignment(FVector2D(0.f, 0.f));
        Placed->SetAutoSize(true);
        Placed->SetZOrder(zOrder);
    }
}

// Other code positions its widgets within this parent, so it must be the same canvas that
// AddWidget fills.
UWidget* UConflictTestHostWidget::GetChildParent_Implementation() { return Canvas; }

// A sphere of radius 2 gives the arrow a shape that the pointer can pick and hover.
AConflictTestActionActor::AConflictTestActionActor()
{
    Ball = CreateDefaultSubobject<USphereComponent>("Ball");
    Ball->SetupAttachment(PlaygroundParent);
    Ball->SetSphereRadius(2.f);
}

// Drags on a board seen from the background's camera on a 1280 x 720 viewport: the pointer is
// put where the slots are seen, presses and releases go to the state as the controller sends them.
class FBoardDragTest : public FBoardTest
{
protected:
    // Builds the window first, then the conflict's classes, sides, board and action, and spawns
    // last, because the spawn turns the data it finds into actors. The tests therefore begin with
    // a board on screen while the player is placing units.
    void SetUp() override
    {
        FBoardTest::SetUp();
        // A fatal assert inside a helper leaves only that helper. The wrapper stops the set-up
        // here as well, so it doesn't go on without a window.
        ASSERT_NO_FATAL_FAILURE(OpenThePlayersWindow());
        ASSERT_EQ(World->GetFirstPlayerController(), Controller);
        Driver.AdvanceFrames(1);

        Conflict->BackgroundBlueprint = AConflictTestBackground::StaticClass();
        Conflict->PlaygroundBlueprint = APlaygroundBaseActor::StaticClass();
        Conflict->SlotBlueprint = AConflictTestSlotActor::StaticClass();
        Conflict->UnitBlueprint = AConflictTestUnitActor::StaticClass();
        Conflict->ActionBlueprint = AConflictTestActionActor::StaticClass();
        Conflict->SlotActionWidgetClass = USlotActionWidget::StaticClass();
        Conflict->Position = FVector(1000.f, 2000.f, 0.f);
        Conflict->BackgroundOffset = FVector(0.f, 0.f, 50.f);
        // Makes Conflict the current screen, which it must be for a press to be taken.
        State->ActiveStates.Add(Conflict);
        Red = MakeSide("Red");
        Blue = MakeSide("Blue");
        MakePlayer(Red);
        // Own stands on 0, 1 is free beside it, the enemy's 2 is linked to nothing.
        Board = AddBoard({E::A, E::A, E::B}, {{0, 1}});
        // Template Y runs along the negative X of the board and 512 shrinks to 40, so slots 0, 1
        // and 2 stand at X +40, 0 and -40 from the board's centre. Several tests rely on this line
        // along X to keep the arrows clear of it.
        const float Positions[] = {-512.f, 0.f, 512.f};
        for (int32 Node = 0; Node < 3; ++Node)
        {
            SlotOf(Board, Node)->Position = FVector2D(0.f, Positions[Node]);
        }
        Own = Place(Red, SlotOf(Board, 0));
        Own->NewSlot = SlotOf(Board, 0);
        Foe = Place(Blue, SlotOf(Board, 2));
        Foe->NewSlot = SlotOf(Board, 2);
        // Moves onto a slot go through an action, as content's do.
        Move = NewObject<UScriptedPlaygroundAction>(Conflict);
        // The action has to know its conflict and be listed in Actions before the spawn, which
        // gives it an arrow of its own.
        Move->ConflictResolutionState = Conflict;
        Conflict->Actions.Add(Move);
        Conflict->SpawnConflictActors();
        Conflict->State = EConflictResolutionState::PlayerChoosePositions;
    }
    // The window is closed before the base fixture takes down what it was opened on.
    void TearDown() override
    {
        CloseThePlayersWindow();
        FBoardTest::TearDown();
    }

    // The pointer over a world point, as the viewport sees it.
    void PointAt(const FVector& Location, const FVector& Nudge = FVector::ZeroVector)
    {
        FVector2D Pixel;
        ASSERT_TRUE(Controller->ProjectWorldLocationToScreen(Location + Nudge, Pixel, false));
        Driver.MovePointer(Pixel);
    }
    // Turns the pointer's pixel back into a ray and sends it as a left press. False means either
    // that there was no mouse position or that the conflict did not take the press.
    bool PressUnderPointer()
    {
        FVector Origin, Direction;
        return Controller->GetMouseWorldPosition(Origin, Direction) && Conflict->MouseLeftPressed(Origin, Direction);
    }
    // Advances the battle alone by 0.05 seconds. The controller's input isn't processed, so tests
    // that use this call the press and release functions themselves.
    void Frame() { Conflict->Tick(0.05f); }

    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments.
    void UseBoundMouse() { ::UseBoundMouse(World, Controller, State); }
    // A player's frame runs the controller's input, then the battle.
    void PlayerFrame()
    {
        Controller->PlayerTick(0.05f);
        Frame();
    }
    // Press and release get a frame each, so the controller sees the button go down and come up as
    // separate changes. Two frames are 0.1 seconds, well within the 0.6 seconds of a quick click.
    void Click(const FKey& Button = EKeys::LeftMouseButton)
    {
        Driver.PressButton(Button);
        PlayerFrame();
        Driver.ReleaseButton(Button);
        PlayerFrame();
    }

    // Both casts give null when there is no actor or one of another class. After another
    // SpawnConflictActors they find the new actors, while pointers fetched earlier still name the
    // old ones.
    AConflictTestUnitActor* ActorOf(UUnitBase* Unit) const { return Cast<AConflictTestUnitActor>(Unit->PlaygroundActor.Get()); }
    AConflictTestSlotActor* SlotActorOf(int32 Node) const { return Cast<AConflictTestSlotActor>(SlotOf(Board, Node)->SlotActor.Get()); }

    FInterfaceTestDriver Driver{nullptr, 0.05f};
    UFamilyBase* Red = nullptr;
    UFamilyBase* Blue = nullptr;
    UPlaygroundBase* Board = nullptr;
    UMilitaryUnitBase* Own = nullptr;
    UMilitaryUnitBase* Foe = nullptr;
    UScriptedPlaygroundAction* Move = nullptr;
};

// Follows one unit through the whole gesture: picked by a press, kept by a quick release, dragged
// once the pointer has gone far enough, and dropped by a second press.
TEST_F(FBoardDragTest, APressBecomesADragOnlyPastTheThresholdAndASecondPressDropsOnTheSlot)
{
    AConflictTestUnitActor* Mine = ActorOf(Own);
    ASSERT_TRUE(Mine && SlotActorOf(1));
    const FVector Start = Mine->GetActorLocation();
    PointAt(Start);
    ASSERT_TRUE(PressUnderPointer());
    ASSERT_EQ(Conflict->DraggedUnit.Get(), Mine);

    // One world unit sideways is a small movement on the screen, not enough to begin a drag.
    PointAt(Start, FVector(0.f, 1.f, 0.f));
    Frame();
    EXPECT_FALSE(Conflict->StartedDragging) << "a unit below the threshold is only picked";
    EXPECT_FALSE(Mine->Events.Contains("DragStart"));
    // No world time has passed since the press and the pointer has hardly moved, so both limits of
    // a quick click are met.
    EXPECT_TRUE(Conflict->MouseLeftReleased(FVector(), FVector()));
    EXPECT_EQ(Conflict->DraggedUnit.Get(), Mine) << "a quick small click keeps the unit picked";

    const FVector Free = SlotActorOf(1)->GetActorLocation();
    PointAt(Free);
    // The first frame starts the drag and the second continues it. Running both is what makes the
    // count of a single DragStart meaningful.
    Frame();
    Frame();
    ASSERT_TRUE(Conflict->StartedDragging);
    EXPECT_EQ(Mine->Events.FilterByPredicate([](const FString& Event) { return Event == "DragStart"; }).Num(), 1) << "the drag begins once";
    // The start is told to each slot of the board, the enemy's included, and once only.
    for (int32 Node = 0; Node < 3; ++Node)
    {
        EXPECT_EQ(SlotActorOf(Node)->Events.FilterByPredicate([](const FString& Event) { return Event == "UnitDragStart"; }).Num(), 1);
    }
    FVector Target, SlotPoint;
    // Preset to the opposite of the expected answer, so the check below fails if GetDragTarget
    // leaves it unwritten.
    bool OnEnemy = true;
    ASSERT_TRUE(Mine->GetDragTarget(Target, OnEnemy, SlotPoint));
    EXPECT_TRUE(Target.Equals(Free, 0.01f)) << "it snaps to the slot under the pointer";
    EXPECT_FALSE(OnEnemy);
    // SlotPoint is where the unit comes from, here slot 0, while Target is where it would go.
    EXPECT_TRUE(SlotPoint.Equals(SlotActorOf(0)->GetActorLocation(), 0.01f));
    ASSERT_TRUE(Conflict->SlotActionWidget) << "the move the drop would make is shown";
    EXPECT_EQ(Conflict->SlotActionWidget->Action.Get(), Move);

    // The pointer still rests on slot 1. With a unit in hand the press is a drop and not a new
    // pick, and it clears the drag, the unit's controller and the picked unit together.
    EXPECT_TRUE(PressUnderPointer());
    EXPECT_EQ(SlotOf(Board, 1)->Unit.Get(), Own) << "the second press drops the unit";
    EXPECT_FALSE(Conflict->StartedDragging);
    EXPECT_FALSE(Conflict->DraggedUnit.IsValid());
    EXPECT_FALSE(Mine->PlayerController.IsValid());
    EXPECT_TRUE(Mine->Events.Contains("DragEnd"));
    // The end of the drag reaches slots that had no part in the drop, here the enemy's.
    EXPECT_TRUE(SlotActorOf(2)->Events.Contains("DragEnd"));
}

// Only a quick, small click keeps the unit picked for a second click: a release after more than
// 0.6 seconds or more than 80 pixels from the press lets go of it.
TEST_F(FBoardDragTest, AReleaseLetsGoOfThePickedUnitAfterALongOrAFarClick)
{
    // Each limit is broken alone: 0.7 seconds without any movement, then 81 pixels without any
    // delay. The first case stays within both and keeps the unit.
    AConflictTestUnitActor* Mine = ActorOf(Own);
    struct FCase
    {
        const char* Name;
        float Seconds;
        float Pixels;
        bool KeptPicked;
    };
    for (const FCase& Case : {FCase{"0.3 s, 10 pixels", 0.3f, 10.f, true}, FCase{"0.7 s", 0.7f, 0.f, false},
                              FCase{"81 pixels", 0.f, 81.f, false}})
    {
        SCOPED_TRACE(Case.Name);
        PointAt(Mine->GetActorLocation());
        ASSERT_TRUE(PressUnderPointer());
        ASSERT_EQ(Conflict->DraggedUnit.Get(), Mine);
        // Advances the world's clock, against which the length of the click is measured.
        // Conflict's own Tick isn't called, so no drag begins.
        World->Tick(LEVELTICK_All, Case.Seconds);
        // The distance counts from the pixel where the press was taken, so the pointer is placed
        // relative to that and not to the unit.
        Driver.MovePointer(Conflict->MousePressedPosition + FVector2D(Case.Pixels, 0.f));
        EXPECT_TRUE(Conflict->MouseLeftReleased(FVector(), FVector()));
        EXPECT_EQ(Conflict->DraggedUnit.IsValid(), Case.KeptPicked);
        EXPECT_FALSE(Conflict->MousePressed);
        // The first case leaves the unit picked; without this the next press would be a drop
        // instead of a pick.
        Conflict->MouseRightPressed();
    }
}

// A press on the unit's card is taken as a press on its actor is: the pointer carries the unit
// off to a slot, and the release far from the press drops it there.
TEST_F(FBoardDragTest, ADragBegunOnTheUnitsCardEndsWithTheReleaseOverTheSlot)
{
    // Far enough on the screen that the release is no quick click.
    SlotOf(Board, 1)->Position = FVector2D(1024.f, -512.f);
    // Slot 1 now lies 80 board units from Own instead of 40. The slot actors already stand at the
    // old positions, so the board is spawned again to move them, and Mine is fetched afterwards.
    Conflict->SpawnConflictActors();
    AConflictTestUnitActor* Mine = ActorOf(Own);
    PointAt(Mine->GetActorLocation());
    // Takes the place of the ray: the unit is picked directly, but the press is recorded as usual,
    // so the later release has a starting point to be measured from.
    Conflict->PressUnitActor(Mine);
    EXPECT_TRUE(Conflict->MousePressed);
    PointAt(SlotActorOf(1)->GetActorLocation());
    Frame();
    Frame();
    ASSERT_TRUE(Conflict->StartedDragging);
    // The pointer is now more than 80 pixels from the press, so the release ends the gesture. As a
    // drag is under way over a slot the unit may enter, it ends as a drop there.
    EXPECT_TRUE(Conflict->MouseLeftReleased(FVector(), FVector()));
    EXPECT_EQ(SlotOf(Board, 1)->Unit.Get(), Own);
    EXPECT_FALSE(Conflict->DraggedUnit.IsValid());
    EXPECT_FALSE(Mine->PlayerController.IsValid());
}

// Charge acts on enemy slots without moving anyone. While the unit is carried over slot 2 the
// widget must describe Charge, and the drop must activate it and leave the unit where it stood.
TEST_F(FBoardDragTest, AnEnemySlotWhoseDropSetsOffAnActionShowsItAndTheDropActivatesIt)
{
    auto* Charge = NewObject<UScriptedPlaygroundAction>(Conflict);
    Charge->ActionType = EPlaygroundActionType::ActiveToEnemySlot;
    Charge->ActionData = NewObject<UPlaygroundActionData>(Conflict);
    Charge->ConflictResolutionState = Conflict;
    Conflict->Actions.Add(Charge);
    // Takes the fixture's own action out of the way as a move, which leaves Charge to answer for
    // the enemy's slot.
    Move->Moves = false;
    Conflict->State = EConflictResolutionState::Conflict;
    AConflictTestUnitActor* Mine = ActorOf(Own);
    APlaygroundSlotActor* EnemySlot = SlotActorOf(2);
    ASSERT_TRUE(Mine && EnemySlot);
    // The slot is looked up from a bare location. Slot 2 is of type B and so an enemy's for Red;
    // slot 1 is of Red's type A and gives null.
    EXPECT_EQ(Mine->GetEnemySlotActorForAction(EnemySlot->GetActorLocation()), EnemySlot);
    EXPECT_FALSE(Mine->GetEnemySlotActorForAction(SlotActorOf(1)->GetActorLocation())) << "an own-type slot never";

    PointAt(Mine->GetActorLocation());
    ASSERT_TRUE(PressUnderPointer());
    PointAt(EnemySlot->GetActorLocation());
    Frame();
    FVector Target, SlotPoint;
    // Starts as false here because true is expected, so the check shows that the call has written
    // it.
    bool OnEnemy = false;
    ASSERT_TRUE(Mine->GetDragTarget(Target, OnEnemy, SlotPoint));
    EXPECT_TRUE(OnEnemy);
    EXPECT_TRUE(Target.Equals(EnemySlot->GetActorLocation(), 0.01f));
    ASSERT_TRUE(Conflict->SlotActionWidget);
    EXPECT_EQ(Conflict->SlotActionWidget->Action.Get(), Charge);
    EXPECT_EQ(Conflict->SlotActionWidget->ActionData, Charge->ActionData);
    EXPECT_EQ(Conflict->SlotActionWidget->PlaygroundSlot.Get(), SlotOf(Board, 2));
    EXPECT_EQ(Conflict->SlotActionWidget->Actor.Get(), EnemySlot);
    // The pointer to the widget is kept to compare identity: a widget built anew each frame would
    // show the same content but fail this check.
    USlotActionWidget* Shown = Conflict->SlotActionWidget;
    Frame();
    EXPECT_EQ(Conflict->SlotActionWidget, Shown) << "the same slot keeps its widget";

    EXPECT_TRUE(PressUnderPointer());
    // The acting unit is the one that was dragged, and the use is counted against it exactly once.
    EXPECT_EQ(Charge->Activated, TArray<UUnitBase*>({Own}));
    EXPECT_EQ(Charge->GetCountUsedBy(Own), 1);
    EXPECT_FALSE(Conflict->SlotActionWidget) << "the drop closes it";
    EXPECT_EQ(SlotOf(Board, 0)->Unit.Get(), Own) << "an action drop moves nobody";

    // Same slot and same unit, but with the plain Active type the action no longer applies to
    // enemy slots, so the lookup finds nothing.
    Charge->ActionType = EPlaygroundActionType::Active;
    EXPECT_FALSE(Mine->GetEnemySlotActorForAction(EnemySlot->GetActorLocation())) << "only enemy-slot actions";
}

// Carried over an enemy whose slot a drop would act on, the cursor tells whether the unit can
// attack it: the cross when their slots are linked, the crosshairs from afar with a ranged
// ability, else the closed hand.
TEST_F(FBoardDragTest, CarriedOverAnEnemyTheCursorTellsWhetherTheUnitCanAttackIt)
{
    // Without an action aimed at enemy slots the carried unit would not be over a valid enemy
    // target, so Charge is set up as in the test before and Move is again kept from moving.
    auto* Charge = NewObject<UScriptedPlaygroundAction>(Conflict);
    Charge->ActionType = EPlaygroundActionType::ActiveToEnemySlot;
    Charge->ConflictResolutionState = Conflict;
    Conflict->Actions.Add(Charge);
    Move->Moves = false;
    Conflict->State = EConflictResolutionState::Conflict;
    // A damaging ability that works from range only. It lets Own reach Foe's slot without a link,
    // which is what separates the crosshairs from the closed hand.
    auto* Volley = NewObject<USpecialAbility>(Conflict);
    Volley->Effect = EPlaygroundEffect::Damage;
    Volley->RangedAttack = EPlaygroundRanged::RangedOnly;
    Volley->TargetAll = true;
    AConflictTestUnitActor* Mine = ActorOf(Own);
    struct FCase
    {
        const char* Name;
        bool Linked;
        bool Ranged;
        EMouseCursor::Type Cursor;
    };
    for (const FCase& Case : {FCase{"linked", true, false, EMouseCursor::CardinalCross},
                              FCase{"from afar", false, true, EMouseCursor::Crosshairs},
                              FCase{"out of reach", false, false, EMouseCursor::GrabHandClosed}})
    {
        SCOPED_TRACE(Case.Name);
        // The link 0-2 is put in or taken out on both slots together, while 0-1 stays in slot 0's
        // list. Links and abilities are read afresh, so no new spawn is needed between the cases.
        SlotOf(Board, 0)->ConnectedNodes = Case.Linked ? TArray<int32>{1, 2} : TArray<int32>{1};
        SlotOf(Board, 2)->ConnectedNodes = Case.Linked ? TArray<int32>{0} : TArray<int32>{};
        Own->PlaygroundSpecialAbilities = Case.Ranged ? TArray<USpecialAbility*>{Volley} : TArray<USpecialAbility*>{};
        PointAt(Mine->GetActorLocation());
        ASSERT_TRUE(PressUnderPointer());
        PointAt(SlotActorOf(2)->GetActorLocation());
        Frame();
        EXPECT_EQ(Controller->CurrentMouseCursor, Case.Cursor);
        // Ends the drag without a drop, so the unit is back in nobody's hand for the next case.
        Conflict->MouseRightPressed();
    }
}

// While a unit is dragged its actor holds the controller. Starting to move must clear it, or the
// actor would go on following the mouse while it walks.
TEST_F(FBoardDragTest, AUnitThatStartsToMoveLetsGoOfItsDrag)
{
    AConflictTestUnitActor* Mine = ActorOf(Own);
    ASSERT_TRUE(Mine);
    Own->StartDragAndDrop();
    EXPECT_EQ(Mine->PlayerController.Get(), Controller);
    Own->SetDragAndDropPosition(FVector2D(3.f, 4.f));
    EXPECT_EQ(Mine->DragAndDropPosition, FVector2D(3.f, 4.f));
    // The arguments are the duration, the new state, and the slots it leaves and goes to.
    Own->StartUnitState(1.f, EUnitState::Moving, SlotOf(Board, 0), SlotOf(Board, 1));
    EXPECT_FALSE(Mine->PlayerController.IsValid());

    TArray<UPlaygroundSlot*> Path;
    // With no path set the call reports false. After SetPath it must give back the same slots in
    // the same order, since the order is the way to walk.
    EXPECT_FALSE(Own->GetSavedPath(Path));
    Own->SetPath({SlotOf(Board, 1), SlotOf(Board, 0)});
    ASSERT_TRUE(Own->GetSavedPath(Path));
    EXPECT_EQ(Path, TArray<UPlaygroundSlot*>({SlotOf(Board, 1), SlotOf(Board, 0)}));
}

// An action gets an arrow if this kind of conflict allows it, and the arrow is visible if a unit
// of the player's on that board could use it. Hidden arrows take no place in the fan, so the four
// usable ones start at the first angle although Move comes before them in the list.
TEST_F(FBoardDragTest, TheArrowsOfActionsTheUnitsThereCanUseFanOutBesideTheBoard)
{
    Move->CanEver = false;
    TArray<UScriptedPlaygroundAction*> Usable;
    for (int32 Index = 0; Index < 4; ++Index)
    {
        auto* Action = NewObject<UScriptedPlaygroundAction>(Conflict);
        Action->ConflictResolutionState = Conflict;
        Conflict->Actions.Add(Action);
        Usable.Add(Action);
    }
    auto* MilitaryOnly = NewObject<UScriptedPlaygroundAction>(Conflict);
    // A military action in a social conflict is not allowed, so it gets no actor at all, unlike
    // Move, which gets a hidden one. That makes five arrows from six actions.
    MilitaryOnly->AllowedConflictType = EPlaygroundActionConflict::MilitaryOnly;
    MilitaryOnly->IsSocialConflict = true;
    Conflict->Actions.Add(MilitaryOnly);
    // These values are read when the arrows are placed, so they are set before the spawn.
    Conflict->ActionStartAngle = 0.f;
    Conflict->ActionAngleOffset = 10.f;
    Conflict->ActionDistance = 40.f;
    Conflict->SpawnConflictActors();

    ASSERT_EQ(Conflict->ActionActors.Num(), 5) << "one arrow per action allowed in this conflict";
    const FVector Centre = Board->PlaygroundActor->GetActorLocation();
    EXPECT_TRUE(Conflict->ActionActors[0]->IsHidden()) << "no unit there can ever use it";
    for (int32 Index = 0; Index < 4; ++Index)
    {
        SCOPED_TRACE(Index);
        // Shifted by one because entry 0 is Move's hidden arrow.
        const APlaygroundActionActor* Arrow = Conflict->ActionActors[Index + 1].Get();
        EXPECT_EQ(Arrow->Action.Get(), Usable[Index]);
        EXPECT_FALSE(Arrow->IsHidden());
        // The angle is 10 * Index degrees of yaw at a distance of 40 from the board's centre:
        // arrow 0 stands at (40, 0) and arrow 1 at about (39.4, 6.9).
        const FVector Expected = Centre + FRotator(0.f, 10.f * Index, 0.f).Vector() * 40.f;
        EXPECT_TRUE(Arrow->SlotPosition.Equals(Expected, 0.01f));
        EXPECT_TRUE(Arrow->GetActorLocation().Equals(Expected, 0.01f));
    }

    Conflict->Type = EPlaygroundType::Military;
    Own->Health = 0.f;
    TArray<UPlaygroundBase*> Changed;
    // With Own gone the player has no unit on this board, so the arrows that were visible must
    // hide without a new spawn.
    Conflict->HandleUnitDefeated(Own, Changed);
    for (const TWeakObjectPtr<APlaygroundActionActor>& Arrow : Conflict->ActionActors)
    {
        EXPECT_TRUE(Arrow->IsHidden()) << "no unit of the player's is left there";
    }
    EXPECT_EQ(Conflict->UnitActors.Num(), 1) << "the defeated unit's actor leaves the list";
}

// SetUnit alone must bring the arrows up to date, both when the last own unit leaves the board and
// when one comes back.
TEST_F(FBoardDragTest, AMoveRefreshesTheArrowsAndInTheFightTheStateWidget)
{
    ASSERT_EQ(Conflict->ActionActors.Num(), 1);
    const APlaygroundActionActor* Arrow = Conflict->ActionActors[0].Get();
    EXPECT_FALSE(Arrow->IsHidden());
    UPlaygroundSlot* Reserve = AddReserve(E::A);
    // Cleared first, so whatever the spawn did to the flag can't be mistaken for the effect of the
    // move.
    Conflict->ShouldUpdateWidget = false;
    Reserve->SetUnit(Own, false);
    EXPECT_TRUE(Arrow->IsHidden()) << "no unit of the player's is left on the board";
    EXPECT_FALSE(Conflict->ShouldUpdateWidget) << "only a move in the fight marks the widget";

    Conflict->State = EConflictResolutionState::Conflict;
    // In the fight the unit only starts on its way, yet it already counts as present for the
    // arrow.
    SlotOf(Board, 1)->SetUnit(Own, false);
    EXPECT_EQ(Own->UnitState, EUnitState::Moving);
    EXPECT_FALSE(Arrow->IsHidden()) << "the unit coming in can use it there";
    EXPECT_TRUE(Conflict->ShouldUpdateWidget);
}

// An arrow can end its drag in three ways, and only a release over a unit that can take the action
// activates it. In each of them the arrow must return to its place and the units must hear that
// the drag is over.
TEST_F(FBoardDragTest, AnArrowDraggedOntoAUnitGivesItTheActionAndAReleaseOrRightPressEndsTheDrag)
{
    Conflict->State = EConflictResolutionState::Conflict;
    // The slots stand in a line along X; the arrow beside them.
    Conflict->ActionStartAngle = 90.f;
    // The fixture has already placed the arrow at another angle, so the board is spawned again.
    // Arrow and Mine are fetched after that, as the earlier actors are gone.
    Conflict->SpawnConflictActors();
    ASSERT_EQ(Conflict->ActionActors.Num(), 1);
    APlaygroundActionActor* Arrow = Conflict->ActionActors[0].Get();
    AConflictTestUnitActor* Mine = ActorOf(Own);
    const FVector Home = Arrow->SlotPosition;
    struct FCase
    {
        const char* Name;
        bool OverTheUnit;
        bool RightPress;
        int32 Activations;
    };
    for (const FCase& Case : {FCase{"released over the unit", true, false, 1}, FCase{"released elsewhere", false, false, 0},
                              FCase{"a right press over the unit", true, true, 0}})
    {
        SCOPED_TRACE(Case.Name);
        // Activations and events add up from case to case, so both are emptied to make the counts
        // below belong to this case alone.
        Move->Activated.Empty();
        Mine->Events.Empty();
        PointAt(Arrow->GetActorLocation());
        ASSERT_TRUE(PressUnderPointer());
        ASSERT_EQ(Conflict->DraggedAction.Get(), Arrow);
        EXPECT_FALSE(Conflict->StartedDragging) << "an arrow starts no unit drag";
        EXPECT_EQ(Mine->Events, TArray<FString>({"ActionDragStart"}));
        // The pointer is put half a unit beside the target. The snap check allows 0.01, so an
        // arrow that merely followed the pointer would fail it. The other target, 60 further out
        // along Y, lies away from the line of slots.
        PointAt(Case.OverTheUnit ? Mine->GetActorLocation() : Home + FVector(0.f, 60.f, 0.f), FVector(0.5f, 0.f, 0.f));
        Frame();
        if (Case.OverTheUnit)
        {
            EXPECT_TRUE(Arrow->GetActorLocation().Equals(Mine->GetActorLocation(), 0.01f)) << "it snaps onto a unit that can take it";
        }
        if (Case.RightPress)
        {
            // Taken away from under the arrow first: the right press ends the drag wherever it is.
            PointAt(Home + FVector(0.f, 60.f, 0.f));
            Frame();
            EXPECT_TRUE(Conflict->MouseRightPressed());
        }
        else
        {
            EXPECT_TRUE(Conflict->MouseLeftReleased(FVector(), FVector()));
        }
        // The right press cancels although the arrow had been over the unit shortly before, so
        // being there once is not enough to activate.
        EXPECT_EQ(Move->Activated.Num(), Case.Activations);
        EXPECT_FALSE(Conflict->DraggedAction.IsValid());
        EXPECT_FALSE(Arrow->PlayerController.IsValid());
        EXPECT_TRUE(Arrow->GetActorLocation().Equals(Home, 0.01f)) << "the arrow goes back to its place";
        EXPECT_TRUE(Mine->Events.Contains("ActionDragEnd"));
    }
}

// Hovering needs no press: each frame looks at what lies under the pointer and opens or closes the
// tooltip and sets the cursor to match.
TEST_F(FBoardDragTest, HoveringAnArrowShowsItsActionAndHoveringAnOwnUnitTheHand)
{
    Conflict->State = EConflictResolutionState::Conflict;
    Conflict->ActionStartAngle = 90.f;
    // Turns the arrow out of the line of slots, so the pointer over it can't also be over a slot
    // or a unit.
    Conflict->SpawnConflictActors();
    ASSERT_EQ(Conflict->ActionActors.Num(), 1);
    APlaygroundActionActor* Arrow = Conflict->ActionActors[0].Get();
    PointAt(Arrow->GetActorLocation());
    Frame();
    ASSERT_TRUE(Conflict->TooltipActionWidget);
    EXPECT_EQ(Conflict->TooltipActionWidget->Actor.Get(), Arrow);
    EXPECT_EQ(Conflict->TooltipActionWidget->Action.Get(), Move);
    // Kept to compare identity, so a tooltip that is rebuilt each frame would be noticed.
    const USlotActionWidget* Shown = Conflict->TooltipActionWidget;
    Frame();
    EXPECT_EQ(Conflict->TooltipActionWidget, Shown) << "kept while the arrow stays hovered";

    PointAt(ActorOf(Own)->GetActorLocation());
    Frame();
    EXPECT_FALSE(Conflict->TooltipActionWidget);
    EXPECT_FALSE(Conflict->TooltipUnitWidget) << "an own unit has no tooltip";
    EXPECT_EQ(Controller->CurrentMouseCursor, EMouseCursor::Hand);
    // The pointer still rests where the unit was, so the default cursor can come only from the
    // teardown.
    Conflict->DestroyConflictActors();
    EXPECT_EQ(Controller->CurrentMouseCursor, EMouseCursor::Default) << "taking the board down resets the cursor";
}

// Hover help frame by frame: an own unit lights the slots within its reach until left; a free slot
// shows its tooltip while placing but not in the fight; an enemy shows its details under its own
// name, and while that tooltip is open the board opens none of its own.
TEST_F(FBoardDragTest, HoveringShowsAnOwnUnitsReachASlotsTooltipOnlyWhilePlacingAndAnEnemysDetails)
{
    // The tooltip classes are set before anything is hovered; they are the widgets the board opens
    // for a slot and for a unit.
    Conflict->SlotTooltipWidgetClass = USlotActionWidget::StaticClass();
    Conflict->UnitTooltipClass = UConflictTestUnitTooltip::StaticClass();
    // The move's arrow stands beside the line of slots, out of the way.
    Conflict->ActionStartAngle = 90.f;
    Conflict->SpawnConflictActors();
    AConflictTestSlotActor* Free = SlotActorOf(1);
    PointAt(ActorOf(Own)->GetActorLocation());
    Frame();
    // Slot 1 is the only slot linked to Own's, so it alone is lit. Foe's slot has no link and
    // stays out of the list.
    EXPECT_EQ(Conflict->CanAttackSlots, TArray<TWeakObjectPtr<UPlaygroundSlot>>({SlotOf(Board, 1)}));
    EXPECT_EQ(Free->Events, TArray<FString>({"CanAttack"}));
    EXPECT_FALSE(Conflict->TooltipUnitWidget) << "an own unit has no tooltip";

    PointAt(Free->GetActorLocation());
    Frame();
    EXPECT_TRUE(Conflict->CanAttackSlots.IsEmpty());
    // The order matters: the reach shown for the unit is taken back before the slot's own hover
    // begins.
    EXPECT_EQ(Free->Events, TArray<FString>({"CanAttack", "CannotAttack", "HoverStart"}));
    EXPECT_EQ(Conflict->HoveredSlot.Get(), Free);
    ASSERT_TRUE(Conflict->SlotTooltipWidget) << "placing, a free slot under the pointer";
    EXPECT_EQ(Conflict->SlotTooltipWidget->Actor.Get(), Free);
    // The pointer stays where it is and only the state changes, so the tooltip has to be checked
    // again each frame and not just when the pointer moves.
    Conflict->State = EConflictResolutionState::Conflict;
    Frame();
    EXPECT_FALSE(Conflict->SlotTooltipWidget) << "none in the fight";
    Conflict->State = EConflictResolutionState::PlayerChoosePositions;

    PointAt(ActorOf(Foe)->GetActorLocation());
    Frame();
    ASSERT_TRUE(Conflict->TooltipUnitWidget);
    // The tooltip's id is built from the unit's object name, so a tooltip of one unit can be told
    // from that of another.
    const FName Details(*(Foe->GetName() + "_Details"));
    EXPECT_EQ(Conflict->TooltipUnitWidget->TooltipID, Details);
    EXPECT_TRUE(Controller->TooltipWidgets.Contains(Details));
    PointAt(Free->GetActorLocation());
    Frame();
    EXPECT_FALSE(Conflict->TooltipUnitWidget) << "left to close by its own timers";
    // The board has let go of the unit's tooltip, but the controller still has it open. As long as
    // that lasts the slot under the pointer is neither marked as hovered nor given a tooltip.
    EXPECT_FALSE(Conflict->SlotTooltipWidget) << "another tooltip is still open";
    EXPECT_FALSE(Conflict->HoveredSlot.IsValid());
}

// The card writes its action into the actors of the units it would affect, and each actor raises
// the change on its next tick. Hover on, an unchanged refresh, hover off and a card without an
// action are gone through in turn.
TEST_F(FBoardDragTest, ACardActionPreviewsOnTheUnitsItWouldAffectWhileHovered)
{
    AConflictTestUnitActor* Mine = ActorOf(Own);
    auto* Card = CreateWidget<UUnitCardActionWidget>(Controller, UUnitCardActionWidget::StaticClass());
    ASSERT_TRUE(Card && Mine);
    Card->Setup(Own, Move);
    EXPECT_EQ(Card->Action.Get(), Move);
    EXPECT_FALSE(Card->Trait.IsValid());

    Card->EnableHover(true);
    EXPECT_EQ(Card->AffectedUnits, TArray<TWeakObjectPtr<UUnitBase>>({Own})) << "by default the acting unit alone";
    EXPECT_EQ(Mine->HoveredAction.Get(), Move);
    EXPECT_TRUE(Mine->bTriggerOnActionChanged);
    // A tick of no length is enough to raise the pending change and clear the flag, so a second
    // raise would need a new change.
    Mine->Tick(0.f);
    EXPECT_FALSE(Mine->bTriggerOnActionChanged) << "raised once on the next tick";
    // The affected units are the same as before, so the flag must stay clear; otherwise the
    // preview would restart with each refresh.
    Card->UpdateHoverEffects();
    EXPECT_EQ(Card->AffectedUnits.Num(), 1) << "unchanged targets change nothing";
    EXPECT_FALSE(Mine->bTriggerOnActionChanged);

    Card->EnableHover(false);
    EXPECT_TRUE(Card->AffectedUnits.IsEmpty()) << "turning hover off removes the preview at once";
    EXPECT_FALSE(Mine->HoveredAction.IsValid());

    // The card is used again without an action, which must also drop the one it held before.
    Card->Setup(Own, nullptr);
    EXPECT_FALSE(Card->Action.IsValid());
    Card->EnableHover(true);
    EXPECT_TRUE(Card->AffectedUnits.IsEmpty()) << "no action, no preview";
}

// The player's script as a player plays it, frame by frame: the buttons go through the
// interface to the controller's key input, its bound mouse actions hand them to the battle. A
// quick click picks the unit, the pointer carries it over the free slot, a second click drops
// it there; a right press lets go of a unit that is only picked.
TEST_F(FBoardDragTest, ThePlayersClicksReachTheBoardThroughTheControllersBoundMouseActions)
{
    // Connects the mouse through the controller, so from here on Click and PlayerFrame do the work
    // that the other tests do by calling the conflict directly.
    UseBoundMouse();
    AConflictTestUnitActor* Mine = ActorOf(Own);
    const FVector From = Mine->GetActorLocation();
    const FVector To = SlotActorOf(1)->GetActorLocation();

    PointAt(From);
    Click();
    ASSERT_EQ(Conflict->DraggedUnit.Get(), Mine) << "picked by a quick click";
    // The pointer goes over in quarters of the way with a frame at each, ending exactly on the
    // free slot.
    for (int32 Step = 1; Step <= 4; ++Step)
    {
        PointAt(From + (To - From) * (Step / 4.f));
        PlayerFrame();
    }
    EXPECT_TRUE(Conflict->StartedDragging);
    EXPECT_TRUE(Mine->GetActorLocation().Equals(SlotActorOf(0)->GetActorLocation(), 0.01f)) << "the actor waits on its slot while dragged";
    // The press of this click makes the drop; its release then finds nothing in hand and must not
    // pick the unit up again.
    Click();
    EXPECT_EQ(SlotOf(Board, 1)->Unit.Get(), Own);
    EXPECT_FALSE(Conflict->DraggedUnit.IsValid());
    EXPECT_EQ(Controller->CurrentMouseCursor, EMouseCursor::Hand) << "the pointer now rests on the unit's new slot";

    // Picks the unit on its new slot, without a drag, to show that the right button also ends a
    // mere pick.
    PointAt(To);
    Click();
    ASSERT_EQ(Conflict->DraggedUnit.Get(), Mine);
    Click(EKeys::RightMouseButton);
    EXPECT_FALSE(Conflict->DraggedUnit.IsValid()) << "the right button lets go";
    EXPECT_EQ(SlotOf(Board, 1)->Unit.Get(), Own) << "and moves nobody";
}

// In the fight the player's clicks give orders: a unit dropped on a slot beyond its neighbours
// steps toward it and keeps the rest of the way as its path, and a unit that stands by an enemy
// is set on it by a click on that enemy.
TEST_F(FBoardDragTest, InTheFightTheBoundMouseSendsAUnitAlongAPathAndSetsItOnAnEnemy)
{
    // Orders in the fight depend on links and on the unit's state, so the board is extended and
    // Own put straight into a standing fight before the actors are spawned again.
    UseBoundMouse();
    // Two neutral slots lead from 1 round to the enemy's 2: 1 - 3 - 4 - 2.
    UPlaygroundTemplate* Template = Board->Playground;
    // The new slots are appended after the three of the fixture and so become 3 and 4. On the
    // board they stand 40 to the side of slots 1 and 2, which makes the way a detour round the
    // direct line.
    for (const FVector2D& Position : {FVector2D(512.f, 0.f), FVector2D(512.f, 512.f)})
    {
        auto* Slot = NewObject<UPlaygroundSlot>(Template);
        Slot->Type = E::N;
        Slot->CurrentChangeType = E::N;
        Slot->StartSlotType = E::N;
        Slot->Position = Position;
        Template->Slots.Add(Slot);
    }
    // A link counts from the slot that lists it, so each pair is entered on both ends to be
    // walkable in either direction.
    for (const auto& [From, To] : {std::pair<int32, int32>{1, 3}, {3, 4}, {4, 2}})
    {
        Template->Slots[From]->ConnectedNodes.Add(To);
        Template->Slots[To]->ConnectedNodes.Add(From);
    }
    // The unit is moved by writing the slots directly. SetUnit would start a walk, and here Own
    // should already be standing on slot 1.
    SlotOf(Board, 0)->Unit = nullptr;
    SlotOf(Board, 1)->Unit = Own;
    // A duration of 0 and no slot to come from: the unit is in place and fighting at once.
    Own->StartUnitState(0.f, EUnitState::Attacking, nullptr, SlotOf(Board, 1));
    Conflict->SpawnConflictActors();
    Conflict->State = EConflictResolutionState::Conflict;
    Conflict->IsCurrent = true;
    AConflictTestUnitActor* Mine = ActorOf(Own);
    ASSERT_TRUE(Mine && SlotActorOf(4));

    const FVector From = Mine->GetActorLocation();
    // Slot 4 is two links away from slot 1, so a drop there can't be done in a single step.
    const FVector Far = SlotActorOf(4)->GetActorLocation();
    PointAt(From);
    Click();
    ASSERT_EQ(Conflict->DraggedUnit.Get(), Mine);
    for (int32 Step = 1; Step <= 4; ++Step)
    {
        PointAt(From + (Far - From) * (Step / 4.f));
        PlayerFrame();
    }
    ASSERT_TRUE(Conflict->StartedDragging);
    Click();
    // The unit takes slot 3 as soon as the order is given, so the saved path holds just what is
    // left after that step.
    EXPECT_EQ(SlotOf(Board, 3)->Unit.Get(), Own) << "the first step of the way";
    EXPECT_EQ(Own->SavedPath, TArray<TWeakObjectPtr<UPlaygroundSlot>>({SlotOf(Board, 4)})) << "the rest kept as its path";

    // Runs the battle until the unit stands on slot 4. The limit of 400 frames, 20 seconds of
    // battle, turns a unit that never arrives into a failed assert below instead of an endless
    // loop.
    for (int32 Step = 0; Step < 400 && AConflictResolutionState::GetStandingSlot(Own) != SlotOf(Board, 4); ++Step)
    {
        PlayerFrame();
    }
    ASSERT_EQ(AConflictResolutionState::GetStandingSlot(Own), SlotOf(Board, 4)) << "it walked its path";
    // Arriving and being ready to fight are separate moments, so the test waits for the second
    // before it gives the next order.
    for (int32 Step = 0; Step < 400 && Own->UnitState != EUnitState::Attacking; ++Step)
    {
        PlayerFrame();
    }
    // The unit has walked, so its location is read again. From slot 4 it is linked to the enemy's
    // slot 2, which makes Foe a target within reach.
    PointAt(Mine->GetActorLocation());
    Click();
    ASSERT_EQ(Conflict->DraggedUnit.Get(), Mine);
    PointAt(ActorOf(Foe)->GetActorLocation());
    Driver.PressButton();
    PlayerFrame();
    Driver.ReleaseButton();
    PlayerFrame();
    EXPECT_EQ(Own->ForcedEnemy.Get(), Foe) << "the click on the enemy beside it orders the attack";
}

// The cursor foretells the result of a drop and has to follow changes on the board even while the
// pointer rests.
TEST_F(FBoardDragTest, TheCursorTellsWhatADropOnTheSlotUnderTheDraggedUnitWouldDo)
{
    AConflictTestUnitActor* Mine = ActorOf(Own);
    PointAt(Mine->GetActorLocation());
    ASSERT_TRUE(PressUnderPointer());
    PointAt(SlotActorOf(1)->GetActorLocation());
    Frame();
    ASSERT_TRUE(Conflict->StartedDragging);
    EXPECT_EQ(Controller->CurrentMouseCursor, EMouseCursor::EyeDropper) << "a free slot it may enter";

    // The ally is put on the slot while Own is already carried over it. The pointer doesn't move,
    // so the next frame must notice the change by itself.
    UMilitaryUnitBase* Ally = Place(Red, SlotOf(Board, 1));
    Ally->NewSlot = SlotOf(Board, 1);
    Frame();
    EXPECT_EQ(Controller->CurrentMouseCursor, EMouseCursor::SlashedCircle) << "held by an ally: no free first step";
}

// A team's reserve slots stand in a line from its anchor toward the screen's centre line: the
// step is (distance - spacing) / count, never below the spacing. Anchored 100 units from the
// centre line with spacing 10, five slots stand 18 apart and twenty stand 10 apart.
TEST_F(FBoardDragTest, AReserveLineSpreadsFromItsAnchorTowardTheCentreLineButNoCloserThanItsSpacing)
{
    // A reserve can be laid out only with a host widget on the screen, so one is given to the
    // controller here.
    Controller->HostWidgetClass = UConflictTestHostWidget::StaticClass();
    // No widget needs to be added for that: the host's AddWidget skips a null one. The frame after
    // it lets the host take its place before positions are read from it.
    Controller->AddToHostWidget(nullptr, 0);
    Driver.AdvanceFrames(1);
    const float Height = Conflict->Background->GetActorLocation().Z;
    // Where a point of the host widget meets the board's plane.
    auto Ground = [this, Height](const FVector2D& Offset)
    {
        FVector Origin, Direction, Point;
        EXPECT_TRUE(Controller->GetPositionFromHostWidget(FVector2D(0.5f, 0.5f), Offset, Origin, Direction));
        EXPECT_TRUE(Controller->CalculateCameraEndPosition(Origin, Direction, Height, Point));
        return Point;
    };
    const FVector Centre = Ground(FVector2D(0.f, 0.f));
    // Measured over 100 pixels rather than assumed, and it keeps its sign, which tells in which
    // direction the board's Y runs on the screen.
    const float UnitsPerPixel = (Ground(FVector2D(100.f, 0.f)).Y - Centre.Y) / 100.f;
    // Asserted because the offset below divides by this value.
    ASSERT_GT(FMath::Abs(UnitsPerPixel), 1e-3f) << "the screen's X runs along the board's Y";
    Conflict->PlayerReserves.Alignment = FVector2D(0.5f, 0.5f);
    // Converts 100 board units into pixels, so the anchor lands 100 to the negative side of the
    // centre in Y whatever the camera's height or the sign of the scale.
    Conflict->PlayerReserves.Offset = FVector2D(-100.f / UnitsPerPixel, 0.f);
    Conflict->PlayerReserves.Spacing = 10.f;

    struct FCase
    {
        int32 Slots;
        float Step;
    };
    // Five slots: (100 - 10) / 5 = 18. Twenty slots: 90 / 20 = 4.5, which is below the spacing and
    // is raised to 10.
    for (const FCase& Case : {FCase{5, 18.f}, FCase{20, 10.f}})
    {
        SCOPED_TRACE(Case.Slots);
        // The slots of the case before are dropped, as their number decides the step. The spawn
        // that follows replaces their actors.
        Conflict->ReserveSlots.Empty();
        for (int32 Index = 0; Index < Case.Slots; ++Index)
        {
            AddReserve(E::A);
        }
        Conflict->SpawnConflictActors();
        for (int32 Index = 0; Index < Case.Slots; ++Index)
        {
            const APlaygroundSlotActor* Actor = Conflict->ReserveSlots[Index]->SlotActor.Get();
            ASSERT_TRUE(Actor);
            // Five slots run from -100 to -28 and stop short of the centre. Twenty run from -100
            // to +90, so when the minimum spacing applies the line goes on past the centre.
            EXPECT_NEAR(Actor->GetActorLocation().Y, Centre.Y - 100.f + Index * Case.Step, 0.05f) << Index;
            EXPECT_NEAR(Actor->GetActorLocation().Z, Height, 1e-3f);
        }
    }
}
