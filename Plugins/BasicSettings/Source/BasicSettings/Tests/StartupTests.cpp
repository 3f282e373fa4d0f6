/*
 * Drives a controller from possession to the end of play and checks when its startup finishes.
 * Possessing a pawn starts the sequence; with a screen host widget class set, it then waits across
 * frames until that widget has a size on screen, and without one it finishes at once. Later tests
 * reuse the started controller to follow resolution updates, widget adding, teardown and key
 * capture. The checks read the records kept by the test types, so most of them compare call counts
 * as well as values.
 */
#include "Blueprint/GameViewportClient.h"
#include "ControllerWorldFixture.h"

using Startup = FControllerWorldTest;

// InitializeController returns false both before there is a pawn and after startup has finished,
// so the return value can't tell the two apart. The Initialized counter can: it stays at 0 in the
// first case and at 1 in the second.
TEST_F(Startup, WithoutAHostWidgetClassItFinishesInThePossessingCall)
{
    EXPECT_FALSE(Controller->InitializeController()); // no pawn yet
    EXPECT_EQ(Controller->Initialized, 0);

    Controller->Possess(Pawn);
    EXPECT_EQ(Controller->Initialized, 1);
    EXPECT_TRUE(Controller->IsFullyInitialized());
    EXPECT_TRUE(Controller->ShowHud);
    EXPECT_EQ(Controller->GameInstance.Get(), GameInstance);
    EXPECT_EQ(Controller->HostWidget, nullptr);
    EXPECT_NE(Controller->InputSaving, nullptr);
    EXPECT_NE(Controller->AudioSaving, nullptr);

    EXPECT_FALSE(Controller->InitializeController());
    EXPECT_EQ(Controller->Initialized, 1);
}

// ShowHud is set before the game instance is checked, so it ends up true here although startup
// stops before any settings object is made.
TEST_F(Startup, AGameInstanceOfAnotherClassStopsItAfterShowingTheHud)
{
    UGameInstance* Other = NewObject<UGameInstance>();
    // A second world is needed because this one is created with the plain UGameInstance, while the
    // fixture's world keeps its own.
    UWorld* OtherWorld = UWorld::CreateWorld(Other, FString("/Game/Maps/StartupOtherInstance"));
    AStartupTestController* Stranded = OtherWorld->SpawnActor<AStartupTestController>();
    Stranded->Possess(OtherWorld->SpawnActor<APawn>());
    EXPECT_TRUE(Stranded->ShowHud);
    EXPECT_FALSE(Stranded->WasInitialized);
    EXPECT_EQ(Stranded->InputSaving, nullptr); // no settings were loaded
    EXPECT_EQ(Stranded->Initialized, 0);
    OtherWorld->CleanupWorld(EEndPlayReason::Quit);
}

TEST_F(Startup, ItWaitsUntilTheScreenHostWidgetHasASizeOnScreen)
{
    UseHostWidgets(UStartupTestHostWidget::StaticClass(), UStartupTestHostWidget::StaticClass());
    Controller->Possess(Pawn);
    ASSERT_TRUE(Host());
    ASSERT_TRUE(MapHost());
    EXPECT_TRUE(Controller->StartedWaiting);
    EXPECT_FALSE(Controller->WasInitialized);
    EXPECT_EQ(Controller->Initialized, 0);
    // The screen host sits above the map host, 10 against 0, so the map never covers the other
    // widgets.
    EXPECT_EQ(Host()->GetViewportZOrder(), 10);
    EXPECT_EQ(MapHost()->GetViewportZOrder(), 0);
    EXPECT_TRUE(Host()->IsInViewport());
    EXPECT_TRUE(Host()->Added.IsEmpty()); // made by an empty add
    // Calling it again while waiting neither finishes startup nor skips the wait.
    EXPECT_FALSE(Controller->InitializeController());

    Controller->PlayerTick(1.f / 30.f); // not laid out yet
    EXPECT_TRUE(Controller->StartedWaiting);
    EXPECT_EQ(Controller->Initialized, 0);

    Frame();
    EXPECT_FALSE(Controller->StartedWaiting);
    EXPECT_EQ(Controller->Initialized, 1);
    EXPECT_TRUE(Controller->IsFullyInitialized());
    // A further frame must not run the initialize event a second time.
    Frame();
    EXPECT_EQ(Controller->Initialized, 1);
}

// The wait looks at the size on screen, not at the laid-out size: the local width is above zero
// here and startup still holds. Three frames are run so that a layout arriving one frame late
// can't explain the waiting.
TEST_F(Startup, AHostWidgetWithNoSizeOnScreenKeepsItWaiting)
{
    UseHostWidgets(UStartupTestFlatHostWidget::StaticClass());
    Controller->Possess(Pawn);
    for (int32 Index = 0; Index < 3; ++Index)
    {
        Frame();
    }
    ASSERT_TRUE(Host());
    EXPECT_GT(Host()->GetCachedGeometry().GetLocalSize().X, 0.f);
    EXPECT_TRUE(Controller->StartedWaiting);
    EXPECT_EQ(Controller->Initialized, 0);
    EXPECT_EQ(Controller->MapHostWidget, nullptr); // no map host widget class
}

TEST_F(Startup, HostWidgetsFollowTheWindowAndTheResolutionFollowsIt)
{
    UseHostWidgets(UStartupTestHostWidget::StaticClass(), UStartupTestHostWidget::StaticClass());
    // Set before possession, so the first update already carries 1600x900.
    Controller->SetFullscreenResolution(1600, 900, EWindowMode::Windowed);
    Controller->Possess(Pawn);
    Frame();
    ASSERT_TRUE(Controller->IsFullyInitialized());
    ASSERT_EQ(Host()->Updates.Num(), 1);
    EXPECT_EQ(Host()->Updates[0].Wide, 1600);
    EXPECT_EQ(Host()->Updates[0].Tall, 900);
    EXPECT_EQ(Host()->Updates[0].Scale, Controller->GetResolutionScale());
    Frame();
    EXPECT_EQ(Host()->Updates.Num(), 1); // nothing changed

    FDisplayDevice::Get().Resize(FIntPoint(1280, 720));
    Frame();
    for (UStartupTestHostWidget* Widget : {Host(), MapHost()})
    {
        // One update came when startup finished and one from the resize. The unchanged frame in
        // between added none.
        ASSERT_EQ(Widget->Updates.Num(), 2);
        EXPECT_EQ(Widget->Updates.Last().Wide, 1280);
        EXPECT_EQ(Widget->Updates.Last().Tall, 720);
    }
    int32 Wide = 0;
    int32 Tall = 0;
    EXPECT_EQ(Controller->GetScreenResolution(Wide, Tall), EWindowMode::Windowed);
    EXPECT_EQ(FIntPoint(Wide, Tall), FIntPoint(1280, 720));
    // The previous size holds what the hosts were last told; it has to move with each update.
    EXPECT_EQ(Controller->PreviousWide, 1280);
    EXPECT_EQ(Controller->PreviousTall, 720);

    // A size between the windowed resolutions snaps to the nearest, and the window follows.
    FDisplayDevice::Get().Resize(FIntPoint(1290, 725));
    // 1290x725 is 10 and 5 pixels away from 1280x720, so that entry is chosen. The second frame
    // leaves room for the window's own change of size to be handled as well.
    Frame();
    Frame();
    EXPECT_EQ(Controller->GetScreenResolution(Wide, Tall), EWindowMode::Windowed);
    EXPECT_EQ(FIntPoint(Wide, Tall), FIntPoint(1280, 720));
    EXPECT_EQ(FDisplayDevice::Get().GetViewportSize(), FIntPoint(1280, 720));
    EXPECT_EQ(Host()->Updates.Last().Wide, 1280);
    EXPECT_EQ(Host()->Updates.Last().Tall, 720);
}

TEST_F(Startup, SettingOrRevertingAResolutionTellsTheHostWidgetsInTheSameCall)
{
    UseHostWidgets(UStartupTestHostWidget::StaticClass(), UStartupTestHostWidget::StaticClass());
    Controller->SetFullscreenResolution(1600, 900, EWindowMode::Fullscreen);
    // Confirming makes 1600x900 the size that the revert case below returns to.
    Controller->ConfirmFullscreenResolution();
    // The hosts are created directly, without possession, so startup plays no part in the updates
    // counted here.
    Controller->CreateHostWidget();
    Controller->CreateMapHostWidget();
    // The order matters: the revert case needs the 1280x720 set by the case before it, or there
    // would be nothing to go back from.
    const struct
    {
        bool Revert;
        FIntPoint Size;
    } Cases[] = {{false, {1280, 720}}, {true, {1600, 900}}};
    for (const auto& Case : Cases)
    {
        const char* What = Case.Revert ? "revert" : "set";
        // Counting from here keeps updates of earlier cases out of the comparison.
        const int32 Before = Host()->Updates.Num();
        if (Case.Revert)
        {
            Controller->RevertFullscreenResolution();
        }
        else
        {
            Controller->SetFullscreenResolution(Case.Size.X, Case.Size.Y, EWindowMode::Fullscreen);
        }
        for (UStartupTestHostWidget* Widget : {Host(), MapHost()})
        {
            ASSERT_EQ(Widget->Updates.Num(), Before + 1) << What;
            EXPECT_EQ(FIntPoint(Widget->Updates.Last().Wide, Widget->Updates.Last().Tall), Case.Size) << What;
            EXPECT_EQ(Widget->Updates.Last().Scale, Controller->GetResolutionScale()) << What;
        }
        // The previous size is stored in the same call. If it lagged behind, the next tick would
        // see a difference and send the same size twice.
        EXPECT_EQ(FIntPoint(Controller->PreviousWide, Controller->PreviousTall), Case.Size) << What;
        Frame();
        EXPECT_EQ(Host()->Updates.Num(), Before + 1) << What << ": the tick has nothing new to tell";
    }
}

TEST_F(Startup, AddingToHostWidgets)
{
    UStartupTestPlainWidget* Widget = CreateWidget<UStartupTestPlainWidget>(Controller);
    // The widget is handed back even when no host exists, so a caller can't take the result as
    // proof that it was added.
    EXPECT_EQ(Controller->AddToHostWidget(Widget, 3), Widget); // no class: nothing to add to
    EXPECT_EQ(Controller->HostWidget, nullptr);

    UseHostWidgets(UStartupTestHostWidget::StaticClass(), UStartupTestHostWidget::StaticClass());
    // A null widget still creates the host but is not passed on to it, which is why Added stays
    // empty below.
    EXPECT_EQ(Controller->AddToHostWidget(nullptr, 5), nullptr);
    ASSERT_TRUE(Host());
    EXPECT_TRUE(Host()->Added.IsEmpty());
    EXPECT_EQ(Controller->AddToHostWidget(Widget, 3), Widget);
    EXPECT_EQ(Controller->AddToMapHostWidget(Widget, 7), Widget);
    ASSERT_EQ(Host()->Added.Num(), 1);
    EXPECT_EQ(Host()->Added[0].Key, Widget);
    EXPECT_EQ(Host()->Added[0].Value, 3);
    ASSERT_TRUE(MapHost());
    ASSERT_EQ(MapHost()->Added.Num(), 1);
    EXPECT_EQ(MapHost()->Added[0].Value, 7);
    EXPECT_EQ(Host()->GetChildParent(), Host());
}

TEST_F(Startup, EndingPlayTakesTheHostWidgetsOffTheScreen)
{
    UseHostWidgets(UStartupTestHostWidget::StaticClass(), UStartupTestHostWidget::StaticClass());
    Controller->Possess(Pawn);
    // Both pointers are fetched while the controller is alive, because they are examined after it
    // is destroyed.
    UStartupTestHostWidget* Screen = Host();
    UStartupTestHostWidget* Map = MapHost();
    ASSERT_TRUE(Screen && Map);
    World->DestroyActor(Controller);
    EXPECT_FALSE(Screen->IsInViewport());
    EXPECT_FALSE(Map->IsInViewport());
    // Checks the viewport's own list too, not just the widget's view of itself.
    EXPECT_FALSE(UGameViewportClient::Get()->GetViewportWidgets().Contains(Screen));
}

TEST_F(Startup, WhileAWidgetCapturesAKeyBackCancelsItAndSavesWait)
{
    Controller->Possess(Pawn);
    ASSERT_TRUE(Controller->IsFullyInitialized());
    UStartupTestBindingWidget* Capture = CreateWidget<UStartupTestBindingWidget>(Controller);
    UStartupTestPlainWidget* Plain = CreateWidget<UStartupTestPlainWidget>(Controller);

    // Back goes first, and quick save and quick load are still held back after it: this widget
    // only counts the cancel, so the capture goes on until it is cleared or its widget dies.
    Controller->SetBindingKeys(Capture, false);
    EXPECT_TRUE(Controller->IsBindingKeys());
    Controller->OnBackPressed();
    Controller->OnQuickSavePressed();
    Controller->OnQuickLoadPressed();
    EXPECT_EQ(Capture->Cancels, 1);
    // The counters only go up, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(Controller->Backs + Controller->QuickSaves + Controller->QuickLoads, 0);

    Controller->SetBindingKeys(Plain, false);
    Controller->OnBackPressed(); // nothing to cancel through, and still no Back
    EXPECT_EQ(Controller->Backs, 0);

    Plain->MarkPendingKill(); // a dead capturing widget ends the capture
    EXPECT_FALSE(Controller->IsBindingKeys());
    Controller->OnBackPressed();
    EXPECT_EQ(Controller->Backs, 1);

    Controller->SetBindingKeys(Capture, false);
    // Clearing ends the capture without cancelling: Cancels is still 1 at the end of the test.
    Controller->ClearBindingKeys();
    EXPECT_FALSE(Controller->IsBindingKeys());
    Controller->OnQuickSavePressed();
    Controller->OnQuickLoadPressed();
    EXPECT_EQ(Controller->QuickSaves, 1);
    EXPECT_EQ(Controller->QuickLoads, 1);
    EXPECT_EQ(Capture->Cancels, 1);
}
