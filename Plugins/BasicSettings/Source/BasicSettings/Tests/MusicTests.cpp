/*
 * Exercises the input controller's music and ambience layers, each a pair of players that take
 * turns, and the handover from a persistent piece held by the game instance. Each test starts from
 * a reset audio device and a new controller, asks it to play or stop a cue, then steps the
 * device's clock by hand. The players' play state and fade volume are read back as a short text,
 * next to the controller's own flags. The flags follow the calls, while the volumes follow the
 * clock, so a player may still sound after its layer counts as stopped.
 */
#include "AudioComponent.h"
#include "AudioDevice.h"
#include "BasicSettings_GameInstance.h"
#include "InputController.h"
#include "PersistentMusic.h"
#include "Sound.h"
#include "World.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
// The audio clock is the test's: every step advances it by hand.
class Music : public ::testing::Test
{
protected:
    AInputController* Controller = nullptr;

    void SetUp() override
    {
        // The device is reached through a static accessor and so outlives a test; what an earlier
        // one left playing must go first.
        FAudioDevice::Get().Reset();
        Controller = NewObject<AInputController>();
    }
    void TearDown() override { FAudioDevice::Get().Reset(); }

    static USoundCue* Piece()
    {
        USoundCue* Cue = NewObject<USoundCue>();
        // Looping keeps a piece from ending by itself, so a player falls silent here only because
        // of a stop or a fade.
        Cue->bLooping = true;
        return Cue;
    }
    static void Advance(float Seconds) { FAudioDevice::Get().Update(Seconds); }

    // "<state> <fade volume>" of a player, e.g. "in 0.50"; "-" when it is silent and stopped.
    static std::string Describe(const UAudioComponent* Player)
    {
        // Indexed by the integer value of the play state, so the order of the names must follow
        // the order of the enum.
        static const char* const Names[] = {"on", "-", "paused", "in", "out"};
        // A finished fade-out lands here, so a stopped player reads "-" whatever fade volume it
        // was left with.
        if (!Player->IsPlaying())
        {
            return "-";
        }
        char Text[32];
        // Two decimals hide small float errors, which lets the tests compare whole strings.
        std::snprintf(Text, sizeof(Text), "%s %.2f", Names[int(Player->GetPlayState())], Player->GetFadeVolume());
        return Text;
    }
};
} // namespace

// Rows build on each other. Row 2 plays a second piece with a 4 s fade, and after 2 s both players
// stand at 0.50. Row 5 stops with a 2 s fade while player 1 has only risen to 0.50, so it falls
// from there and reads 0.25 after 1 s. The last row shows that the players keep taking turns
// across a stop: player 1 was last, so player 2 starts.
TEST_F(Music, PiecesCrossFadeOnAlternatePlayers)
{
    USoundCue* Pieces[] = {Piece(), Piece(), Piece()};
    struct FStep
    {
        int32 Play; // index of the piece to play, -1 to stop, -2 to only let time pass
        float Fade;
        float Then; // seconds that pass after the call
        bool Result;
        std::string Player1;
        std::string Player2;
        bool Primary;
        // Turns false with the stop call itself, as in row 5, where player 1 is still fading out.
        bool Playing;
    };
    const FStep Steps[] = {
        {0, 2.f, 1.f, true, "in 0.50", "-", true, true},
        {-2, 0.f, 1.f, true, "on 1.00", "-", true, true},
        {1, 4.f, 2.f, true, "out 0.50", "in 0.50", false, true},
        {-2, 0.f, 2.f, true, "-", "on 1.00", false, true},
        {2, 1.f, 0.5f, true, "in 0.50", "out 0.50", true, true},
        {-1, 2.f, 1.f, true, "out 0.25", "-", true, false},
        {-1, 2.f, 1.f, false, "-", "-", true, false},
        {1, 1.f, 0.f, true, "-", "in 0.00", false, true},
    };
    for (int32 Index = 0; Index < int32(std::size(Steps)); ++Index)
    {
        const FStep& Step = Steps[Index];
        // A row that only lets time pass makes no call and keeps this value, which is why such
        // rows expect true.
        bool Result = true;
        if (Step.Play >= 0)
        {
            Result = Controller->PlayMusic(Pieces[Step.Play], Step.Fade);
        }
        else if (Step.Play == -1)
        {
            Result = Controller->StopMusic(Step.Fade);
        }
        // Time passes before the checks, so each row tests the call's result and the progress of
        // the fade together.
        Advance(Step.Then);
        EXPECT_EQ(Result, Step.Result) << "step " << Index;
        EXPECT_EQ(Describe(Controller->MusicComponent1), Step.Player1) << "step " << Index;
        EXPECT_EQ(Describe(Controller->MusicComponent2), Step.Player2) << "step " << Index;
        EXPECT_EQ(Controller->IsPlayingPrimaryMusic, Step.Primary) << "step " << Index;
        EXPECT_EQ(Controller->IsPlayingMusic, Step.Playing) << "step " << Index;
    }
    EXPECT_EQ(Controller->CurrentMusic.Get(), Pieces[1]);
    EXPECT_EQ(Controller->MusicComponent2->Sound, Pieces[1]);
}

TEST_F(Music, TheCurrentPieceIsNotRestarted)
{
    USoundCue* Theme = Piece();
    ASSERT_TRUE(Controller->PlayMusic(Theme, 0.f));
    Advance(3.f);
    // Asking for the piece that already plays is refused, and its playback time stays at 3 s; a
    // restart would have set it back.
    EXPECT_FALSE(Controller->PlayMusic(Theme, 1.f));
    EXPECT_FLOAT_EQ(Controller->MusicComponent1->GetPlaybackTime(), 3.f);
    EXPECT_EQ(Describe(Controller->MusicComponent2), "-");
    EXPECT_TRUE(Controller->IsPlayingPrimaryMusic);
}

TEST_F(Music, WhatIsNoSoundCueChangesNothing)
{
    USoundCue* Theme = Piece();
    ASSERT_TRUE(Controller->PlayMusic(Theme, 0.f));
    USoundWave* Wave = NewObject<USoundWave>();
    // An unset pointer, a path that names no object, and a path to an existing object of the wrong
    // class.
    const TSoftObjectPtr<USoundCue> Cases[] = {
        TSoftObjectPtr<USoundCue>(),
        TSoftObjectPtr<USoundCue>(FSoftObjectPath(FString("/Game/Audio/Missing.Missing"))),
        TSoftObjectPtr<USoundCue>(FSoftObjectPath(Wave)),
    };
    for (const TSoftObjectPtr<USoundCue>& Case : Cases)
    {
        EXPECT_FALSE(Controller->PlayMusic(Case, 1.f)) << *Case.ToString();
        EXPECT_FALSE(Controller->PlayAmbience(Case, 1.f)) << *Case.ToString();
    }
    // A refused request must be turned down before the old piece is touched; otherwise the theme
    // would be fading out here.
    EXPECT_EQ(Controller->CurrentMusic.Get(), Theme);
    EXPECT_EQ(Describe(Controller->MusicComponent1), "on 1.00");
    EXPECT_FALSE(Controller->IsPlayingAmbience);
}

TEST_F(Music, AmbienceIsALayerOfItsOwn)
{
    USoundCue* Theme = Piece();
    USoundCue* Wind = Piece();
    USoundCue* Rain = Piece();
    ASSERT_TRUE(Controller->PlayMusic(Theme, 0.f));
    ASSERT_TRUE(Controller->PlayAmbience(Wind, 2.f));
    ASSERT_TRUE(Controller->PlayAmbience(Theme, 2.f)); // the music's piece is no reason to refuse
    // No time passes between the three calls, so they land on players 1, 2 and 1 again. Rain
    // replaces Wind on player 1, and player 2 is told to fade out while its volume is still zero,
    // hence "out 0.00" after 1 s of its 2 s fade.
    ASSERT_TRUE(Controller->PlayAmbience(Rain, 2.f));
    Advance(1.f);
    EXPECT_EQ(Describe(Controller->AmbienceComponent1), "in 0.50");
    EXPECT_EQ(Describe(Controller->AmbienceComponent2), "out 0.00");
    EXPECT_EQ(Controller->AmbienceComponent1->Sound, Rain);
    EXPECT_TRUE(Controller->StopAmbience(1.f));
    // The first stop already ended the layer, so the second has nothing to stop even though the
    // fade is still running.
    EXPECT_FALSE(Controller->StopAmbience(1.f));
    EXPECT_FALSE(Controller->CurrentAmbience.IsValid());

    EXPECT_EQ(Describe(Controller->MusicComponent1), "on 1.00");
    EXPECT_TRUE(Controller->IsPlayingMusic);
    EXPECT_EQ(Controller->CurrentMusic.Get(), Theme);
}

TEST_F(Music, WithoutItsPlayersALayerRefuses)
{
    USoundCue* Theme = Piece();
    USoundCue* Next = Piece();
    // A first piece goes to player 1, so without it the request fails and the playing flag stays
    // false.
    Controller->MusicComponent1 = nullptr;
    EXPECT_FALSE(Controller->PlayMusic(Theme, 1.f));
    EXPECT_FALSE(Controller->IsPlayingMusic);
    EXPECT_FALSE(Controller->StopMusic(1.f));

    // The old piece may already have begun to fade when the other player is missing.
    Controller->AmbienceComponent2 = nullptr;
    ASSERT_TRUE(Controller->PlayAmbience(Theme, 0.f));
    // Player 1 started the theme, so this piece needs the missing player 2. The call fails after
    // the old fade has begun: 1 s of 2 s leaves 0.50, and the theme remains the current piece.
    EXPECT_FALSE(Controller->PlayAmbience(Next, 2.f));
    Advance(1.f);
    EXPECT_EQ(Describe(Controller->AmbienceComponent1), "out 0.50");
    EXPECT_EQ(Controller->CurrentAmbience.Get(), Theme);
}

TEST_F(Music, TheControllersMusicTakesOverFromThePersistentPiece)
{
    UBasicSettings_GameInstance* Instance = NewObject<UBasicSettings_GameInstance>();
    UWorld* World = UWorld::CreateWorld(Instance, FString("/Game/Maps/MusicTakeOverTest"));
    // The controller reaches the persistent piece through its game instance, so this must be set
    // before the first request.
    Controller->GameInstance = Instance;
    USoundCue* Theme = Piece();
    Instance->PersistentMusic = FPersistentMusic::Play(World, nullptr, Theme, 1.f);
    // Kept apart because the takeover clears the instance's pointer while the component is still
    // fading.
    UAudioComponent* Persistent = Instance->PersistentMusic;
    ASSERT_TRUE(Persistent);

    EXPECT_FALSE(Controller->PlayMusic(Theme, 2.f)); // it plays already
    EXPECT_EQ(Instance->PersistentMusic, Persistent);
    EXPECT_EQ(Describe(Persistent), "on 1.00");
    EXPECT_FALSE(Controller->IsPlayingMusic);

    ASSERT_TRUE(Controller->PlayMusic(Piece(), 2.f));
    EXPECT_EQ(Instance->PersistentMusic, nullptr);
    Advance(1.f);
    EXPECT_EQ(Describe(Persistent), "out 0.50"); // over the new piece's fade time
    EXPECT_EQ(Describe(Controller->MusicComponent1), "in 0.50");
    // 2.5 s have now passed, more than the 2 s fade, so the old piece has stopped.
    Advance(1.5f);
    EXPECT_FALSE(Persistent->IsPlaying());
    World->CleanupWorld(EEndPlayReason::Quit);
}
