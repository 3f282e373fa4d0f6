/*
 * Starts one conflict per case and looks at the movie player as soon as the start returns, then
 * ticks it by hand to see the screen go. The cases share two units but each gets its own conflict
 * state. The movie player and the event switch outlive a case, so both are set again before each
 * start and put back at the end.
 */
#include "BoardFixture.h"

#include "Events/Tessaron_EventManager.h"
#include "MoviePlayer.h"

using E = EPlaygroundSlotType;

// The board is built behind a loading screen played until stopped: the start stops it on every
// way out, and the screen then goes once its minimum time has passed. With nobody at the screen
// none is shown.
TEST_F(FBoardTest, TheBoardIsBuiltBehindALoadingScreenStoppedOnEveryWayOut)
{
    UFamilyBase* Red = MakeSide("Red");
    MakePlayer(Red);
    UFamilyBase* Blue = MakeSide("Blue");
    UMilitaryUnitBase* RedUnit = Place(Red, nullptr);
    UMilitaryUnitBase* BlueUnit = Place(Blue, nullptr);
    UPlaygroundData* Fits = MakePlayground("DA_Fits", EPlaygroundType::Military, {}, {MakeTemplate({E::A, E::B})});
    // One slot type more than Fits: with only Red and Blue fighting, this board is expected to be
    // turned down, leaving 0 playgrounds.
    UPlaygroundData* ForThree = MakePlayground("DA_ForThree", EPlaygroundType::Military, {}, {MakeTemplate({E::A, E::B, E::C})});
    struct FCase
    {
        const char* Name;
        UPlaygroundData* Board;
        bool NobodyAtTheScreen;
        int32 Playgrounds;
        bool Shown;
    };
    FMoviePlayer& Movie = FMoviePlayer::Get();
    for (const FCase& Case : {FCase{"a board is built", Fits, false, 1, true}, FCase{"no board suits the teams", ForThree, false, 0, true},
                              FCase{"nobody at the screen", Fits, true, 1, false}})
    {
        SCOPED_TRACE(Case.Name);
        Movie.Reset();
        ATessaron_EventManager::SetAnswerPlayerEvents(Case.NobodyAtTheScreen);
        auto* Battle = World->SpawnActor<AConflictResolutionState>();
        Battle->Tessaron_GameState = State;
        Battle->StrategyController = Controller;
        Battle->StartConflict(EPlaygroundType::Military, {RedUnit, BlueUnit}, FVector(), {}, false, nullptr, {Case.Board});
        EXPECT_EQ(Battle->Playgrounds.Num(), Case.Playgrounds);
        ASSERT_EQ(Movie.IsMovieCurrentlyPlaying(), Case.Shown);
        if (!Case.Shown)
        {
            continue;
        }
        // With a manual stop required, time alone would not end the screen, so its going below
        // shows the start had stopped it.
        EXPECT_TRUE(Movie.GetAttributes().bWaitForManualStop);
        // Still up after 0.05 s, gone after 0.1 s.
        Movie.Tick(0.05f);
        EXPECT_TRUE(Movie.IsMovieCurrentlyPlaying()) << "up for its minimum time";
        Movie.Tick(0.05f);
        EXPECT_FALSE(Movie.IsMovieCurrentlyPlaying()) << "already stopped, it goes when the time is up";
    }
    ATessaron_EventManager::SetAnswerPlayerEvents(false);
    Movie.Reset();
}
