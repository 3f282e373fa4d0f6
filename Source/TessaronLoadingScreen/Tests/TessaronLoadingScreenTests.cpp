/*
 * Drives the module against the real movie player object and checks the attributes it receives,
 * when screens end, and the widget it holds. Module and player are both shared by the whole
 * process, so the fixture resets the player around each test to keep one screen from leaking into
 * the next. Tests move time forward by passing seconds to Tick, and WaitForMovieToFinish plays the
 * part of a map load ending. The engine and viewport are absent, so widgets here exist without
 * content.
 */
#include "MoviePlayer.h"
#include "STessaronLoadingScreen.h"
#include "TessaronLoadingScreen.h"

#include <gtest/gtest.h>

namespace
{
struct TessaronLoadingScreen : testing::Test
{
    FMoviePlayer& Player = FMoviePlayer::Get();
    ITessaronLoadingScreenModule& Module = ITessaronLoadingScreenModule::Get();
    void SetUp() override { Player.Reset(); }
    void TearDown() override { Player.Reset(); }

    // The cast gives null both for no widget and for a widget of another type, so tests assert on
    // it before going further.
    STessaronLoadingScreen* Widget() const { return dynamic_cast<STessaronLoadingScreen*>(Player.GetWidget().get()); }
};
} // namespace

TEST_F(TessaronLoadingScreen, GetReachesOneGameModule)
{
    EXPECT_EQ(&ITessaronLoadingScreenModule::Get(), &Module);
    EXPECT_TRUE(Module.IsGameModule());
}

TEST_F(TessaronLoadingScreen, PlayedUntilStoppedShowsAtOnceAndWaitsForTheStop)
{
    Module.PlayLoadingScreen(true, 0.f);
    ASSERT_TRUE(Player.IsMovieCurrentlyPlaying());
    ASSERT_NE(Widget(), nullptr);
    const FLoadingScreenAttributes& Screen = Player.GetAttributes();
    EXPECT_TRUE(Screen.bWaitForManualStop);
    EXPECT_FALSE(Screen.bAutoCompleteWhenLoadingCompletes);
    EXPECT_TRUE(Screen.bAllowEngineTick);
    EXPECT_TRUE(Screen.bMoviesAreSkippable);
    EXPECT_TRUE(Screen.MoviePaths.IsEmpty());
    EXPECT_EQ(Screen.MinimumLoadingScreenDisplayTime, 0.f);
    // This holds even for a widget without content, since the visibility depends only on the movie
    // player.
    EXPECT_EQ(Widget()->GetThrobberVisibility(), EVisibility::Visible);

    // The end of a map load does not take it down; the staged loads run beneath it.
    Player.WaitForMovieToFinish();
    // Ten seconds is far beyond the minimum of zero, so only the missing stop can be keeping the
    // screen up.
    Player.Tick(10.f);
    EXPECT_TRUE(Player.IsMovieCurrentlyPlaying());

    Module.StopLoadingScreen();
    EXPECT_FALSE(Player.IsMovieCurrentlyPlaying());
}

TEST_F(TessaronLoadingScreen, AStopBeforeTheMinimumTimeWaitsForIt)
{
    Module.PlayLoadingScreen(true, 1.f);
    // The stop arrives at 0.6 of 1 second and is remembered: the next tick brings the total to
    // 1.1, and the screen goes without a second stop.
    Player.Tick(0.6f);
    Module.StopLoadingScreen();
    EXPECT_TRUE(Player.IsMovieCurrentlyPlaying());
    Player.Tick(0.5f);
    EXPECT_FALSE(Player.IsMovieCurrentlyPlaying());
}

TEST_F(TessaronLoadingScreen, NotPlayedUntilStoppedEndsWithLoadingButNotBeforeItsTime)
{
    Module.PlayLoadingScreen(false, 2.f);
    ASSERT_TRUE(Player.IsMovieCurrentlyPlaying());
    const FLoadingScreenAttributes& Screen = Player.GetAttributes();
    EXPECT_TRUE(Screen.bAutoCompleteWhenLoadingCompletes);
    EXPECT_FALSE(Screen.bWaitForManualStop);
    EXPECT_FALSE(Screen.bAllowEngineTick);
    EXPECT_EQ(Screen.MinimumLoadingScreenDisplayTime, 2.f);

    Player.Tick(1.f);
    EXPECT_TRUE(Player.IsMovieCurrentlyPlaying());
    // Only 1 of the 2 seconds has passed, so the wait itself has to make up the rest before it
    // returns.
    Player.WaitForMovieToFinish();
    EXPECT_FALSE(Player.IsMovieCurrentlyPlaying());
    EXPECT_GE(Player.GetDisplayedTime(), 2.f);
}

TEST_F(TessaronLoadingScreen, EachScreenHasAWidgetOfItsOwn)
{
    Module.PlayLoadingScreen(true, 0.f);
    // Holding the first widget keeps its memory from being reused, so differing addresses prove
    // that a second widget was made.
    const std::shared_ptr<SWidget> First = Player.GetWidget();
    Module.PlayLoadingScreen(true, 1.f);
    EXPECT_TRUE(Player.IsMovieCurrentlyPlaying());
    EXPECT_NE(Player.GetWidget(), First);
    EXPECT_EQ(Player.GetAttributes().MinimumLoadingScreenDisplayTime, 1.f);
}

TEST_F(TessaronLoadingScreen, TheStartupScreenWaitsForTheFirstMapLoad)
{
    Module.SetupStartupScreen();
    EXPECT_FALSE(Player.IsMovieCurrentlyPlaying());
    ASSERT_TRUE(Player.PlayMovie()); // what the engine's map load does
    const FLoadingScreenAttributes& Screen = Player.GetAttributes();
    EXPECT_EQ(Screen.MinimumLoadingScreenDisplayTime, 3.f);
    EXPECT_TRUE(Screen.bAutoCompleteWhenLoadingCompletes);
    EXPECT_FALSE(Screen.bWaitForManualStop);
    EXPECT_FALSE(Screen.bAllowEngineTick);
    EXPECT_TRUE(Screen.bMoviesAreSkippable);
    // This pointer is borrowed from the player, so the last check relies on the player still
    // holding the widget after the screen has finished.
    STessaronLoadingScreen* Shown = Widget();
    ASSERT_NE(Shown, nullptr);
    Player.WaitForMovieToFinish();
    EXPECT_FALSE(Player.IsMovieCurrentlyPlaying());
    EXPECT_EQ(Shown->GetThrobberVisibility(), EVisibility::Collapsed);
}

TEST_F(TessaronLoadingScreen, TheBackgroundCoversTheHeightWithASixteenByNinePicture)
{
    EXPECT_EQ(STessaronLoadingScreen::GetBackgroundImageSize(1080.f), FVector2D(1920.f, 1080.f));
    // 1000 * 16 / 9 is 1777.78; rounding would give 1778, so this case pins the truncation.
    EXPECT_EQ(STessaronLoadingScreen::GetBackgroundImageSize(1000.f), FVector2D(1777.f, 1000.f));
    EXPECT_EQ(STessaronLoadingScreen::GetBackgroundImageSize(0.f), FVector2D(0.f, 0.f));
}

TEST_F(TessaronLoadingScreen, WithoutTheEngineTheWidgetStaysEmpty)
{
    Module.PlayLoadingScreen(false, 0.f);
    ASSERT_NE(Widget(), nullptr);
    // A null brush shows that Construct returned early, yet the player still received a widget to
    // show.
    EXPECT_EQ(Widget()->GetBackgroundBrush(), nullptr);
    EXPECT_TRUE(Widget()->GetHintText().IsEmpty());
}
