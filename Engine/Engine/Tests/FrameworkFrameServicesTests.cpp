/*
 * Checks the services that the engine loop drives beside the world: audio time, the loading screen
 * and screenshots. They are reached through global accessors and keep state between tests, so the
 * fixture resets them before and after each one. The tests prepare a screen or a screenshot
 * request, step frames, and then read what the services report.
 */
#include "AudioDevice.h"
#include "DisplayDevice.h"
#include "FrameworkTestEngine.h"
#include "GameplayStatics.h"
#include "LoadingScreenTestUtils.h"
#include "MoviePlayer.h"
#include "ScreenshotRequest.h"

namespace
{
// The services the engine loop drives besides the world: sound, the loading screen and
// screenshots.
class FrameworkFrameServices : public FrameworkEngineTest
{
protected:
    // Only the services are reset here; each test calls StartEngine itself.
    void SetUp() override
    {
        FMoviePlayer::Get().Reset();
        FScreenshotRequest::Reset();
        FDisplayDevice::Get().Reset();
    }

    void TearDown() override
    {
        FrameworkEngineTest::TearDown();
        FMoviePlayer::Get().Reset();
        FScreenshotRequest::Reset();
        FDisplayDevice::Get().Reset();
    }

    // As the game's screens: one played until stopped lets the engine tick under it.
    static void PrepareScreen(bool bPlayUntilStopped, float MinimumTime)
    {
        FMoviePlayer::Get().SetupLoadingScreen(LoadingScreenTest::Screen(bPlayUntilStopped, MinimumTime, bPlayUntilStopped));
    }
};
} // namespace

TEST_F(FrameworkFrameServices, SoundAndTheLoadingScreenRunOnRealTimeWhateverTheDilation)
{
    StartEngine("Other");
    UGameplayStatics::SetGlobalTimeDilation(World(), 0.25f);
    PrepareScreen(true, 1.f);
    ASSERT_TRUE(FMoviePlayer::Get().PlayMovie());
    const double AudioBefore = FAudioDevice::Get().GetAudioTimeSeconds();

    ASSERT_TRUE(Frame(0.25f));
    ASSERT_TRUE(Frame(0.25f));
    // Two frames of 0.25 seconds are 0.5 seconds of real time but only 0.125 of game time at this
    // dilation, so a service running on game time would fail here.
    EXPECT_NEAR(FAudioDevice::Get().GetAudioTimeSeconds() - AudioBefore, 0.5, 1e-6);
    EXPECT_NEAR(FMoviePlayer::Get().GetDisplayedTime(), 0.5f, 1e-6f);
    UGameplayStatics::SetGamePaused(World(), true);
    ASSERT_TRUE(Frame(0.25f));
    // The paused frame still counts, which brings the audio to 0.75 seconds.
    EXPECT_NEAR(FAudioDevice::Get().GetAudioTimeSeconds() - AudioBefore, 0.75, 1e-6);

    // Stopped before its minimum time, the screen goes at the frame that completes it.
    FMoviePlayer::Get().StopMovie();
    // The screen has been up for 0.75 of its 1 second, so the stop is only noted. The next 0.25
    // seconds reach the minimum and end it.
    EXPECT_TRUE(FMoviePlayer::Get().IsMovieCurrentlyPlaying());
    ASSERT_TRUE(Frame(0.25f));
    EXPECT_FALSE(FMoviePlayer::Get().IsMovieCurrentlyPlaying());
}

TEST_F(FrameworkFrameServices, AMapLoadShowsThePreparedScreenAndEndsItsLoading)
{
    StartEngine("Other");
    const struct
    {
        const char* Label;
        const char* Map;
        bool bPlayUntilStopped;
        bool bLoads;
        bool bStillShowing;
    } Cases[] = {
        // The start-up kind: no frames under it, so its minimum time counts as shown.
        {"ends with the load", "Other", false, true, false},
        {"waits for its stop", "Other", true, true, true},
        {"a refused map ends the loading too", "Missing", true, false, true},
    };
    for (const auto& Case : Cases)
    {
        FMoviePlayer::Get().Reset();
        PrepareScreen(Case.bPlayUntilStopped, 3.f);
        // OpenLevel only records the request; the map is loaded in the following tick. Tick is
        // called directly because it returns false for the missing map and gives the reason in
        // Error.
        UGameplayStatics::OpenLevel(World(), FName(Case.Map));
        FString Error;
        EXPECT_EQ(Loop.Tick(1.f / 60.f, Error), Case.bLoads) << Case.Label << ": " << *Error;
        EXPECT_TRUE(FMoviePlayer::Get().IsLoadingFinished()) << Case.Label;
        EXPECT_EQ(FMoviePlayer::Get().IsMovieCurrentlyPlaying(), Case.bStillShowing) << Case.Label;
        // One tick of 1/60 second cannot reach 3 seconds by itself. The time passes the minimum
        // only for the screen that had no frames under it.
        EXPECT_EQ(FMoviePlayer::Get().GetDisplayedTime() >= 3.f, !Case.bPlayUntilStopped) << Case.Label;
    }
}

TEST_F(FrameworkFrameServices, WithoutAnInterfaceAScreenshotGetsABlankFrameOfTheViewport)
{
    StartEngine("Other");
    FDisplayDevice::Get().SetWindow(FIntPoint(4, 3), EWindowMode::Windowed);
    int32 Calls = 0;
    FIntPoint Size;
    TArray<FColor> Pixels;
    FScreenshotRequest::AddCapturedHandler([&](int32 SizeX, int32 SizeY, const TArray<FColor>& InPixels) {
        ++Calls;
        Size = FIntPoint(SizeX, SizeY);
        Pixels = InPixels;
    });

    // An interface frame that paints nothing leaves the request for the frame that does.
    FEngineLoop::SetInterfaceFrameHook([](float) {});
    FScreenshotRequest::RequestScreenshot(true);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Calls, 0);
    FEngineLoop::SetInterfaceFrameHook(nullptr);
    ASSERT_TRUE(Frame());
    ASSERT_EQ(Calls, 1);
    EXPECT_EQ(Size, FIntPoint(4, 3));
    TArray<FColor> Black;
    // The window of 4 by 3 makes 12 pixels, each opaque black.
    Black.Init(FColor(0, 0, 0, 255), 12);
    EXPECT_EQ(Pixels, Black);
    // The request was used up by the frame before, so another frame without a hook must not call
    // the handler again.
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Calls, 1) << "one request, one frame";
}
