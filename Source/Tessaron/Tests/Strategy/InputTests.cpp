/*
 * Drives the player controller's mouse and key handlers in a live campaign world and checks what
 * arrives at the screen, map mode, caravan, map and camera pawn. A typical test pushes a screen,
 * aims the mouse ray, runs a frame so that hover, markers and previews update, and then calls a
 * press handler directly. Results are read from controller fields, from material parameters and
 * from two separate logs: TakeInputLog for the recording classes and TakeLog for the controller's
 * own actions. Pushing a screen and running a frame both write lines, so tests empty the log right
 * before the step they judge.
 */
#include "CameraWorldFixture.h"
#include "Blueprint/DragDropOperation.h"
#include "Blueprint/UserWidget.h"
#include "InputTestTypes.h"
#include "InputComponent.h"
#include "Locations/LocationBase.h"
#include "MainMenuWidget.h"
#include "MaterialParameterCollection.h"
#include "SplineComponent.h"

#include <cmath>

// The campaign world with a map manager whose one road runs along X from fiefdom A at the
// origin to fiefdom B at 10000, and a screen of the test's choice on top of the default state.
class FInputWorldTest : public FCameraWorldTest
{
protected:
    AInputTestMapManager* Map = nullptr;
    AInputTestFiefdom* A = nullptr;
    AInputTestFiefdom* B = nullptr;
    UMaterialParameterCollection* Parameters = nullptr;

    void SetUp() override
    {
        FCameraWorldTest::SetUp();
        // A fatal failure in the base setup returns only from that function. Without this check
        // the code below would go on with a world that may not exist.
        if (HasFatalFailure())
        {
            return;
        }
        InputTestLog().Empty();
        Map = World->SpawnActor<AInputTestMapManager>(FVector::ZeroVector, FRotator::ZeroRotator);
        A = World->SpawnActor<AInputTestFiefdom>(FVector(0.f, 0.f, 0.f), FRotator::ZeroRotator);
        B = World->SpawnActor<AInputTestFiefdom>(FVector(10000.f, 0.f, 0.f), FRotator::ZeroRotator);
        ASSERT_TRUE(Map && A && B);
        A->Label = "A";
        B->Label = "B";
        // The spline's points match the positions of A and B, so distance along the road equals
        // world X throughout these tests.
        Map->Road->SetSplinePoints({FVector(0.f, 0.f, 0.f), FVector(10000.f, 0.f, 0.f)}, ESplineCoordinateSpace::World);
        Map->RoadStart = A;
        Map->RoadEnd = B;
        Map->Nodes = {A, B};
        Controller->MapManager = Map;

        Parameters = NewObject<UMaterialParameterCollection>();
        // A parameter collection knows only the names it declares, so the parameters the tests
        // read are added here, starting at zero.
        for (const char* Name : {"RoadAlpha", "RoadSelect"})
        {
            Parameters->ScalarParameters.Add(FCollectionScalarParameter{FName(Name), 0.f});
        }
        Parameters->VectorParameters.Add(FCollectionVectorParameter{FName("SelectedPosition"), FLinearColor(0.f, 0.f, 0.f, 0.f)});
        Controller->MapParameterCollection = Parameters;
    }

    // Returns whatever is on top after the push, so a test can script the screen that will receive
    // the input.
    AInputTestScreen* PushInputScreen()
    {
        States->SetCurrentState(AInputTestScreen::StaticClass(), false);
        return Cast<AInputTestScreen>(States->GetCurrentState());
    }
    AInputTestScreen* PushRoadScreen()
    {
        AInputTestScreen* Screen = PushInputScreen();
        // This flag makes the controller look for roads under the mouse; with it off a click
        // arrives as a plain MouseLeftPressed.
        Screen->CanSelectRoadPosition = true;
        return Screen;
    }
    float Scalar(const char* Name) const
    {
        return UKismetMaterialLibrary::GetScalarParameterValue(World, Parameters, FName(Name));
    }
    FLinearColor SelectedPosition() const
    {
        return UKismetMaterialLibrary::GetVectorParameterValue(World, Parameters, FName("SelectedPosition"));
    }
    // The lines that start with one of the prefixes (all without any), emptied.
    std::vector<std::string> TakeInputLog(std::initializer_list<std::string> Prefixes = {})
    {
        std::vector<std::string> Lines;
        for (const FString& Line : InputTestLog())
        {
            const std::string Text(*Line);
            // Without prefixes every line is wanted from the start.
            bool Wanted = Prefixes.size() == 0;
            for (const std::string& Prefix : Prefixes)
            {
                Wanted = Wanted || Text.starts_with(Prefix);
            }
            if (Wanted)
            {
                Lines.push_back(Text);
            }
        }
        // Lines that matched no prefix are dropped too, so a second call for another prefix would
        // find nothing. Ask for all the prefixes of a step in one call.
        InputTestLog().Empty();
        return Lines;
    }
    // The added dot makes "Screen" match the whole name of the recorder and not just the beginning
    // of a longer one.
    std::vector<std::string> TakeInputLog(const std::string& Prefix) { return TakeInputLog({Prefix + "."}); }
    using FLines = std::vector<std::string>;
};

using PlayerInput = FInputWorldTest;

TEST_F(PlayerInput, RoadEndsSnapToTheirFiefdomWithin400Units)
{
    PushRoadScreen();
    struct FCase
    {
        float X, Y;
        ANodeBase* Hovered;
        const char* Click;
    };
    // The snap is a straight-line distance over both axes. (282, 282) is 398.8 from A and snaps,
    // (283, 283) is 400.2 and does not, although both offsets are far below 400. (9700, 100) lies
    // 316 from B. A snapped click goes to the fiefdom; any other reports the road with distance
    // and position.
    const FCase Cases[] = {
        {0.f, 0.f, A, "Screen.OnClickedOnLocation A"},
        {399.f, 0.f, A, "Screen.OnClickedOnLocation A"},
        {0.f, 399.f, A, "Screen.OnClickedOnLocation A"},
        {282.f, 282.f, A, "Screen.OnClickedOnLocation A"},
        {283.f, 283.f, nullptr, "Screen.OnRoadClicked A B 283 at 283"},
        {401.f, 0.f, nullptr, "Screen.OnRoadClicked A B 401 at 401"},
        {300.f, 300.f, nullptr, "Screen.OnRoadClicked A B 300 at 300"},
        {5000.f, 0.f, nullptr, "Screen.OnRoadClicked A B 5000 at 5000"},
        {9700.f, 100.f, B, "Screen.OnClickedOnLocation B"},
    };
    for (const FCase& Case : Cases)
    {
        Controller->AimAt(Case.X, Case.Y);
        Frame();
        EXPECT_EQ(Controller->CurrentHoveredNode.Get(), Case.Hovered) << Case.X << "," << Case.Y;
        // The frame logs lines of its own, so they are removed before the click is judged.
        TakeInputLog();
        Controller->OnMouseLeftPressed();
        EXPECT_EQ(TakeInputLog("Screen"), FLines{Case.Click}) << Case.X << "," << Case.Y;
    }
    // The snap is measured where the ray crosses the road end's height, not under the camera.
    Controller->MouseOrigin = FVector(0.f, 0.f, 1000.f);
    // From 1000 up, this ray lands at (350, 200), 403 from A, and the next one at (300, 200), 361
    // from A. The origin stays right above A in both cases, so measuring from the camera would
    // snap both times. Normalizing the direction does not move the landing point.
    Controller->MouseDirection = FVector(350.f, 200.f, -1000.f).GetSafeNormal();
    Frame();
    EXPECT_EQ(Controller->CurrentHoveredNode.Get(), nullptr) << "403 units away";
    Controller->MouseDirection = FVector(300.f, 200.f, -1000.f).GetSafeNormal();
    Frame();
    EXPECT_EQ(Controller->CurrentHoveredNode.Get(), A) << "361 units away";
}

TEST_F(PlayerInput, OnlyFiefdomsAtRoadEndsSnap)
{
    PushRoadScreen();
    // The crossing takes B's place as the end of the road. B still stands on the same spot, and
    // the aim is only 100 units away, so neither distance nor a nearby fiefdom may cause the snap.
    ANodeBase* Crossing = World->SpawnActor<AInputTestNode>(FVector(10000.f, 0.f, 0.f), FRotator::ZeroRotator);
    Map->RoadEnd = Crossing;
    Controller->AimAt(9900.f, 0.f);
    Frame();
    EXPECT_EQ(Controller->CurrentHoveredNode.Get(), nullptr);
    TakeInputLog();
    Controller->OnMouseLeftPressed();
    EXPECT_EQ(TakeInputLog("Screen"), FLines{"Screen.OnRoadClicked A None 9900 at 9900"}) << "the crossing is no location";
}

TEST_F(PlayerInput, AClickOnAWaterRoadCountsAThirdOfTheDistance)
{
    PushRoadScreen();
    Map->RoadIsWater = true;
    Controller->AimAt(5000.f, 0.f);
    // No frame has run since aiming, so the click has to look up the road itself. The distance it
    // reports is 5000 × 0.35 = 1750, while the position stays the unscaled 5000.
    Controller->OnMouseLeftPressed();
    EXPECT_EQ(TakeInputLog("Screen"), FLines{"Screen.OnRoadClicked A B 1750 at 5000"});
}

TEST_F(PlayerInput, AWaterRoadTheCaravanCannotUseShowsNoMarkerButStillSnaps)
{
    AInputTestScreen* Screen = PushRoadScreen();
    UInputTestCaravan* Caravan = NewObject<UInputTestCaravan>();
    Screen->CaravanBase = Caravan;
    Map->RoadIsWater = true;
    Controller->AimAt(5000.f, 0.f);
    // A marker gains a third in one such frame, as the last check of this test shows, so three
    // frames would bring it to full if it were shown at all.
    for (int32 Step = 0; Step < 3; ++Step)
    {
        Frame();
    }
    EXPECT_FLOAT_EQ(Scalar("RoadSelect"), 0.f);
    // A road the caravan may not use must not lead to a path calculation either.
    EXPECT_EQ(TakeInputLog("Caravan"), FLines{});
    // Snapping to a fiefdom does not depend on whether the caravan can travel on water.
    Controller->AimAt(100.f, 0.f);
    Frame();
    EXPECT_EQ(Controller->CurrentHoveredNode.Get(), A);
    Caravan->AllowInWater = true;
    Controller->AimAt(5000.f, 0.f);
    Frame();
    EXPECT_NEAR(Scalar("RoadSelect"), 1.f / 3.f, 1e-4f);
}

TEST_F(PlayerInput, RoadsFadeInWithHeightOverTheDefaultStateOnly)
{
    struct FCase
    {
        float Height, Alpha;
        std::vector<std::string> Roads;
    };
    // The fade runs from 4000 to 10000: 7000 gives 3000 / 6000 = 0.5 and 9000 gives 5000 / 6000.
    // The fiefdoms are told only when the roads appear or vanish, not at each change of alpha, so
    // 9000 and 50000 expect no lines. The cases build on one another and cannot be reordered.
    const FCase Cases[] = {
        {1000.f, 0.f, {}},
        {4000.f, 0.f, {}},
        {7000.f, 0.5f, {"A.ShowRoads 1", "B.ShowRoads 1"}},
        {9000.f, 5.f / 6.f, {}},
        {50000.f, 1.f, {}},
        {3999.f, 0.f, {"A.ShowRoads 0", "B.ShowRoads 0"}},
    };
    for (const FCase& Case : Cases)
    {
        Pawn->TargetHeight = Case.Height;
        Frame();
        EXPECT_NEAR(Scalar("RoadAlpha"), Case.Alpha, 1e-5f) << Case.Height;
        std::vector<std::string> Roads;
        for (const std::string& Line : TakeInputLog())
        {
            // Searches inside the line because these lines start with the fiefdom's label, not
            // with a common prefix.
            if (Line.find(".ShowRoads") != std::string::npos)
            {
                Roads.push_back(Line);
            }
        }
        EXPECT_EQ(Roads, Case.Roads) << Case.Height;
    }
    // Another screen hides the roads whatever the height; road selection shows them fully.
    Pawn->TargetHeight = 50000.f;
    Frame();
    AInputTestScreen* Screen = PushInputScreen();
    Frame();
    EXPECT_FLOAT_EQ(Scalar("RoadAlpha"), 0.f);
    Screen->CanSelectRoadPosition = true;
    // At this height the fade alone would give 0, so the 1 expected below can come only from road
    // selection.
    Pawn->TargetHeight = 1000.f;
    Frame();
    EXPECT_FLOAT_EQ(Scalar("RoadAlpha"), 1.f);
}

TEST_F(PlayerInput, EqualFadeHeightsSwitchTheRoadsAtOnce)
{
    // With equal limits the fade range is zero and the usual division would be 0 / 0 at exactly
    // 6000. The expected result is a hard switch that already counts 6000 as visible.
    Controller->RoadSplineMinHeight = Controller->RoadSplineMaxHeight = 6000.f;
    Pawn->TargetHeight = 5999.f;
    Frame();
    EXPECT_FLOAT_EQ(Scalar("RoadAlpha"), 0.f);
    Pawn->TargetHeight = 6000.f;
    Frame();
    EXPECT_FLOAT_EQ(Scalar("RoadAlpha"), 1.f);
}

TEST_F(PlayerInput, TheRoadMarkerFadesOnUndilatedTime)
{
    PushRoadScreen();
    // The clock, running since the state change, would ramp the dilation away.
    States->SetActorTickEnabled(false);
    // On dilated time a frame of 0.05 seconds would count as 0.0125 and move the marker by 0.125
    // instead of the 0.5 expected, which is a full fade in 0.1 seconds.
    World->SetTimeDilation(0.25f);
    // The aim lies 250 units beside the road, and far enough from both ends not to snap.
    Controller->AimAt(5000.f, 250.f);
    Frame(0.05f);
    EXPECT_NEAR(Scalar("RoadSelect"), 0.5f, 1e-4f);
    const FLinearColor Position = SelectedPosition();
    EXPECT_FLOAT_EQ(Position.R, 5000.f);
    EXPECT_FLOAT_EQ(Position.A, 1.f);
    // Two more halves would add up to 1.5, so this also checks the upper limit.
    Frame(0.05f);
    Frame(0.05f);
    EXPECT_FLOAT_EQ(Scalar("RoadSelect"), 1.f);
    // Losing the ray fades the marker out at the same rate instead of switching it off.
    Controller->HasMouseRay = false;
    Frame(0.05f);
    EXPECT_NEAR(Scalar("RoadSelect"), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(SelectedPosition().R, 5000.f) << "the position stays where it was last found";
}

TEST_F(PlayerInput, AZeroLengthRoadPlacesTheMarkerAtItsStart)
{
    PushRoadScreen();
    // Both points coincide, so finding the nearest position along the road must not divide by its
    // length.
    Map->Road->SetSplinePoints({FVector(2000.f, 0.f, 0.f), FVector(2000.f, 0.f, 0.f)}, ESplineCoordinateSpace::World);
    // The ends are plain nodes, which never snap, and they are no locations, so the click below
    // names both as None.
    Map->RoadStart = Map->RoadEnd = World->SpawnActor<AInputTestNode>(FVector(2000.f, 0.f, 0.f), FRotator::ZeroRotator);
    Controller->AimAt(2600.f, 0.f);
    Frame();
    const FLinearColor Position = SelectedPosition();
    EXPECT_FALSE(std::isnan(Position.R) || std::isnan(Position.G) || std::isnan(Position.B));
    EXPECT_FLOAT_EQ(Position.R, 2000.f);
    Controller->OnMouseLeftPressed();
    // The distance is the ground's X as the map reports it, 2600, while the position comes from
    // the spline and is its single point at 2000.
    EXPECT_EQ(TakeInputLog("Screen"), FLines{"Screen.OnRoadClicked None None 2600 at 2000"});
}

TEST_F(PlayerInput, TheCaravanPreviewsItsWayToTheHoveredRoadPosition)
{
    AInputTestScreen* Screen = PushRoadScreen();
    UInputTestCaravan* Caravan = NewObject<UInputTestCaravan>();
    Caravan->CurrentNode = A;
    // 25 and 75 are chosen to be recognizable in the log: the travelled distance becomes the start
    // offset of both paths, the target length the end offset of the caravan's own route.
    Caravan->DistanceTravelled = 25.f;
    Caravan->TargetLength = 75.f;
    Screen->CaravanBase = Caravan;
    Controller->AimAt(5000.f, 0.f);
    TakeInputLog();
    Frame();
    // Index 0 is the preview to the mouse, with the two nodes calculated for it. Index 1 is the
    // route already under way, which shows 0 nodes because the test caravan returns an empty path.
    EXPECT_EQ(TakeInputLog({"Caravan.", "Map.ShowPath", "Map.ClearPath"}), (FLines{"Caravan.CalculatePathHalfway A B 5000",
                                      "Map.ShowPath A 25 2 5000 preview 0",
                                      "Map.ShowPath A 25 0 75 home 1"}));
    // Away from the road only the caravan's route is shown; the preview is cleared.
    Controller->HasMouseRay = false;
    Frame();
    // "first" means the call did not ask for all indices, so the route drawn at index 1 is not
    // meant to go with the preview.
    EXPECT_EQ(TakeInputLog({"Caravan.", "Map.ShowPath", "Map.ClearPath"}), (FLines{"Map.ShowPath A 25 0 75 home 1", "Map.ClearPathFor first"}));
}

TEST_F(PlayerInput, ASelectedNodeStandsInForTheMouse)
{
    AInputTestScreen* Screen = PushRoadScreen();
    UInputTestCaravan* Caravan = NewObject<UInputTestCaravan>();
    Screen->CaravanBase = Caravan;
    Controller->SetSelectedNode(B);
    // Without a mouse ray, a hovered node can come only from the selection.
    Controller->HasMouseRay = false;
    Frame();
    EXPECT_EQ(Controller->CurrentHoveredNode.Get(), B);
    TakeInputLog();
    Controller->OnMouseLeftPressed();
    EXPECT_EQ(TakeInputLog("Screen"), FLines{"Screen.OnClickedOnLocation B"});
    // A caravan held by a siege goes back to the mouse.
    Caravan->BlockedBySiege = true;
    Frame();
    // The selection is still set but is ignored during the siege, and as there is no ray either,
    // nothing is hovered.
    EXPECT_EQ(Controller->CurrentHoveredNode.Get(), nullptr);
}

TEST_F(PlayerInput, SelectionOperations)
{
    Controller->SetSelectedNode(A);
    Controller->ClearSelectedNode(B);
    EXPECT_EQ(Controller->SelectedNode.Get(), A) << "another node does not clear it";
    Controller->ClearSelectedNode(A);
    EXPECT_EQ(Controller->SelectedNode.Get(), nullptr);
    Controller->SetSelectedNode(A);
    // The selected node is gone before another one is cleared. The reference must turn invalid by
    // itself, and the call must cope with that.
    A->Destroy();
    Controller->ClearSelectedNode(B);
    EXPECT_FALSE(Controller->SelectedNode.IsValid());

    UInputTestCaravan* First = NewObject<UInputTestCaravan>();
    UInputTestCaravan* Second = NewObject<UInputTestCaravan>();
    Controller->SetHoveredCaravan(First, false);
    // True means the caravan is no longer hovered. It takes effect only for the one currently
    // hovered, so a late leave event from Second cannot wipe out First.
    Controller->SetHoveredCaravan(Second, true);
    EXPECT_EQ(Controller->CurrentHoveredCaravan.Get(), First);
    Controller->SetHoveredCaravan(First, true);
    EXPECT_EQ(Controller->CurrentHoveredCaravan.Get(), nullptr);
}

TEST_F(PlayerInput, ClicksGoToTheScreenBelowATutorialAndKeysToTheTop)
{
    PushInputScreen();
    States->SetCurrentState(AInputTestTutorial::StaticClass(), false);
    ASSERT_TRUE(Cast<AInputTestTutorial>(States->GetCurrentState()));
    Controller->AimAt(5000.f, 0.f);
    TakeInputLog();
    Controller->OnMouseLeftPressed();
    Controller->OnMouseLeftReleased();
    Controller->OnMouseRightPressed();
    Controller->OnMouseRightReleased();
    Controller->OnSpace();
    Controller->OnConfirm();
    Controller->OnTimeKey(ECastrelTimeMode::TwoTimes);
    // Left clicks skip the tutorial, while the right press, space, confirm and time keys reach it.
    // The right release leaves no line because the test tutorial does not record releases.
    EXPECT_EQ(TakeInputLog(), (FLines{"Screen.MouseLeftPressed", "Screen.MouseLeftReleased", "Tutorial.MouseRightPressed",
                                      "Tutorial.SpacePressed", "Tutorial.ConfirmPressed", "Tutorial.OnTimeControls 2"}));
    // The tutorial declined the right press, so the controller carries out its own action for
    // press and release.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Controller.OnMouseRight pressed", "Controller.OnMouseRight released"}));
}

TEST_F(PlayerInput, AScreenThatConsumesAPressKeepsItFromTheController)
{
    AInputTestScreen* Screen = PushInputScreen();
    Screen->Consume = true;
    Controller->AimAt(5000.f, 0.f);
    Controller->OnMouseRightPressed();
    Controller->OnMouseRightReleased();
    // With both halves of the right click consumed, neither may reach the controller's own
    // handling.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
    Controller->OnMouseLeftPressed();
    EXPECT_FALSE(Pawn->IsPanning);

    // A free click the screen leaves alone drags the map.
    Screen->Consume = false;
    Controller->OnMouseLeftPressed();
    EXPECT_TRUE(Pawn->IsPanning);
    // The release must end the drag even though the press started it only because the screen
    // declined.
    Controller->OnMouseLeftReleased();
    EXPECT_FALSE(Pawn->IsPanning);
}

TEST_F(PlayerInput, ARightPressDuringAFakeDragOnlyEndsTheDrag)
{
    PushInputScreen();
    Controller->AddFakeDragDrop(NewObject<UDragDropOperation>());
    ASSERT_TRUE(Controller->HasFakeDragDrop());
    TakeInputLog();
    Controller->OnMouseRightPressed();
    // The press is used up by ending the drag: neither the screen nor the controller's own
    // right-click action may hear of it, so both logs stay empty.
    EXPECT_FALSE(Controller->HasFakeDragDrop());
    EXPECT_EQ(TakeInputLog(), FLines{});
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
}

TEST_F(PlayerInput, TheKeyOfTheRunningSpeedPauses)
{
    AInputTestScreen* Screen = PushInputScreen();
    struct FCase
    {
        ECastrelTimeMode Running, Key, Result;
    };
    // Pressing the key of the speed already running pauses, and a different key switches to its
    // speed. Pause pressed while paused stays paused; it does not bring an earlier speed back.
    const FCase Cases[] = {
        {ECastrelTimeMode::TwoTimes, ECastrelTimeMode::TwoTimes, ECastrelTimeMode::Paused},
        {ECastrelTimeMode::Normal, ECastrelTimeMode::Normal, ECastrelTimeMode::Paused},
        {ECastrelTimeMode::Normal, ECastrelTimeMode::FourTimes, ECastrelTimeMode::FourTimes},
        {ECastrelTimeMode::Paused, ECastrelTimeMode::TwoTimes, ECastrelTimeMode::TwoTimes},
        {ECastrelTimeMode::Paused, ECastrelTimeMode::Paused, ECastrelTimeMode::Paused},
    };
    for (const FCase& Case : Cases)
    {
        // The running speed is set anew for each case, so no case depends on the result of the one
        // before.
        States->SetTimeMode(Case.Running);
        Controller->OnTimeKey(Case.Key);
        EXPECT_EQ(States->TimeMode, Case.Result) << int(Case.Running) << " + " << int(Case.Key);
    }
    // A screen that takes the time keys keeps the speed as it is.
    Screen->Consume = true;
    States->SetTimeMode(ECastrelTimeMode::Normal);
    Controller->OnTimeKey(ECastrelTimeMode::FourTimes);
    EXPECT_EQ(States->TimeMode, ECastrelTimeMode::Normal);
}

TEST_F(PlayerInput, NothingButTheCheatKeyActsBeforeTheControllerIsReady)
{
    AInputTestScreen* Screen = PushRoadScreen();
    Controller->AllowCheats = true;
    Controller->AimAt(5000.f, 0.f);
    // Cleared only after the screen is in place and the mouse is aimed, so the input would have
    // had a receiver if the controller had let it through.
    Controller->WasInitialized = false;
    TakeInputLog();
    Frame();
    Controller->OnMouseLeftPressed();
    Controller->OnMouseRightPressed();
    Controller->OnSpace();
    Controller->OnConfirm();
    Controller->OnTimeKey(ECastrelTimeMode::FourTimes);
    Controller->OnMouseMiddlePressed();
    EXPECT_EQ(TakeInputLog(), FLines{});
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
    EXPECT_EQ(Controller->CurrentHoveredNode.Get(), nullptr);
    // The cheat key is the exception: it opens its menu even though the controller is still not
    // initialized.
    Controller->OnCheat();
    EXPECT_TRUE(Controller->ShowCheatMenu);

    // While a widget waits for a key, keys are ignored but the map still takes clicks.
    Controller->WasInitialized = true;
    Controller->BindingKeysWidget = NewObject<UInputTestWidget>();
    // With road selection on, the click would arrive as OnRoadClicked; turning it off sends it to
    // the screen as a plain press.
    Screen->CanSelectRoadPosition = false;
    Controller->OnMouseRightPressed();
    Controller->OnSpace();
    Controller->OnMouseLeftPressed();
    // The right press and space leave no line here, so being initialized again is not enough while
    // the widget waits.
    EXPECT_EQ(TakeInputLog("Screen"), FLines{"Screen.MouseLeftPressed"});
}

TEST_F(PlayerInput, CheatAndHudTogglesNeedTheirSettings)
{
    struct FCase
    {
        bool AllowCheats, EventDebugging;
        bool CheatMenu, EventDebuggingOnly;
    };
    const FCase Cases[] = {{false, false, false, false}, {true, false, true, false}, {false, true, false, true}, {true, true, true, true}};
    for (const FCase& Case : Cases)
    {
        Controller->AllowCheats = Case.AllowCheats;
        Controller->EventDebugging = Case.EventDebugging;
        // These are toggles, so they go back to a known state before each case; otherwise an
        // earlier case would turn the results around.
        Controller->ShowCheatMenu = Controller->ShowEventDebuggingOnly = false;
        Controller->ShowHud = true;
        Controller->OnCheat();
        EXPECT_EQ(Controller->ShowCheatMenu, Case.CheatMenu);
        EXPECT_EQ(Controller->ShowEventDebuggingOnly, Case.EventDebuggingOnly);
        Controller->ToggleHud();
        // The HUD starts visible, so it ends hidden exactly when the toggle was allowed.
        EXPECT_EQ(Controller->ShowHud, !Case.AllowCheats) << "the HUD toggles only with cheats allowed";
    }
    // With the HUD hidden the cheat key shows it first.
    Controller->AllowCheats = true;
    Controller->ShowHud = false;
    Controller->OnCheat();
    EXPECT_TRUE(Controller->ShowHud);
}

TEST_F(PlayerInput, TheNearestSelectableProvinceUnderTheMouseIsHovered)
{
    AInputTestScreen* Screen = PushInputScreen();
    Screen->ShowProvinces = true;
    Screen->CanSelectProvinces = true;
    AInputTestProvince* Far = World->SpawnActor<AInputTestProvince>(FVector(0.f, 0.f, -5000.f), FRotator::ZeroRotator);
    AInputTestProvince* Near = World->SpawnActor<AInputTestProvince>(FVector(0.f, 0.f, 0.f), FRotator::ZeroRotator);
    AInputTestProvince* Missed = World->SpawnActor<AInputTestProvince>(FVector(0.f, 0.f, 5000.f), FRotator::ZeroRotator);
    Missed->RayHits = false;
    // Missed is placed highest and so nearest to an aim from above, but the ray does not hit it.
    // Far is listed before Near, so taking the first hit instead of the nearest one would fail.
    Map->Provinces = {Far, Near, Missed};
    Controller->AimAt(0.f, 0.f, 10000.f);
    TakeInputLog();
    Frame();
    EXPECT_EQ(Controller->SelectedProvince.Get(), Near);
    const FLines Log = TakeInputLog();
    const std::string NearName(*Near->GetName());
    EXPECT_NE(std::find(Log.begin(), Log.end(), NearName + ".OnHover"), Log.end());
    EXPECT_NE(std::find(Log.begin(), Log.end(), NearName + ".SetProvinceHidden 0"), Log.end());
    EXPECT_EQ(Controller->DefaultMouseCursor, EMouseCursor::Hand);

    Controller->OnMouseLeftPressed();
    EXPECT_EQ(TakeInputLog("Screen"), FLines{"Screen.OnProvinceClicked " + NearName});

    // A province the screen refuses is passed over for the next nearest.
    Screen->Refused = {Near};
    // Hover is worked out in the frame, so the refusal shows only after this call. The province
    // that loses the hover must be hidden again.
    Frame();
    EXPECT_EQ(Controller->SelectedProvince.Get(), Far);
    const FLines Changed = TakeInputLog();
    EXPECT_NE(std::find(Changed.begin(), Changed.end(), NearName + ".SetProvinceHidden 1"), Changed.end());

    // Without province display nothing is hovered and the cursor is the default one.
    Screen->ShowProvinces = false;
    Frame();
    EXPECT_EQ(Controller->SelectedProvince.Get(), nullptr);
    EXPECT_EQ(Controller->DefaultMouseCursor, EMouseCursor::Default);
}

// Over the default state alone the campaign's map mode decides province hover and clicks;
// any screen above hands them back to the screen.
TEST_F(PlayerInput, AMapModeOverTheDefaultStateTakesProvinceHoverAndClicks)
{
    ASSERT_TRUE(States->InDefaultState);
    UInputTestMapMode* Mode = NewObject<UInputTestMapMode>(Controller);
    Mode->AllowProvinceSelection = true;
    States->MapMode = Mode;
    AInputTestProvince* Far = World->SpawnActor<AInputTestProvince>(FVector(0.f, 0.f, -5000.f), FRotator::ZeroRotator);
    AInputTestProvince* Near = World->SpawnActor<AInputTestProvince>(FVector(0.f, 0.f, 0.f), FRotator::ZeroRotator);
    Map->Provinces = {Far, Near};
    // Near is refused by the mode alone, so selecting Far proves that the mode was asked and not
    // just the distance.
    Mode->Refused = {Near};
    Controller->AimAt(0.f, 0.f, 10000.f);
    TakeInputLog();

    // The default state shows no provinces itself: the mode does, with its own choice.
    Frame();
    EXPECT_EQ(Controller->SelectedProvince.Get(), Far);
    EXPECT_EQ(Controller->DefaultMouseCursor, EMouseCursor::Hand);
    const FLines Hover = TakeInputLog();
    const std::string FarName(*Far->GetName());
    EXPECT_NE(std::find(Hover.begin(), Hover.end(), FarName + ".OnHover"), Hover.end());
    EXPECT_EQ(std::find(Hover.begin(), Hover.end(), FarName + ".SetProvinceHidden 0"), Hover.end()) << "a mode shows its own overlay";

    Controller->OnMouseLeftPressed();
    EXPECT_EQ(TakeInputLog({"Mode.", "Screen."}), FLines{"Mode.OnProvinceClicked " + FarName});
    // A click taken by the mode must not also start dragging the map.
    EXPECT_FALSE(Pawn->IsPanning);

    // A mode that selects no provinces hovers none and lets a click drag the map.
    Mode->AllowProvinceSelection = false;
    Frame();
    EXPECT_EQ(Controller->SelectedProvince.Get(), nullptr);
    EXPECT_EQ(Controller->DefaultMouseCursor, EMouseCursor::Default);
    Controller->OnMouseLeftPressed();
    EXPECT_EQ(TakeInputLog({"Mode."}), FLines{});
    EXPECT_TRUE(Pawn->IsPanning);
    // Ends the drag started by the click above before the next part begins.
    Controller->OnMouseLeftReleased();

    // A screen above the default state: the mode is set aside and the screen's rules hold.
    Mode->AllowProvinceSelection = true;
    AInputTestScreen* Screen = PushInputScreen();
    Screen->ShowProvinces = true;
    Screen->CanSelectProvinces = true;
    ASSERT_FALSE(States->InDefaultState);
    Frame();
    EXPECT_EQ(Controller->SelectedProvince.Get(), Near);
    Controller->OnMouseLeftPressed();
    EXPECT_EQ(TakeInputLog({"Mode.", "Screen."}), FLines{"Screen.OnProvinceClicked " + std::string(*Near->GetName())});
}

TEST_F(PlayerInput, TheCameraPawnTellsTheMapOfIconScaleAndZoomChangesOnly)
{
    Pawn->IconScaleMin = 0.5f;
    Pawn->IconScaleMax = 2.f;
    // The arm is placed at its target height, so the frame has no distance left to cover and the
    // scale can be worked out exactly.
    Pawn->SpringArmComponent->SetTargetArmLength(50500.f);
    Pawn->TargetHeight = 50500.f;
    TakeInputLog();
    Frame();
    // The scale falls in a straight line from 2 at 1000 to 0.5 at 100000. At 50500, halfway, that
    // is 1.25; at 70000 it is 2 - 1.5 × 69000 / 99000 = 0.954545.
    EXPECT_EQ(TakeInputLog({"Map.UpdateVisualizersScale", "Map.OnZoomLevelChanged"}), (FLines{"Map.UpdateVisualizersScale 1.25", "Map.OnZoomLevelChanged 1"}));
    EXPECT_FLOAT_EQ(Map->MapWidgetScale, 1.25f);
    EXPECT_FLOAT_EQ(Pawn->MapIconScale, 1.25f);
    // Less than 0.01 of scale and the same zoom level: nothing to tell.
    Pawn->SpringArmComponent->SetTargetArmLength(50800.f);
    Pawn->TargetHeight = 50800.f;
    Frame();
    EXPECT_EQ(TakeInputLog({"Map.UpdateVisualizersScale", "Map.OnZoomLevelChanged"}), FLines{});
    Pawn->SpringArmComponent->SetTargetArmLength(70000.f);
    Pawn->TargetHeight = 70000.f;
    Frame();
    EXPECT_EQ(TakeInputLog({"Map.UpdateVisualizersScale", "Map.OnZoomLevelChanged"}), (FLines{"Map.UpdateVisualizersScale 0.954545", "Map.OnZoomLevelChanged 2"}));
}

TEST_F(PlayerInput, TheControllerBindsItsActionsAfterTheBaseOnes)
{
    ASSERT_TRUE(Controller->InputComponent);
    // Action names compare without regard to case, as the key mappings do.
    std::vector<std::string> Names;
    for (const FInputActionBinding& Binding : Controller->InputComponent->ActionBindings)
    {
        Names.emplace_back(*Binding.GetActionName().ToString().ToLower());
    }
    // The mouse names appear twice because press and release are separate bindings. The order is
    // part of the check, so a new action has to be entered here at the place where it is bound.
    const std::vector<std::string> Own = {"mouseright", "mouseright", "mouseleft", "mouseleft", "mousemiddle", "mousemiddle", "cheat",
                                          "togglehud",  "developerlog", "space",   "timepause", "time1",     "time2",       "time4",       "confirm"};
    // Guards the step back from the end below, which would leave the list if there were fewer
    // names than expected.
    ASSERT_GE(Names.size(), Own.size());
    EXPECT_EQ(std::vector<std::string>(Names.end() - Own.size(), Names.end()), Own);
    // The first binding comes from the base controller, which shows that its actions were bound
    // before these.
    EXPECT_EQ(Names.front(), "back");
}

TEST_F(PlayerInput, WithTheMainMenuOpenProvincesHideAndNoPreviewIsDrawn)
{
    AInputTestScreen* Screen = PushRoadScreen();
    Screen->ShowProvinces = true;
    Screen->CanSelectProvinces = true;
    UInputTestCaravan* Caravan = NewObject<UInputTestCaravan>();
    Screen->CaravanBase = Caravan;
    Controller->AimAt(5000.f, 0.f);
    // The screen asks for provinces and the mouse points at a road, so without the menu both
    // displays and a preview would be due.
    Controller->MainMenuWidget = NewObject<UMainMenuWidget>();
    TakeInputLog();
    Frame();
    Controller->MainMenuWidget = nullptr;
    const FLines Log = TakeInputLog({"Caravan.", "Map.ShowPath", "Map.ClearPath", "Map.SetShow"});
    // No path is calculated, and the preview is cleared. The caravan's own route is still sent; it
    // reads "None 0 0 0" because this caravan has no current node, no path and zero offsets. Both
    // province displays are switched off despite the screen's wish.
    EXPECT_EQ(Log, (FLines{"Map.ShowPath None 0 0 0 home 1", "Map.ClearPathFor first", "Map.SetShowingProvinces 0", "Map.SetShowAllProvinces 0"}));
}
