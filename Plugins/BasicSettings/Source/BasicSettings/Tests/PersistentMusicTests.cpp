/*
 * Checks background music that belongs to the game instance instead of a level, so it keeps
 * playing when the world is cleaned up. Starting a piece returns a new player and fades out the
 * one passed in, and a player that has faded out destroys itself. The fixture roots a game
 * instance and a world for each test, and the tests move the audio clock by hand.
 */
#include "AudioComponent.h"
#include "AudioDevice.h"
#include "GameInstance.h"
#include "PersistentMusic.h"
#include "Sound.h"
#include "World.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
class PersistentMusic : public ::testing::Test
{
protected:
    UGameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;

    void SetUp() override
    {
        FAudioDevice::Get().Reset();
        GameInstance = NewObject<UGameInstance>();
        // Rooting keeps the instance, and the world below, from being garbage collected while a
        // test runs.
        GameInstance->AddToRoot();
        static int32 Count = 0;
        // The counter gives each test's world a package name of its own.
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/PersistentMusicTest%d", ++Count));
        World->AddToRoot();
    }
    void TearDown() override
    {
        // The sounds are dropped first, then the roots, and only then can the collection free the
        // test's objects.
        FAudioDevice::Get().Reset();
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        CollectGarbage();
    }
    static USoundCue* Piece()
    {
        USoundCue* Cue = NewObject<USoundCue>();
        Cue->bLooping = true;
        return Cue;
    }
};
} // namespace

TEST_F(PersistentMusic, APieceOutlivesTheLevelAndTheNextFadesItOut)
{
    USoundCue* Theme = Piece();
    UAudioComponent* First = FPersistentMusic::Play(World, nullptr, Theme, 0.6f);
    ASSERT_TRUE(First);
    EXPECT_TRUE(First->IsPlaying());
    EXPECT_EQ(First->GetPlaybackTime(), 0.f);
    EXPECT_EQ(First->VolumeMultiplier, 0.6f);
    EXPECT_FALSE(First->bAllowSpatialization);
    EXPECT_TRUE(First->bIgnoreForFlushing);
    EXPECT_FALSE(First->bAutoDestroy);
    // The game instance as outer, not the world, is what ties the player to something that
    // outlives the level.
    EXPECT_EQ(First->GetOuter(), GameInstance);
    EXPECT_TRUE(FPersistentMusic::IsPlaying(First, Theme));
    EXPECT_FALSE(FPersistentMusic::IsPlaying(First, Piece()));
    EXPECT_FALSE(FPersistentMusic::IsPlaying(nullptr, Theme));

    FAudioDevice::Get().OnWorldCleanup(World); // a level change
    EXPECT_TRUE(First->IsPlaying());

    USoundCue* March = Piece();
    UAudioComponent* Second = FPersistentMusic::Play(World, First, March, 1.f);
    ASSERT_TRUE(Second);
    EXPECT_NE(Second, First);
    // No fade time was passed to Play, yet the old piece is at 0.5 after 0.5 s: the fade takes one
    // second. The new piece plays at once without fading in.
    FAudioDevice::Get().Update(0.5f);
    EXPECT_EQ(First->GetPlayState(), EAudioComponentPlayState::FadingOut);
    EXPECT_NEAR(First->GetFadeVolume(), 0.5f, 1e-5f);
    EXPECT_EQ(Second->GetPlayState(), EAudioComponentPlayState::Playing);
    // 1.1 s in total, just past the end of the fade.
    FAudioDevice::Get().Update(0.6f);
    EXPECT_FALSE(First->IsPlaying());
    EXPECT_TRUE(First->IsBeingDestroyed()); // it went away by itself
}

TEST_F(PersistentMusic, StoppingFadesOutOverTheGivenTime)
{
    UAudioComponent* Player = FPersistentMusic::Play(World, nullptr, Piece(), 1.f);
    ASSERT_TRUE(Player);
    FPersistentMusic::Stop(Player, 4.f);
    FAudioDevice::Get().Update(1.f);
    // One second of four has passed, which leaves three quarters; the next step brings the total
    // to 4.5 s and ends the fade.
    EXPECT_NEAR(Player->GetFadeVolume(), 0.75f, 1e-5f);
    FAudioDevice::Get().Update(3.5f);
    EXPECT_FALSE(Player->IsPlaying());
    EXPECT_TRUE(Player->IsBeingDestroyed());

    // Stopping no player is allowed, and a missing cue or world gives no player.
    FPersistentMusic::Stop(nullptr, 1.f);
    EXPECT_EQ(FPersistentMusic::Play(World, nullptr, nullptr, 1.f), nullptr);
    EXPECT_EQ(FPersistentMusic::Play(nullptr, nullptr, Piece(), 1.f), nullptr);
}
