/*
 * Checks when a loading screen comes down, which depends on its set-up, the time shown, and
 * whether loading is done or a stop was asked for. Each test sets up a screen, starts it with
 * PlayMovie and moves time on with Tick. The Screen helper takes three values: whether to stay
 * until stopped, the minimum time, and whether the engine ticks underneath.
 */
#include "LoadingScreenTestUtils.h"
#include "MoviePlayer.h"

#include <gtest/gtest.h>

namespace
{
using LoadingScreenTest::Screen;

struct MediaMoviePlayer : testing::Test
{
    // The player is one shared object, so it is reset before and after each test to keep a set-up
    // or a playing screen from leaking into the next.
    FMoviePlayer& Player = FMoviePlayer::Get();
    void SetUp() override { Player.Reset(); }
    void TearDown() override { Player.Reset(); }
};
} // namespace

TEST_F(MediaMoviePlayer, PlayedUntilStoppedWaitsForTheStopAndTheMinimumTime)
{
    Player.SetupLoadingScreen(Screen(true, 1.f, true));
    ASSERT_TRUE(Player.PlayMovie());
    EXPECT_TRUE(Player.IsMovieCurrentlyPlaying());
    EXPECT_FALSE(Player.IsLoadingFinished());
    EXPECT_NE(Player.GetWidget(), nullptr);

    Player.WaitForMovieToFinish(); // loading done is not enough
    Player.Tick(5.f);
    EXPECT_TRUE(Player.IsMovieCurrentlyPlaying());

    // The minimum of 1 has long passed, so the stop takes effect at once and the widget is
    // released.
    Player.StopMovie();
    EXPECT_FALSE(Player.IsMovieCurrentlyPlaying());
    EXPECT_TRUE(Player.IsLoadingFinished());
    EXPECT_EQ(Player.GetWidget(), nullptr);
}

TEST_F(MediaMoviePlayer, AStopBeforeTheMinimumTimeEndsTheScreenWhenTheTimeIsUp)
{
    Player.SetupLoadingScreen(Screen(true, 1.f, true));
    Player.PlayMovie();
    Player.Tick(0.4f);
    // The stop is remembered: at 0.4 and 0.9 the screen stays up, and at 1.1 it ends without a
    // second call.
    Player.StopMovie();
    EXPECT_TRUE(Player.IsMovieCurrentlyPlaying());
    Player.Tick(0.5f);
    EXPECT_TRUE(Player.IsMovieCurrentlyPlaying());
    Player.Tick(0.2f);
    EXPECT_FALSE(Player.IsMovieCurrentlyPlaying());
}

TEST_F(MediaMoviePlayer, AutoCompletingScreensEndWhenLoadingFinishes)
{
    // The engine ticks under it: the minimum time is shown in frames.
    Player.SetupLoadingScreen(Screen(false, 2.f, true));
    Player.PlayMovie();
    Player.Tick(1.f);
    // The call returns with 1 of 2 shown; the next Tick supplies the rest.
    Player.WaitForMovieToFinish();
    EXPECT_TRUE(Player.IsMovieCurrentlyPlaying());
    Player.Tick(1.f);
    EXPECT_FALSE(Player.IsMovieCurrentlyPlaying());

    // No engine tick (the start-up screen): waiting brings it down at once.
    Player.SetupLoadingScreen(Screen(false, 3.f, false));
    Player.PlayMovie();
    Player.WaitForMovieToFinish();
    EXPECT_FALSE(Player.IsMovieCurrentlyPlaying());
    EXPECT_GE(Player.GetDisplayedTime(), 3.f);
}

TEST_F(MediaMoviePlayer, NothingPlaysWithoutAValidSetup)
{
    EXPECT_FALSE(Player.PlayMovie());
    // Default attributes hold no screen to show, so they count as no set-up.
    Player.SetupLoadingScreen(FLoadingScreenAttributes());
    EXPECT_FALSE(Player.PlayMovie());
    Player.SetupLoadingScreen(Screen(false, 0.f, true));
    EXPECT_TRUE(Player.PlayMovie());
    EXPECT_FALSE(Player.PlayMovie()); // each set-up plays once
    Player.StopMovie();
    EXPECT_FALSE(Player.IsMovieCurrentlyPlaying());
    Player.StopMovie(); // stopping nothing is harmless
}
