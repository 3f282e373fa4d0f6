/*
 * Runs the interface under a started engine loop instead of driving it alone. The fixture
 * registers the interface frame with the loop, starts the loop on a test content folder, and stops
 * both after each test. Inside a test, a driver built on that loop advances frames and sends
 * input, so widgets, the player's input, level changes, the camera and the loading screen are seen
 * as they behave in the loop's own frames. Widgets report through a shared log, whose entries the
 * tests count.
 */
#include "UMGTestUtils.h"

#include "Engine.h"
#include "EngineLoop.h"
#include "MoviePlayer.h"
#include "Blueprint/WidgetLayoutLibrary.h"
#include "PlayerController.h"
#include "SceneComponent.h"
#include "World.h"

using namespace UMGTest;

namespace
{
// The interface as the game gets it: started by the engine loop, ticked as its interface frame.
class UMGEngineLoop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FSlateFontServices::Get().SetProvider(MakeShared<FFakeFontProvider>());
        FDisplayDevice::Get().Reset();
        FDisplayDevice::Get().SetWindow(FIntPoint(1920, 1080), EWindowMode::Windowed);
        // Registered before Init, since the tests expect the interface to be running as soon as
        // the loop has started.
        FInterfaceFrame::RegisterWithEngineLoop();
        FLaunchOptions Options;
        Options.ContentDir = FString(SlateTest::SourcePath("Engine/UMG/Tests/Content/Interface"));
        Options.SavedDir = FString(SlateTest::MakeScratchDir("EngineLoop").string());
        FString Error;
        // A failure here is fatal, so the test body is skipped, but TearDown still runs and calls
        // Exit on the loop.
        ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
        // Entries written while the engine started are dropped, because the tests compare exact
        // counts.
        UMGTestLog::Get().Empty();
    }
    void TearDown() override
    {
        // The loop exits first, while the interface frame and the font provider it ran with are
        // still in place. The hook, the display device and the provider outlive this fixture, so
        // each is put back for the next test.
        Loop.Exit();
        FInterfaceFrame::Shutdown();
        FEngineLoop::SetInterfaceFrameHook(nullptr);
        FDisplayDevice::Get().Reset();
        FSlateFontServices::Get().SetProvider(nullptr);
    }

    FEngineLoop Loop;
};

TEST_F(UMGEngineLoop, TheEngineStartsTheInterfaceAndTicksItEveryFrame)
{
    ASSERT_TRUE(FInterfaceFrame::IsRunning());
    ASSERT_NE(UGameViewportClient::Get(), nullptr);
    APlayerController* Player = GEngine->GetFirstLocalPlayerController(GEngine->World);
    ASSERT_NE(Player, nullptr);
    UTestProbeWidget* Widget = CreateWidget<UTestProbeWidget>(Player, UTestProbeWidget::StaticClass(), "Hud");
    ASSERT_NE(Widget, nullptr);
    EXPECT_EQ(Widget->GetOwningPlayer(), Player);
    EXPECT_EQ(Widget->GetWorld(), GEngine->World);
    Widget->SetPositionInViewport(FVector2D(0, 0));
    Widget->AddToViewport();

    FInterfaceTestDriver Driver(&Loop);
    Driver.AdvanceFrames(3);
    // Three frames must give exactly three ticks: none missed, and none doubled by a second tick
    // within a frame.
    EXPECT_EQ(UMGTestLog::Count("Hud:Tick"), 3);
    EXPECT_EQ(Widget->GetDesiredSize(), FVector2D(50, 50));

    // Keys no widget takes reach the player's input.
    Driver.PressKey(EKeys::SpaceBar);
    EXPECT_TRUE(Player->IsInputKeyDown(EKeys::SpaceBar));
    Driver.ReleaseKey(EKeys::SpaceBar);
    EXPECT_FALSE(Player->IsInputKeyDown(EKeys::SpaceBar));
}

TEST_F(UMGEngineLoop, WidgetsOfAWorldLeaveTheViewportWithIt)
{
    APlayerController* Player = GEngine->GetFirstLocalPlayerController(GEngine->World);
    UTestProbeWidget* Widget = CreateWidget<UTestProbeWidget>(Player, UTestProbeWidget::StaticClass(), "Hud");
    Widget->AddToViewport();
    // This only asks for the level. The change is expected within the one frame advanced below,
    // which must also destruct the widget once.
    GEngine->RequestOpenLevel("InterfaceTest");
    FInterfaceTestDriver Driver(&Loop);
    Driver.AdvanceFrames(1);
    EXPECT_FALSE(Widget->IsInViewport());
    EXPECT_EQ(UMGTestLog::Count("Hud:Destruct"), 1);
}

TEST_F(UMGEngineLoop, WorldPointsProjectThroughThePlayersCameraIntoWidgetPositions)
{
    // A camera 2000 above (300, 400) looking straight down, on a viewport at a DPI scale of 0.5.
    const FVector Eye(300, 400, 2000);
    const FRotator Down(-90, 0, 0);
    AActor* Camera = GEngine->World->SpawnActor<AActor>(AActor::StaticClass(), &Eye, &Down);
    USceneComponent* Root = NewObject<USceneComponent>(Camera);
    Camera->SetRootComponent(Root);
    Root->RegisterComponent();
    // The actor was spawned bare, so its place and rotation are given again now that it has a root
    // component to hold them.
    Camera->SetActorLocationAndRotation(Eye, Down);
    APlayerController* Player = GEngine->GetFirstLocalPlayerController(GEngine->World);
    Player->SetViewTarget(Camera);
    // Half of the 1920 x 1080 set in SetUp. The frame advanced below lets the new size and the
    // view target take effect before anything is projected.
    FDisplayDevice::Get().SetWindow(FIntPoint(960, 540), EWindowMode::Windowed);
    FInterfaceTestDriver Driver(&Loop);
    Driver.AdvanceFrames(1);
    ASSERT_EQ(UWidgetLayoutLibrary::GetViewportScale(Player), 0.5f);

    // Half the width is 480 pixels, reached where the offset equals the depth. An offset of 1000
    // along Y gives 1000 / 2000 * 480 = 240, so X is 480 + 240 = 720. Looking down with no yaw,
    // world X points up the screen: 500 gives 120, so Y is 270 - 120 = 150.
    struct FCase
    {
        FVector World;
        FVector2D Pixels;
    };
    // A horizontal field of 90 degrees: 1000 aside at a depth of 2000 is a quarter width off centre.
    const FCase Cases[] = {
        {FVector(300, 400, 0), FVector2D(480, 270)},
        {FVector(300, 1400, 0), FVector2D(720, 270)},
        {FVector(800, 400, 0), FVector2D(480, 150)},
    };
    for (const FCase& Case : Cases)
    {
        FVector2D Pixels;
        FVector2D Position;
        ASSERT_TRUE(UWidgetLayoutLibrary::ProjectWorldLocationToScreen(Player, Case.World, Pixels));
        ASSERT_TRUE(UWidgetLayoutLibrary::ProjectWorldLocationToWidgetPosition(Player, Case.World, Position));
        EXPECT_NEAR(Pixels.X, Case.Pixels.X, 0.05f) << Case.World.X << ", " << Case.World.Y;
        EXPECT_NEAR(Pixels.Y, Case.Pixels.Y, 0.05f) << Case.World.X << ", " << Case.World.Y;
        // Widget positions are in layout units: the pixels with the DPI scale removed.
        EXPECT_NEAR(Position.X, Case.Pixels.X * 2.f, 0.1f);
        EXPECT_NEAR(Position.Y, Case.Pixels.Y * 2.f, 0.1f);
    }
    FVector2D Behind;
    // At a height of 5000 the point is 3000 above a camera that looks down, so it lies behind the
    // view and has no screen position.
    EXPECT_FALSE(UWidgetLayoutLibrary::ProjectWorldLocationToScreen(Player, FVector(300, 400, 5000), Behind));
    EXPECT_FALSE(UWidgetLayoutLibrary::ProjectWorldLocationToScreen(nullptr, FVector(300, 400, 0), Behind));
}
// A screen started and stopped at once is painted for its whole minimum time, whether it began
// outside a frame or in a frame's input, and is gone on the frame after.
TEST_F(UMGEngineLoop, ALoadingScreenIsPaintedForItsWholeMinimumTimeHoweverItStarts)
{
    // A quarter second is exact in binary, so two frames add up to the minimum time of 0.5 without
    // rounding.
    constexpr float FrameTime = 0.25f;
    FInterfaceTestDriver Driver(&Loop, FrameTime);
    FMoviePlayer& Movie = FMoviePlayer::Get();
    for (const bool bByAKey : {false, true})
    {
        SCOPED_TRACE(bByAKey ? "started by a key" : "started outside a frame");
        Movie.Reset();
        const TSharedRef<SBox> Screen = MakeShared<SBox>();
        auto Start = [&]
        {
            FLoadingScreenAttributes Attributes;
            Attributes.WidgetLoadingScreen = Screen;
            Attributes.MinimumLoadingScreenDisplayTime = 2.f * FrameTime;
            Attributes.bAutoCompleteWhenLoadingCompletes = false;
            Attributes.bWaitForManualStop = true;
            Attributes.bAllowEngineTick = true;
            Movie.SetupLoadingScreen(Attributes);
            // A failed assertion leaves only this lambda, not the test, so the frames below would
            // still run.
            ASSERT_TRUE(Movie.PlayMovie());
            // With automatic completion off, this stop is what allows the screen to end. Only the
            // minimum time then keeps it up.
            Movie.StopMovie();
        };
        if (bByAKey)
        {
            auto StartOnPress = [&](const FKey&, EInputEvent Event)
            {
                if (Event == IE_Pressed)
                {
                    Start();
                }
            };
            FInterfaceFrame::SetUnhandledInputRouters(StartOnPress, {});
            // The press waits in the queue, so Start runs inside the first frame advanced below.
            FInterfaceFrame::QueueKey(EKeys::SpaceBar, true);
        }
        else
        {
            Start();
        }
        int32 PaintedFrames = 0;
        // Six frames go well past the two expected, so a screen that stayed too long would be
        // counted.
        for (int32 Frame = 0; Frame < 6; ++Frame)
        {
            Driver.AdvanceFrames(1);
            // Comparing frame numbers counts only painting done in this frame, not an earlier one.
            if (Screen->HasBeenPainted() && Screen->GetLastPaintFrame() == FSlateApplication::Get().GetFrameNumber())
            {
                ++PaintedFrames;
            }
        }
        EXPECT_FALSE(Movie.IsMovieCurrentlyPlaying());
        EXPECT_EQ(PaintedFrames, 2);
        // The router refers to locals of this pass, so it is removed before they go out of scope.
        FInterfaceFrame::SetUnhandledInputRouters({}, {});
    }
    Movie.Reset();
}
} // namespace
