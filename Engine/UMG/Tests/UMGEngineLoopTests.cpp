#include "UMGTestUtils.h"

#include "Engine.h"
#include "EngineLoop.h"
#include "PlayerController.h"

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
        FInterfaceFrame::RegisterWithEngineLoop();
        FLaunchOptions Options;
        Options.ContentDir = FString(SlateTest::SourcePath("Engine/UMG/Tests/Content/Interface"));
        Options.SavedDir = FString(SlateTest::MakeScratchDir("EngineLoop").string());
        FString Error;
        ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
        UMGTestLog::Get().Empty();
    }
    void TearDown() override
    {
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
    GEngine->RequestOpenLevel("InterfaceTest");
    FInterfaceTestDriver Driver(&Loop);
    Driver.AdvanceFrames(1);
    EXPECT_FALSE(Widget->IsInViewport());
    EXPECT_EQ(UMGTestLog::Count("Hud:Destruct"), 1);
}
} // namespace
